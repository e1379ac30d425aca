// The main list of a generated log of 3,000 refuellings, in every mode and for a year and a
// month, against the figures the list showed when the engine computed them with its window
// functions (tests/fixtures/refuelling/main-list-3k.txt): every cell, number, mark and status
// text to the last digit. A mismatch writes the list as shown now next to the test's build.
#include <cstdio>
#include <memory>

#include <QFile>
#include <QLocale>
#include <QtTest>

#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/MainListModel.h"
#include "store/Connection.h"

using namespace Refuelling;

namespace
{

// %.17g prints enough digits to tell any two doubles apart, so 0.1 prints as 0.10000000000000001
// and a last-bit difference fails the comparison.
QString number(double value)
{
    return QString::asprintf("%.17g", value);
}

// One list row as a line of '|'-separated fields. A missing consumption is written "none", and the
// odometer-replacement flag is written "before" or "after".
QString rowLine(const TTankovani& t)
{
    return QStringList{QString::number(t.Id),
                       t.Datum.toString(Qt::ISODate),
                       QString::number(t.Tachometr),
                       number(t.CerpanoL),
                       number(t.CenaZaL),
                       number(t.Cena),
                       t.PrumernaSpotreba,
                       t.PrumernaSpotrebaNo ? number(*t.PrumernaSpotrebaNo) : QStringLiteral("none"),
                       t.Vzdalenost,
                       QString::number(t.VzdalenostNo),
                       QString::number(t.Ikona),
                       t.Ridic,
                       t.Poznamka,
                       t.PredVymenouTacho ? QStringLiteral("before") : QStringLiteral("after")}
        .join(QLatin1Char('|'));
}

} // namespace

class TestMainListFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAsTheEngineComputedThem();

private:
    // Sets the year and month boxes, fills the list in the given mode and returns it under a "==
    // caption" header. The header is followed by each panel's text, the vehicle status and every
    // row in the list's order.
    QStringList shownList(const QString& caption, int year, int month, MainListMode check);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Fixture::MainListWindow> m_main;
};

// Runs once. The single test function shares this database and window across all its sections.
void TestMainListFigures::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    // The list in the order of the log, so that the file reads as the log does.
    m_env->settings().WriteInteger(QStringLiteral("SloupceTankovaniRazeni"), QStringLiteral("ZpusobRazeni"),
                                   2);
    m_main = std::make_unique<Fixture::MainListWindow>();
}

void TestMainListFigures::cleanupTestCase()
{
    m_main.reset();
    Fixture::CloseListWorld();
    m_env.reset();
}

QStringList TestMainListFigures::shownList(const QString& caption, int year, int month, MainListMode check)
{
    Fixture::MainListWindow& main = *m_main;
    // The year box is rebuilt on each call, so index 1 is always the year asked for and index 0 is
    // "All".
    main.cboRok->clear();
    main.cboRok->addItem(QStringLiteral("All"));
    if (year > 0)
        main.cboRok->addItem(QString::number(year));
    main.cboRok->setCurrentIndex(year > 0 ? 1 : 0);
    main.cboMesic->setCurrentIndex(month);
    // The suspicious check has its own entry point, taking 25. Every other mode is passed to the
    // list's reload.
    if (check == MainListMode::SuspiciousCheck)
        main.showSuspiciousRefuellings(25);
    else
        main.AktualizujSeznamVST(check);
    QStringList lines{QStringLiteral("== ") + caption};
    for (const QLabel* panel : main.panels)
        lines << QStringLiteral("status: ") + panel->text();
    const VehicleStatus status = main.vehicleStatus();
    lines << QStringLiteral("quick: %1 last refuel %2 last trip %3 current %4 tank %5 reserve %6")
                 .arg(number(status.quickConsumption))
                 .arg(status.lastRefuelOdometer)
                 .arg(status.lastTripOdometer)
                 .arg(status.currentOdometer)
                 .arg(status.tankVolume)
                 .arg(number(status.reserveVolume));
    for (const TTankovani& row : main.view->listModel()->rows())
        lines << rowLine(row);
    return lines;
}

void TestMainListFigures::sameAsTheEngineComputedThem()
{
    // The generated log and the odometer change, trip and points added after it go into the
    // database before any section is shown.
    const int car = Fixture::AddGeneratedLog(3000);
    Fixture::AddOdometerChange(car, QDate(2005, 6, 1), 800000, 1000);
    Fixture::AddTrip(car, QDateTime(QDate(2027, 5, 1), QTime(8, 0)), 3000000, 3000400);
    Fixture::AddPoints(70);
    // The vehicle is put in the vehicle box and selected, so every shownList call loads this log.
    m_main->cboAuto->addItem(QStringLiteral("Course"), car);
    m_main->cboAuto->setCurrentIndex(0);

    QStringList shown;
    shown << shownList(QStringLiteral("whole log"), 0, 0, MainListMode::Normal);
    shown << shownList(QStringLiteral("the year of the replacement"), 2005, 0, MainListMode::Normal);
    shown << shownList(QStringLiteral("a month"), 2004, 2, MainListMode::Normal);
    shown << shownList(QStringLiteral("tank check"), 2006, 0, MainListMode::TankVolumeCheck);
    shown << shownList(QStringLiteral("suspicious"), 2007, 0, MainListMode::SuspiciousCheck);
    // These two settings change only before the last section, so the earlier sections are shown
    // with the defaults. Reordering the sections would change what the file must hold.
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PrumSpotreba"), true);
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PlatnaSpotreba"), false);
    shown << shownList(QStringLiteral("limit marks, every consumption"), 2003, 0, MainListMode::Normal);

    const QString expectedPath = sourceDir() + QStringLiteral("/tests/fixtures/refuelling/main-list-3k.txt");
    QFile expectedFile(expectedPath);
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedPath));
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split(QLatin1Char('\n'));
    const QString shownText = shown.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (shownText.split(QLatin1Char('\n')) != expected) {
        // The list as shown now goes to the working directory, so it can be compared with the
        // expected file by hand.
        QFile actual(QStringLiteral("main-list-3k.actual.txt"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(shownText.toUtf8());
        // Comparing line by line reports the first line that differs. The size check then catches
        // a list that is only longer or shorter.
        for (qsizetype i = 0; i < std::min(shown.size(), expected.size()); ++i)
            QCOMPARE(shown.at(i), expected.at(i));
        QCOMPARE(shown.size() + 1, expected.size());
    }
}

QTEST_MAIN(TestMainListFigures)
#include "test_main_list_figures.moc"
