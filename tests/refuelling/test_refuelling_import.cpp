// Refuellings imported from a CSV file through the shared import engine, on a real embedded
// database: what is stored, a file in gallons with a computed value, and that a bad row or a
// failing insert stores nothing.
#include <memory>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/DisplayUnits.h"
#include "gui/StoreNoticeBoxes.h"
#include "output/CsvImportModel.h"
#include "refuelling/RefuellingImport.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"

using namespace Refuelling;

namespace
{

// The clock is pinned to this date in init and it is also passed as options.today, so any row
// dated after 1 July 2021 counts as the future. The "7/2/2021" row in aBadRowStoresNothing depends
// on this.
const QDate kToday(2021, 7, 1);

// The lowest id in the table, read on the main connection. The ids handed to RefuellingCsvRules
// and the values expected in PHM and ZPUSOB_PLATBY both come from this one query, so they agree
// whatever ids database creation gave out.
int firstId(const QString& table)
{
    return Scalar(Database::main(), QStringLiteral("SELECT MIN(id) FROM %1").arg(table)).toInt();
}

// Counts the rows in tankovani for every vehicle. connect stores one refuelling, so a count of 1
// after an import means the import added nothing.
int refuellingCount()
{
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM tankovani")).toInt();
}

} // namespace

// Every test builds its own database. init makes a fresh environment and scripted dialogs, connect
// creates and connects the database with one vehicle and one stored refuelling, and cleanup tears
// them down in reverse order.
class TestRefuellingImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storesEveryRowOfAGoodFile();
    void computedFromGallonsRoundedOnce_data();
    void computedFromGallonsRoundedOnce();
    void aBadRowStoresNothing_data();
    void aBadRowStoresNothing();
    void aNoteTheDatabaseCannotHoldStoresNothing();

private:
    // Must run first in each test. import reads m_vehicle and the main connection that this sets
    // up.
    void connect(const QString& kind, const QString& charset);
    // The file's rows (";" between cells) read into the grid with date, odometer, total, price
    // per unit, volume and note in its columns 0 to 5, imported for the vehicle.
    CsvImportResult import(const QStringList& lines);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The id of the vehicle added by connect; it stays 0 until connect runs.
    int m_vehicle = 0;
};

void TestRefuellingImport::initTestCase()
{
    // US English makes dates month-first, so "2/1/2021" reads as 1 February. Problem messages also
    // print dates this way, as in "1/10/2021".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestRefuellingImport::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Noon on kToday, so the future-date rule never depends on the real date.
    setNow(QDateTime(kToday, QTime(12, 0)));
}

void TestRefuellingImport::cleanup()
{
    // computedFromGallonsRoundedOnce changes the display units, so they go back to 0 (litres)
    // before the next case. The database is disconnected before the environment that owns its
    // folder is released.
    SetDisplayUnits(0);
    OdpojDBExecute();
    m_dialogs.reset();
    m_env.reset();
}

void TestRefuellingImport::connect(const QString& kind, const QString& charset)
{
    // The callback creates the file on its own "fixture" connection and closes it. Only then does
    // PripojDBExecute open the main connection. The charset decides which note texts the database
    // can hold.
    InstallDatabase(kind, m_env->dataFolder() + QStringLiteral("vozlog.fdb"), [charset](const QString& path) {
        Database db(QStringLiteral("fixture"));
        CreateDatabase(db, ParamsFor(path), charset);
        db.close();
    });
    // A failing QVERIFY returns only from connect. The test goes on, but it is already marked
    // failed.
    QVERIFY(PripojDBExecute());
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Car"), 50);
    // The stored reading at odometer 1000, dated 10 January 2021. The "1/1/2021;1000" row of
    // aBadRowStoresNothing collides with it.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 1, 10), 1000, 40});
}

CsvImportResult TestRefuellingImport::import(const QStringList& lines)
{
    const QString path = m_env->dataFolder() + QStringLiteral("refuellings.csv");
    QFile file(path);
    // qFatal stops the whole run, because without the file none of the later checks mean anything.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(QLatin1Char('\n')).toUtf8()) < 0)
        qFatal("The test file cannot be written");
    file.close();

    ImportOptions options;
    options.vehicleId = m_vehicle;
    options.today = kToday;
    options.tankVolume = 50;
    options.volumeUnit = QStringLiteral("l");
    // The lowest ids of nazvy_paliv and typy_plateb. They come back in PHM and ZPUSOB_PLATBY of
    // every stored row.
    RefuellingCsvRules rules(options, firstId(QStringLiteral("nazvy_paliv")),
                             firstId(QStringLiteral("typy_plateb")));
    CsvImportModel grid;
    grid.setFields(rules.fields());
    CsvReadOptions read;
    read.separator = QLatin1Char(';');
    grid.load(path, read);
    // Grid column n is assigned the n-th field, so the first six of rules.fields() must be in the
    // cell order that import's declaration gives.
    for (int column = 0; column < 6; ++column)
        grid.assign(column, rules.fields().at(column).id);
    // CreateImportBackup is the backup step. The tests see its effect through ListBackups: one
    // backup after a good file, none after a rejected one.
    return RunImport(Database::main(), grid.table(), rules, CreateImportBackup);
}

void TestRefuellingImport::storesEveryRowOfAGoodFile()
{
    connect(QStringLiteral("utf8"), QStringLiteral("UTF8"));
    // The first row leaves the price per unit empty and the second leaves the total empty. So the
    // first gets 100 / 30 = 3.333..., stored as 3.33, and the second gets 1.5 × 20 = 30.
    const CsvImportResult result = import({"2/1/2021;1500;100;;30;it's mine", "3/1/2021;2000;;1.5;20;"});
    QCOMPARE(result.problems.size(), 0);
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Imported));
    QCOMPARE(result.imported, 2);
    QCOMPARE(ListBackups(false).size(), 1);

    const auto rows =
        Rows(Database::main(),
             QStringLiteral("SELECT datum, tachometr, celkova_cena, litru, cena_za_l, plna, phm, pumpa, "
                            "zpusob_platby, misto_jizdy, rid, poznamky FROM tankovani WHERE aid = ? "
                            "AND tachometr > 1000 ORDER BY tachometr"),
             {m_vehicle});
    // The query skips the stored reading at 1000 and orders by odometer, so rows.at(0) is the 1500
    // row.
    QCOMPARE(rows.size(), 2);
    // The values both imported rows share, keyed in upper case the way Rows returns columns. An
    // empty list from ChangedColumns is the pass.
    const QVariantMap common{{"PLNA", "n"},      {"PHM", firstId(QStringLiteral("nazvy_paliv"))},
                             {"PUMPA", 1},       {"ZPUSOB_PLATBY", firstId(QStringLiteral("typy_plateb"))},
                             {"MISTO_JIZDY", 3}, {"RID", QVariant()}};
    QVariantMap first = common;
    first.insert({{"DATUM", QDate(2021, 2, 1)},
                  {"TACHOMETR", 1500},
                  {"CELKOVA_CENA", 100},
                  {"LITRU", 30},
                  {"CENA_ZA_L", 3.33},
                  {"POZNAMKY", "it's mine"}});
    QCOMPARE(Fixture::ChangedColumns(rows.at(0), first), QStringList());
    QVariantMap second = common;
    second.insert({{"DATUM", QDate(2021, 3, 1)},
                   {"TACHOMETR", 2000},
                   {"CELKOVA_CENA", 30},
                   {"LITRU", 20},
                   {"CENA_ZA_L", 1.5},
                   {"POZNAMKY", ""}});
    QCOMPARE(Fixture::ChangedColumns(rows.at(1), second), QStringList());
}

void TestRefuellingImport::computedFromGallonsRoundedOnce_data()
{
    QTest::addColumn<int>("unit"); // 0 litres, 1 UK gallons, 2 US gallons
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("perLitre");

    // 4.6997... a gallon: cut to 4.69 first it was 1.239 a litre.
    QTest::newRow("price, US gallons") << 2 << "2/1/2021;1500;49.77;;10.59;" << 40.09 << 1.242;
    // With UK gallons, 10.59 × 4.54609 = 48.1431 litres, so 48.14. 49.77 / 48.1431 = 1.0338, so
    // 1.034.
    QTest::newRow("price, UK gallons") << 1 << "2/1/2021;1500;49.77;;10.59;" << 48.14 << 1.034;
    // 10.589... gallons: cut to 10.58 first they were 40.05 litres.
    QTest::newRow("volume, US gallons") << 2 << "2/1/2021;1500;49.77;4.70;;" << 40.09 << 1.242;
    // In litres the computed value is stored cut, as the file's value would be shown.
    QTest::newRow("price, litres") << 0 << "2/1/2021;1500;49.77;;10.59;" << 10.59 << 4.69;
    // 49.77 / 4.70 = 10.589..., cut to 10.58, not rounded to 10.59.
    QTest::newRow("volume, litres") << 0 << "2/1/2021;1500;49.77;4.70;;" << 10.58 << 4.7;
}

// A file in gallons whose price per unit or volume is computed from the other two: the quotient
// is converted at full precision and rounded once, to the column's decimals.
void TestRefuellingImport::computedFromGallonsRoundedOnce()
{
    QFETCH(int, unit);
    QFETCH(QString, line);
    connect(QStringLiteral("utf8"), QStringLiteral("UTF8"));
    // Set after connect and before import. cleanup puts it back to 0.
    SetDisplayUnits(unit);
    const CsvImportResult result = import({line});
    QCOMPARE(result.problems.size(), 0);
    QCOMPARE(result.imported, 1);
    const QVariantMap row = Rows(Database::main(),
                                 QStringLiteral("SELECT litru, cena_za_l, celkova_cena FROM tankovani "
                                                "WHERE aid = ? AND tachometr = 1500"),
                                 {m_vehicle})
                                .value(0);
    QTEST(row.value("LITRU").toDouble(), "litres");
    QTEST(row.value("CENA_ZA_L").toDouble(), "perLitre");
    // The total comes from the file, so it is 49.77 in every unit.
    QCOMPARE(row.value("CELKOVA_CENA").toDouble(), 49.77);
}

void TestRefuellingImport::aBadRowStoresNothing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("problems"); // "row: message"
    // Only the third row is bad: 2 July is one day after kToday. Yet the two good rows are not
    // stored either.
    QTest::newRow("the last row") << QStringList{"2/1/2021;1500;100;;30;", "3/1/2021;2000;100;;30;",
                                                 "7/2/2021;2500;100;;30;"}
                                  << QStringList{"3: The date of the refuelling cannot lie in the future."};
    // Row 2 repeats row 1's odometer 1500, and row 3 repeats the stored 1000. Both are reported,
    // not just the first; row 4 is fine.
    QTest::newRow("every bad row is told")
        << QStringList{"2/1/2021;1500;100;;30;", "2/2/2021;1500;100;;30;", "1/1/2021;1000;100;;30;",
                       "3/1/2021;1800;100;;30;"}
        << QStringList{
               "2: The same odometer reading is already on line 1 of the file.",
               "3: A refuelling with this odometer reading is already stored (date 1/10/2021, odometer "
               "1000)."};
}

void TestRefuellingImport::aBadRowStoresNothing()
{
    QFETCH(QStringList, lines);
    connect(QStringLiteral("utf8"), QStringLiteral("UTF8"));
    const CsvImportResult result = import(lines);
    // Problems rather than Failed: the rules rejected rows before anything was inserted.
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Problems));
    QStringList problems;
    for (const CsvProblem& p : result.problems)
        problems << QString::number(p.row) + QStringLiteral(": ") + p.message;
    QTEST(problems, "problems");
    QCOMPARE(refuellingCount(), 1);
    // Nothing to store, nothing to back up.
    QCOMPARE(ListBackups(true).size(), 0);
}

void TestRefuellingImport::aNoteTheDatabaseCannotHoldStoresNothing()
{
    // A WIN1250 database can hold "Škoda" but not the Japanese note of row 2. The insert fails,
    // the outcome is Failed, and the count stays 1, so row 1 is not kept either.
    connect(QStringLiteral("win1250"), QStringLiteral("WIN1250"));
    const CsvImportResult result = import(
        {"2/1/2021;1500;100;;30;Škoda", "3/1/2021;2000;100;;30;\u65e5\u672c", "4/1/2021;2500;100;;30;"});
    QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Failed));
    QCOMPARE(result.problems.size(), 1);
    QCOMPARE(result.problems.at(0).row, 2);
    QVERIFY(result.problems.at(0).message.contains(QStringLiteral("transliterate")));
    QCOMPARE(refuellingCount(), 1);
}

// The backup before the import tells of itself in a message box.
QTEST_MAIN(TestRefuellingImport)
#include "test_refuelling_import.moc"
