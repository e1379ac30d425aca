// The texts of the main list's CSV and TXT exports: the nine columns of a row, the captions in
// the units of the settings, the filter's descriptions and the TXT lines of each list mode
// against golden files.
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/MainListMode.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingListExport.h"

using namespace Refuelling;

// These let QTest data columns hold a row, a filter and a list mode.
Q_DECLARE_METATYPE(Refuelling::TTankovani)
Q_DECLARE_METATYPE(Refuelling::FilterConditions)
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// The lines of a golden file of tests/fixtures/refuelling.
QStringList goldenLines(const QString& name)
{
    QFile file(sourceDir() + QStringLiteral("/tests/fixtures/refuelling/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(name)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Drops the empty piece left by a final newline, so golden files can end with one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestRefuellingListExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsOfARow_data();
    void fieldsOfARow();
    void captionsFollowTheUnits();
    void filterConditions_data();
    void filterConditions();
    void filterPeriod();
    void txtLinesByMode_data();
    void txtLinesByMode();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRefuellingListExport::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Set again for every case, because captionsFollowTheUnits changes the settings and language,
    // and the expected texts assume US English and unit set 0.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetDisplayUnits(0);
}

void TestRefuellingListExport::cleanup()
{
    // Restores the C locale so no later test sees the US default.
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

void TestRefuellingListExport::fieldsOfARow_data()
{
    QTest::addColumn<Refuelling::TTankovani>("row");
    QTest::addColumn<int>("priceDecimals");
    QTest::addColumn<QStringList>("fields");

    // The same rows feed txtLinesByMode, so a change to this fixture changes both tests.
    const std::vector<TTankovani> rows = Fixture::ExportRows();
    QTest::newRow("no consumption left empty, odometer ungrouped")
        << rows[0] << 2
        << QStringList{"10000", "3/1/2021", "45", "31.00", "1395", "", "0", "Full tank", "Jan Novak"};
    QTest::newRow("note kept as it is, no driver")
        << rows[1] << 2
        << QStringList{"10600", "3/10/2021", "42", "29.50", "1239", "7.00", "600", "Say \"hi\"; ok", ""};
    // The price per unit is grouped ("1,234.57") but the total is not ("37345.68").
    QTest::newRow("price per unit grouped, total general")
        << rows[2] << 2
        << QStringList{"11200", "4/20/2021", "30.25", "1,234.57", "37345.68", "5.04", "600", "", "Eva Mala"};
    // The same row with 3 decimals: only the price per unit changes.
    QTest::newRow("price per unit with the setting's decimals")
        << rows[2] << 3
        << QStringList{"11200", "4/20/2021", "30.25", "1,234.568", "37345.68", "5.04", "600", "", "Eva Mala"};
    TTankovani big =
        Fixture::ListRow(QDate(2020, 12, 31), 1234567, 12.3456789012345, 1.6, 1234567.891, 12345.678, 1234567,
                         QStringLiteral("a\nb\tc"), QStringLiteral("X"), MarkNone);
    QTest::newRow("large numbers: whole ones ungrouped, the general form without grouping")
        << big << 0 << QStringList{"1234567",   "12/31/2020", "12.3456789012345", "2", "1234567.891",
                                   "12,345.68", "1234567",    "a\nb\tc",          "X"};
}

void TestRefuellingListExport::fieldsOfARow()
{
    QFETCH(Refuelling::TTankovani, row);
    QFETCH(int, priceDecimals);
    QFETCH(QStringList, fields);
    // The export reads the decimals from the settings, so they are written before ListExportFields
    // runs.
    QVERIFY(Settings::DesMistaCenaL.write(priceDecimals));
    QCOMPARE(ListExportFields(row), fields);
}

void TestRefuellingListExport::captionsFollowTheUnits()
{
    QCOMPARE(ListExportCaptions(), (QStringList{"Odometer", "Date", "Volume (l)", "Price/l", "Price",
                                                "Consumption", "Distance (km)", "Note", "Driver"}));
    QVERIFY(Settings::Objem.write(QStringLiteral("gal")));
    QVERIFY(Settings::Delka.write(QStringLiteral("mi")));
    m_env->setLanguage(QStringLiteral("czech"));
    const QStringList czech = ListExportCaptions();
    // The volume caption gets " (gal)", the price per unit "/gal", the total no unit, and the
    // distance " (mi)".
    QCOMPARE(czech.at(2), Preloz("Other", "ColVolume") + QStringLiteral(" (gal)"));
    QCOMPARE(czech.at(3), Preloz("Other", "ColPrice") + QStringLiteral("/gal"));
    QCOMPARE(czech.at(4), Preloz("Other", "ColPrice"));
    QCOMPARE(czech.at(6), Preloz("Other", "ColDistance") + QStringLiteral(" (mi)"));
    // Checks the captions really came from the Czech texts and not from English.
    QVERIFY(czech.at(2).startsWith(QStringLiteral("Objem")));
}

void TestRefuellingListExport::filterConditions_data()
{
    QTest::addColumn<FilterConditions>("filter");
    QTest::addColumn<QString>("withoutPayment");
    QTest::addColumn<QString>("withPayment");

    // An empty filter gives an empty text, with no separators.
    QTest::newRow("nothing set") << FilterConditions{} << QString() << QString();
    const FilterConditions all = Fixture::FilterWithEveryCondition();
    QTest::newRow("everything set")
        << all
        << "Fuel: Diesel; Petrol station: Shell; Note contains: tank; Price >= 1000; Kind of driving: Town; "
           "Driver: Jan Novak; "
        << "Fuel: Diesel; Payment: Card; Petrol station: Shell; Note contains: tank; Price >= 1000; "
           "Kind of driving: Town; Driver: Jan Novak; ";

    FilterConditions payment;
    payment.payment = {2, QStringLiteral("Cash")};
    QTest::newRow("payment only") << payment << QString() << "Payment: Cash; ";

    // The first item ("all") and no choice at all count as unset; so do a blank note and price.
    FilterConditions unset;
    unset.fuel = {0, QStringLiteral("all")};
    unset.station = {-1, QString()};
    unset.kind = {0, QStringLiteral("all")};
    unset.note = QStringLiteral("   ");
    unset.price = QStringLiteral(" ");
    unset.comparison = QStringLiteral("<");
    QTest::newRow("first items and blanks") << unset << QString() << QString();

    // The note and price are given as typed once they are not blank.
    FilterConditions typed;
    typed.note = QStringLiteral(" 50% ");
    typed.comparison = QStringLiteral("<>");
    typed.price = QStringLiteral("12.5");
    // The note keeps its spaces, hence the two spaces after the colon.
    QTest::newRow("note and price as typed") << typed << "Note contains:  50% ; Price <> 12.5; "
                                             << "Note contains:  50% ; Price <> 12.5; ";
}

void TestRefuellingListExport::filterConditions()
{
    QFETCH(FilterConditions, filter);
    QFETCH(QString, withoutPayment);
    QFETCH(QString, withPayment);
    QCOMPARE(FilterConditionsText(filter, false), withoutPayment);
    QCOMPARE(FilterConditionsText(filter, true), withPayment);
}

void TestRefuellingListExport::filterPeriod()
{
    FilterConditions filter = Fixture::FilterWithEveryCondition();
    // The period dates follow the US locale that init sets. Without useDates the period reads
    // "undefined".
    QCOMPARE(FilterPeriodText(filter), QStringLiteral("Period: 1/1/2021 - 6/30/2021"));
    filter.useDates = false;
    QCOMPARE(FilterPeriodText(filter), QStringLiteral("Period: undefined"));
}

void TestRefuellingListExport::txtLinesByMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<FilterConditions>("filter");
    QTest::addColumn<QString>("golden");

    // The rows carry mark 18, so only the checks show arrows.
    QTest::newRow("normal") << MainListMode::Normal << "2021"
                            << "March" << FilterConditions{} << "list-normal.txt";
    QTest::newRow("tank check") << MainListMode::TankVolumeCheck << "2021"
                                << "March" << FilterConditions{} << "list-tank.txt";
    QTest::newRow("suspicious") << MainListMode::SuspiciousCheck << "All"
                                << "All" << FilterConditions{} << "list-suspicious.txt";
    QTest::newRow("filtered") << MainListMode::Filtered << "2021"
                              << "March" << Fixture::FilterWithEveryCondition() << "list-filtered.txt";
    // Filtered mode with an empty filter has its own golden file, apart from the filtered one.
    QTest::newRow("filtered without conditions")
        << MainListMode::Filtered << "2021"
        << "March" << FilterConditions{} << "list-filtered-no-conditions.txt";
}

void TestRefuellingListExport::txtLinesByMode()
{
    QFETCH(MainListMode, mode);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(FilterConditions, filter);
    QFETCH(QString, golden);

    ListExportContext context;
    context.mode = mode;
    context.vehicle = QStringLiteral("Octavia [AB123]");
    context.year = year;
    context.month = month;
    context.filter = filter;
    // These fixed values are shared by every case; only the mode, year, month and filter vary.
    context.tankVolume = 50;
    context.quickConsumption = 6.5;
    context.suspiciousDeviation = 30;
    QCOMPARE(TxtExportLines(context, Fixture::ExportRows()), goldenLines(golden));
}

QTEST_GUILESS_MAIN(TestRefuellingListExport)
#include "test_refuelling_list_export.moc"
