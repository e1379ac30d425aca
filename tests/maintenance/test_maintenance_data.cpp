// The maintenance records on a real database: the category loads (due rows appended in the
// statements' order, repair prices summed by the engine, a failure part way keeping the rows
// read), Done, Delete with every expenditure link, the description search, and the reads, rules
// and writes of the item and inspection dialogs.

#include <memory>

#include <QtTest>

#include "MaintenanceFixtures.h"
#include "core/TextAid.h"
#include "maintenance/MaintenanceData.h"

using namespace Maintenance;
using namespace Mnt;

// Lets Category serve as a QTest data column, as done_data does, and be read back with QFETCH in
// done.
Q_DECLARE_METATYPE(Maintenance::Category)

namespace
{

// Reduces loaded rows to their ids, in the order they were loaded, so one comparison checks both
// which rows came back and in what order; no rows gives an empty list.
QList<qint64> ids(const QList<ListRow>& rows)
{
    QList<qint64> result;
    for (const ListRow& row : rows)
        result << row.id;
    return result;
}

} // namespace

// Every case runs on one shared World of two vehicles, built once per program; init empties the
// record tables, so each case sees only the rows it writes itself. The second vehicle's rows show
// that loads, searches and deletes stay with m_car.
class TestMaintenanceData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dueMaintenanceKeepsStatementOrder();
    void browseLoads();
    void repairPrices();
    void failedLoadKeepsRowsRead();
    void search_data();
    void search();
    void done_data();
    void done();
    void failedDoneChangesNothing();
    void deleteRecord_data();
    void deleteRecord();
    void itemRules_data();
    void itemRules();
    void inspectionRules_data();
    void inspectionRules();
    void saveAndReadBack();
    void statisticsOnlyWhenOne_data();
    void statisticsOnlyWhenOne();

private:
    std::unique_ptr<World> m_world;
    int m_car = 0;
    // The fixed "today" for due limits and Done plans; the 31st makes a one-month step land on a
    // clamped month end, 28 Feb 2025.
    const QDate m_today{2025, 1, 31};
};

void TestMaintenanceData::initTestCase()
{
    m_world = std::make_unique<World>(2);
    m_car = m_world->vehicles.first();
}

void TestMaintenanceData::cleanupTestCase()
{
    m_world.reset();
}

void TestMaintenanceData::init()
{
    // The vehicles survive because auta is not among the cleared tables; row ids keep growing from
    // case to case, so the cases compare against the ids the inserts return, never against
    // literals.
    ClearRecords();
}

// Limits from 31 Jan 2025, one month, odometer 10,000 and 500 km: date limit 28 Feb 2025, and
// 10,400 is due while 10,600 is not. The due rows come back statement by statement
// (odometer-watched, date-watched, both), not as one sorted list. Within the odometer statement,
// 10,200 comes before 10,400 even though it was inserted later.
void TestMaintenanceData::dueMaintenanceKeepsStatementOrder()
{
    const QDate far(2030, 1, 1);
    const int odoHigh = AddItem(m_car, 0, 10400, far);
    const int bothLate = AddItem(m_car, 2, 99999, QDate(2025, 2, 1));
    const int dateDue = AddItem(m_car, 1, 0, QDate(2025, 2, 20));
    const int odoLow = AddItem(m_car, 0, 10200, far);
    const int bothEarly = AddItem(m_car, 2, 10000, far);
    // 10,600 lies past the 10,500 limit.
    AddItem(m_car, 0, 10600, far);               // not due
    // 1 Mar lies past the 28 Feb limit.
    AddItem(m_car, 1, 0, QDate(2025, 3, 1));     // not due
    AddItem(m_world->vehicles.at(1), 0, 0, far); // another vehicle
    const DueLimits limits = dueLimitsFor(m_today, 1, 10000, 500);
    QCOMPARE(limits.date, QDate(2025, 2, 28));
    QList<ListRow> rows;
    LoadCategory(Database::main(), Category::Udrzba, m_car, true, limits, rows);
    QCOMPARE(ids(rows), (QList<qint64>{odoLow, odoHigh, dateDue, bothEarly, bothLate}));
    QCOMPARE(rows.first().odometer, qint64(10200));
    // The load leaves no transaction open behind it.
    QVERIFY(!Database::main().inTransaction());
}

// With the due flag off and empty limits, every row of the category for the vehicle is listed, not
// only the due ones.
void TestMaintenanceData::browseLoads()
{
    const int b = AddItem(m_car, 0, 20000, QDate(2025, 5, 1), QStringLiteral("Oil"));
    const int a = AddItem(m_car, 1, 5000, Mnt::NullDate(), QStringLiteral("Belt"));
    const int i2 = AddInspection(m_car, QDate(2026, 1, 1));
    const int i1 = AddInspection(m_car, QDate(2024, 1, 1));
    const int k1 = AddKit(m_car, QDate(2024, 6, 1), QStringLiteral("Bandage"));
    QList<ListRow> rows;
    LoadCategory(Database::main(), Category::Udrzba, m_car, false, {}, rows);
    QCOMPARE(ids(rows), (QList<qint64>{a, b}));
    QVERIFY(rows.first().date.isNull()); // a NULL date loads as none
    QCOMPARE(rows.first().description, QStringLiteral("Belt"));
    rows.clear();
    LoadCategory(Database::main(), Category::Prohlidky, m_car, false, {}, rows);
    // The inspections come back by ascending date, the reverse of the order they were inserted.
    QCOMPARE(ids(rows), (QList<qint64>{i1, i2}));
    rows.clear();
    LoadCategory(Database::main(), Category::Lekarnicka, m_car, false, {}, rows);
    QCOMPARE(ids(rows), QList<qint64>{k1});
    QCOMPARE(rows.first().date, QDate(2024, 6, 1));
}

// Repairs are listed newest first. Each price is the engine's sum of the linked expenditures:
// 100.00 + 250.50 + 49.50 = 400. The empty slots 2 and 4 add nothing, and a repair with no links
// reads as 0.0.
void TestMaintenanceData::repairPrices()
{
    const int e1 = AddExpenditure(m_car, 100.00);
    const int e2 = AddExpenditure(m_car, 250.50);
    const int e3 = AddExpenditure(m_car, 49.50);
    const int older =
        AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("Brakes"), {e1, QVariant(), e2, QVariant(), e3});
    const int newer = AddRepair(m_car, QDate(2024, 6, 1), QStringLiteral("Lamp"));
    QList<ListRow> rows;
    LoadCategory(Database::main(), Category::Opravy, m_car, false, {}, rows);
    QCOMPARE(ids(rows), (QList<qint64>{newer, older}));
    QCOMPARE(rows.at(0).price, 0.0);
    QCOMPARE(rows.at(1).price, 400.0);
}

// With limits 0 + 500 km and 28 Feb 2025, the odometer row at 100 and the 2020 date row are due.
// The computed column 1/(hlidat-2) divides by zero only for hlidat 2, so only the third statement
// throws, and the rows appended before it stay in rows.
void TestMaintenanceData::failedLoadKeepsRowsRead()
{
    // A column that cannot be computed for doubly watched rows makes only the third statement fail.
    const QDate far(2030, 1, 1);
    const int odo = AddItem(m_car, 0, 100, far);
    const int date = AddItem(m_car, 1, 0, QDate(2020, 1, 1));
    AddItem(m_car, 2, 100, far);
    Exec(Database::main(), QStringLiteral("ALTER TABLE udrzba ADD broken COMPUTED BY (1/(hlidat-2))"));
    QList<ListRow> rows;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadCategory(Database::main(), Category::Udrzba, m_car, true,
                                                         dueLimitsFor(m_today, 1, 0, 500), rows));
    // The computed column is dropped before the comparisons, so the shared table returns to its
    // normal shape for the later cases.
    Exec(Database::main(), QStringLiteral("ALTER TABLE udrzba DROP broken"));
    QCOMPARE(ids(rows), (QList<qint64>{odo, date}));
    // The failure part way leaves no transaction open.
    QVERIFY(!Database::main().inTransaction());
}

// Matching ignores case, including Czech letters. An apostrophe needs no escaping by the caller. %
// and _ still act as wildcards: "50%_" matches "tyres 50 % a" because % takes the space and _
// takes the % sign. Spaces are matched literally.
void TestMaintenanceData::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("lower case finds capitals") << "oil" << QStringList{"Change OIL filter", "oil 50%_x"};
    QTest::newRow("apostrophe") << "O'Neil" << QStringList{"Ask O'Neil"};
    QTest::newRow("wildcards keep their meaning") << "50%_" << QStringList{"oil 50%_x", "tyres 50 % a"};
    QTest::newRow("spaces are part of the text") << "l f" << QStringList{"Change OIL filter"};
    QTest::newRow("Czech letters") << "čiš" << QStringList{"Čištění"};
    QTest::newRow("nothing") << "brake" << QStringList{};
    // Longer than the description column: finds nothing rather than failing in the engine.
    QTest::newRow("longer than the column") << QString(300, QLatin1Char('o')) << QStringList{};
}

// The five descriptions belong to m_car; the "oil" row of the other vehicle must never be found.
// Both lists are sorted, so the order of the results is not asserted.
void TestMaintenanceData::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const char* description :
         {"Change OIL filter", "Ask O'Neil", "oil 50%_x", "tyres 50 % a", "Čištění"})
        AddItem(m_car, 0, 1000, QDate(2025, 1, 1), QString::fromUtf8(description));
    AddItem(m_world->vehicles.at(1), 0, 1000, QDate(2025, 1, 1), QStringLiteral("oil of another car"));
    QList<ListRow> rows;
    SearchMaintenance(Database::main(), m_car, text, rows);
    QStringList texts;
    for (const ListRow& row : rows)
        texts << row.description;
    texts.sort();
    found.sort();
    QCOMPARE(texts, found);
}

// kind is the plan PlanDone must choose; odometer and date are the values expected after ApplyDone
// when the plan reschedules. With the current odometer at 12,300 and a 1,000 km repeat, the next
// odometer is 13,300. A 0-month repeat sets the date to today, 31 Jan 2025, and a 1-month repeat
// gives the clamped 28 Feb 2025. A 6-month inspection gives 31 Jul 2025. A non-repeating item or a
// 0-month inspection asks, then deletes; a kit is always deleted.
void TestMaintenanceData::done_data()
{
    QTest::addColumn<Category>("category");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("km");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("odometer");
    QTest::addColumn<QDate>("date");
    QTest::newRow("repeating item, no months")
        << Category::Udrzba << 1 << 1000 << 0 << int(DonePlan::Reschedule) << qint64(13300)
        << QDate(2025, 1, 31);
    QTest::newRow("repeating item, 1 month")
        << Category::Udrzba << 1 << 1000 << 1 << int(DonePlan::Reschedule) << qint64(13300)
        << QDate(2025, 2, 28);
    QTest::newRow("single item") << Category::Udrzba << 0 << 1000 << 6 << int(DonePlan::AskThenDelete)
                                 << qint64(0) << QDate();
    QTest::newRow("repeating inspection")
        << Category::Prohlidky << 0 << 0 << 6 << int(DonePlan::Reschedule) << qint64(0) << QDate(2025, 7, 31);
    QTest::newRow("single inspection")
        << Category::Prohlidky << 0 << 0 << 0 << int(DonePlan::AskThenDelete) << qint64(0) << QDate();
    QTest::newRow("kit") << Category::Lekarnicka << 0 << 0 << 0 << int(DonePlan::Delete) << qint64(0)
                         << QDate();
}

// Each record starts at 1 Jan 2024, and items at odometer 12,000. After ApplyDone, a delete plan
// must leave the table empty, and a reschedule must leave the single row with the new date, plus
// the new odometer for items only.
void TestMaintenanceData::done()
{
    QFETCH(Category, category);
    QFETCH(int, repeat);
    QFETCH(int, km);
    QFETCH(int, months);
    QFETCH(int, kind);
    QFETCH(qint64, odometer);
    QFETCH(QDate, date);
    const QDate old(2024, 1, 1);
    const int id = category == Category::Udrzba      ? AddItem(m_car, 0, 12000, old, {}, repeat, km, months)
                   : category == Category::Prohlidky ? AddInspection(m_car, old, months)
                                                     : AddKit(m_car, old);
    // The last refuelling's 12,300 counts, not the trip's 12,800.
    const DonePlan plan = PlanDone(Database::main(), category, id, 12300, m_today);
    QCOMPARE(int(plan.kind), kind);
    ApplyDone(Database::main(), category, id, plan);
    const QString table = category == Category::Udrzba      ? QStringLiteral("udrzba")
                          : category == Category::Prohlidky ? QStringLiteral("prohlidky")
                                                            : QStringLiteral("lekarnicky");
    const QList<QVariantMap> rows = Rows(Database::main(), QStringLiteral("SELECT * FROM %1").arg(table));
    if (kind != DonePlan::Reschedule) {
        QVERIFY(rows.isEmpty());
        return;
    }
    QCOMPARE(rows.size(), 1);
    // The DATUM and TACHOMETR keys are upper case, the form in which Rows returns the engine's
    // column names.
    QCOMPARE(rows.first().value("DATUM").toDate(), date);
    if (category == Category::Udrzba)
        QCOMPARE(rows.first().value("TACHOMETR").toLongLong(), odometer);
}

// Planning Done for a row already deleted throws a DatabaseError. With opakovat_km at the 32-bit
// maximum and a current odometer of 1, the next odometer would be 2,147,483,648, which is too
// large for the column, so the plan is refused. The unchanged tachometr=12000 row shows that
// neither failure wrote anything.
void TestMaintenanceData::failedDoneChangesNothing()
{
    const int id = AddItem(m_car, 0, 12000, QDate(2024, 1, 1), {}, 1, 1000, 0);
    const int gone = AddItem(m_car, 0, 12000, QDate(2024, 1, 1));
    Exec(Database::main(), QStringLiteral("DELETE FROM udrzba WHERE id=?"), {gone});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, PlanDone(Database::main(), Category::Udrzba, gone, 0, m_today));
    // A next odometer beyond the column is refused before anything is written.
    Exec(Database::main(), QStringLiteral("UPDATE udrzba SET opakovat_km=2147483647 WHERE id=?"), {id});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, PlanDone(Database::main(), Category::Udrzba, id, 1, m_today));
    QCOMPARE(Count(QStringLiteral("udrzba"), QStringLiteral("tachometr=12000")), 1);
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceData::deleteRecord_data()
{
    // One row leaves every slot empty; the others link a single expenditure in slot 1 to 5 in
    // turn.
    QTest::addColumn<int>("slot"); // 0: no link, 1..5: the linked slot
    QTest::newRow("unlinked") << 0;
    for (int slot = 1; slot <= 5; ++slot)
        QTest::addRow("linked in slot %d", slot) << slot;
}

// The five default QVariants are null, so AddRepair stores them as NULL links. DeleteRecord
// removes the repair and returns true only when no slot holds a link. A link in any one of the
// five slots makes it return false and keep the row.
void TestMaintenanceData::deleteRecord()
{
    QFETCH(int, slot);
    QVariantList links(5);
    if (slot > 0)
        links[slot - 1] = AddExpenditure(m_car, 10);
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("r"), links);
    QCOMPARE(DeleteRecord(Database::main(), Category::Opravy, repair), slot == 0);
    QCOMPARE(Count(QStringLiteral("opravy")), slot == 0 ? 0 : 1);
    QVERIFY(!Database::main().inTransaction());
}

// Current odometer 27,300, today 1 Jun 2024. A repeating odometer is moved forward in whole km
// steps until it is no lower than the current one: 5,000 becomes 35,000, and 7,300 stops exactly
// on 27,300. A past odometer on a non-repeating item gives PastOdometer with the current value;
// Shift accepts it. A repeating interval of 0 on a watched quantity gives NeedInterval. For
// TooLarge, value carries the column's limit.
void TestMaintenanceData::itemRules_data()
{
    QTest::addColumn<int>("watch");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<qint64>("odometer");
    QTest::addColumn<qint64>("km");
    QTest::addColumn<qint64>("months");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("odometerAfter");
    QTest::addColumn<QDate>("dateAfter");
    // Current odometer 27,300; today 1 Jun 2024.
    const QDate future(2025, 1, 1);
    const QDate past(2023, 3, 15);
    QTest::newRow("5000 + n x 10000") << 0 << true << qint64(5000) << qint64(10000) << qint64(0) << future
                                      << false << int(RuleResult::Ok) << qint64(0) << qint64(35000) << future;
    QTest::newRow("20000 + 10000") << 0 << true << qint64(20000) << qint64(10000) << qint64(0) << future
                                   << false << int(RuleResult::Ok) << qint64(0) << qint64(30000) << future;
    QTest::newRow("7300 lands on 27300")
        << 0 << true << qint64(7300) << qint64(10000) << qint64(0) << future << false << int(RuleResult::Ok)
        << qint64(0) << qint64(27300) << future;
    QTest::newRow("current itself") << 0 << false << qint64(27300) << qint64(0) << qint64(0) << future
                                    << false << int(RuleResult::Ok) << qint64(0) << qint64(27300) << future;
    QTest::newRow("single past odometer")
        << 0 << false << qint64(27000) << qint64(0) << qint64(0) << future << false
        << int(RuleResult::PastOdometer) << qint64(27300) << qint64(27000) << future;
    QTest::newRow("single past odometer, Shift")
        << 0 << false << qint64(27000) << qint64(0) << qint64(0) << future << true << int(RuleResult::Ok)
        << qint64(0) << qint64(27000) << future;
    // 15 Mar 2023 + 12 months is 15 Mar 2024, still before 1 Jun 2024, so another 12 months gives
    // 15 Mar 2025.
    QTest::newRow("12 months catch-up")
        << 1 << true << qint64(0) << qint64(0) << qint64(12) << past << false << int(RuleResult::Ok)
        << qint64(0) << qint64(0) << QDate(2025, 3, 15);
    QTest::newRow("single past date") << 1 << false << qint64(0) << qint64(0) << qint64(0) << past << false
                                      << int(RuleResult::PastDate) << qint64(0) << qint64(0) << past;
    QTest::newRow("date months 0 with km")
        << 1 << true << qint64(0) << qint64(5000) << qint64(0) << future << false
        << int(RuleResult::NeedInterval) << qint64(0) << qint64(0) << future;
    QTest::newRow("odometer km 0") << 0 << true << qint64(30000) << qint64(0) << qint64(12) << future << false
                                   << int(RuleResult::NeedInterval) << qint64(0) << qint64(30000) << future;
    QTest::newRow("both, months 0") << 2 << true << qint64(30000) << qint64(1000) << qint64(0) << future
                                    << false << int(RuleResult::NeedInterval) << qint64(0) << qint64(30000)
                                    << future;
    // A date that is not watched is kept even though it lies in the past.
    QTest::newRow("odometer watched, past date kept")
        << 0 << false << qint64(30000) << qint64(0) << qint64(0) << past << false << int(RuleResult::Ok)
        << qint64(0) << qint64(30000) << past;
    QTest::newRow("both adjusted") << 2 << true << qint64(5000) << qint64(10000) << qint64(12) << past
                                   << false << int(RuleResult::Ok) << qint64(0) << qint64(35000)
                                   << QDate(2025, 3, 15);
    QTest::newRow("km over 32 bits") << 0 << true << qint64(30000) << qint64(2147483648) << qint64(0)
                                     << future << false << int(RuleResult::TooLarge) << qint64(2147483647)
                                     << qint64(30000) << future;
    QTest::newRow("months over the column")
        << 1 << true << qint64(0) << qint64(0) << qint64(99999) << future << false
        << int(RuleResult::TooLarge) << qint64(32767) << qint64(0) << future;
    // With the current odometer at 2,147,483,647, stepping from 1 by that many km passes the
    // 32-bit column, so the rule refuses it.
    QTest::newRow("catch-up beyond the column")
        << 0 << true << qint64(1) << qint64(2147483647) << qint64(0) << future << false
        << int(RuleResult::TooLarge) << qint64(2147483647) << qint64(1) << future;
}

void TestMaintenanceData::itemRules()
{
    QFETCH(int, watch);
    QFETCH(bool, repeat);
    QFETCH(qint64, odometer);
    QFETCH(qint64, km);
    QFETCH(qint64, months);
    QFETCH(QDate, date);
    QFETCH(bool, shift);
    QFETCH(int, outcome);
    QFETCH(qint64, value);
    QFETCH(qint64, odometerAfter);
    QFETCH(QDate, dateAfter);
    // The fields in aggregate order are tachometr, datum, hlidat, opakovat, opakovat_km,
    // opakovatMesice, popis.
    MaintenanceItem item{odometer, date, watch, repeat, km, months, QString()};
    // Every tag containing "column" gets a current odometer at the 32-bit maximum, which the
    // catch-up case needs in order to overflow; the date-watched months case ignores it.
    const qint64 current = QByteArray(QTest::currentDataTag()).contains("column") ? 2147483647 : 27300;
    const RuleResult result = ApplyItemRules(
        item, [=] { return current; }, QDate(2024, 6, 1), shift);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.value, value);
    QCOMPARE(item.tachometr, odometerAfter);
    QCOMPARE(item.datum, dateAfter);
}

// Today is 1 Jun 2024. 31 Jan 2023 moves in 6-month steps through 31 Jul 2023 and 31 Jan 2024 to
// 31 Jul 2024, the first date not before today. A past date with no months is refused and kept.
// Today itself, or a future date with 999 months, is accepted unchanged.
void TestMaintenanceData::inspectionRules_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("months");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QDate>("after");
    QTest::newRow("past, no months") << QDate(2024, 1, 1) << qint64(0) << int(RuleResult::PastDate)
                                     << QDate(2024, 1, 1);
    QTest::newRow("past, 6 months") << QDate(2023, 1, 31) << qint64(6) << int(RuleResult::Ok)
                                    << QDate(2024, 7, 31);
    QTest::newRow("today") << QDate(2024, 6, 1) << qint64(0) << int(RuleResult::Ok) << QDate(2024, 6, 1);
    QTest::newRow("typed 999") << QDate(2025, 1, 1) << qint64(999) << int(RuleResult::Ok)
                               << QDate(2025, 1, 1);
}

void TestMaintenanceData::inspectionRules()
{
    QFETCH(QDate, date);
    QFETCH(qint64, months);
    QFETCH(int, outcome);
    QFETCH(QDate, after);
    // The fields in aggregate order are datum, opakovatMesice, popis, statistiky.
    Inspection inspection{date, months, QString(), false};
    QCOMPARE(int(ApplyInspectionRules(inspection, QDate(2024, 6, 1)).outcome), outcome);
    QCOMPARE(inspection.datum, after);
}

void TestMaintenanceData::saveAndReadBack()
{
    // 16 characters of apostrophes and Czech letters plus 484 x's make exactly 500, so the round
    // trip covers quoting, the character set and the full length together.
    const QString text = QStringLiteral("O'Neil's čistič ") + QString(484, QLatin1Char('x'));
    QCOMPARE(text.size(), 500);
    MaintenanceItem item{27300, QDate(2025, 3, 15), 2, true, 10000, 12, text};
    const qint64 id = SaveMaintenanceItem(Database::main(), EditMode::New, 0, m_car, item);
    MaintenanceItem back = ReadMaintenanceItem(Database::main(), id);
    QCOMPARE(back.popis, text);
    QCOMPARE(back.tachometr, qint64(27300));
    QCOMPARE(back.hlidat, 2);
    QVERIFY(back.opakovat);
    QCOMPARE(back.opakovatMesice, qint64(12));
    back.popis = QStringLiteral("it's edited");
    back.opakovat = false;
    // An Edit save rewrites the same row; the count of 1 below shows that no second row was added.
    SaveMaintenanceItem(Database::main(), EditMode::Edit, id, m_car, back);
    QCOMPARE(ReadMaintenanceItem(Database::main(), id).popis, QStringLiteral("it's edited"));
    QVERIFY(!ReadMaintenanceItem(Database::main(), id).opakovat);
    QCOMPARE(Count(QStringLiteral("udrzba")), 1);

    Inspection inspection{QDate(2025, 1, 1), 999, QStringLiteral("STK 'A'"), true};
    const qint64 inspectionId = SaveInspection(Database::main(), EditMode::New, 0, m_car, inspection);
    inspection.popis = QStringLiteral("STK 'B'");
    SaveInspection(Database::main(), EditMode::Edit, inspectionId, m_car, inspection);
    const Inspection read = ReadInspection(Database::main(), inspectionId);
    QCOMPARE(read.popis, QStringLiteral("STK 'B'"));
    QCOMPARE(read.opakovatMesice, qint64(999));
    QVERIFY(read.statistiky);
    // Reading an id that has no row throws a DatabaseError rather than returning an empty record.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ReadInspection(Database::main(), inspectionId + 1000));

    // An edit of a record deleted meanwhile is refused by name, so that the dialog keeps what was
    // typed instead of closing on a save of nothing.
    const QString gone =
        FillPlaceholders(Preloz("Dialogs", "dlgMntRecordGone"), {QString::number(id + 1000)});
    // The edit must throw; QFAIL catches a save that returns normally, and the catch checks the
    // exact message.
    try {
        SaveMaintenanceItem(Database::main(), EditMode::Edit, id + 1000, m_car, back);
        QFAIL("the edit of a gone item was taken");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), gone);
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SaveInspection(Database::main(), EditMode::Edit,
                                                           inspectionId + 1000, m_car, inspection));
    // Neither refused edit inserted a row.
    QCOMPARE(Count(QStringLiteral("udrzba")), 1);
    QCOMPARE(Count(QStringLiteral("prohlidky")), 1);
    QVERIFY(!Database::main().inTransaction());
}

// Only a stored 1 reads back as ticked; 0, 2 and NULL all read as not ticked.
void TestMaintenanceData::statisticsOnlyWhenOne_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("2") << QVariant(2) << false;
    QTest::newRow("NULL") << Mnt::NullInt() << false;
}

void TestMaintenanceData::statisticsOnlyWhenOne()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, ticked);
    const int id = AddInspection(m_car, QDate(2025, 1, 1), 0, QString(), stored);
    QCOMPARE(ReadInspection(Database::main(), id).statistiky, ticked);
}

// These cases call the data functions directly and check no dialogs, so the test runs without a
// GUI application.
QTEST_GUILESS_MAIN(TestMaintenanceData)
#include "test_maintenance_data.moc"
