// The refuelling editor's computations without widgets: the price triangle with its rounding and
// foreign currency, what leaving a price field does, the fidelity points, the volume in litres
// and the remembered values.

#include <memory>

#include <QLocale>
#include <QtTest>

#include "TestSupport.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/Refuellings.h"

using namespace Refuelling;

// Registered as metatypes so Computation and LeaveAction can be QTest data columns, read back by
// QFETCH and QTEST.
Q_DECLARE_METATYPE(Computation)
Q_DECLARE_METATYPE(LeaveAction)

class TestRefuellingEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Each _data slot fills the table that its test slot runs once per row.
    void computations_data();
    void computations();
    void foreignCurrency_data();
    void foreignCurrency();
    void leavingAPriceField_data();
    void leavingAPriceField();
    void fidelityPoints_data();
    void fidelityPoints();
    void pointsCountLitres();
    void storedVolume_data();
    void storedVolume();
    void lastUsedDate_data();
    void lastUsedDate();
    void rememberedNotesInFileOrder();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// The English (United States) default locale makes "." the decimal separator of every typed number
// below.
void TestRefuellingEntry::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// SetDisplayUnits and QLocale::setDefault act on the whole process, so both are reset here before
// the next test.
void TestRefuellingEntry::cleanup()
{
    SetDisplayUnits(0);
    QLocale::setDefault(QLocale::system());
    m_env.reset();
}

// The computed field comes back rounded to decimals and the other two as typed. P divides the
// total by the volume, T multiplies the volume by the price per unit, and V divides the total by
// that price. 1 / 8 is 0.125, which rounds to the even 0.12.
void TestRefuellingEntry::computations_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expectedTotal");
    QTest::addColumn<QString>("expectedVolume");
    QTest::addColumn<QString>("expectedPerVolume");

    using C = Computation;
    // Halves go to the even neighbour: 0.125 is exact in single precision.
    QTest::newRow("P half to even, 2 decimals") << C::PricePerVolume << "1"
                                                << "8"
                                                << "" << 2 << "1"
                                                << "8"
                                                << "0.12";
    // With 3 decimals, 0.125 is kept whole.
    QTest::newRow("P 3 decimals") << C::PricePerVolume << "1"
                                  << "8"
                                  << "" << 3 << "1"
                                  << "8"
                                  << "0.125";
    // 3 / 8 is 0.375, also exact, and it rounds up to the even 0.38.
    QTest::newRow("P half up to even") << C::PricePerVolume << "3"
                                       << "8"
                                       << "" << 2 << "3"
                                       << "8"
                                       << "0.38";
    // 1234.5 / 40.5 is 30.4814..., shown as 30.48.
    QTest::newRow("P of a typical fill") << C::PricePerVolume << "1234.5"
                                         << "40.5"
                                         << "" << 2 << "1234.5"
                                         << "40.5"
                                         << "30.48";
    // 40 × 1.5 is 60, written without decimals.
    QTest::newRow("T") << C::Total << ""
                       << "40"
                       << "1.5" << 2 << "60"
                       << "40"
                       << "1.5";
    // The price per unit is rounded before it is used.
    QTest::newRow("T rounds P first") << C::Total << ""
                                      << "10"
                                      << "1.239" << 2 << "12.4"
                                      << "10"
                                      << "1.24";
    // A large total keeps its cents: 276.19 × 498.56 is 137697.2864 (137697.28 in single
    // precision).
    QTest::newRow("T of a large fill") << C::Total << ""
                                       << "276.19"
                                       << "498.56" << 2 << "137697.29"
                                       << "276.19"
                                       << "498.56";
    // 60 / 1.5 gives 40.
    QTest::newRow("V") << C::Volume << "60"
                       << ""
                       << "1.5" << 2 << "60"
                       << "40"
                       << "1.5";
    // 100 / 3 is 33.333..., kept to 33.33.
    QTest::newRow("V rounded") << C::Volume << "100"
                               << ""
                               << "3" << 2 << "100"
                               << "33.33"
                               << "3";
    // 1.234 rounds to 1.23 first, which also replaces the typed price; 100 / 1.23 is 81.30...,
    // written as 81.3.
    QTest::newRow("V rounds P first") << C::Volume << "100"
                                      << ""
                                      << "1.234" << 2 << "100"
                                      << "81.3"
                                      << "1.23";
    // A division by zero, or a text that is no number, computes nothing.
    QTest::newRow("P over zero volume") << C::PricePerVolume << "10"
                                        << "0"
                                        << "7" << 2 << "10"
                                        << "0"
                                        << "";
    // As with the zero volume above, the field to compute is emptied and the other two keep their
    // texts.
    QTest::newRow("V over zero price") << C::Volume << "10"
                                       << "5"
                                       << "0" << 2 << "10"
                                       << ""
                                       << "0";
    // A lone "." is no number: the price is emptied and the volume keeps its text.
    QTest::newRow("P of a lone separator") << C::PricePerVolume << "10"
                                           << "."
                                           << "" << 2 << "10"
                                           << "."
                                           << "";
    // "1.2.3" does not parse, so the total is emptied.
    QTest::newRow("T of two separators") << C::Total << "9"
                                         << "1.2.3"
                                         << "1.5" << 2 << ""
                                         << "1.2.3"
                                         << "1.5";
}

// The empty currency argument means no conversion; every row, the failing ones included, must come
// back without messages.
void TestRefuellingEntry::computations()
{
    QFETCH(Computation, computation);
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);
    QFETCH(int, decimals);

    const ComputedPrices out = ComputePrices(computation, {total, volume, perVolume}, {}, decimals);
    QTEST(out.texts.total, "expectedTotal");
    QTEST(out.texts.volume, "expectedVolume");
    QTEST(out.texts.pricePerVolume, "expectedPerVolume");
    QVERIFY(out.messages.isEmpty());
}

void TestRefuellingEntry::foreignCurrency_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<QString>("expectedTotal");
    QTest::addColumn<QString>("expectedVolume");
    QTest::addColumn<QString>("expectedPerVolume");
    QTest::addColumn<QStringList>("messages");

    using C = Computation;
    // 40 × 25 is 1000, and 1000 / 30 is 33.333..., rounded to 33.33.
    QTest::newRow("total converted") << C::PricePerVolume << "25"
                                     << "40"
                                     << "30"
                                     << ""
                                     << "1000"
                                     << "30"
                                     << "33.33" << QStringList();
    // The conversion cuts towards zero; the computation then rounds.
    QTest::newRow("price per unit cut") << C::Total << "1.5"
                                        << ""
                                        << "10"
                                        << "1.239"
                                        << "18.5"
                                        << "10"
                                        << "1.85" << QStringList();
    // 30 × 2 is 60 and 1.5 × 2 is 3, so the volume is 60 / 3 = 20.
    QTest::newRow("both converted") << C::Volume << "2"
                                    << "30"
                                    << ""
                                    << "1.5"
                                    << "60"
                                    << "20"
                                    << "3" << QStringList();
    // A rate of 0 converts nothing and reports dlgRefNoXChangeRate; the computation still runs on
    // the typed values, 40 / 30 giving 1.33.
    QTest::newRow("rate 0") << C::PricePerVolume << "0"
                            << "40"
                            << "30"
                            << ""
                            << "40"
                            << "30"
                            << "1.33" << QStringList{"dlgRefNoXChangeRate"};
    // A blank rate reports the same key and leaves the values unconverted: 10 × 1.5 is 15.
    QTest::newRow("rate blank") << C::Total << ""
                                << ""
                                << "10"
                                << "1.5"
                                << "15"
                                << "10"
                                << "1.5" << QStringList{"dlgRefNoXChangeRate"};
    // The price per unit converts to 2 × 25 = 50 and the total stays 0, so the volume is 0, and
    // dlgRefReqDataForConv is reported.
    QTest::newRow("price 0") << C::Volume << "25"
                             << "0"
                             << ""
                             << "2"
                             << "0"
                             << "0"
                             << "50" << QStringList{"dlgRefReqDataForConv"};
}

// {true, rate} turns conversion on; messages are compared by their key names, in the order
// returned.
void TestRefuellingEntry::foreignCurrency()
{
    QFETCH(Computation, computation);
    QFETCH(QString, rate);
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);

    const ComputedPrices out = ComputePrices(computation, {total, volume, perVolume}, {true, rate}, 2);
    QTEST(out.texts.total, "expectedTotal");
    QTEST(out.texts.volume, "expectedVolume");
    QTEST(out.texts.pricePerVolume, "expectedPerVolume");
    QStringList keys;
    for (const LangKey& key : out.messages)
        keys << QLatin1String(key.key);
    QTEST(keys, "messages");
}

// A computation is offered only when exactly one of the three fields is blank; all three filled
// offers a choice, and two blank do nothing. The computation column is read only for Compute rows.
void TestRefuellingEntry::leavingAPriceField_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<LeaveAction>("action");
    QTest::addColumn<Computation>("computation");

    QTest::newRow("all three") << "60"
                               << "40"
                               << "1.5" << LeaveAction::OfferChoice << Computation::Total;
    // A single space counts as blank, so the total is the field to compute.
    QTest::newRow("total blank") << " "
                                 << "40"
                                 << "1.5" << LeaveAction::Compute << Computation::Total;
    QTest::newRow("price blank") << "60"
                                 << "40"
                                 << "" << LeaveAction::Compute << Computation::PricePerVolume;
    QTest::newRow("volume blank") << "60"
                                  << ""
                                  << "1.5" << LeaveAction::Compute << Computation::Volume;
    QTest::newRow("two blank") << "60"
                               << ""
                               << "" << LeaveAction::Nothing << Computation::Total;
    // "." parses to no number, so together with the blank price two fields count as blank.
    QTest::newRow("no number counts as blank") << "60"
                                               << "."
                                               << "" << LeaveAction::Nothing << Computation::Total;
}

void TestRefuellingEntry::leavingAPriceField()
{
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);
    const LeaveDecision decision = LeavingPriceField({total, volume, perVolume});
    QTEST(decision.action, "action");
    if (decision.action == LeaveAction::Compute)
        QTEST(decision.computation, "computation");
}

// Each row starts from a current text of "7": an expected "7" means the field is left as it was,
// and an empty text means it is cleared. monday and sunday are the weekdays their names give.
void TestRefuellingEntry::fidelityPoints_data()
{
    QTest::addColumn<bool>("usePoints");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("fuel");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    const QDate monday(2021, 3, 1);
    const QDate sunday(2021, 3, 7);
    // 40.5 litres of this fuel give 81, two per litre.
    QTest::newRow("shell v-power monday") << true << true << "Shell"
                                          << "Shell V-Power 95"
                                          << "40.5"
                                          << "" << monday << "81";
    // The same fill on the Sunday gives 162, twice the Monday's points.
    QTest::newRow("shell v-power sunday") << true << true << "Shell"
                                          << "Shell V-Power 95"
                                          << "40.5"
                                          << "" << sunday << "162";
    // The station name matches in lower case too; 10.5 litres of this fuel give 31.
    QTest::newRow("shell racing") << true << true << "shell"
                                  << "Shell V-Power Racing 100"
                                  << "10.5"
                                  << "" << monday << "31";
    // This fuel is not doubled on Sunday: 40.5 litres give 40.
    QTest::newRow("fuelsave sunday single") << true << true << "Shell"
                                            << "Shell FuelSave 95"
                                            << "40.5"
                                            << "" << sunday << "40";
    // The Sunday exception is written exactly so; another spelling counts twice.
    QTest::newRow("fuelsave other case") << true << true << "Shell"
                                         << "shell fuelsave 95"
                                         << "40.5"
                                         << "" << sunday << "80";
    // A fuel with no points at this station gives 0 rather than keeping the current text.
    QTest::newRow("shell other fuel") << true << true << "Shell"
                                      << "LPG"
                                      << "40.5"
                                      << "" << monday << "0";
    // 40.5 litres give 121 here on the Sunday.
    QTest::newRow("mol evo plus") << true << true << "Mol"
                                  << "Evo 100 Plus"
                                  << "40.5"
                                  << "" << sunday << "121";
    // The name in capitals matches as well; 40.5 litres give 40.
    QTest::newRow("mol diesel") << true << true << "MOL"
                                << "Diesel"
                                << "40.5"
                                << "" << monday << "40";
    QTest::newRow("mol other") << true << true << "Mol"
                               << "LPG"
                               << "40.5"
                               << "" << monday << "0";
    // At this station the points depend on the total price: with 1234.99 they are 411, and without
    // a total the field is left at 7.
    QTest::newRow("benzina") << true << true << "Benzina"
                             << "Natural 95"
                             << "40"
                             << "1234.99" << monday << "411";
    QTest::newRow("benzina without total") << true << true << "Benzina"
                                           << "Natural 95"
                                           << "40"
                                           << "" << monday << "7";
    // A station outside the handled ones clears the field.
    QTest::newRow("other station clears") << true << true << "OMV"
                                          << "Natural 95"
                                          << "40"
                                          << "1000" << monday << "";
    // With points off, a disabled field or a blank volume, nothing is computed and the current 7
    // stays.
    QTest::newRow("points off") << false << true << "Shell"
                                << "Shell V-Power 95"
                                << "40.5"
                                << "" << monday << "7";
    QTest::newRow("field disabled") << true << false << "Shell"
                                    << "Shell V-Power 95"
                                    << "40.5"
                                    << "" << monday << "7";
    QTest::newRow("volume blank") << true << true << "Shell"
                                  << "Shell V-Power 95"
                                  << " "
                                  << "" << monday << "7";
}

// FidelityPoints returns the field's new text; in.current is what it returns when it leaves the
// field unchanged.
void TestRefuellingEntry::fidelityPoints()
{
    PointsInput in;
    QFETCH(bool, usePoints);
    QFETCH(bool, enabled);
    in.usePoints = usePoints;
    in.fieldEnabled = enabled;
    QFETCH(QString, station);
    QFETCH(QString, fuel);
    QFETCH(QString, volume);
    QFETCH(QString, total);
    QFETCH(QDate, date);
    in.station = station;
    in.fuel = fuel;
    in.volume = volume;
    in.total = total;
    in.date = date;
    in.current = QStringLiteral("7");
    QTEST(FidelityPoints(in), "expected");
}

void TestRefuellingEntry::pointsCountLitres()
{
    // 10 UK gallons are 45.46 litres: twice that at Shell's V-Power.
    SetDisplayUnits(1);
    // Display units 1 read the typed 10 as UK gallons, 45.46 litres, and the points are counted on
    // litres; cleanup sets the units back to 0.
    PointsInput in;
    in.usePoints = true;
    in.fieldEnabled = true;
    in.station = QStringLiteral("Shell");
    in.fuel = QStringLiteral("Shell V-Power 95");
    in.volume = QStringLiteral("10");
    in.date = QDate(2021, 3, 1);
    QCOMPARE(FidelityPoints(in), QStringLiteral("90"));
}

// Unit 0 is litres, 1 UK gallons and 2 US gallons. The result is in litres and is rounded to two
// decimals, since 10 UK gallons give 45.46 rather than 45.4609.
void TestRefuellingEntry::storedVolume_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("litres");

    QTest::newRow("litres") << 0 << 40.55 << 40.55;
    QTest::newRow("UK gallons") << 1 << 10.0 << 45.46;
    QTest::newRow("US gallons") << 2 << 10.0 << 37.85;
}

void TestRefuellingEntry::storedVolume()
{
    QFETCH(int, unit);
    QFETCH(double, typed);
    SetDisplayUnits(unit);
    QTEST(StoredValue(EntryColumn::Volume, typed), "litres");
}

// The stored text is read day first. The separator key is written only when the column is not "-",
// so "-" tests a missing key and "" an empty one.
void TestRefuellingEntry::lastUsedDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("separator"); // "-" for no key
    QTest::addColumn<QDate>("expected");

    // The today given to LastUsedDate, returned when the stored text is missing or is no date.
    const QDate today(2024, 6, 10);
    QTest::newRow("written with slashes") << "05/03/2021"
                                          << "/" << QDate(2021, 3, 5);
    QTest::newRow("written with dots") << "05.03.2021"
                                       << "." << QDate(2021, 3, 5);
    // With the separator key missing, or empty below, the dotted text still reads as the same day.
    QTest::newRow("separator missing") << "05.03.2021"
                                       << "-" << QDate(2021, 3, 5);
    QTest::newRow("separator empty") << "05.03.2021"
                                     << "" << QDate(2021, 3, 5);
    // A comma written in the key lets the comma-separated text be read.
    QTest::newRow("written with commas") << "05,03,2021"
                                         << "," << QDate(2021, 3, 5);
    QTest::newRow("no date") << "yesterday"
                             << "." << today;
    QTest::newRow("missing") << ""
                             << "." << today;
}

// The German default locale puts the day first, with "." as separator. The naposledy key is
// written only for a non-empty stored text, so the empty row tests a missing value.
void TestRefuellingEntry::lastUsedDate()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // day first, "."
    QFETCH(QString, stored);
    QFETCH(QString, separator);
    Ini& ini = m_env->settings();
    if (!stored.isEmpty())
        ini.WriteString("tankovani", "naposledy", stored);
    if (separator != QLatin1String("-"))
        ini.WriteString("tankovani", "naposledy-oddel-data", separator);
    QTEST(LastUsedDate(ini, QDate(2024, 6, 10)), "expected");
}

// The notes are listed in the order they were written: neither a case-sensitive nor a
// case-insensitive sort gives the three in this order.
void TestRefuellingEntry::rememberedNotesInFileOrder()
{
    Ini& ini = m_env->settings();
    // With no section written, there are no notes.
    QVERIFY(RememberedNotes(ini).isEmpty());
    for (const char* note : {"Zagreb trip", "after service", "A1 motorway"})
        ini.WriteString("PosledniTextyTankovani", note, note);
    QCOMPARE(RememberedNotes(ini), (QStringList{"Zagreb trip", "after service", "A1 motorway"}));
    QCOMPARE(RememberedNote(ini, "after service"), QStringLiteral("after service"));
    // With no naposledy-tacho key the odometer reads "0"; the integer written after it comes back
    // as its text.
    QCOMPARE(LastUsedOdometer(ini), QStringLiteral("0"));
    ini.WriteInteger("tankovani", "naposledy-tacho", 12345);
    QCOMPARE(LastUsedOdometer(ini), QStringLiteral("12345"));
}

QTEST_GUILESS_MAIN(TestRefuellingEntry)
#include "test_refuelling_entry.moc"
