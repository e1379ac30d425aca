// The refuellings' course computed from one plain read against the engine's own window
// functions over the same rows: every distance, consumption, gap, sum and average must be the
// same double, on a generated log of 10,000 refuellings with partial and unmarked rows, equal
// and falling readings and several refuellings a day.
#include <array>
#include <memory>

#include <QSqlQuery>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "refuelling/RefuellingCourse.h"
#include "store/Database.h"

using namespace Refuelling;

namespace
{

constexpr int kRows = 10000;

// The engine's figures of a range, by its window functions: the oracle.
const QString kWindowed = QStringLiteral(
    "SELECT id, tachometr-lag(tachometr) over(order by datum, tachometr, id) AS rozdil, "
    "iif(plna='p', litru*100/NULLIF(tachometr-lag(tachometr) over(order by datum, tachometr, id), 0), "
    "lag(litru) over(order by datum, tachometr, id)*100/NULLIF(tachometr-lag(tachometr) over(order by "
    "datum, tachometr, id), 0)) AS spotreba, datediff(day, lag(datum) over(order by datum, tachometr, id), "
    "datum) AS rozestup, lag(plna) over(order by datum, tachometr, id) AS plna_pred, "
    "SUM(litru) over() AS litru_celkem, AVG(cena_za_l) over() AS cena_prumer, "
    "SUM(celkova_cena) over() AS cena_suma, litru, cena_za_l, celkova_cena, misto_jizdy, datum "
    "FROM tankovani WHERE aid=? AND datum >= ? AND datum <= ? %1 ORDER BY datum, tachometr, id");

} // namespace

class TestRefuellingCourse : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_db = std::make_unique<TestDatabase>();
    }
    void cleanup()
    {
        m_db.reset();
        m_env.reset();
    }

    void sameFiguresAsTheEngine_data();
    void sameFiguresAsTheEngine();
    void readsOneRowAsTheCourseDoes_data();
    void readsOneRowAsTheCourseDoes();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDatabase> m_db;
};

// A fuel of 0 adds neither the fuelId filter nor the phm condition, so both sides read every fuel.
void TestRefuellingCourse::sameFiguresAsTheEngine_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("fuel"); // 0: every fuel
    QTest::newRow("whole log") << QDate(1990, 1, 1) << QDate(2100, 12, 31) << 0;
    // A range's first row has no predecessor although earlier refuellings exist.
    QTest::newRow("a range") << QDate(2005, 3, 17) << QDate(2011, 8, 2) << 0;
    // With a fuel, the predecessor is the previous refuelling of that fuel.
    QTest::newRow("one fuel") << QDate(1990, 1, 1) << QDate(2100, 12, 31) << 2;
}

// Walks the course and the engine's cursor in step, and previous holds the last CourseRow so that
// StepFrom sees the same predecessor as lag() in the same order. Totals and averages gathered on
// the way are checked against the engine's aggregates at the end.
void TestRefuellingCourse::sameFiguresAsTheEngine()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, fuel);
    Database& db = Database::main();
    const int car = Fixture::AddGeneratedLog(kRows);
    // A refuelling of another vehicle, dated inside every tested range: the aid condition and the
    // course filter must both leave it out, or the row counts would differ.
    Fixture::AddRefuelling(Fixture::AddVehicle(QStringLiteral("Other")), {QDate(2006, 1, 1), 1, 40});

    Transaction tx(db);
    CourseFilter filter{car, from, to, {}, {}};
    if (fuel > 0)
        filter.fuelId = fuel;
    const Course rows = ReadCourse(db, filter);
    QVariantList values{car, from, to};
    if (fuel > 0)
        values << fuel;
    // The engine orders by datum, tachometr, id, so ReadCourse must return its rows in that same
    // order for index n to pair them. Same-day refuellings and equal readings are settled by id.
    QSqlQuery engine = Exec(db, kWindowed.arg(fuel > 0 ? QStringLiteral("AND phm=?") : QString()), values);

    CourseTotals totals;
    ScaledAverage measured;
    // Indexed by mistoJizdy, whose values 0 to 3 match the four averages compared at the end; a
    // null misto_jizdy reads as -1 and adds to none of them.
    ScaledAverage byKind[4];
    std::array<double, 3> sums{}; // the engine's volume, average price and price of the range
    // Null for the first row, giving StepFrom no predecessor, as lag() gives NULL there.
    const CourseRow* previous = nullptr;
    size_t n = 0;
    for (; engine.next(); ++n) {
        QVERIFY(n < rows.size());
        const CourseRow& row = rows[n];
        QCOMPARE(row.id, engine.value(0).toInt());
        QCOMPARE(row.litres(), engine.value(8).toDouble());
        QCOMPARE(row.pricePerLitre(), engine.value(9).toDouble());
        QCOMPARE(row.totalPrice(), engine.value(10).toDouble());
        QCOMPARE(row.mistoJizdy, engine.value(11).isNull() ? -1 : engine.value(11).toInt());
        QCOMPARE(row.datum, engine.value(12).toDate());
        const CourseStep step = StepFrom(previous, row);
        // Presence and value are checked apart: toLongLong of NULL is 0, so value_or(0) alone
        // cannot tell a missing distance from a zero one.
        QCOMPARE(step.distance.has_value(), !engine.value(1).isNull());
        QCOMPARE(step.distance.value_or(0), engine.value(1).toLongLong());
        // NULLIF turns a zero distance, an equal reading, into NULL, so consumptionValue must be
        // empty for equal readings as well as on the first row.
        QCOMPARE(step.consumptionValue().has_value(), !engine.value(2).isNull());
        QCOMPARE(step.consumptionValue().value_or(0), engine.value(2).toDouble());
        QCOMPARE(step.gapDays.value_or(0), engine.value(3).toLongLong());
        // The engine's plna is trimmed and a null previousPlna is compared as an empty string, so
        // padding and a missing previous plna both match.
        QCOMPARE(step.previousPlna.isNull() ? QString() : QString(step.previousPlna),
                 engine.value(4).toString().trimmed());
        totals.add(row);
        // Only positive consumptions enter the averages, matching the "spotreba > 0" of the
        // averaged query; nulls and zeros are left out on both sides.
        if (step.consumption && *step.consumption > 0) {
            measured.add(*step.consumption);
            if (row.mistoJizdy >= 0)
                byKind[row.mistoJizdy].add(*step.consumption);
        }
        // The over() aggregates carry the same value on every row, so the first row is enough.
        if (n == 0)
            sums = {engine.value(5).toDouble(), engine.value(6).toDouble(), engine.value(7).toDouble()};
        previous = &row;
    }
    // Equality catches a course with extra rows, which the loop alone would not.
    QCOMPARE(n, rows.size());
    QVERIFY(n > 500);
    QCOMPARE(totals.litresTotal(), sums[0]);
    QCOMPARE(totals.averagePricePerLitre(), sums[1]);
    QCOMPARE(totals.priceTotal(), sums[2]);

    // The averages of the measured consumptions, of all and of each kind of driving.
    const QString average = QStringLiteral("SELECT AVG(spotreba) FROM (") +
                            kWindowed.arg(fuel > 0 ? QStringLiteral("AND phm=?") : QString()) +
                            QStringLiteral(") WHERE spotreba > 0%1");
    QCOMPARE(measured.value(kConsumptionDecimals).value_or(0),
             Scalar(db, average.arg(QString()), values).toDouble());
    for (int kind = 0; kind < 4; ++kind)
        QCOMPARE(byKind[kind].value(kConsumptionDecimals).value_or(0),
                 Scalar(db, average.arg(QStringLiteral(" AND misto_jizdy=?")), QVariantList(values) << kind)
                     .toDouble());
    tx.commit();
}

void TestRefuellingCourse::readsOneRowAsTheCourseDoes_data()
{
    QTest::addColumn<bool>("notes");
    QTest::newRow("with the notes") << true;
    // The figures read no notes: every other value is the same.
    QTest::newRow("without the notes") << false;
}

// Reads a 20-row log through the course, then each row alone through ReadCourseRow. All shared
// fields must match, and the course's note is empty whenever filter.notes is off.
void TestRefuellingCourse::readsOneRowAsTheCourseDoes()
{
    QFETCH(bool, notes);
    const int car = Fixture::AddGeneratedLog(20);
    Transaction tx(Database::main());
    CourseFilter filter{car, {}, {}, {}, {}};
    filter.notes = notes;
    const Course rows = ReadCourse(Database::main(), filter);
    QCOMPARE(rows.size(), size_t(20));
    qsizetype noteTexts = 0;
    for (const CourseRow& row : rows) {
        const std::optional<CourseRow> one = ReadCourseRow(Database::main(), row.id);
        QVERIFY(one);
        QCOMPARE(one->datum, row.datum);
        QCOMPARE(one->litru, row.litru);
        QCOMPARE(one->cenaZaL, row.cenaZaL);
        QCOMPARE(one->celkovaCena, row.celkovaCena);
        QCOMPARE(one->plna, row.plna);
        QCOMPARE(one->mistoJizdy, row.mistoJizdy);
        QCOMPARE(one->fuelId, row.fuelId);
        QCOMPARE(one->driver, row.driver);
        QCOMPARE(row.note, notes ? one->note : QString());
        noteTexts += one->note.isEmpty() ? 0 : 1;
    }
    // At least one generated note must be non-empty, or the note comparison above would hold
    // trivially.
    QVERIFY(noteTexts > 0);
    QCOMPARE(rows.at(5).driver, QStringLiteral("Eva Malá"));
    // Texts as the driver reads them, in the attachment's character set.
    const QString note = QStringLiteral("Čerpáno v Ústí\r\nznovu – 95 ‰");
    // A note with accented letters, CRLF, an en dash and a per-mille sign must read back
    // unchanged, both through ReadCourseRow and through a direct query of poznamky.
    const int odd = Fixture::AddRefuelling(car, {QDate(1999, 1, 1), 1, 12.34, 30, QString(), note});
    const std::optional<CourseRow> read = ReadCourseRow(Database::main(), odd);
    QVERIFY(read);
    QCOMPARE(read->note, note);
    QCOMPARE(read->note,
             Scalar(Database::main(), QStringLiteral("SELECT poznamky FROM tankovani WHERE id=?"), {odd})
                 .toString());
    // Added without a plna value, the refuelling reads back with a null plna.
    QVERIFY(read->plna.isNull());
    QCOMPARE(read->datum, QDate(1999, 1, 1));
    // A driver of a single space is kept as is, not trimmed to empty.
    QCOMPARE(rows.at(1).driver, QStringLiteral(" "));
    // An id with no row gives an empty optional.
    QVERIFY(!ReadCourseRow(Database::main(), 999999));
    tx.commit();
}

QTEST_GUILESS_MAIN(TestRefuellingCourse)
#include "test_refuelling_course.moc"
