// The documents shipped with the program: each utility command opens a private copy of its
// document from the built tree's data folder (never the installed file, beside which the program
// that shows it would write), a missing one or one that cannot be copied is reported, and every
// document reads back with a real reader holding what a user looks for in it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeType>
#include <QTemporaryDir>
#include <QtTest>

#include "../output/PdfTools.h"
#include "DocxReader.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "app/AppCommands.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/FileTypeNames.h"
#include "gui/Platform.h"

namespace
{

// The path is joined by plain concatenation, so ResourceFolder must end with a separator;
// missingDocumentIsReported sets it with a trailing slash for this reason. The folder is read at
// call time, so after UseResourceFolder this points into the temporary folder, which is the path
// the missing-document warning must name.
QString documentPath(const QString& file)
{
    return appContext().ResourceFolder + QStringLiteral("documents/") + file;
}

// Where the document is copied to be shown.
QString copyPath(const QString& file)
{
    // The copy keeps the document's own file name, so a test finds the URL it expects from the
    // file name alone. The folder is derived from TempFolder, which
    // documentThatCannotBeCopiedIsReported clears.
    return SysAid::TemporaryCopyFolder(appContext().TempFolder) + file;
}

// An unreadable or missing file gives an empty array, so two absent files would compare equal.
// commandOpensItsDocument therefore checks that the source exists and is non-empty before
// comparing contents.
QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test function, and each data row, runs against a fresh TestEnvironment and a freshly filled
// command registry set up in init. Several data functions share the rows of commands_data.
class TestShippedDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandOpensItsDocument_data();
    void commandOpensItsDocument();
    void missingDocumentIsReported_data();
    void missingDocumentIsReported();
    void documentThatCannotBeCopiedIsReported();
    void documentThatDoesNotOpenIsExplained_data();
    void documentThatDoesNotOpenIsExplained();
    void pdfDocuments_data();
    void pdfDocuments();
    void loanForms();
    void licenceGroups();
    void alcoholmeterWorkbook_data();
    void alcoholmeterWorkbook();

private:
    void commands_data();
    // Created in init and dropped in cleanup, so language and context changes made by one row do
    // not reach the next.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestShippedDocuments::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Clearing before registering makes each test start from a registry holding only what
    // registerCommands adds.
    Commands::clearForTesting();
    AppCommands::registerCommands();
}

void TestShippedDocuments::cleanup()
{
    Commands::clearForTesting();
    m_env.reset();
}

// The utility commands with the language they are used in and the document each opens.
void TestShippedDocuments::commands_data()
{
    // The language is passed to setLanguage before the command runs. Both alcoholmeter rows run
    // the same command, so only the language decides which workbook is expected, English or Czech.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("accident record") << Commands::mmZaznamNehodyPDF << "czech"
                                     << "zaznam-o-nehode.pdf";
    QTest::newRow("first aid") << Commands::mmPrvniPomocPDF << "czech"
                               << "prvni-pomoc-pri-nehode.pdf";
    QTest::newRow("loan forms") << Commands::mmFormZapujceniWord << "czech"
                                << "formulare-zapujceni-vozidla.docx";
    QTest::newRow("licence groups") << Commands::mmSkupinyROpr << "czech"
                                    << "skupiny-RO.docx";
    QTest::newRow("alcoholmeter, English") << Commands::mmAlkoholmetrExcel << "english"
                                           << "Alkoholmetr-english.xlsx";
    QTest::newRow("alcoholmeter, Czech") << Commands::mmAlkoholmetrExcel << "czech"
                                         << "Alkoholmetr-czech.xlsx";
}

void TestShippedDocuments::commandOpensItsDocument_data()
{
    commands_data();
}

void TestShippedDocuments::commandOpensItsDocument()
{
    QFETCH(QString, command);
    QFETCH(QString, language);
    QFETCH(QString, file);
    // Set before running, because the command picks its document, and the dialog texts, by the
    // current language.
    m_env->setLanguage(language);
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    // run only reports that the command ran. The outcome is judged from what the recorder and the
    // dialogs saw.
    QVERIFY(Commands::run(command));
    const QString path = documentPath(file);
    // The source must be a non-empty file, otherwise the content comparison below would pass on
    // two empty arrays.
    QVERIFY2(QFileInfo(path).isFile() && QFileInfo(path).size() > 0, qPrintable(path + " is not built"));
    const QString copy = copyPath(file);
    // The copy must not lie anywhere under the data folder, so nothing written beside the shown
    // file lands in the built tree.
    QVERIFY(!QFileInfo(copy).absolutePath().startsWith(appContext().ResourceFolder));
    // Exactly one URL is opened, and it is the copy, never the installed path.
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
    QVERIFY(content(copy) == content(path));
    // The group and other read bits must both be cleared; the owner's bits are not checked.
    QCOMPARE(QFile::permissions(copy) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(dialogs.texts(), QStringList());
}

void TestShippedDocuments::missingDocumentIsReported_data()
{
    commands_data();
}

// A data folder of our own, with the language files and without documents: nothing is opened
// and a warning names what is missing.
void TestShippedDocuments::missingDocumentIsReported()
{
    QFETCH(QString, command);
    QFETCH(QString, language);
    QFETCH(QString, file);
    QTemporaryDir resources;
    // The link keeps the real translations reachable while the documents folder stays absent, so
    // the warning can be looked up in the chosen language.
    QVERIFY(QFile::link(appContext().ResourceFolder + "lang", resources.filePath("lang")));
    UseResourceFolder(resources.path() + "/");
    // The language texts are read anew from the changed folder rather than from what was loaded
    // before.
    ResetLanguageCache();
    m_env->setLanguage(language);
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    QVERIFY(Commands::run(command));
    QCOMPARE(desktop.openedUrls, QList<QUrl>());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmWarn"));
    // The alcoholmeter command has its own warning without a placeholder. The others fill in the
    // full path of the document, here inside the temporary folder.
    const QString expected = command == Commands::mmAlkoholmetrExcel
                                 ? Preloz("Dialogs", "CantFindAlcoholMFile", language)
                                 : FillPlaceholders(Preloz("Dialogs", "CantFindDocument", language),
                                                    QStringList{documentPath(file)});
    QCOMPARE(dialogs.shown[0].text, expected);
    QVERIFY(!expected.contains(QStringLiteral("CantFind"))); // a text of the language file, not its key
}

// Without a private folder to copy into, the installed file is not opened instead: the user is
// told that the copy could not be written.
void TestShippedDocuments::documentThatCannotBeCopiedIsReported()
{
    m_env->setLanguage(QStringLiteral("english"));
    // The context is kept by value and restored right after the run, before any QCOMPARE. A
    // failing comparison returns from the function, and the cleared TempFolder would otherwise
    // stay in force for later tests.
    const AppContext context = appContext();
    AppContext withoutTempFolder = context;
    withoutTempFolder.TempFolder.clear();
    SetAppContext(withoutTempFolder);
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    QVERIFY(Commands::run(Commands::mmAlkoholmetrExcel));
    SetAppContext(context);
    QCOMPARE(desktop.openedUrls, QList<QUrl>());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
    // The expected text is built with the second placeholder left empty and compared as a prefix,
    // so whatever the command puts in that place is not fixed by the test.
    QVERIFY2(
        dialogs.shown[0].text.startsWith(FillPlaceholders(
            Preloz("Dialogs", "CantWriteDocument"), {QStringLiteral("Alkoholmetr-english.xlsx"), QString()})),
        qPrintable(dialogs.shown[0].text));
}

void TestShippedDocuments::documentThatDoesNotOpenIsExplained_data()
{
    commands_data();
}

// Without a program for the document's type, or with one that does not start, the user learns
// which file it is, where, and why it did not open.
void TestShippedDocuments::documentThatDoesNotOpenIsExplained()
{
    QFETCH(QString, command);
    QFETCH(QString, language);
    QFETCH(QString, file);
    m_env->setLanguage(language);
    DesktopRecorder desktop;
    // Makes every open attempt fail, so the command takes its error path while the attempt is
    // still recorded.
    desktop.opens = false;
    const QString path = documentPath(file);
    const QMimeType type = FileTypeOf(path);
    // The message names the installed document in native separators together with its type's
    // readable name, even though the URL that failed is the copy's.
    const QStringList arguments{QDir::toNativeSeparators(path), FileTypeText(path)};
    // With no associated program the command must say DocumentNoProgram. With the document's MIME
    // type registered, the open still fails through opens = false, and it must say
    // DocumentNotOpened.
    for (const char* reason : {"DocumentNoProgram", "DocumentNotOpened"}) {
        setAssociatedPrograms(qstrcmp(reason, "DocumentNotOpened") == 0 ? QStringList{type.name()}
                                                                        : QStringList());
        ScriptedDialogs dialogs;
        QVERIFY(Commands::run(command));
        // The recorder lives across both passes, so only its last URL belongs to this pass.
        QCOMPARE(desktop.openedUrls.last(), QUrl::fromLocalFile(copyPath(file)));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
        QCOMPARE(dialogs.shown[0].text, FillPlaceholders(Preloz("Dialogs", reason, language), arguments));
    }
    // Associations are emptied so that later tests see no program for any type.
    setAssociatedPrograms({});
}

void TestShippedDocuments::pdfDocuments_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("accident record") << "zaznam-o-nehode.pdf"
                                     << "Záznam o dopravní nehodě" << 2
                                     << QStringList{"Záznam o dopravní nehodě",
                                                    "Datum",
                                                    "Čas",
                                                    "Místo",
                                                    "Zranění osob",
                                                    "Jiné škody",
                                                    "Svědci",
                                                    "Vozidlo A",
                                                    "Vozidlo B",
                                                    "Řidič",
                                                    "Provozovatel (vlastník) vozidla",
                                                    "Pojistitel",
                                                    "Číslo pojistné smlouvy",
                                                    "Registrační značka",
                                                    "Místo prvního nárazu",
                                                    "Viditelná poškození vozidla",
                                                    "Poznámky řidiče",
                                                    "Náčrtek nehody",
                                                    "Podpis řidiče vozidla A",
                                                    "Podpis řidiče vozidla B"};
    QTest::newRow("first aid") << "prvni-pomoc-pri-nehode.pdf"
                               << "První pomoc při dopravní nehodě" << 2
                               << QStringList{"První pomoc při dopravní nehodě",
                                              "155",
                                              "112",
                                              "výstražná světla",
                                              "reflexní vestu",
                                              "výstražný trojúhelník",
                                              "Zkontrolujte vědomí a dýchání",
                                              "Nejvýše 10 sekund",
                                              "do hloubky 5–6 cm",
                                              "100–120 stlačení za minutu",
                                              "po každých 30 stlačeních 2 vdechy",
                                              "defibrilátor (AED)",
                                              "Zastavte silné krvácení",
                                              "tlakový obvaz",
                                              "zotavovací poloha",
                                              "Co nedělat",
                                              "nesnímejte přilbu"};
}

void TestShippedDocuments::pdfDocuments()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(QStringList, texts);
    const QString path = documentPath(file);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // Values come back as text by field name; the page count is turned into an int for the
    // comparison.
    QCOMPARE(PdfTools::info(path, "Pages").toInt(), pages);
    // Only the "(A4)" mark is required; the rest of the size text is shown when it fails.
    QVERIFY2(PdfTools::info(path, "Page size").contains(QStringLiteral("(A4)")),
             qPrintable(PdfTools::info(path, "Page size")));
    // QTEST compares against the row's "title" column, which no QFETCH here reads.
    QTEST(PdfTools::info(path, "Title"), "title");
    // Lines broken by the layout are joined again.
    const QString text = PdfTools::text(path).simplified();
    // Each phrase must appear in the joined text; the failure message prints the whole text to
    // show what was found instead.
    for (const QString& wanted : texts)
        QVERIFY2(text.contains(wanted), qPrintable(QStringLiteral("no \"%1\" in: %2").arg(wanted, text)));
}

void TestShippedDocuments::loanForms()
{
    // Both a read error and any listed problem fail the test, so the document must read without
    // complaint.
    const DocxReadDocument read = ReadDocx(documentPath(QStringLiteral("formulare-zapujceni-vozidla.docx")));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.title, QStringLiteral("Formuláře zapůjčení vozidla"));
    // Paragraphs are joined with newlines, so each wanted phrase must lie within one paragraph.
    const QString body = DocxReadDocument::texts(read.body).join(QLatin1Char('\n'));
    for (const char* wanted :
         {"Smlouva o výpůjčce motorového vozidla", "Půjčitel", "Vypůjčitel", "Registrační značka",
          "Od (datum a hodina): ....", "Předávací protokol", "Doklady, klíče a příslušenství"})
        QVERIFY2(body.contains(QString::fromUtf8(wanted)), wanted);
    // The agreement ends before the hand-over record, which starts a page of its own.
    int breaks = 0;
    // Page breaks are summed over all body paragraphs, so a second or a missing break fails the
    // count of 1.
    for (const DocxReadParagraph& paragraph : read.body)
        breaks += paragraph.pageBreaks;
    QCOMPARE(breaks, 1);

    // The hand-over record: the state at hand-over and at return, the accessories, the signatures.
    QString cells;
    // Cells of a row are joined with '|' and rows with newlines. So "Stav tachometru (km)||" is a
    // label followed by two empty cells for the hand-over and return values, and "|Při předání|Při
    // vrácení" is a header row with an empty first cell.
    for (const QList<QStringList>& table : read.tableRows)
        for (const QStringList& row : table)
            cells += row.join(QLatin1Char('|')) + QLatin1Char('\n');
    for (const char* wanted :
         {"|Při předání|Při vrácení", "Stav tachometru (km)||", "Palivo v nádrži", "Poškození a závady",
          "Klíče (počet)||", "Výstražný trojúhelník||", "|Půjčitel|Vypůjčitel", "Vozidlo předal / převzal",
          "Vozidlo vrátil / převzal zpět"})
        QVERIFY2(cells.contains(QString::fromUtf8(wanted)),
                 qPrintable(QString::fromUtf8(wanted) + " in " + cells));
}

void TestShippedDocuments::licenceGroups()
{
    const DocxReadDocument read = ReadDocx(documentPath(QStringLiteral("skupiny-RO.docx")));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.title, QStringLiteral("Skupiny řidičských oprávnění"));
    // Exactly one table. value(0) below then yields an empty list rather than failing outright if
    // the table is absent.
    QCOMPARE(read.tables, 1);
    const QList<QStringList> rows = read.tableRows.value(0);
    QCOMPARE(rows.value(0), (QStringList{"Skupina", "Opravňuje k řízení", "Nejnižší věk"}));
    QStringList groups;
    // mid(1) skips the header row. Each description must run past 30 characters, so a bare group
    // name or a stub fails.
    for (const QStringList& row : rows.mid(1)) {
        groups << row.value(0);
        QVERIFY2(row.value(1).size() > 30, qPrintable(row.join('|')));
    }
    // The order counts as well as the set of groups.
    QCOMPARE(groups, (QStringList{"AM", "A1", "A2", "A", "B1", "B", "BE", "C1", "C1E", "C", "CE", "D1", "D1E",
                                  "D", "DE", "T"}));
    // The general minimum age of each group, at the start of its age cell.
    const QMap<QString, QString> ages{{"AM", "15 let"},  {"A1", "16 let"}, {"A2", "18 let"}, {"A", "24 let"},
                                      {"B1", "17 let"},  {"B", "18 let"},  {"BE", "18 let"}, {"C1", "18 let"},
                                      {"C1E", "18 let"}, {"C", "21 let"},  {"CE", "21 let"}, {"D1", "21 let"},
                                      {"D1E", "21 let"}, {"D", "24 let"},  {"DE", "24 let"}, {"T", "17 let"}};
    // An unknown group would look up an empty age and pass startsWith, but the comparison of
    // groups above already rules such rows out.
    for (const QStringList& row : rows.mid(1))
        QVERIFY2(row.value(2).startsWith(ages.value(row.value(0))), qPrintable(row.join('|')));
    // The offset of one accounts for the header row, which groups lacks: B is groups[5], so its
    // row is rows[6].
    const QStringList b = rows.value(groups.indexOf("B") + 1);
    QVERIFY(b.value(1).contains(QStringLiteral("3 500 kg")));
    QVERIFY(b.value(1).contains(QStringLiteral("750 kg")));
}

void TestShippedDocuments::alcoholmeterWorkbook_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("estimate");
    QTest::addColumn<QString>("law");
    QTest::newRow("English")
        << "Alkoholmetr-english.xlsx"
        << "Alcoholmeter"
        << "This is only a rough estimate (Widmark's formula, 0.15 ‰ eliminated per hour)."
        << "In the Czech Republic the law requires 0.00 ‰ of alcohol in the blood when driving.";
    QTest::newRow("Czech") << "Alkoholmetr-czech.xlsx"
                           << "Alkoholmetr"
                           << "Výsledek je jen hrubý odhad (Widmarkův vzorec, odbourávání 0,15 ‰ za hodinu)."
                           << "V České republice musí mít řidič při řízení 0,00 ‰ alkoholu v krvi.";
}

// The workbook's formulas, and their results for the example it comes with. No spreadsheet
// program is at hand to calculate them, so the results the workbook carries are checked against
// Widmark's formula worked out here, and the formulas against the cells they must use.
void TestShippedDocuments::alcoholmeterWorkbook()
{
    QFETCH(QString, file);
    QFETCH(QString, estimate);
    QFETCH(QString, law);
    // Formula cells carry both the formula text and the result cached when the workbook was saved;
    // no recalculation happens here.
    const XlsxReadBook book = ReadXlsx(documentPath(file));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // A second sheet fails the test even if the first one is right.
    QCOMPARE(book.sheets.size(), 1);
    QTEST(book.sheets[0].name, "sheet");
    const XlsxReadSheet& s = book.sheets[0];
    // Row and column count from 1: (4, 2) is B4, the weight the formulas refer to, and column 4 is
    // D.
    const auto number = [&s](int row, int column) { return s.cell(row, column).value.toDouble(); };
    const auto formula = [&s](int row, int column) { return s.cell(row, column).value.toString(); };
    const auto result = [&s](int row, int column) { return s.cell(row, column).cached.toDouble(); };

    // The example: a man of 80 kg, two half-litre beers of 4 %, two hours; the inputs are yellow.
    QCOMPARE(number(4, 2), 80.0);
    QCOMPARE(s.cell(5, 2).value.toString(), QStringLiteral("M"));
    QCOMPARE(number(6, 2), 2.0);
    // Rows 9 to 18 are the ten drink lines. N() turns an empty cell into 0, so an unused line
    // yields 0, as row 11 shows. The factor 0.789 converts millilitres of alcohol to grams.
    for (int row = 9; row <= 18; ++row) {
        QCOMPARE(s.cell(row, 2).fill, QStringLiteral("FFFFF29E"));
        QCOMPARE(formula(row, 4), QStringLiteral("=N(B%1)*N(C%1)/100*0.789").arg(row));
    }
    QCOMPARE(s.cell(4, 2).fill, QStringLiteral("FFFFF29E"));
    QCOMPARE(formula(20, 4), QStringLiteral("=SUM(D9:D18)"));
    // D21 picks the body water factor by the sex in B5. With "M", the cached value checked below
    // is 0.68.
    QVERIFY(formula(21, 4).contains(QStringLiteral("B5")));
    QVERIFY(formula(21, 4).endsWith(QStringLiteral("0.55,0.68)")));
    // A weight of 0 or less gives 0 instead of a division by zero.
    QCOMPARE(formula(22, 4), QStringLiteral("=IF(N(B4)>0,D20/(N(B4)*D21),0)"));
    // MAX keeps the level from going negative once elimination outlasts the peak.
    QCOMPARE(formula(23, 4), QStringLiteral("=MAX(0,D22-0.15*N(B6))"));
    QCOMPARE(formula(24, 4), QStringLiteral("=D23/0.15"));
    // Dividing by 24 turns hours into a fraction of a day, so the [h]:mm format shows 1.87 hours
    // as 1:52.
    QCOMPARE(formula(25, 4), QStringLiteral("=D24/24"));

    const double grams = 2 * 500 * 4.0 / 100 * 0.789; // 31.56 g
    const double peak = grams / (80 * 0.68);          // 0.580 ‰
    const double now = peak - 0.15 * 2;               // 0.280 ‰
    // QCOMPARE on doubles is fuzzy, so the cached values need only agree to relative precision.
    // Row 9 is one beer: 500 × 4 / 100 × 0.789 = 15.78 g.
    QCOMPARE(result(9, 4), 15.78);
    QCOMPARE(result(11, 4), 0.0);
    QCOMPARE(result(20, 4), grams);
    QCOMPARE(result(21, 4), 0.68);
    // 31.56 / (80 × 0.68) = 31.56 / 54.4 ≈ 0.580 ‰.
    QCOMPARE(result(22, 4), peak);
    QCOMPARE(result(23, 4), now);
    // Rounded to two places as the cell's "0.00" format shows it: 0.280 gives "0.28".
    QCOMPARE(QString::number(result(23, 4), 'f', 2), QStringLiteral("0.28"));
    QCOMPARE(result(24, 4), now / 0.15); // 1.87 hours
    QCOMPARE(s.cell(23, 4).numberFormat, QStringLiteral("0.00"));
    QCOMPARE(s.cell(25, 4).numberFormat, QStringLiteral("[h]:mm"));

    // The warning that it is an estimate and what the law requires.
    QStringList texts;
    // Only cells of type "text" are gathered, and each wanted sentence must equal one cell
    // exactly, not merely occur within one.
    for (auto it = s.cells.begin(); it != s.cells.end(); ++it)
        if (it.value().type == QStringLiteral("text"))
            texts << it.value().value.toString();
    QVERIFY2(texts.contains(estimate), qPrintable(texts.join('\n')));
    QVERIFY2(texts.contains(law), qPrintable(texts.join('\n')));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShippedDocuments)
#include "test_shipped_documents.moc"
