// The CSV import of both ledgers on a real embedded database: files read by the engine into the
// grid, assigned date, description and amount, checked and stored for the vehicle in the chosen
// category. Good files store exact amounts; a bad row, a failed backup or a failed insert stores
// nothing.

#include <memory>

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "FinanceFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/Settings.h"
#include "finance/LedgerImport.h"
#include "gui/StoreNoticeBoxes.h"
#include "output/CsvImportModel.h"
#include "output/CsvWriter.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"

using namespace Finance;

namespace
{

// The fixed "today": init() sets the clock to it and import() passes it to the rules, so a row
// dated 16.6.2022 lies in the future and one dated 15.06.2022 does not.
const QDate kToday(2022, 6, 15);

// One stored row as text: "yyyy-MM-dd|amount|description".
using StoredRows = QStringList;

// Columns of a file: the field each carries, -1 for none.
using Columns = QVector<int>;
// Short names for the field ids, so a file's columns read as {D, T, A}; -1 marks a column with no
// field.
constexpr int D = int(ImportField::Date);
constexpr int T = int(ImportField::Description);
constexpr int A = int(ImportField::Amount);

// Builds a windows-1250 file from text: U+0160 and U+00E1 become the bytes written here, and every
// other character becomes the low byte of its code. This is enough only for ASCII plus those two
// letters.
QByteArray windows1250(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        out += c == QChar(0x0160) ? char(0x8A) : c == QChar(0x00E1) ? char(0xE1) : char(c.unicode());
    return out;
}

} // namespace

class TestLedgerImport : public QObject
{
    Q_OBJECT

private slots:
    // Global data from AddLedgers and AddLedgerRows runs every test once per row they add.
    void initTestCase_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void init();
    void cleanup();

    void storesEveryRow_data();
    void storesEveryRow();
    void aLedgerExportImportsBack();
    void badRowsStoreNothing_data();
    void badRowsStoreNothing();
    // AddAmountRows supplies the locale, amount and outcome columns that
    // amountsFollowTheEditorsRule fetches.
    void amountsFollowTheEditorsRule_data() { AddAmountRows(); }
    void amountsFollowTheEditorsRule();
    void keepsTheChosenCategoryOfTwinNames();
    void aVanishedCategoryStoresNothing();
    void failedBackupStoresNothing();
    void aCharacterTheDatabaseCannotHoldStoresNothing();

private:
    void open(const QString& charset = QStringLiteral("UTF8"));
    // Writes the bytes as the import file, reads it into the grid with these options and
    // columns and runs the import; a file the reader refuses gives Problems with row 0 (or
    // the reader's row) and its message.
    CsvImportResult import(const QByteArray& bytes, const Columns& columns, const QString& separator = ";",
                           bool skipFirst = false);
    StoredRows stored(const LedgerKind& kind) const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    int m_car = 0;
    // The category that every stored row must carry; keepsTheChosenCategoryOfTwinNames replaces it
    // before importing.
    int m_category = 0;
};

void TestLedgerImport::init()
{
    // Czech is the default locale, so files are read with Czech dates and amounts unless a data
    // row sets another locale.
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // The clock is fixed at noon of kToday, so the future-date check does not depend on the real
    // date.
    setNow(QDateTime(kToday, QTime(12, 0)));
}

void TestLedgerImport::cleanup()
{
    OdpojDBExecute();
    m_dialogs.reset();
    m_env.reset();
    // Restores the C locale so that the locale set here, or by a data row, does not leak into
    // later tests.
    QLocale::setDefault(QLocale::c());
}

void TestLedgerImport::open(const QString& charset)
{
    // The callback creates the database file with the requested character set in the test's data
    // folder; it is then installed as the main database.
    InstallDatabase(charset, m_env->dataFolder() + QStringLiteral("vozlog.fdb"),
                    [charset](const QString& path) {
                        Database db(QStringLiteral("fixture"));
                        CreateDatabase(db, ParamsFor(path), charset);
                        db.close();
                    });
    QVERIFY(PripojDBExecute());
    // A vehicle added first makes m_car differ from the first vehicle id, so stored() exposes rows
    // saved under the wrong vehicle.
    AddVehicle(QStringLiteral("Other car"));
    m_car = AddVehicle(QStringLiteral("Car"));
    m_category = AddCategory(LedgerOfRow(), QStringLiteral("Imported"));
}

CsvImportResult TestLedgerImport::import(const QByteArray& bytes, const Columns& columns,
                                         const QString& separator, bool skipFirst)
{
    const QString path = m_env->dataFolder() + QStringLiteral("ledger.csv");
    QFile file(path);
    // A file that cannot be fully written stops the run at once instead of testing a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("The test file cannot be written");
    file.close();

    // The rules carry the ledger, vehicle, category and today, and they give the grid its list of
    // fields to assign.
    LedgerCsvRules rules(LedgerOfRow(), m_car, m_category, kToday);
    CsvImportModel grid;
    grid.setFields(rules.fields());
    CsvReadOptions read;
    read.separator = CsvSeparatorFromText(separator);
    read.skipFirstRow = skipFirst;
    // A CsvError from the reader becomes a result whose only problem holds the reader's row and
    // message, so callers compare it like any other problem list.
    try {
        grid.load(path, read);
    } catch (const CsvError& e) {
        CsvImportResult refused;
        refused.problems.append({e.row(), e.message()});
        return refused;
    }
    // Column i gets the field columns[i]; -1 leaves it unassigned, and columns past the end of the
    // list are not touched.
    for (int column = 0; column < columns.size(); ++column)
        grid.assign(column, columns.at(column));
    // CreateImportBackup is the backup step; storesEveryRow expects it to have made one "Before
    // import" backup.
    return RunImport(Database::main(), grid.table(), rules, CreateImportBackup);
}

StoredRows TestLedgerImport::stored(const LedgerKind& kind) const
{
    // The amount is read as text and turned into cents, and rows come in id order, which is the
    // order of insertion.
    QSqlQuery q =
        Exec(Database::main(), QStringLiteral("SELECT datum, %1, popis, aid, typ FROM %2 ORDER BY id")
                                   .arg(AmountAsText(QStringLiteral("cena")), kind.table));
    StoredRows rows;
    while (q.next()) {
        // Every row belongs to the vehicle and the category chosen.
        if (q.value(3).toInt() != m_car || q.value(4).toInt() != m_category)
            rows << QStringLiteral("vehicle %1, category %2").arg(q.value(3).toInt()).arg(q.value(4).toInt());
        else
            rows << q.value(0).toDate().toString(Qt::ISODate) + QLatin1Char('|') +
                        DecimalText(CentsFromColumn(q.value(1))) + QLatin1Char('|') + q.value(2).toString();
    }
    return rows;
}

void TestLedgerImport::storesEveryRow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("skipFirst");
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<StoredRows>("rows");

    // The quoted field keeps its ";", and "1 234,50" with a grouping space reads as 1234.50.
    QTest::newRow("quoted separator, grouped amount")
        << "cs_CZ" << QByteArray("05.03.2022;\"Oil; filter\";1 234,50\n") << ";" << false << Columns{D, T, A}
        << StoredRows{"2022-03-05|1234.50|Oil; filter"};
    // A doubled quote inside quotes stands for one quote; the amount "1" stores as 1.00.
    QTest::newRow("doubled quote") << "cs_CZ" << QByteArray("05.03.2022;\"a\"\"b\";1\n") << ";" << false
                                   << Columns{D, T, A} << StoredRows{"2022-03-05|1.00|a\"b"};
    // Two tabs in a row enclose an empty description instead of counting as one separator.
    QTest::newRow("two tabs keep the empty field")
        << "cs_CZ" << QByteArray("5.3.2022\t\t12,5\n") << "TAB" << false << Columns{D, T, A}
        << StoredRows{"2022-03-05|12.50|"};
    // In cs_CZ both "10,99" and "1.15" read as decimals, and "0,00" stores zero instead of
    // counting as missing.
    QTest::newRow("exact amounts with either separator, zero")
        << "cs_CZ" << QByteArray("1.3.2022;10,99\n2.3.2022;0,29\n3.3.2022;1.15\n4.3.2022;0,00\n") << ";"
        << false << Columns{D, A}
        << StoredRows{"2022-03-01|10.99|", "2022-03-02|0.29|", "2022-03-03|1.15|", "2022-03-04|0.00|"};
    // 999 999,99 is the largest amount accepted; badRowsStoreNothing shows that 1 000 000,00 is
    // refused.
    QTest::newRow("the largest amount") << "cs_CZ" << QByteArray("1.3.2022;999 999,99;x\n") << ";" << false
                                        << Columns{D, A, T} << StoredRows{"2022-03-01|999999.99|x"};
    // In en_US, "3/5/2022" is 5 March and "1,234.5" with a grouping comma is 1234.50. The text
    // with a quote and semicolons is stored as written, the header is skipped and CR LF ends each
    // line.
    QTest::newRow("en_US, comma, header skipped, CRLF")
        << "en_US" << QByteArray("Date,Amount,Text\r\n3/5/2022,\"1,234.5\",SQL'; DROP TABLE vydaje; --\r\n")
        << "," << true << Columns{D, A, T} << StoredRows{"2022-03-05|1234.50|SQL'; DROP TABLE vydaje; --"};
    // The BOM is dropped, and 15.06.2022 is kToday itself, which is accepted.
    QTest::newRow("UTF-8 with BOM, today")
        << "cs_CZ"
        << QByteArray("\xEF\xBB\xBF"
                      "15.06.2022;Škoda;7,5\n")
        << ";" << false << Columns{D, T, A} << StoredRows{"2022-06-15|7.50|Škoda"};
    QTest::newRow("windows-1250") << "cs_CZ" << windows1250(QStringLiteral("1.6.2022;Škoda á;7,5\r\n")) << ";"
                                  << false << Columns{D, T, A} << StoredRows{"2022-06-01|7.50|Škoda á"};
    // The unassigned first column is ignored, and with no description column the description is
    // empty.
    QTest::newRow("an unassigned column and no description")
        << "cs_CZ" << QByteArray("skip me;1.6.2022;3\n") << ";" << false << Columns{-1, D, A}
        << StoredRows{"2022-06-01|3.00|"};
}

void TestLedgerImport::storesEveryRow()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, file);
    QFETCH(QString, separator);
    QFETCH(bool, skipFirst);
    QFETCH(Columns, columns);
    // The locale is set before open(), so the database and the import both see it.
    QLocale::setDefault(QLocale(locale));
    open();
    const CsvImportResult result = import(file, columns, separator, skipFirst);
    // The problems are compared as text first, so a failing row shows its messages.
    QCOMPARE(CsvProblemsText(result.problems), QString());
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Imported));
    QTEST(stored(LedgerOfRow()), "rows");
    // The other ledger's table stays empty.
    QCOMPARE(stored(OtherLedgerOfRow()), StoredRows());
    // The automatic backup was made first.
    const QFileInfoList backups = ListBackups(false);
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backups.at(0).fileName().startsWith(QStringLiteral("Vozlog (")) &&
                 backups.at(0).fileName().endsWith(QStringLiteral(" -Before import-.bkp")),
             qPrintable(backups.at(0).fileName()));
}

// A ledger's CSV export (BOM, quoted fields, a ";" after the last, CR LF, grouped amounts, a
// header) imports back to its rows.
void TestLedgerImport::aLedgerExportImportsBack()
{
    open();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        writer.writeRow({QStringLiteral("Datum"), QStringLiteral("Popis"), QStringLiteral("Částka (Kč)")});
        writer.writeRow(
            {QStringLiteral("05.03.2022"), QStringLiteral("Oil; \"5W30\""), FormatAmount(123450)});
        writer.writeRow({QStringLiteral("06.03.2022"), QString(), FormatAmount(29)});
    }
    // Guards that the export really groups 1234.50 with a no-break space, so the round trip covers
    // a grouped amount.
    QVERIFY(FormatAmount(123450).contains(QChar(0x00A0)));
    // The columns follow the header's order, and skipFirst drops the header.
    const CsvImportResult result = import(buffer.data(), {D, T, A}, QStringLiteral(";"), true);
    QCOMPARE(CsvProblemsText(result.problems), QString());
    QCOMPARE(stored(LedgerOfRow()), (StoredRows{"2022-03-05|1234.50|Oil; \"5W30\"", "2022-03-06|0.29|"}));
}

void TestLedgerImport::badRowsStoreNothing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("skipFirst");
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QString>("problems");

    const Columns all{D, T, A};
    // An empty file, or a file holding only the skipped header, counts as one empty row, reported
    // as missing both its date and its amount.
    const QString missing =
        "Row 1: The date is missing.\nRow 1: The amount is missing (an amount of zero is written 0,00).";
    QTest::newRow("an empty file") << "cs_CZ" << QByteArray() << false << all << missing;
    QTest::newRow("only the skipped header")
        << "cs_CZ" << QByteArray("Date;Text;Amount\n") << true << all << missing;
    // The explicit length keeps the zero bytes in the array.
    QTest::newRow("a binary file") << "cs_CZ" << QByteArray("PK\x03\x04\x00\x00\x01", 7) << false << all
                                   << "The file is not a text file.";
    QTest::newRow("an unterminated quote")
        << "cs_CZ" << QByteArray("Date;Text;Amount\n1.3.2022;\"open;1\n2.3.2022;x;2\n") << true << all
        << "Row 1: The quote opened in row 1 (line 2 of the file) is never closed.";
    // With no column for Amount, the file is refused before any row is checked.
    QTest::newRow("a required field on no column")
        << "cs_CZ" << QByteArray("1.3.2022;a;1\n2.3.2022;b;2\n") << false << Columns{D, T}
        << "No column is assigned to Amount.";
    QTest::newRow("every bad row, numbered after the skipped header")
        << "cs_CZ"
        << QByteArray("Date;Text;Amount\n1.3.2022;ok;1\n31.02.2022;x;1\n2022-03-05;x;1\n"
                      "05.03.2022 10:00;x;1\n;x;\n")
        << true << all
        << "Line 3: \"31.02.2022\" in the column Date is not a date; write it as 31.12.2022.\n"
           "Line 4: \"2022-03-05\" in the column Date is not a date; write it as 31.12.2022.\n"
           "Line 5: \"05.03.2022 10:00\" in the column Date is not a date; write it as 31.12.2022.\n"
           "Line 6: The date is missing.\nLine 6: The amount is missing (an amount of zero is written 0,00).";
    // 16.6.2022 is the day after kToday; rows 1 and 2 are fine, yet nothing is stored.
    QTest::newRow("row 3 dated tomorrow")
        << "cs_CZ" << QByteArray("1.3.2022;a;1\n2.3.2022;b;2\n16.6.2022;c;3\n") << false << all
        << "Line 3: The date cannot lie in the future.";
    const QString notANumber = "\" is not a number: write it in digits without a sign, with at most one "
                               "decimal separator, as 1234,56 or 1\u00A0234,56.";
    // Letters, two separators, an appended condition and a minus sign all get the same advice.
    QTest::newRow("amounts that are no numbers")
        << "cs_CZ"
        << QByteArray("1.3.2022;a;abc\n1.3.2022;b;1,2,3\n1.3.2022;c;1000 OR 1=1\n1.3.2022;d;-12,50\n")
        << false << all
        << "Line 1: The amount \"abc" + notANumber + "\nLine 2: The amount \"1,2,3" + notANumber +
               "\nLine 3: The amount \"1000 OR 1=1" + notANumber + "\nLine 4: The amount \"-12,50" +
               notANumber;
    // 1 000 000,00 is one cent over the largest amount; a 20-digit number is reported the same
    // way.
    QTest::newRow("amounts beyond the column")
        << "cs_CZ" << QByteArray("1.3.2022;a;1 000 000,00\n1.3.2022;c;99999999999999999999\n") << false << all
        << "Line 1: The amount \"1 000 000,00\" is larger than the largest amount, 999\u00A0999,99.\n"
           "Line 2: The amount \"99999999999999999999\" is larger than the largest amount, 999\u00A0999,99.";
    QTest::newRow("a description of 201 characters")
        << "cs_CZ"
        << (QByteArray("1.3.2022;") + QByteArray(200, 'x') + ";1\n1.3.2022;" + QByteArray(201, 'x') + ";1\n")
        << false << all << "Line 2: The description is longer than 200 characters.";
}

void TestLedgerImport::badRowsStoreNothing()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, file);
    QFETCH(bool, skipFirst);
    QFETCH(Columns, columns);
    QLocale::setDefault(QLocale(locale));
    open();
    const CsvImportResult result = import(file, columns, QStringLiteral(";"), skipFirst);
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Problems));
    QTEST(CsvProblemsText(result.problems), "problems");
    QCOMPARE(stored(LedgerOfRow()), StoredRows());
    // No backup exists, so the rows were checked before any backup was made.
    QCOMPARE(ListBackups(true).size(), 0);
    // No dialog appears; problems are only returned.
    QCOMPARE(m_dialogs->texts(), QStringList());
}

// An amount imports exactly when the edit dialog saves it (test_ledger_editor reads the same
// table), and a refusal names the amount and the rule it breaks.
void TestLedgerImport::amountsFollowTheEditorsRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, amount);
    QFETCH(QString, outcome);
    QLocale::setDefault(QLocale(locale));
    open();
    // The date is written in the locale's short form so that only the amount decides; the amount
    // is quoted so that a separator inside it stays in one field.
    const QString date = DateFormat::FormatShortDate(QDate(2022, 3, 1));
    const CsvImportResult result = import((date + ";\"" + amount + "\"\n").toUtf8(), {D, A});
    // If the outcome reads as a decimal, the amount must be stored as exactly those cents;
    // otherwise it is "missing" or the kind of refusal passed to AmountRefusal.
    const std::optional<Cents> cents = CentsFromDecimalText(outcome);
    if (cents) {
        QCOMPARE(CsvProblemsText(result.problems), QString());
        QCOMPARE(stored(LedgerOfRow()), StoredRows{"2022-03-01|" + DecimalText(*cents) + "|"});
        return;
    }
    const QString message =
        outcome == QLatin1String("missing")
            ? "The amount is missing (an amount of zero is written 0" + QLocale().decimalPoint() + "00)."
            : AmountRefusal(outcome, amount);
    QCOMPARE(CsvProblemsText(result.problems), "Line 1: " + message);
    QCOMPARE(stored(LedgerOfRow()), StoredRows());
}

// Categories are chosen by id: a twin name elsewhere in the list takes nothing.
void TestLedgerImport::keepsTheChosenCategoryOfTwinNames()
{
    open();
    const int first = AddCategory(LedgerOfRow(), QStringLiteral("Twin"));
    // The second Twin becomes the chosen category, and stored() checks every row against its id.
    m_category = AddCategory(LedgerOfRow(), QStringLiteral("Twin"));
    QVERIFY(first != m_category);
    QCOMPARE(int(import("1.3.2022;a;1\n", {D, T, A}).outcome), int(CsvImportResult::Outcome::Imported));
    QCOMPARE(stored(LedgerOfRow()), StoredRows{"2022-03-01|1.00|a"});
}

// A category deleted since it was chosen is found missing in the storing transaction.
void TestLedgerImport::aVanishedCategoryStoresNothing()
{
    open();
    // The category is deleted after open() has chosen it, so the rules still hold its id.
    Exec(Database::main(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(LedgerOfRow().categoryTable),
         {m_category});
    const CsvImportResult result = import("1.3.2022;a;1\n2.3.2022;b;2\n", {D, T, A});
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Failed));
    const QString lookup = LedgerOfRow().isExpenditures() ? QStringLiteral("The expenditure category")
                                                          : QStringLiteral("The income category");
    QCOMPARE(CsvProblemsText(result.problems),
             lookup +
                 QStringLiteral(" could not be found.\n\nReason: ECategoryNotFound: The chosen category no "
                                "longer exists.\n\nThe import is terminated."));
    QCOMPARE(stored(LedgerOfRow()), StoredRows());
    // After the failure, no transaction is left open.
    QVERIFY(!Database::main().inTransaction());
}

// The backup's failure has said so itself, once; nothing is stored.
void TestLedgerImport::failedBackupStoresNothing()
{
    open();
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    // A plain file stands where the backup folder's parent would be, so the backup cannot be
    // written.
    QFile(blocker).open(QIODevice::WriteOnly);
    QVERIFY(Settings::AdresarZalohy.write(blocker + QStringLiteral("/backup")));
    const CsvImportResult result = import("1.3.2022;a;1\n", {D, T, A});
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::BackupFailed));
    // Exactly one dialog was shown, the standard error about the backup.
    QCOMPARE(WithReasonsMarked(m_dialogs->texts()),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QCOMPARE(stored(LedgerOfRow()), StoredRows());
}

// A description the database's character set cannot hold fails in the middle of the storing:
// the rows before it go too, and the row is named.
void TestLedgerImport::aCharacterTheDatabaseCannotHoldStoresNothing()
{
    // The database is created with the WIN1250 character set.
    open(QStringLiteral("WIN1250"));
    // Row 1 fits the character set and row 2 does not, so row 3 is never stored.
    const CsvImportResult result = import(
        QStringLiteral("1.3.2022;Škoda;1\n2.3.2022;\u65e5\u672c;2\n3.3.2022;c;3\n").toUtf8(), {D, T, A});
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Failed));
    QCOMPARE(result.problems.size(), 1);
    // The failing row is named, and its message begins with the save failure and carries the
    // database's reason.
    QCOMPARE(result.problems.at(0).row, 2);
    QVERIFY2(result.problems.at(0).message.startsWith(QStringLiteral("The data could not be saved.")) &&
                 result.problems.at(0).message.contains(QStringLiteral("transliterate")),
             qPrintable(result.problems.at(0).message));
    // Row 1 is gone as well, because the storing is undone as a whole.
    QCOMPARE(stored(LedgerOfRow()), StoredRows());
}

QTEST_MAIN(TestLedgerImport)
#include "test_ledger_import.moc"
