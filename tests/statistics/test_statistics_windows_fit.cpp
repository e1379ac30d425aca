// Every window of the statistics, opened as the program opens it on a small database of realistic
// rows (a long Czech vehicle name, long station, fuel and driver names, odometers of 1 234 567,
// amounts in the millions, late dates and times), shows each of its texts whole in English and
// in Czech, at the size it opens with and at its minimum size, page by page. Another window is
// one more entry in kWindows.

#include <functional>
#include <memory>

#include <QtTest>

#include "StatsFixtures.h"
#include "WindowFit.h"
#include "gui/ProgramWindow.h"
#include "statistics/TfmStatistiky.h"

using namespace Statistics;

namespace
{

const QDateTime kNow(QDate(2026, 12, 30), QTime(9, 30));

// Opens one window as the program does; the scripted dialogs hand it to the check.
using Opener = std::function<void()>;

// The statistics window from one of its commands, made afresh so it opens at its designed size.
Opener statisticsWindow(TfmStatistiky::StartPage page)
{
    return [page] {
        delete ExistingProgramWindow<TfmStatistiky>();
        ShowStatistics(page);
        delete ExistingProgramWindow<TfmStatistiky>();
    };
}

const QList<std::pair<const char*, Opener>> kWindows{
    {"TfmStatistiky statistics", statisticsWindow(TfmStatistiky::StartPage::Statistics)},
    {"TfmStatistiky vehicle comparison", statisticsWindow(TfmStatistiky::StartPage::VehicleComparison)},
    {"TfmStatistiky driver comparison", statisticsWindow(TfmStatistiky::StartPage::DriverComparison)},
};

} // namespace

class TestStatisticsWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { m_world.close(); }

    void textsShowWhole_data();
    void textsShowWhole();

private:
    StatsFixture::World m_world;
    FakeMainWindow m_main;
};

void TestStatisticsWindowsFit::initTestCase()
{
    QVERIFY(m_world.open());
    setNow(kNow);
    const QString name = QStringLiteral("Škoda Octavia Combi 2.0 TDI Style");
    const int car = Fixture::AddVehicle(name, 55, 7, QStringLiteral("1AB 2345"));
    const int van = Fixture::AddVehicle(QStringLiteral("Volkswagen Transporter T6.1 Kombi"), 70, 10,
                                        QStringLiteral("9Z9 9999"));
    Fixture::AddRefuelling(van, {QDate(2025, 12, 28), 987654, 68.2, 36.5});
    Fixture::AddRefuelling(van, {QDate(2026, 12, 28), 1012345, 65.8, 37.9});
    m_main.connected = true;
    m_main.vehicleIndex = 0;
    m_main.vehicleId = car;
    m_main.vehicleText = name + QStringLiteral(" [1AB 2345]");
    m_main.vehicles = 1;
    const int station =
        Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Benzina Plus – Praha 10, Černokostelecká"));
    const int fuel =
        Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Motorová nafta s biosložkou (B7)"));
    const int driver = Fixture::AddDriver(QStringLiteral("Maximilián"), QStringLiteral("Novotný-Procházka"));
    Fixture::AddRefuelling(
        car, {QDate(2021, 1, 28), 1187654, 52.37, 35.9, QStringLiteral("p"), {}, driver, station, fuel});
    Fixture::AddRefuelling(
        car, {QDate(2026, 11, 30), 1233210, 48.91, 38.4, QStringLiteral("p"), {}, driver, station, fuel});
    Fixture::AddRefuelling(
        car, {QDate(2026, 12, 28), 1234567, 47.6, 37.9, QStringLiteral("p"), {}, driver, station, fuel});
    InsertRow(QStringLiteral("jizdy"),
              {QStringLiteral("aid"), QStringLiteral("rid"), QStringLiteral("datum_odjezdu"),
               QStringLiteral("datum_prijezdu"), QStringLiteral("tachometr_start"),
               QStringLiteral("tachometr_cil")},
              {car, driver, QDateTime(QDate(2026, 12, 28), QTime(20, 58)),
               QDateTime(QDate(2026, 12, 28), QTime(23, 58)), 1234000, 1234567});
    StatsFixture::AddExpenditure(car, 998765.43, QDate(2026, 12, 28));
    StatsFixture::AddIncome(car, 876543.21, QDate(2026, 12, 28));
    StatsFixture::AddInspection(car, QStringLiteral("Státní technická kontrola a měření emisí"),
                                QDate(2026, 12, 31));
    StatsFixture::AddTyreChange(car, QDate(2026, 4, 30), 1199999, 2);
}

void TestStatisticsWindowsFit::cleanup()
{
    m_world.env().setLanguage(QStringLiteral("english"));
}

void TestStatisticsWindowsFit::textsShowWhole_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("language");
    for (int i = 0; i < kWindows.size(); ++i)
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", kWindows.at(i).first, qPrintable(language)) << i << language;
}

void TestStatisticsWindowsFit::textsShowWhole()
{
    QFETCH(int, window);
    QFETCH(QString, language);
    m_world.env().setLanguage(language);
    // The locale a user of that language has: its dates, groups and decimals.
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    const QString name = QString::fromLatin1(kWindows.at(window).first);
    bool checked = false;
    bool filled = false;
    QStringList problems;
    dialogs.answer([&](QDialog* dialog) {
        checked = true;
        // Its texts with the figures of its start page, which come once it shows.
        filled = StatsFixture::WaitForFigures(qobject_cast<TfmStatistiky*>(dialog));
        problems = CutTextsAtDefaultAndMinimum(dialog, name, language);
        return int(QDialog::Accepted);
    });
    kWindows.at(window).second();
    QVERIFY2(checked, "the window was not shown");
    QVERIFY(filled);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestStatisticsWindowsFit)
#include "test_statistics_windows_fit.moc"
