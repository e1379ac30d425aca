// The main list's CSV, TXT, print and PDF commands, offscreen, on a real database with the list
// the main window shows: the files they write and read back, what they open, their progress,
// the template chosen with Shift, the list's modes, and their failures. And every long piece of
// work on the list, the Excel exports and the import too, stopped half-way as Cancel of its
// progress stops it.
#include <memory>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "../gui/CsvImportDriver.h"
#include "../output/CsvTools.h"
#include "../output/PdfTools.h"
#include "LongWorkRecord.h"
#include "MainListWindow.h"
#include "PrintPreview.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/DropDownCombo.h"
#include "gui/StoreNoticeBoxes.h"
#include "output/ReportTemplateFile.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/RefuellingImport.h"
#include "refuelling/RefuellingReport.h"
#include "refuelling/TfmImportCSV.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

Q_DECLARE_METATYPE(MainListMode)

namespace
{

// The main window with its list; the year choices offer 2021.
class ListWindow : public Fixture::MainListWindow
{
public:
    ListWindow() { cboRok->addItem(QStringLiteral("2021")); }
};

const QString kVehicle = QStringLiteral("Car [AB123]");
const QString kStamp = QStringLiteral("(13-03-2021 14-05-09)");
const QString kNoteQuotes = QStringLiteral("He said \"go\"; ok");
const QString kNoteBreaks = QStringLiteral("line one\nline two\twith a tab");
const QString kNoteFormula = QStringLiteral("=1+1");

// The rows of a CSV file as Python's csv module reads them, or the reader's error.
QList<QStringList> readCsv(const QString& path)
{
    QString error;
    const QList<QStringList> rows = CsvTools::readWithPython(path, &error);
    return error.isEmpty() ? rows : QList<QStringList>{{error}};
}

QStringList txtLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (!text.endsWith(QStringLiteral("\r\n")))
        return {QStringLiteral("<no CR LF at the end>")};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QList<QVariantMap> storedRefuellings()
{
    return Rows(
        Database::main(),
        QStringLiteral("SELECT id, aid, datum, tachometr, litru, celkova_cena, poznamky FROM tankovani "
                       "ORDER BY id"));
}

// Every entry of a folder, hidden ones too, below it as well; none when it does not exist.
QStringList entriesIn(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

} // namespace

class TestRefuellingExportCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsEnabledWithAVehicle();
    void csvReadsBackInTheListsOrder();
    void csvTwiceInOneSecondLeavesOneFile();
    void csvImportsBackAsTheSameRows_data();
    void csvImportsBackAsTheSameRows();
    void txtByMode_data();
    void txtByMode();
    void txtOfAFilteredList();
    void pdfReadsBack();
    void unmeasuredConsumptionStaysEmpty_data();
    void unmeasuredConsumptionStaysEmpty();
    void previewPrintsTheList();
    void shiftTemplateServesTheNextPdf_data();
    void shiftTemplateServesTheNextPdf();
    void editedShippedTemplateShowsInThePdf_data();
    void editedShippedTemplateShowsInThePdf();
    void nothingWithoutRowsOrVehicle_data();
    void nothingWithoutRowsOrVehicle();
    void failuresAreShownAndOpenNothing_data();
    void failuresAreShownAndOpenNothing();
    void stoppedAtHalfLeavesNothing_data();
    void stoppedAtHalfLeavesNothing();

private:
    QString exportFolder() const { return m_env->dataFolder() + QStringLiteral("export/"); }
    QString exportFile(const QString& vehicle, const QString& extension) const
    {
        return exportFolder() + QStringLiteral("Refuelling log of ") + vehicle + QLatin1Char(' ') + kStamp +
               QLatin1Char('.') + extension;
    }
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files); }
    // A file of `rows` refuellings after the stored ones, with a header line.
    QString writeImportFile(int rows) const;
    // Runs the import command: the file chosen and its columns assigned, Start import, then Cancel
    // of the window. Whether the window stayed open after Start import.
    bool runImport(const QString& file);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<ListWindow> m_main;
    int m_car = 0;
};

void TestRefuellingExportCommands::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    setNow(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
    SetDisplayUnits(0);
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_car = Fixture::AddVehicle(QStringLiteral("Car"), 40);
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    const int card = Fixture::AddPaymentType(QStringLiteral("Test Card"));
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 10000, 38, 30, "p", kNoteQuotes, jan});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 10), 10600, 45, 31, "p", kNoteBreaks, {}, {}, {}, card});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 20), 11200, 30, 29.5, "p", kNoteFormula});

    m_main = std::make_unique<ListWindow>();
    Refuelling::registerCommands();
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, kVehicle, 1, 3));
    QCOMPARE(m_main->view->listModel()->rowCount(), 3);
}

void TestRefuellingExportCommands::cleanup()
{
    m_main.reset();
    Fixture::CloseListWorld();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestRefuellingExportCommands::commandsEnabledWithAVehicle()
{
    for (const QString& name :
         {Commands::mmExportCSV, Commands::mmExportTXT, Commands::mmTisk, Commands::PDF1})
        QVERIFY2(Commands::enabled(name), qPrintable(name));
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::PDF1));
}

void TestRefuellingExportCommands::csvReadsBackInTheListsOrder()
{
    m_main->view->sortByColumn(MainListModel::Volume, Qt::DescendingOrder); // 45, 38, 30 litres
    QVERIFY(Commands::run(Commands::mmExportCSV));

    const QString path = exportFile(kVehicle, QStringLiteral("csv")); // brackets kept
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"Odometer\";\"Date\";"));
    QVERIFY(bytes.endsWith("\"=1+1\";\" \";\r\n")); // a row without a driver has its blank

    // Every line ends with ";", which a reader sees as an empty tenth field.
    const QList<QStringList> expected = {
        {"Odometer", "Date", "Volume (l)", "Price/l", "Price", "Consumption", "Distance (km)", "Note",
         "Driver", ""},
        {"10600", "3/10/2021", "45", "31.00", "1395", "7.50", "600", kNoteBreaks, " ", ""},
        {"10000", "3/1/2021", "38", "30.00", "1140", "", "0", kNoteQuotes, "Jan Novák", ""},
        {"11200", "3/20/2021", "30", "29.50", "885", "5.00", "600", kNoteFormula, " ", ""},
    };
    QCOMPARE(readCsv(path), expected);

    QCOMPARE(m_dialogs->texts(), QStringList{Preloz("Dialogs", "CSVCreatedSaved")});
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
}

void TestRefuellingExportCommands::csvTwiceInOneSecondLeavesOneFile()
{
    QVERIFY(Commands::run(Commands::mmExportCSV));
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 25), 11700, 20, 30});
    m_main->AktualizujSeznamVST();
    QVERIFY(Commands::run(Commands::mmExportCSV));
    QCOMPARE(exportedFiles().size(), 1);
    QCOMPARE(readCsv(exportFile(kVehicle, QStringLiteral("csv"))).size(), 5);
}

// The list's CSV file, imported into another vehicle with its columns assigned, stores the same
// refuellings, in any locale's short date and numbers: blanks ("20 03 2021"), month first,
// year first, decimal commas. Line breaks of a note come back as blanks, as the import makes them.
void TestRefuellingExportCommands::csvImportsBackAsTheSameRows_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"C", "cs_CZ", "en_US", "hu_HU", "de_DE"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestRefuellingExportCommands::csvImportsBackAsTheSameRows()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    QVERIFY(Commands::run(Commands::mmExportCSV));
    const QString path = exportFile(kVehicle, QStringLiteral("csv"));

    ImportOptions options;
    options.vehicleId = Fixture::AddVehicle(QStringLiteral("Other car"));
    options.today = QDate(2021, 12, 31);
    options.volumeUnit = QStringLiteral("l");
    const auto firstId = [](const char* table) {
        return Scalar(Database::main(), QStringLiteral("SELECT MIN(id) FROM %1").arg(QLatin1String(table)))
            .toInt();
    };
    RefuellingCsvRules rules(options, firstId("nazvy_paliv"), firstId("typy_plateb"));
    // Odometer, date, volume, price per litre and total price; consumption and distance unused;
    // the note.
    QList<int> columns;
    for (const ImportField field : {ImportField::Odometer, ImportField::Date, ImportField::Volume,
                                    ImportField::PricePerUnit, ImportField::TotalPrice})
        columns << int(field);
    columns << -1 << -1 << int(ImportField::Note);
    const CsvImportResult result = RunImport(
        Database::main(), CsvTools::readForImport(path, rules.fields(), columns), rules, CreateImportBackup);
    QCOMPARE(CsvProblemsText(result.problems), QString());
    QCOMPARE(result.imported, 3);

    const auto stored = [](int vehicle) {
        QStringList rows;
        for (const QVariantMap& row :
             Rows(Database::main(),
                  QStringLiteral(
                      "SELECT datum, tachometr, litru, cena_za_l, celkova_cena, poznamky FROM tankovani "
                      "WHERE aid = ? ORDER BY tachometr"),
                  {vehicle}))
            rows << QStringList{row.value("DATUM").toDate().toString(Qt::ISODate),
                                row.value("TACHOMETR").toString(),
                                row.value("LITRU").toString(),
                                row.value("CENA_ZA_L").toString(),
                                row.value("CELKOVA_CENA").toString(),
                                row.value("POZNAMKY").toString()}
                        .join(QLatin1Char('|'));
        return rows;
    };
    QStringList expected = stored(m_car);
    expected.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    QCOMPARE(stored(options.vehicleId), expected);
}

void TestRefuellingExportCommands::txtByMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<QStringList>("title");
    QTest::addColumn<QString>("arrowRow"); // the line of the 45-litre refuelling

    const QString log = QStringLiteral("Refuelling log of ") + kVehicle;
    QTest::newRow("normal") << MainListMode::Normal << QStringList{log, "Year:2021", "Month:March", "---", ""}
                            << "10600\t\t3/10/2021\t45\t\t31.00\t1395\t7.50\t600\t\t" + kNoteBreaks + "\t\t ";
    // 45 litres are above the 40-litre tank.
    QTest::newRow("tank check") << MainListMode::TankVolumeCheck
                                << QStringList{log + " / filtered list (refuellings above the tank volume)",
                                               "Year:2021",
                                               "Month:March",
                                               "Refuelled: > 40 l",
                                               "---",
                                               ""}
                                << "10600\t\t3/10/2021\t--> 45\t\t31.00\t1395\t7.50\t600\t\t" + kNoteBreaks +
                                       "\t\t ";
}

void TestRefuellingExportCommands::txtByMode()
{
    QFETCH(MainListMode, mode);
    QFETCH(QStringList, title);
    QFETCH(QString, arrowRow);
    m_main->AktualizujSeznamVST(mode);
    QVERIFY(Commands::run(Commands::mmExportTXT));

    const QString path = exportFile(kVehicle, QStringLiteral("txt"));
    const QString text = txtLines(path).join(QLatin1Char('\n'));
    QVERIFY2(
        text.startsWith(title.join(QLatin1Char('\n')) + QStringLiteral("\nOdometer\tDate\t\tVolume (l)\t")),
        qPrintable(text));
    QVERIFY2(text.contains(QLatin1Char('\n') + arrowRow + QLatin1Char('\n')), qPrintable(text));
    QVERIFY2(
        text.endsWith(QStringLiteral("\n\n\n---\nCreated on 3/13/2021 2:05:09 PM with the program Vozlog ") +
                      VersionText() + QLatin1Char('\n') + WebAddresses::HomePage(WebLanguage())),
        qPrintable(text));

    // The file itself is opened, without a box.
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestRefuellingExportCommands::txtOfAFilteredList()
{
    // The filter window's payment is left out of the file; its dates stand in the period.
    m_dialogs->answer([](QDialog* window) {
        window->findChild<QCheckBox*>(QStringLiteral("cbDatum"))->setChecked(true);
        window->findChild<QDateEdit*>(QStringLiteral("dtpDatumOd"))->setDate(QDate(2021, 3, 5));
        window->findChild<QDateEdit*>(QStringLiteral("dtpDatumDo"))->setDate(QDate(2021, 3, 15));
        QComboBox* payment = window->findChild<QComboBox*>(QStringLiteral("cboPlatba"));
        payment->setCurrentIndex(payment->findText(QStringLiteral("Test Card")));
        return int(QDialog::Accepted);
    });
    QVERIFY(Commands::run(Commands::mmFiltr));
    QCOMPARE(m_main->log.mode(), MainListMode::Filtered);
    QCOMPARE(m_main->view->listModel()->rowCount(), 1);
    QVERIFY(Commands::run(Commands::mmExportTXT));

    const QStringList lines = txtLines(exportFile(kVehicle, QStringLiteral("txt")));
    QCOMPARE(lines.mid(0, 7), (QStringList{"Refuelling log of Car [AB123] / filtered list", "---",
                                           "Period: 3/5/2021 - 3/15/2021", "", "---", "",
                                           "Odometer\tDate\t\tVolume (l)\tPrice/l\tPrice\tConsumption\t"
                                           "Distance (km)\tNote\tDriver"}));
    QVERIFY(lines.at(7).startsWith(QStringLiteral("10600\t\t3/10/2021\t45\t\t")));

    // The PDF of the same list names the payment.
    QVERIFY(Commands::run(Commands::PDF1));
    const QString pdf = PdfTools::text(exportFile(QStringLiteral("Car (AB123)"), QStringLiteral("pdf")));
    QVERIFY2(pdf.contains(QStringLiteral("Period: 3/5/2021 - 3/15/2021")), qPrintable(pdf));
    QVERIFY2(pdf.contains(QStringLiteral("Payment: Test Card;")), qPrintable(pdf));
}

void TestRefuellingExportCommands::pdfReadsBack()
{
    m_main->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    QVERIFY(m_main->vehicleStatus().quickConsumption > 0);
    const LongWorkRecord progress;
    QVERIFY(Commands::run(Commands::PDF1));

    const QString path = exportFile(QStringLiteral("Car (AB123)"), QStringLiteral("pdf"));
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    const QString heading =
        QStringLiteral("Refuelling log of Car [AB123] / filtered list (refuellings above the tank "
                       "volume)");
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Subject")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Author")), QStringLiteral("Vozlog ") + VersionText());
    const QString text = PdfTools::text(path);
    for (const QString& expected : {heading, QStringLiteral("Year:2021 / Month:March"),
                                    QStringLiteral("Refuelled: > 40 l"), kNoteQuotes, kNoteFormula,
                                    QStringLiteral("3 records / Average consumption: %1 l/100 km")
                                        .arg(FormatConsumption(m_main->vehicleStatus().quickConsumption)),
                                    QStringLiteral("Page: 1 / 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));

    QCOMPARE(progress.texts(), QStringList{"Exporting data..."});
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// A refuelling whose consumption the list shows as "---" (the first one, and a partial one) is
// written without a consumption by every writer, and the PDF's average leaves it out.
void TestRefuellingExportCommands::unmeasuredConsumptionStaysEmpty_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("extension");
    QTest::newRow("CSV") << Commands::mmExportCSV << "csv";
    QTest::newRow("TXT") << Commands::mmExportTXT << "txt";
    QTest::newRow("Excel") << Commands::mmExportExcel << "xlsx";
    QTest::newRow("PDF") << Commands::PDF1 << "pdf";
}

void TestRefuellingExportCommands::unmeasuredConsumptionStaysEmpty()
{
    QFETCH(QString, command);
    QFETCH(QString, extension);
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 25), 11700, 20, 30, "n"});
    m_main->AktualizujSeznamVST();
    const QStringList shown{"---", "7.50", "5.00", "---"};
    for (int r = 0; r < 4; ++r)
        QCOMPARE(m_main->view->listModel()->rows().at(size_t(r)).PrumernaSpotreba, shown.at(r));
    QVERIFY(Commands::run(command));

    const QString path = exportFile(extension == QLatin1String("csv") || extension == QLatin1String("txt")
                                        ? kVehicle
                                        : QStringLiteral("Car (AB123)"),
                                    extension);
    QStringList consumptions; // of the four rows, in the list's order
    if (extension == QLatin1String("csv")) {
        for (const QStringList& row : readCsv(path).mid(1))
            consumptions << row.value(5);
    } else if (extension == QLatin1String("txt")) {
        for (const QString& line : txtLines(path))
            if (line.contains(QStringLiteral("/2021\t"))) // odometer, blank, date, ...
                consumptions << line.split(QLatin1Char('\t')).value(7);
    } else if (extension == QLatin1String("xlsx")) {
        const XlsxReadBook book = ReadXlsx(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        for (int r = 6; r <= 9; ++r) {
            const XlsxReadCell cell = book.sheets.first().cell(r, 6);
            QCOMPARE(cell.numberFormat, QStringLiteral("0.00"));
            // A cell without a value keeps its format.
            consumptions << (cell.type == QLatin1String("number")
                                 ? QString::number(cell.value.toDouble(), 'f', 2)
                             : cell.type == QLatin1String("blank")
                                 ? QString()
                                 : QLatin1Char('<') + cell.type + QLatin1Char('>'));
        }
    } else {
        // Date, odometer, price, volume, price per litre, then the consumption when there is one
        // and the distance.
        const QString text = PdfTools::text(path);
        const QRegularExpression line(QStringLiteral(
            R"(\d+/2021 +[\d,]+ +[\d,]+\.\d\d +\d+\.\d\d +\d+\.\d\d +(?:(\d+\.\d\d) +)?[\d,]+\s)"));
        for (auto it = line.globalMatch(text); it.hasNext();)
            consumptions << it.next().captured(1);
        // The footer: the sums of price, volume and distance, and the average of the two
        // consumptions measured.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral(R"(4,020\.00 +133\.00 +6\.25 +1,700\n)"))),
                 qPrintable(text));
    }
    QCOMPARE(consumptions, (QStringList{"", "7.50", "5.00", ""}));
}

void TestRefuellingExportCommands::previewPrintsTheList()
{
    const QString printed = m_env->dataFolder() + QStringLiteral("printed.pdf");
    const LongWorkRecord progress;
    QStringList progressAtPreview;
    bool workAtPreview = true;
    m_dialogs->answer([&](QDialog* dialog) {
        progressAtPreview = progress.texts();
        workAtPreview = LongOperation::running();
        return PrintPreviewToPdf(dialog, printed);
    });
    QVERIFY(Commands::run(Commands::mmTisk));

    // Laid out as long work; the preview comes after it.
    QCOMPARE(progressAtPreview, QStringList{"Printing..."});
    QVERIFY(!workAtPreview);
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = PdfTools::text(printed);
    QVERIFY2(text.contains(QStringLiteral("Refuelling log of Car [AB123]")) && text.contains(kNoteQuotes) &&
                 text.contains(QStringLiteral("Jan Novák")),
             qPrintable(text));
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_desktop->openedUrls.isEmpty());
}

void TestRefuellingExportCommands::shiftTemplateServesTheNextPdf_data()
{
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("masks");
    QTest::newRow("en") << "en"
                        << "(fueling*.vrep refueling*.vrep)";
    QTest::newRow("cz") << "cz"
                        << "(tankovani*.vrep)";
}

void TestRefuellingExportCommands::shiftTemplateServesTheNextPdf()
{
    QFETCH(QString, webLanguage);
    const QString savedLanguage = WebLanguage();
    SetWebLanguage(webLanguage);
    ReportDefinition custom = RefuellingReportDefinition();
    custom.bands.first().items.first().text = QStringLiteral("MY TEMPLATE [NADPIS]");
    const QString templateFile = m_env->dataFolder() + QStringLiteral("refueling-mine.vrep");
    ReportTemplateFile::save(custom, templateFile);

    setModifiers(Qt::ShiftModifier);
    QString filter;
    platform().getOpenFileName = [&](QWidget*, const QString&, const QString&, const QString& f) {
        filter = f;
        return templateFile;
    };
    m_dialogs->answer(int(QDialog::Rejected)); // the preview closed
    QVERIFY(Commands::run(Commands::mmTisk));
    SetWebLanguage(savedLanguage);
    QFETCH(QString, masks);
    QVERIFY2(filter.endsWith(masks), qPrintable(filter));

    setModifiers(Qt::NoModifier);
    QVERIFY(Commands::run(Commands::PDF1));
    const QString text = PdfTools::text(exportFile(QStringLiteral("Car (AB123)"), QStringLiteral("pdf")));
    QVERIFY2(text.contains(QStringLiteral("MY TEMPLATE Refuelling log of Car [AB123]")), qPrintable(text));
}

void TestRefuellingExportCommands::editedShippedTemplateShowsInThePdf_data()
{
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("file");
    QTest::newRow("en") << "en"
                        << "refueling.vrep";
    QTest::newRow("cz") << "cz"
                        << "tankovani.vrep";
}

// The installed template copied into the data folder's "reports" and its note caption changed
// in the text: with Shift the dialog opens there, its masks offer the copy, and the PDF prints
// the new caption where the note's stood.
void TestRefuellingExportCommands::editedShippedTemplateShowsInThePdf()
{
    QFETCH(QString, webLanguage);
    QFETCH(QString, file);
    QVERIFY(!EditedTemplateCopy(file, "\"text\": \"[sloupecPoznamka]\"", "\"text\": \"Remarks by hand\"")
                 .isEmpty());

    const QString savedLanguage = WebLanguage();
    SetWebLanguage(webLanguage);
    QStringList offered;
    platform().getOpenFileName = PickOfferedFile(&offered);
    setModifiers(Qt::ShiftModifier);
    const bool ran = Commands::run(Commands::PDF1);
    SetWebLanguage(savedLanguage);
    QVERIFY(ran);
    QCOMPARE(offered, QStringList{file});
    QVERIFY(m_dialogs->shown.isEmpty());

    const QString text = PdfTools::text(exportFile(QStringLiteral("Car (AB123)"), QStringLiteral("pdf")));
    QVERIFY2(text.contains(QStringLiteral("Remarks by hand")) && text.contains(kNoteQuotes) &&
                 !text.contains(Preloz("Other", "ColNote")),
             qPrintable(text));
}

void TestRefuellingExportCommands::nothingWithoutRowsOrVehicle_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("noVehicleText");
    for (const QString& command :
         {Commands::mmExportCSV, Commands::mmExportTXT, Commands::mmTisk, Commands::PDF1}) {
        QTest::addRow("%s, empty list", qPrintable(command)) << command << false;
        QTest::addRow("%s, no vehicle text", qPrintable(command)) << command << true;
    }
}

void TestRefuellingExportCommands::nothingWithoutRowsOrVehicle()
{
    QFETCH(QString, command);
    QFETCH(bool, noVehicleText);
    if (noVehicleText)
        m_main->cboAuto->setItemText(0, QString());
    else
        m_main->view->listModel()->clear();
    m_dialogs->answer(int(QDialog::Accepted)); // would take a preview
    const LongWorkRecord progress;
    QVERIFY(Commands::run(command));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QCOMPARE(progress.steps(), 0);
    QVERIFY(!QFileInfo::exists(exportFolder()) || exportedFiles().isEmpty());
}

void TestRefuellingExportCommands::failuresAreShownAndOpenNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("operationKey");
    // What long work ran: none, as the export folder is found unusable before any is begun.
    QTest::addColumn<QStringList>("progress");
    QTest::newRow("CSV") << Commands::mmExportCSV << "CantCreateCSVFile" << QStringList{};
    QTest::newRow("TXT") << Commands::mmExportTXT << "CantCreateTXTFile" << QStringList{};
    QTest::newRow("PDF") << Commands::PDF1 << "CantExportPDF" << QStringList{};
    QTest::newRow("print") << Commands::mmTisk << "CantPrintRecords" << QStringList{}; // no template
}

void TestRefuellingExportCommands::failuresAreShownAndOpenNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, operationKey);
    // The export folder is a file; the print gets a template file that is no template.
    QFile blocker(m_env->dataFolder() + QStringLiteral("export"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString broken = m_env->dataFolder() + QStringLiteral("refueling-broken.vrep");
    QFile brokenFile(broken);
    QVERIFY(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("{ not json");
    brokenFile.close();
    if (command == Commands::mmTisk) {
        setModifiers(Qt::ShiftModifier);
        m_desktop->openFileAnswers << broken;
    }

    const LongWorkRecord progress;
    QVERIFY(Commands::run(command));
    setModifiers(Qt::NoModifier);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(m_dialogs->shown.first().text.startsWith(Preloz(QStringLiteral("Dialogs"), operationKey)),
             qPrintable(m_dialogs->shown.first().text));
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("Reason:")));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QTEST(progress.texts(), "progress");
}

QString TestRefuellingExportCommands::writeImportFile(int rows) const
{
    QStringList lines{QStringLiteral("Date;Odometer;Total;Litres;Note")};
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1;%2;900;30;imported %3")
                     .arg(QLocale().toString(QDate(2021, 5, 1).addDays(i / 50), QStringLiteral("M/d/yyyy")))
                     .arg(40000 + 10 * i)
                     .arg(i);
    const QString path = m_env->dataFolder() + QStringLiteral("refuellings.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return path;
}

bool TestRefuellingExportCommands::runImport(const QString& file)
{
    using namespace ImportDriver;
    bool stayedOpen = false;
    m_dialogs->answer([&](QDialog* dialog) {
        auto* window = qobject_cast<TfmImportCSV*>(dialog);
        if (!window)
            qFatal("not the import window");
        child<QComboBox>(window, QStringLiteral("cboOddelovac"))->setEditText(QStringLiteral(";"));
        child<QCheckBox>(window, QStringLiteral("cbBez1Radku"))->click();
        m_desktop->openFileAnswers << file;
        child<QPushButton>(window, QStringLiteral("BitBtn1"))->click();
        for (const auto& [column, item] :
             {std::pair{0, "Datum1"}, std::pair{1, "Tachometr1"}, std::pair{2, "Cena1"},
              std::pair{3, "Litry1"}, std::pair{4, "Poznamka1"}})
            if (!assign(window, column, item))
                qFatal("%s is not offered", item);
        child<QPushButton>(window, QStringLiteral("btImport"))->click();
        stayedOpen = window->isVisible();
        child<QPushButton>(window, QStringLiteral("btStorno"))->click();
        return window->result();
    });
    if (!Commands::run(Commands::mmImportCSV))
        qFatal("the import command did not run");
    return stayedOpen;
}

void TestRefuellingExportCommands::stoppedAtHalfLeavesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("progress"); // the text the work shows
    // The share done at which the work is stopped: half of it. The import reads its file (the
    // first fifth), then checks every line (to 0.6) before it stores any (to the end): it is
    // stopped half-way through its checking or its storing.
    QTest::addColumn<double>("stopAt");
    QTest::addColumn<int>("boxes"); // the windows and boxes the command shows itself

    const QString exporting = Preloz("Dialogs", "ExportingData");
    const QString saving = Preloz("Dialogs", "SavingData");
    QTest::newRow("CSV") << Commands::mmExportCSV << exporting << 0.5 << 0;
    QTest::newRow("TXT") << Commands::mmExportTXT << exporting << 0.5 << 0;
    QTest::newRow("print") << Commands::mmTisk << Preloz("Dialogs", "Printing") << 0.5 << 0; // no preview
    QTest::newRow("PDF") << Commands::PDF1 << exporting << 0.5 << 0;
    QTest::newRow("Excel") << Commands::mmExportExcel << exporting << 0.5 << 0;
    QTest::newRow("extended Excel") << Commands::mmExportExcelExtended << exporting << 0.5
                                    << 1; // its options
    QTest::newRow("import, checking") << Commands::mmImportCSV << saving << 0.4 << 1;
    // After the backup, whose note a stop drops: the import's work is undone.
    QTest::newRow("import, storing") << Commands::mmImportCSV << saving << 0.8 << 1;
}

void TestRefuellingExportCommands::stoppedAtHalfLeavesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, progress);
    QFETCH(double, stopAt);
    QFETCH(int, boxes);
    // Enough rows for steps past the half of each piece of work. The list shows the whole year, and the
    // import's lines come after its refuellings.
    for (int i = 0; i < 37; ++i)
        Fixture::AddRefuelling(m_car, {QDate(2021, 1, 1).addDays(i), 1000 + 100 * i, 30.0 + i % 7, 30});
    m_main->cboMesic->setCurrentIndex(0);
    m_main->AktualizujSeznamVST();
    QCOMPARE(m_main->view->listModel()->rowCount(), 40);
    setNow(QDateTime(QDate(2021, 7, 1), QTime(12, 0)));
    const QList<QVariantMap> before = storedRefuellings();
    const QString file = command == Commands::mmImportCSV ? writeImportFile(2500) : QString();
    const int reloads = m_main->listReloads;
    QVERIFY(!appContext().TempFolder.isEmpty());
    const QStringList tempBefore = entriesIn(appContext().TempFolder);

    const LongWorkRecord record([stopAt] {
        if (LongOperation::fraction() >= stopAt)
            LongOperation::requestStop();
    });
    bool stayedOpen = false;
    if (command == Commands::mmImportCSV) {
        stayedOpen = runImport(file);
    } else {
        m_dialogs->answer(int(QDialog::Accepted)); // the extended export's options; a preview
        QVERIFY(Commands::run(command));
    }

    // Stopped half-way, not at the end.
    QVERIFY2(record.stopped(),
             qPrintable(m_dialogs->texts().join(" | ") + " / " + record.texts().join(" | ")));
    QVERIFY2(record.stoppedAt() < 0.9, qPrintable(QString::number(record.stoppedAt())));
    QVERIFY(!LongOperation::running());
    QVERIFY2(record.texts().value(0).startsWith(progress), qPrintable(record.texts().join(" | ")));
    // Quietly: no error box, no preview, nothing opened.
    QCOMPARE(m_dialogs->shown.size(), boxes);
    QVERIFY(m_desktop->openedUrls.isEmpty());
    // Nothing written: no export file or its temporary beside it, nothing left in the private
    // temporary folder, no row stored.
    QCOMPARE(entriesIn(exportFolder()), QStringList());
    QCOMPARE(entriesIn(appContext().TempFolder), tempBefore);
    QCOMPARE(storedRefuellings(), before);
    if (command == Commands::mmImportCSV) {
        // The window stays for another try; the list is not reloaded.
        QVERIFY(stayedOpen);
        QCOMPARE(m_main->listReloads, reloads);
    }
}

QTEST_MAIN(TestRefuellingExportCommands)
#include "test_refuelling_export_commands.moc"
