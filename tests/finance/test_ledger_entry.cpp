// Saving ledger rows: the amount field's rules, one row of either ledger, a recurring series
// under one series number with a points row per occurrence, the problems that store nothing, a
// row failing part way through a series, changes of one row or a whole series, and the
// expenditure's document, and a stored row read back as the edit dialog loads it.

#include <memory>

#include <QFile>
#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerEntry.h"
#include "finance/LedgerList.h"

using namespace Finance;

// Exercises the ledger saving API against a database opened fresh for each test, once per database
// shape supplied by the global data; the metatype declaration lets EntryProblem be a QTest data
// column. init opens the shaped database, adds one vehicle and then counts the points rows already
// present, so newPoints reports only rows a test wrote. cleanup closes the main connection before
// dropping the environment. Each test builds a baseline entry through entry(), saves it with
// InsertEntry or UpdateEntry, and checks the outcome by reading columns directly through stored()
// or RowCount. Only readBack goes through ReadEntry, the reader under test there.
Q_DECLARE_METATYPE(EntryProblem)

namespace
{

// One row's columns as the database holds them, read independently of ReadEntry so the tests check
// what was written rather than what the reader reconstructs.
struct StoredRow {
    int vehicle = 0;
    QDate date;
    Cents amount = 0;
    int category = 0;
    QString description;
    // Kept as a QVariant so a NULL series number stays distinguishable from a real number.
    QVariant series;
};

// Builds the SELECT for the ledger's table and returns a default StoredRow, with vehicle 0 and a
// null date, when no row has that id.
StoredRow stored(const LedgerKind& kind, int id)
{
    // For kinds without a series the literal NULL takes the series column's place, so index 5
    // exists in every query and reads as a null variant. The amount is selected through
    // AmountAsText and parsed by CentsFromColumn, so the comparisons are made in Cents.
    QSqlQuery q = Exec(Database::main(),
                       QStringLiteral("SELECT aid, datum, %1, typ, popis, %2 FROM %3 WHERE id = ?")
                           .arg(AmountAsText(QStringLiteral("cena")),
                                kind.hasSeries ? kind.seriesColumn : QStringLiteral("NULL"), kind.table),
                       {id});
    StoredRow r;
    if (q.next())
        r = {q.value(0).toInt(), q.value(1).toDate(),   CentsFromColumn(q.value(2)),
             q.value(3).toInt(), q.value(4).toString(), q.value(5)};
    return r;
}

} // namespace

class TestLedgerEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void typedAmount_data();
    void typedAmount();
    void singleRow_data();
    void singleRow();
    void seriesUnderOneNumber();
    void problemsStoreNothing_data();
    void problemsStoreNothing();
    void failingRowStoresNothing();
    void failingSeriesChangeChangesNothing();
    void changeOneOrWholeSeries_data();
    void changeOneOrWholeSeries();
    void incomeChangeTakesVehicle();
    void documents();
    void documentGoneStoresNothing();
    void readBack_data();
    void readBack();

private:
    // Baseline entry for both ledgers: 1234 cents on 31 Jan 2023. A month-end start shows how
    // monthly occurrences fall in shorter months, and later checks compare against 1234 as the
    // unchanged amount. Lifetime fields are filled only for kinds that store them.
    LedgerEntry entry(const LedgerKind& kind, int category)
    {
        LedgerEntry e;
        e.vehicleId = m_car;
        e.date = QDate(2023, 1, 31);
        e.amount = 1234;
        e.categoryId = category;
        e.description = QStringLiteral("Parking at O'Hare");
        if (kind.hasLifetime) {
            e.lifetime = 12;
            e.lifetimeUnit = 1;
        }
        return e;
    }
    // Points rows written by the test (an upgraded database comes with one).
    int newPoints() const { return RowCount(QStringLiteral("body")) - m_points; }
    std::unique_ptr<TestEnvironment> m_env;
    int m_car = 0;
    int m_points = 0;
};

void TestLedgerEntry::init()
{
    // A new environment per test keeps row counts and series numbers from leaking between tests.
    // m_points is taken after AddVehicle, so it already includes anything adding the vehicle might
    // write.
    m_env = OpenShapedDatabase();
    m_car = AddVehicle(QStringLiteral("Car"));
    m_points = RowCount(QStringLiteral("body"));
}

void TestLedgerEntry::cleanup()
{
    // The main connection is closed while the environment still exists, and only then is the
    // environment released.
    Database::main().close();
    m_env.reset();
}

void TestLedgerEntry::typedAmount_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<EntryProblem>("problem");
    QTest::addColumn<qint64>("cents");
    // Typed "0" counts as a missing amount, while "0,00" with decimals is accepted as zero cents.
    // Every row that reports a problem expects 0 cents.
    QTest::newRow("empty") << "en_US"
                           << "" << EntryProblem::AmountMissing << qint64(0);
    QTest::newRow("zero") << "en_US"
                          << "0" << EntryProblem::AmountMissing << qint64(0);
    QTest::newRow("zero with decimals") << "cs_CZ"
                                        << "0,00" << EntryProblem::None << qint64(0);
    QTest::newRow("negative") << "en_US"
                              << "-5" << EntryProblem::AmountInvalid << qint64(0);
    // 999999.99 becomes 99999999 cents, the largest amount accepted; one more whole unit, 1000000,
    // is too large for the column.
    QTest::newRow("largest") << "en_US"
                             << "999999.99" << EntryProblem::None << qint64(99999999);
    QTest::newRow("over the column") << "en_US"
                                     << "1000000" << EntryProblem::AmountTooLarge << qint64(0);
    // The comma is the decimal separator in cs_CZ, so "12,5" reads as 12.50, which is 1250 cents.
    QTest::newRow("comma locale") << "cs_CZ"
                                  << "12,5" << EntryProblem::None << qint64(1250);
}

void TestLedgerEntry::typedAmount()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(EntryProblem, problem);
    QFETCH(qint64, cents);
    const EntryAmount amount = ReadEntryAmount(text, QLocale(locale));
    QCOMPARE(amount.problem, problem);
    QCOMPARE(amount.cents, cents);
}

void TestLedgerEntry::singleRow_data()
{
    AddLedgers();
    AddLedgerRows();
}

void TestLedgerEntry::singleRow()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int category = AddCategory(kind, QStringLiteral("Parking"));
    LedgerEntry e = entry(kind, category);
    e.amount = 29;
    // Points are set for every ledger, but points rows are expected only for kinds with hasPoints.
    e.points = 50;
    e.programme = QStringLiteral("Fuel club");
    // A recurrence asked of incomes is no series.
    const SaveResult result =
        InsertEntry(Database::main(), kind, e, {true, Repeat::Daily, QDate(2023, 2, 3)});
    QCOMPARE(result.problem, EntryProblem::None);
    // A daily series from 31 Jan until 3 Feb stores 31 Jan, 1 Feb and 2 Feb, three rows, so the
    // until date itself is excluded.
    QCOMPARE(result.ids.size(), kind.hasSeries ? 3 : 1);
    const StoredRow row = stored(kind, result.ids.first());
    QCOMPARE(row.vehicle, m_car);
    QCOMPARE(row.date, e.date);
    QCOMPARE(row.amount, 29);
    QCOMPARE(row.category, category);
    QCOMPARE(row.description, e.description);
    // One points row is expected for each of the three stored occurrences.
    QCOMPARE(newPoints(), kind.hasPoints ? 3 : 0);
    // Every occurrence carries the lifetime 12 in unit 1, not just the first.
    if (kind.hasLifetime)
        QCOMPARE(
            RowCount(QStringLiteral("vydaje"), QStringLiteral("zivotnost = 12 AND zivotnost_jednotky = 1")),
            3);
}

void TestLedgerEntry::seriesUnderOneNumber()
{
    const LedgerKind& kind = ExpenditureKind();
    const int category = AddCategory(kind, QStringLiteral("Leasing"));
    LedgerEntry e = entry(kind, category);
    e.points = 7;
    e.programme = QStringLiteral("Club");
    const SaveResult first =
        InsertEntry(Database::main(), kind, e, {true, Repeat::Monthly, QDate(2023, 6, 1)});
    QCOMPARE(first.problem, EntryProblem::None);
    QList<QDate> dates;
    QSet<int> numbers;
    for (const int id : first.ids) {
        const StoredRow row = stored(kind, id);
        dates << row.date;
        numbers << row.series.toInt();
        QVERIFY(!row.series.isNull());
    }
    // Each month's occurrence keeps the start's day 31 and is clamped to the month's last day. 31
    // March follows 28 February rather than repeating the 28th, and 1 June falls outside the
    // range.
    QCOMPARE(dates, (QList<QDate>{QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 31),
                                  QDate(2023, 4, 30), QDate(2023, 5, 31)}));
    // All five rows share one positive series number.
    QCOMPARE(numbers.size(), 1);
    QVERIFY(*numbers.begin() > 0);
    // One points row per occurrence, dated with it.
    QCOMPARE(RowCount(QStringLiteral("body"), QStringLiteral("body = 7 AND nazev = 'Club'")), 5);
    // Each points row carries its own occurrence's date, checked here on 30 April.
    QCOMPARE(RowCount(QStringLiteral("body"), QStringLiteral("datum = ?"), {QDate(2023, 4, 30)}), 1);

    // A weekly series from 31 Jan until 8 Feb gives 31 Jan and 7 Feb. It gets a number of its own,
    // different from the first series' number.
    const SaveResult second =
        InsertEntry(Database::main(), kind, e, {true, Repeat::Weekly, QDate(2023, 2, 8)});
    QCOMPARE(second.ids.size(), 2);
    QVERIFY(stored(kind, second.ids.first()).series.toInt() != *numbers.begin());
    QCOMPARE(stored(kind, second.ids.first()).series, stored(kind, second.ids.last()).series);

    // Saving without a recurrence leaves the series column NULL.
    const SaveResult single = InsertEntry(Database::main(), kind, e);
    QVERIFY(stored(kind, single.ids.first()).series.isNull());
}

void TestLedgerEntry::problemsStoreNothing_data()
{
    AddLedgers();
    QTest::addColumn<int>("change");
    QTest::addColumn<EntryProblem>("problem");
    // Category and amount problems are tried in both ledgers. The until date, programme and points
    // problems are tried for expenditures only, and the number column selects a case in
    // problemsStoreNothing.
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* n = LedgerName(ledger);
        QTest::addRow("%s no category", n) << ledger << 0 << EntryProblem::CategoryMissing;
        QTest::addRow("%s deleted category", n) << ledger << 1 << EntryProblem::CategoryMissing;
        QTest::addRow("%s amount over the column", n) << ledger << 2 << EntryProblem::AmountTooLarge;
        QTest::addRow("%s negative amount", n) << ledger << 3 << EntryProblem::AmountInvalid;
    }
    QTest::newRow("end equal to the date") << Ledger::Expenditures << 4 << EntryProblem::BadUntilDate;
    QTest::newRow("end before the date") << Ledger::Expenditures << 5 << EntryProblem::BadUntilDate;
    QTest::newRow("programme over 20") << Ledger::Expenditures << 6 << EntryProblem::ProgrammeTooLong;
    QTest::newRow("points over the column") << Ledger::Expenditures << 7 << EntryProblem::PointsTooLarge;
}

void TestLedgerEntry::problemsStoreNothing()
{
    QFETCH(Ledger, ledger);
    QFETCH(int, change);
    QFETCH(EntryProblem, problem);
    const LedgerKind& kind = Kind(ledger);
    const int category = AddCategory(kind, QStringLiteral("Parking"));
    const int gone = AddCategory(kind, QStringLiteral("Gone"));
    // The category is created and then deleted, which gives an id that once existed but now names
    // no row.
    Exec(Database::main(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kind.categoryTable), {gone});
    LedgerEntry e = entry(kind, category);
    Recurrence r;
    switch (change) {
    case 0:
        e.categoryId = 0;
        break;
    case 1:
        e.categoryId = gone;
        break;
    case 2:
        // One cent above kMaxAmount is refused.
        e.amount = kMaxAmount + 1;
        break;
    case 3:
        e.amount = -500;
        break;
    case 4:
        // A series needs an until date later than its start; an equal or earlier one is refused.
        r = {true, Repeat::Daily, e.date};
        break;
    case 5:
        r = {true, Repeat::Monthly, e.date.addDays(-1)};
        break;
    case 6:
        e.points = 5;
        // Twenty-one characters, one more than the limit the problem name states.
        e.programme = QString(21, QLatin1Char('p'));
        break;
    default:
        // Ten billion points, beyond what the column holds.
        e.points = 10000000000LL;
        e.programme = QStringLiteral("Club");
        break;
    }
    // A valid row is stored first, so a table count of 1 afterwards proves the refused save added
    // nothing. The baseline writes no points row, so newPoints must stay 0.
    const int existing = InsertEntry(Database::main(), kind, entry(kind, category)).ids.value(0);
    QVERIFY(existing > 0);

    const SaveResult inserted = InsertEntry(Database::main(), kind, e, r);
    QCOMPARE(inserted.problem, problem);
    QVERIFY(inserted.ids.isEmpty());
    QCOMPARE(RowCount(kind.table), 1);
    QCOMPARE(newPoints(), 0);
    // Each problem tested here has a message to show the user.
    QVERIFY(!EntryProblemMessage(problem).isEmpty());
    // Only the category and amount cases are retried as an update of the stored row, which must
    // keep its category and its 1234 cents.
    if (change < 4) {
        const SaveResult updated = UpdateEntry(Database::main(), kind, existing, e);
        QCOMPARE(updated.problem, problem);
        QCOMPARE(stored(kind, existing).category, category);
        QCOMPARE(stored(kind, existing).amount, 1234);
    }
}

void TestLedgerEntry::failingRowStoresNothing()
{
    const LedgerKind& kind = ExpenditureKind();
    LedgerEntry e = entry(kind, AddCategory(kind, QStringLiteral("Leasing")));
    e.points = 3;
    // The engine refuses the fourth occurrence, after three rows and their points were written.
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER vydaje_refuse FOR vydaje BEFORE INSERT AS "
                                          "DECLARE x INTEGER; BEGIN IF (NEW.datum = '2023-04-30') THEN "
                                          "x = CAST('not a number' AS INTEGER); END"));
    // The failed cast in the trigger surfaces as DatabaseError. Afterwards no transaction is left
    // open and neither the three earlier rows nor their points remain, so the series is saved all
    // at once or not at all.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, InsertEntry(Database::main(), kind, e, {true, Repeat::Monthly, QDate(2023, 6, 1)}));
    QVERIFY(!Database::main().inTransaction());
    QCOMPARE(RowCount(QStringLiteral("vydaje")), 0);
    QCOMPARE(newPoints(), 0);
}

void TestLedgerEntry::failingSeriesChangeChangesNothing()
{
    const LedgerKind& kind = ExpenditureKind();
    const LedgerEntry original = entry(kind, AddCategory(kind, QStringLiteral("Leasing")));
    const QList<int> series =
        InsertEntry(Database::main(), kind, original, {true, Repeat::Monthly, QDate(2023, 4, 1)}).ids;
    QCOMPARE(series.size(), 3);
    // The engine refuses the change of the last occurrence, after the ones before it were changed.
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER vydaje_refuse_change FOR vydaje BEFORE UPDATE AS "
                                          "DECLARE x INTEGER; BEGIN IF (NEW.datum = '2023-03-31') THEN "
                                          "x = CAST('not a number' AS INTEGER); END"));
    LedgerEntry changed = original;
    changed.amount = 115;
    // The whole-series change starts from the first occurrence and reaches the refused third one
    // last.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, UpdateEntry(Database::main(), kind, series.first(), changed,
                                                        SeriesScope::WholeSeries));
    // Every occurrence still holds 1234 cents, so the changes already made to the first two were
    // undone along with the failing one.
    QVERIFY(!Database::main().inTransaction());
    for (const int id : series)
        QCOMPARE(stored(kind, id).amount, 1234);
}

void TestLedgerEntry::changeOneOrWholeSeries_data()
{
    QTest::addColumn<SeriesScope>("scope");
    QTest::newRow("only this") << SeriesScope::OnlyThis;
    QTest::newRow("whole series") << SeriesScope::WholeSeries;
}

void TestLedgerEntry::changeOneOrWholeSeries()
{
    QFETCH(SeriesScope, scope);
    const LedgerKind& kind = ExpenditureKind();
    const int leasing = AddCategory(kind, QStringLiteral("Leasing"));
    const int insurance = AddCategory(kind, QStringLiteral("Insurance"));
    const LedgerEntry original = entry(kind, leasing);
    const QList<int> series =
        InsertEntry(Database::main(), kind, original, {true, Repeat::Monthly, QDate(2023, 4, 1)}).ids;
    const int single = InsertEntry(Database::main(), kind, original).ids.first();
    QCOMPARE(series.size(), 3);
    const QVariant number = stored(kind, series.first()).series;

    LedgerEntry changed = original;
    changed.date = QDate(2023, 3, 15);
    changed.amount = 115;
    changed.categoryId = insurance;
    changed.description = QStringLiteral("new");
    changed.lifetime = 3;
    // The change is made through the middle occurrence, so the test can tell which rows a scope
    // reaches.
    const SaveResult result = UpdateEntry(Database::main(), kind, series.at(1), changed, scope);
    QCOMPARE(result.problem, EntryProblem::None);
    const bool whole = scope == SeriesScope::WholeSeries;
    // The ids returned are exactly the rows changed: all three in series order, or only the one
    // passed in.
    QCOMPARE(result.ids, whole ? series : QList<int>{series.at(1)});

    const QList<QDate> dates{QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 31)};
    for (int i = 0; i < series.size(); ++i) {
        const StoredRow row = stored(kind, series.at(i));
        const bool hit = whole || i == 1;
        QCOMPARE(row.amount, hit ? 115 : 1234);
        QCOMPARE(row.category, hit ? insurance : leasing);
        QCOMPARE(row.description, hit ? QStringLiteral("new") : original.description);
        // A whole-series change leaves each occurrence on its own date, and the new date lands
        // only when a single occurrence is changed. The series number stays the same either way.
        QCOMPARE(row.date, !whole && i == 1 ? changed.date : dates.at(i));
        QCOMPARE(row.series, number);
    }
    // Lifetime 3 reaches every row of a whole-series change, but only the middle row otherwise.
    QCOMPARE(RowCount(QStringLiteral("vydaje"), QStringLiteral("zivotnost = 3")), whole ? 3 : 1);
    // A row outside the series is never touched.
    QCOMPARE(stored(kind, single).amount, 1234);
}

void TestLedgerEntry::incomeChangeTakesVehicle()
{
    const LedgerKind& kind = IncomeKind();
    const int van = AddVehicle(QStringLiteral("Van"));
    const int rent = AddCategory(kind, QStringLiteral("Rent"));
    const int id = InsertEntry(Database::main(), kind, entry(kind, rent)).ids.first();
    LedgerEntry e = entry(kind, rent);
    e.vehicleId = van;
    e.date = QDate(2024, 2, 29);
    // Incomes have no series, so asking for the whole series changes just this row and returns
    // only its id. The vehicle and the leap-day date are both taken over.
    QCOMPARE(UpdateEntry(Database::main(), kind, id, e, SeriesScope::WholeSeries).ids, QList<int>{id});
    QCOMPARE(stored(kind, id).vehicle, van);
    QCOMPARE(stored(kind, id).date, QDate(2024, 2, 29));
}

void TestLedgerEntry::documents()
{
    const LedgerKind& kind = ExpenditureKind();
    const int category = AddCategory(kind, QStringLiteral("Service"));
    const QString path = m_env->dataFolder() + QStringLiteral("invoice 2023.pdf");
    // The explicit length keeps the embedded NUL and the 0xff byte, so the comparison shows the
    // file is stored byte for byte.
    const QByteArray bytes("%PDF-1.4\0binary\xff", 17);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto document = [](int id) {
        return Documents::ReadStoredDocument(Database::main(), Documents::DocumentTable::Expenditures, id, 1);
    };
    LedgerEntry e = entry(kind, category);
    // A changed slot with no description stores the full path as the name and the bare file name
    // as the description.
    e.document = {path, QString(), true};
    const int id = InsertEntry(Database::main(), kind, e).ids.first();
    QCOMPARE(document(id).bytes, bytes);
    QCOMPARE(document(id).name, path);
    QCOMPARE(document(id).description, QStringLiteral("invoice 2023.pdf"));

    // A series stores no document.
    const QList<int> series =
        InsertEntry(Database::main(), kind, e, {true, Repeat::Daily, e.date.addDays(2)}).ids;
    QVERIFY(document(series.first()).isEmpty());

    // Unchanged: name and description change, the stored file stays even when the path is gone.
    QFile::remove(path);
    // A slot marked unchanged updates the name and description but keeps the stored bytes, even
    // though the file on disk was removed.
    e.document = {QStringLiteral("C:\\old\\scan.pdf"), QStringLiteral("Scan"), false};
    QCOMPARE(UpdateEntry(Database::main(), kind, id, e).problem, EntryProblem::None);
    QCOMPARE(document(id).bytes, bytes);
    QCOMPARE(document(id).description, QStringLiteral("Scan"));

    // Removed: all three columns NULL.
    e.document = {};
    // An empty slot clears all three document columns of the row.
    UpdateEntry(Database::main(), kind, id, e);
    QCOMPARE(RowCount(QStringLiteral("vydaje"),
                      QStringLiteral("id = ? AND dokument1 IS NULL AND dokument1_nazev IS NULL AND "
                                     "dokument1_popis IS NULL"),
                      {id}),
             1);
}

void TestLedgerEntry::documentGoneStoresNothing()
{
    const LedgerKind& kind = ExpenditureKind();
    LedgerEntry e = entry(kind, AddCategory(kind, QStringLiteral("Service")));
    e.points = 4;
    // A changed slot pointing at a file that does not exist.
    e.document = {m_env->dataFolder() + QStringLiteral("gone.pdf"), QString(), true};
    // The missing file throws FileError before any row or points row is stored.
    QVERIFY_THROWS_EXCEPTION(FileError, InsertEntry(Database::main(), kind, e));
    QCOMPARE(RowCount(QStringLiteral("vydaje")), 0);
    QCOMPARE(newPoints(), 0);

    e.document = {};
    const int id = InsertEntry(Database::main(), kind, e).ids.first();
    e.amount = 1;
    e.document = {m_env->dataFolder() + QStringLiteral("gone.pdf"), QString(), true};
    // The same failure on update leaves the row's amount at 1234, not 1.
    QVERIFY_THROWS_EXCEPTION(FileError, UpdateEntry(Database::main(), kind, id, e));
    QCOMPARE(stored(kind, id).amount, 1234);
}

void TestLedgerEntry::readBack_data()
{
    AddLedgers();
    AddLedgerRows();
}

void TestLedgerEntry::readBack()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int category = AddCategory(kind, QStringLiteral("Service"));
    LedgerEntry e = entry(kind, category);
    e.amount = kMaxAmount; // beyond float precision
    // Kinds with series store a monthly series from 31 Jan until 1 Mar, which gives 31 Jan and 28
    // Feb. Other kinds store a single row.
    const QList<int> ids =
        InsertEntry(Database::main(), kind, e, {kind.hasSeries, Repeat::Monthly, QDate(2023, 3, 1)}).ids;
    const std::optional<StoredEntry> read = ReadEntry(Database::main(), kind, ids.last());
    QVERIFY(read);
    QCOMPARE(read->entry.vehicleId, m_car);
    // The last id is the 28 February occurrence when a series was stored.
    QCOMPARE(read->entry.date, kind.hasSeries ? QDate(2023, 2, 28) : e.date);
    QCOMPARE(read->entry.amount, e.amount);
    QCOMPARE(read->entry.categoryId, category);
    QCOMPARE(read->entry.description, e.description);
    QCOMPARE(read->entry.lifetime, e.lifetime);
    QCOMPARE(read->entry.lifetimeUnit, e.lifetimeUnit);
    QCOMPARE(read->series.has_value(), kind.hasSeries);
    if (kind.hasSeries)
        QCOMPARE(read->series, SeriesOf(Database::main(), kind, ids.first()));
    QVERIFY(read->entry.document.name.isEmpty());
    if (kind.hasDocument) {
        // Writes the name and description columns directly, bypassing the save code, and reads the
        // slot back as the dialog would.
        const auto nameRead = [&](const QString& name) {
            Exec(Database::main(),
                 QStringLiteral(
                     "UPDATE vydaje SET dokument1_nazev = ?, dokument1_popis = 'Scan' WHERE id = ?"),
                 {name, ids.last()});
            return ReadEntry(Database::main(), kind, ids.last())->entry.document;
        };
        // The stored text "NULL" as a name reads as no document.
        QVERIFY(nameRead(QStringLiteral("NULL")).name.isEmpty());
        const Documents::DocumentSlot slot = nameRead(QStringLiteral("C:\\docs\\a.pdf"));
        QCOMPARE(slot.name, QStringLiteral("C:\\docs\\a.pdf"));
        QCOMPARE(slot.description, QStringLiteral("Scan"));
        // A slot read back from the database is never marked changed.
        QVERIFY(!slot.changed);
    }

    // An id with no row reads as an empty optional.
    QVERIFY(!ReadEntry(Database::main(), kind, ids.last() + 1000));
    // No category, or a deleted one (upgraded databases have no foreign keys to stop it), reads as none.
    QFETCH_GLOBAL(Shape, shape);
    // A null variant typed as int, bound as a NULL category.
    const QVariant nullInt(QMetaType::fromType<int>());
    // New-shape databases try only NULL; upgraded ones also try an id that names no category. In
    // both cases the category reads back as 0.
    for (const QVariant& typ :
         shape == Shape::New ? QVariantList{nullInt} : QVariantList{nullInt, category + 1000}) {
        Exec(Database::main(), QStringLiteral("UPDATE %1 SET typ = ? WHERE id = ?").arg(kind.table),
             {typ, ids.last()});
        QCOMPARE(ReadEntry(Database::main(), kind, ids.last())->entry.categoryId, 0);
    }
}

QTEST_GUILESS_MAIN(TestLedgerEntry)
#include "test_ledger_entry.moc"
