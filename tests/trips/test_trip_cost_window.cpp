// The trip cost calculator offscreen on a real database, by the controls' object names: the
// opener's initial data, FormShow, the key filters, Calculate with its checks and bold captions,
// Save at a fixed clock (also before Calculate, and into an export folder that is a file), the
// keys Enter, Esc and F1, the route menu, and the command's enabled rule.

#include <memory>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include "../refuelling/MainListWindow.h"
#include "../refuelling/RefuellingFixtures.h"
#include "FakeMainWindow.h"
#include "KeyInput.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "trips/TfmNaklady.h"
#include "trips/TripBookCommands.h"

using namespace Trips;

namespace
{

// A fixed clock that init installs with setNow for every test; the Save tests expect it in the
// file name as "(01-02-2024 10-20-30)", day first and with dashes in the time.
const QDateTime kNow(QDate(2024, 2, 1), QTime(10, 20, 30));

// The width a line edit has for its text: its contents less the text margins and the two pixels
// Qt keeps free on each side.
int textRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame width is filled in only for a framed edit, so the contents rectangle the style
    // returns matches the one the edit itself lays its text into.
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 4;
}

// Reads a whole file; a missing or unopenable file gives a marker instead of an empty array, so a
// comparison against an expected empty or short text fails with a readable difference.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Each slot runs between init and cleanup; the database, the fake main window and the vehicle made
// in initTestCase are shared by all of them.
class TestTripCostWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openerFillsTheInitialData_data();
    void openerFillsTheInitialData();
    void openerFillsTheShownUnits();
    void openerTakesThePricesOfTheListAsShown();
    void fieldsShowTheirTextsWhole_data();
    void fieldsShowTheirTextsWhole();
    void longOpenerValueKeepsTheTypingLimit_data();
    void longOpenerValueKeepsTheTypingLimit();
    void formShowEmptiesTheTripAndReadsThePlaces();
    void keyFilters_data();
    void keyFilters();
    void pastedTextIsRefusedWhole_data();
    void pastedTextIsRefusedWhole();
    void calculateFillsTheSummary();
    void failedCheckMarksItsField_data();
    void failedCheckMarksItsField();
    void saveWritesTheSummary();
    void saveBeforeCalculateWritesAnEmptyFile();
    void saveIntoAFileIsAnError();
    void keys();
    void routeMenu_data();
    void routeMenu();
    void commandStaysEnabledWithoutAVehicle();

private:
    TfmNaklady& window() { return ProgramWindow<TfmNaklady>(); }
    // findChild returns null when no child has the name, so a renamed control makes the test crash
    // at its first use rather than pass.
    template <class T> T* find(const char* name) { return window().findChild<T*>(QLatin1String(name)); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    void showWindow();
    void fillExample();
    // With the "adresare" settings section erased in init, Save is expected to write into this
    // folder under the data folder.
    QString exportFolder() const { return m_env->dataFolder() + QStringLiteral("export/"); }

    // Lives for the whole case; it is reset last in cleanupTestCase, after the database is closed
    // and the fake main window is gone.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    // The scripted dialogs and the desktop recorder are made anew in init and dropped in cleanup,
    // so their lists of shown dialogs and opened URLs hold only what one test caused.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    // The id returned by OpenEditorWorld; initTestCase checks that it is not zero before adding
    // trips.
    int m_vehicle = 0;
};

void TestTripCostWindow::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    // Read against formShowEmptiesTheTripAndReadsThePlaces, the three texts of each trip are
    // start, destination and via: starts Praha, Kolín, Brno; destinations Brno, Praha and an empty
    // one; vias a blank, Jihlava and an empty one.
    m_vehicle = Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main);
    QVERIFY(m_vehicle);
    // A second vehicle, so the place lists can show that trips of every vehicle are read, not only
    // those of the current one.
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    const QDateTime at(QDate(2023, 5, 1), QTime(8, 0));
    Fixture::AddTrip(
        m_vehicle, {at, 100, 150, {}, QStringLiteral("Praha"), QStringLiteral("Brno"), QStringLiteral("  ")});
    Fixture::AddTrip(other, {at.addDays(1),
                             10,
                             20,
                             {},
                             QStringLiteral("Kolín"),
                             QStringLiteral("Praha"),
                             QStringLiteral("Jihlava")});
    Fixture::AddTrip(other, {at.addDays(2), 20, 30, {}, QStringLiteral("Brno"), QString(), QString()});
}

void TestTripCostWindow::init()
{
    // Several tests change the default locale; each starts again from en_US so decimal points are
    // expected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setNow(kNow);
    m_main->vehicleIndex = 0;
    // The vehicle text becomes the first part of the saved file's name.
    m_main->vehicleText = QStringLiteral("Octavia [1A2 3456]");
    m_env->settings().EraseSection(QStringLiteral("adresare"));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // Zero consumption and no shown prices are the quiet defaults; tests that need opener values
    // set them after this.
    m_main->status.quickConsumption = 0;
    m_main->shownPrices.clear();
}

void TestTripCostWindow::cleanup()
{
    // Deleting the window makes the next test build a new one, so no field text, bold caption or
    // summary carries over.
    delete ExistingProgramWindow<TfmNaklady>();
    // Drops whatever registerCommands set up, so commandStaysEnabledWithoutAVehicle starts from an
    // empty register.
    Commands::clearForTesting();
    m_desktop.reset();
    m_dialogs.reset();
}

void TestTripCostWindow::cleanupTestCase()
{
    // The database is closed before the environment owning its folder is destroyed.
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTripCostWindow::showWindow()
{
    // FormShow is called by hand before show, since it is what empties the trip fields and reads
    // the places.
    window().FormShow();
    window().show();
}

void TestTripCostWindow::fillExample()
{
    // Distance 100, 2 rides, 3 passengers, 50 other costs, 6.5 consumption and a price of 40;
    // setText sets them without passing the key filters.
    field("ledVzdalenost")->setText(QStringLiteral("100"));
    field("ledJizdy")->setText(QStringLiteral("2"));
    field("ledCestujici")->setText(QStringLiteral("3"));
    field("ledDalsiNaklady")->setText(QStringLiteral("50"));
    field("ledSpotreba")->setText(QStringLiteral("6.5"));
    field("ledCenaL")->setText(QStringLiteral("40"));
}

void TestTripCostWindow::openerFillsTheInitialData_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("consumption");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("largePrice");
    // The consumption 7.456 rounds to two decimals, the shown prices 38 and 40 give their mean
    // 39.00, and 1234.5 keeps its trailing zero; the decimal separator follows the default locale.
    QTest::newRow("en_US") << "en_US"
                           << "7.46"
                           << "39.00"
                           << "1234.50";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "7,46"
                           << "39,00"
                           << "1234,50";
}

void TestTripCostWindow::openerFillsTheInitialData()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    m_main->status.quickConsumption = 7.456;
    m_main->shownPrices = {38.0, 40.0};
    const int reads = m_main->statusReads;
    QStringList seen;
    // Records the dialog's object name and the two fields' texts while it is open, then accepts it
    // like a user would.
    const auto look = [&seen](QDialog* dialog) {
        seen = {dialog->objectName(), dialog->findChild<QLineEdit*>(QStringLiteral("ledSpotreba"))->text(),
                dialog->findChild<QLineEdit*>(QStringLiteral("ledCenaL"))->text()};
        return int(QDialog::Accepted);
    };
    m_dialogs->answer(look);
    mmNakladyNaCestuClick();
    // The opener reads the main window's status exactly once per open.
    QCOMPARE(m_main->statusReads, reads + 1);
    QFETCH(QString, consumption);
    QFETCH(QString, price);
    QCOMPARE(seen, (QStringList{"fmNaklady", consumption, price}));

    // Without prices shown the price stays; the consumption follows the vehicle.
    m_main->shownPrices.clear();
    m_main->status.quickConsumption = 0;
    m_dialogs->answer(look);
    mmNakladyNaCestuClick();
    // No consumption shows as zero formatted in the current locale with two decimals.
    QCOMPARE(seen.at(1), QLocale().toString(0.0, 'f', 2));
    // The price is still the one from the first open, since no shown prices leave the field as it
    // was.
    QCOMPARE(seen.at(2), price);

    // A price longer than the field takes when typed is shown whole.
    m_main->shownPrices = {1234.5};
    m_dialogs->answer(look);
    mmNakladyNaCestuClick();
    // QTEST fetches the expected text from the largePrice column of the current row.
    QTEST(seen.at(2), "largePrice");
}

void TestTripCostWindow::openerFillsTheShownUnits()
{
    // 7.456 l/100 km and 39 a litre in miles per UK gallon and a price per gallon.
    SetDisplayUnits(1);
    m_main->status.quickConsumption = 7.456;
    m_main->shownPrices = {38.0, 40.0};
    QStringList seen;
    m_dialogs->answer([&seen](QDialog* dialog) {
        seen = {dialog->findChild<QLineEdit*>(QStringLiteral("ledSpotreba"))->text(),
                dialog->findChild<QLineEdit*>(QStringLiteral("ledCenaL"))->text()};
        return int(QDialog::Accepted);
    });
    mmNakladyNaCestuClick();
    // The units are put back before the comparison, so a failing QCOMPARE, which returns at once,
    // cannot leave them changed.
    SetDisplayUnits(0);
    QCOMPARE(seen, (QStringList{"37.89", "177.30"}));
}

// The main list as it shows after the start, unfiltered: its prices per litre give the mean.
void TestTripCostWindow::openerTakesThePricesOfTheListAsShown()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Listed"));
    // Prices 38 and 41 give the plain mean 39.50 expected below; a mean weighted by the 40 and 35
    // litres would be about 39.40, so the test tells the two apart.
    Fixture::AddRefuelling(car, {QDate(2023, 6, 1), 1000, 40, 38.0});
    Fixture::AddRefuelling(car, {QDate(2023, 6, 20), 1500, 35, 41.0});
    QString price;
    {
        Fixture::MainListWindow list;
        QVERIFY(Fixture::ShowVehicleList(list, car, QStringLiteral("Listed"), 0, 0));
        QCOMPARE(list.log.mode(), MainListMode::Normal);
        m_dialogs->answer([&price](QDialog* dialog) {
            price = dialog->findChild<QLineEdit*>(QStringLiteral("ledCenaL"))->text();
            return int(QDialog::Accepted);
        });
        mmNakladyNaCestuClick();
    }
    setMainWindow(m_main.get());
    SetCurrentVehicleLog(m_main.get());
    QCOMPARE(price, QStringLiteral("39.50"));
}

void TestTripCostWindow::fieldsShowTheirTextsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    // Each row changes both the language of the captions and the locale of the separators, since
    // either can change the widths.
    QTest::newRow("english") << "english"
                             << "en_US";
    QTest::newRow("czech") << "czech"
                           << "cs_CZ";
}

// Every number field shows as many digits as may be typed into it, and the places a common
// town's name, at the window's first size and at its least, whatever the captions' lengths.
void TestTripCostWindow::fieldsShowTheirTextsWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    m_env->setLanguage(language);
    // Opener values are given so the fields start filled, as in use.
    m_main->status.quickConsumption = 6.666;
    m_main->shownPrices = {38.5};
    QStringList cut;
    m_dialogs->answer([&cut](QDialog* dialog) {
        const auto look = [&cut, dialog](const char* size) {
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                // A line edit whose parent is a combo box is a place field; those get a long town
                // name instead of digits.
                const bool place = qobject_cast<QComboBox*>(edit->parentWidget());
                QString text = QStringLiteral("Hradec Králové");
                if (!place) { // as many digits as the keys take
                    edit->clear();
                    // Twelve eights through the keyboard, so the field keeps only as many as its
                    // filter and length limit allow, and that many are measured.
                    KeyClicks(edit, QString(12, QLatin1Char('8')));
                    text = edit->text();
                }
                edit->setText(text);
                const int needed = edit->fontMetrics().horizontalAdvance(text);
                if (needed > textRoom(edit))
                    cut << QStringLiteral("%1 at %2 size: %3 needs %4, has %5")
                               .arg(place ? edit->parentWidget()->objectName() : edit->objectName(),
                                    QLatin1String(size), text)
                               .arg(needed)
                               .arg(textRoom(edit));
            }
        };
        // The sizes only settle once the window is exposed; a window that never shows is reported
        // as a failure rather than measured.
        if (!QTest::qWaitForWindowExposed(dialog))
            cut << QStringLiteral("the window did not show");
        look("default");
        // The least size is checked after the first one; processEvents lets the layout apply the
        // resize before measuring.
        dialog->resize(dialog->minimumSizeHint());
        QCoreApplication::processEvents();
        look("least");
        return int(QDialog::Accepted);
    });
    mmNakladyNaCestuClick();
    // The language is set back before the verdict, so a failure does not leave Czech captions for
    // later tests.
    m_env->setLanguage(QStringLiteral("english"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestTripCostWindow::longOpenerValueKeepsTheTypingLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("consumption");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("limit");
    // In each row the opener's text is longer than the typing limit: "1234.50" has seven
    // characters against a limit of five, "98765.40" eight against six.
    QTest::newRow("price") << "ledCenaL" << 6.5 << 1234.5 << "1234.50" << 5;
    QTest::newRow("consumption") << "ledSpotreba" << 98765.4 << 40.0 << "98765.40" << 6;
}

void TestTripCostWindow::longOpenerValueKeepsTheTypingLimit()
{
    QFETCH(QString, name);
    QFETCH(double, consumption);
    QFETCH(double, price);
    QFETCH(QString, shown);
    QFETCH(int, limit);
    m_main->status.quickConsumption = consumption;
    m_main->shownPrices = {price};
    m_dialogs->answer([](QDialog*) { return int(QDialog::Accepted); });
    mmNakladyNaCestuClick();
    window().show();
    QLineEdit* edit = field(name.toLatin1().constData());
    QCOMPARE(edit->text(), shown); // the opener's value whole
    edit->setFocus();
    // The cursor goes to the end without selection, so the 7 would be appended.
    edit->end(false);
    KeyClick(edit, Qt::Key_7);
    // The appended key is refused, as the text is already longer than the limit.
    QCOMPARE(edit->text(), shown);
    // Deleting and typing back never takes the text past what the user may type.
    KeyClick(edit, Qt::Key_Backspace);
    KeyClick(edit, Qt::Key_7);
    // After Backspace the text is still over the limit, for example "1234.5" has six characters
    // against five, so the 7 is refused again.
    QCOMPARE(edit->text(), shown.chopped(1));
    edit->selectAll();
    KeyClicks(edit, QStringLiteral("123456789"));
    // With everything selected the typing replaces it, and only the first limit characters are
    // kept, for example "12345" for the price.
    QCOMPARE(edit->text(), QStringLiteral("123456789").left(limit));
    // A short opener's value next time leaves the limit as designed.
    m_main->status.quickConsumption = 1;
    m_main->shownPrices = {1};
    m_dialogs->answer([](QDialog*) { return int(QDialog::Accepted); });
    mmNakladyNaCestuClick();
    // The same window is opened again, so the edit pointer stays valid.
    QCOMPARE(edit->text(), QStringLiteral("1.00"));
    window().show();
    edit->selectAll();
    KeyClicks(edit, QStringLiteral("123456789"));
    QCOMPARE(edit->text(), QStringLiteral("123456789").left(limit));
    // The loop variable hides the QString named shown above; every dialog shown during the test is
    // checked.
    for (const ShownDialog& shown :
         std::as_const(m_dialogs->shown)) // keys beyond the design go without a word
        QVERIFY2(shown.className != QStringLiteral("TfmWarn"), qPrintable(shown.text));
}

void TestTripCostWindow::formShowEmptiesTheTripAndReadsThePlaces()
{
    showWindow();
    fillExample();
    // A start place is given so the place text can be seen emptied after the second FormShow.
    find<QComboBox>("cboOdkud")->setEditText(QStringLiteral("X"));
    find<QPushButton>("btVypocitat")->click();
    // A calculation with the example values fills fifteen summary lines.
    QCOMPARE(find<QListWidget>("lbSouhrn")->count(), 15);
    window().hide();
    window().FormShow();
    for (const char* emptied : {"ledVzdalenost", "ledJizdy", "ledCestujici"})
        QVERIFY2(field(emptied)->text().isEmpty(), emptied);
    QCOMPARE(find<QListWidget>("lbSouhrn")->count(), 0);
    // Other costs, consumption and price survive FormShow; only the trip's own data is cleared.
    QCOMPARE(field("ledDalsiNaklady")->text(), QStringLiteral("50"));
    QCOMPARE(field("ledSpotreba")->text(), QStringLiteral("6.5"));
    QCOMPARE(field("ledCenaL")->text(), QStringLiteral("40"));
    QCOMPARE(window().windowTitle(), Preloz("Dialogs", "dlgTCCaption"));
    // In the default units the price caption ends with "/l".
    QCOMPARE(find<QLabel>("lblCenaL")->text(), Preloz("Other", "Price") + QStringLiteral("/l"));
    QCOMPARE(find<QPushButton>("btVypocitat")->text(), Preloz("Buttons", "Calculate"));

    // Every vehicle's places, sorted, without blank ones; the texts emptied.
    const auto items = [this](const char* name) {
        QStringList out;
        auto* combo = find<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    QCOMPARE(items("cboOdkud"), (QStringList{"Brno", "Kolín", "Praha"}));
    QCOMPARE(items("cboPres"), (QStringList{"Jihlava"}));
    QCOMPARE(items("cboKam"), (QStringList{"Brno", "Praha"}));
    QVERIFY(find<QComboBox>("cboOdkud")->currentText().isEmpty());
}

void TestTripCostWindow::keyFilters_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned"); // a separator the field cannot take is told, not dropped
    // "1.2.3" gives "1.23": the second point is refused with one warning, and the digits typed
    // after it are still taken.
    QTest::newRow("second separator told") << "en_US"
                                           << "ledVzdalenost"
                                           << "1.2.3"
                                           << "1.23" << true;
    // Letters in the rides field are dropped without a warning.
    QTest::newRow("letters in rides") << "en_US"
                                      << "ledJizdy"
                                      << "a1b2"
                                      << "12" << false;
    QTest::newRow("separator in passengers told") << "en_US"
                                                  << "ledCestujici"
                                                  << "1.5"
                                                  << "15" << true;
    QTest::newRow("point told under cs_CZ") << "cs_CZ"
                                            << "ledSpotreba"
                                            << "6.5"
                                            << "65" << true;
    // Under cs_CZ the comma is the separator and is kept as typed.
    QTest::newRow("comma under cs_CZ") << "cs_CZ"
                                       << "ledCenaL"
                                       << "38,9"
                                       << "38,9" << false;
    QTest::newRow("comma told under en_US") << "en_US"
                                            << "ledDalsiNaklady"
                                            << "1,5"
                                            << "15" << true;
}

void TestTripCostWindow::keyFilters()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QLocale::setDefault(QLocale(locale));
    showWindow();
    QLineEdit* edit = field(name.toLatin1().constData());
    // Cleared first, so only the typed keys decide the text.
    edit->clear();
    KeyClicks(edit, typed);
    QFETCH(QString, shown);
    QCOMPARE(edit->text(), shown);
    // The warning is expected only after events are processed, so it is counted after this call.
    QCoreApplication::processEvents(); // the warning follows the refused key
    QFETCH(bool, warned);
    // Exactly one warning for the warned rows, none for the others.
    QCOMPARE(m_dialogs->shown.size(), warned ? 1 : 0);
    // Backspace still works.
    KeyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), shown.chopped(1));
}

void TestTripCostWindow::pastedTextIsRefusedWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");
    // The field holds "12" before the paste; a refused paste leaves those two digits as they were.
    QTest::newRow("letters") << "ledVzdalenost"
                             << "1a2.5x"
                             << "12" << true;
    // Appended to "12" the paste gives ten digits, more than the field takes, so it is refused
    // whole with a warning.
    QTest::newRow("more digits than the field shows") << "ledVzdalenost"
                                                      << "12345678"
                                                      << "12" << true;
    // "12" and the paste make "1234567.25", which the field takes whole and without a warning.
    QTest::newRow("a longer number of the field's digits") << "ledVzdalenost"
                                                           << "34567.25"
                                                           << "1234567.25" << false;
    QTest::newRow("separator in a whole field") << "ledJizdy"
                                                << ".5"
                                                << "12" << true;
}

void TestTripCostWindow::pastedTextIsRefusedWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(bool, warned);
    showWindow();
    QLineEdit* edit = field(name.toLatin1().constData());
    edit->clear();
    // The starting digits are typed, so they pass the same filter as the pasted text.
    KeyClicks(edit, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(pasted);
    // Ctrl+V pastes at the cursor, which is after the typed "12".
    KeyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents(); // the warning follows the refused paste
    QTEST(edit->text(), "expected");
    QCOMPARE(m_dialogs->shown.size(), warned ? 1 : 0);
}

void TestTripCostWindow::calculateFillsTheSummary()
{
    showWindow();
    // Only distance, consumption and price are filled; Calculate is expected to put 1 ride, 1
    // passenger and 0 other costs into the empty fields.
    field("ledVzdalenost")->setText(QStringLiteral("100"));
    field("ledSpotreba")->setText(QStringLiteral("6.5"));
    field("ledCenaL")->setText(QStringLiteral("40"));
    find<QComboBox>("cboOdkud")->setEditText(QStringLiteral("Praha"));
    find<QComboBox>("cboKam")->setEditText(QStringLiteral("Brno"));
    find<QPushButton>("btVypocitat")->click();
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(field("ledJizdy")->text(), QStringLiteral("1"));
    QCOMPARE(field("ledCestujici")->text(), QStringLiteral("1"));
    QCOMPARE(field("ledDalsiNaklady")->text(), QStringLiteral("0"));
    auto* summary = find<QListWidget>("lbSouhrn");
    QCOMPARE(summary->count(), 15);
    // The first line joins the start and the destination with " > ".
    QCOMPARE(summary->item(0)->text(),
             Preloz("Dialogs", "dlgTCApproxTripCosts") + QStringLiteral(" Praha > Brno"));
    // Worked numbers: 100 km at 6.5 l/100 km uses 6.5 litres, at 40 a litre 260.00, with one ride
    // and no other costs; the currency symbol comes from the settings.
    QCOMPARE(summary->item(7)->text(), Preloz("Dialogs", "dlgTCTotalPrice") + QStringLiteral(" 260.00 ") +
                                           Settings::CurrencySymbol(m_env->settings()));
}

void TestTripCostWindow::failedCheckMarksItsField_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("passengers");
    QTest::addColumn<QString>("consumption");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("caption");
    // Each row leaves exactly one field wrong or empty while the others pass: no distance, no
    // consumption, no price, zero passengers, or a distance that is only a separator.
    QTest::newRow("distance") << ""
                              << ""
                              << "6.5"
                              << "40"
                              << "ledVzdalenost"
                              << "lblVzdalenost";
    QTest::newRow("consumption") << "100"
                                 << ""
                                 << ""
                                 << "40"
                                 << "ledSpotreba"
                                 << "lblSpotreba";
    QTest::newRow("price") << "100"
                           << ""
                           << "6.5"
                           << ""
                           << "ledCenaL"
                           << "lblCenaL";
    QTest::newRow("no passengers") << "100"
                                   << "0"
                                   << "6.5"
                                   << "40"
                                   << "ledCestujici"
                                   << "lblCestujici";
    QTest::newRow("separator alone") << "."
                                     << ""
                                     << "6.5"
                                     << "40"
                                     << "ledVzdalenost"
                                     << "lblVzdalenost";
}

void TestTripCostWindow::failedCheckMarksItsField()
{
    QFETCH(QString, distance);
    QFETCH(QString, passengers);
    QFETCH(QString, consumption);
    QFETCH(QString, price);
    QFETCH(QString, edit);
    QFETCH(QString, caption);
    showWindow();
    // setText bypasses the key filters, so values like "." or an empty text can be put in.
    field("ledVzdalenost")->setText(distance);
    field("ledCestujici")->setText(passengers);
    field("ledSpotreba")->setText(consumption);
    field("ledCenaL")->setText(price);
    // Enter on the rides field starts the calculation.
    KeyClick(field("ledJizdy"), Qt::Key_Return); // Enter calculates, wherever the focus is
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmError"));
    // A failed check leaves the summary empty.
    QCOMPARE(find<QListWidget>("lbSouhrn")->count(), 0);
    auto* label = window().findChild<QLabel*>(caption);
    auto* line = window().findChild<QLineEdit*>(edit);
    QVERIFY(label->font().bold());
    // The focus goes to the field whose check failed.
    QCOMPARE(window().focusWidget(), line);
    // The other captions stay normal; a change of the field makes its caption normal again.
    QVERIFY(!find<QLabel>("lblJizdy")->font().bold());
    // Typing into the field turns its caption back to the normal font.
    KeyClick(line, Qt::Key_1);
    QVERIFY(!label->font().bold());
}

void TestTripCostWindow::saveWritesTheSummary()
{
    showWindow();
    fillExample();
    find<QPushButton>("btVypocitat")->click();
    QStringList lines;
    // The fifteen lines are copied before Save to compare them with the file.
    for (int i = 0; i < 15; ++i)
        lines << find<QListWidget>("lbSouhrn")->item(i)->text();
    // The information box after saving is answered with OK.
    m_dialogs->answer(int(ResultOk));
    find<QPushButton>("btUlozit")->click();
    // The name is the vehicle text, a dash, the translated caption and the fixed clock in
    // parentheses.
    const QString path = exportFolder() + QStringLiteral("Octavia [1A2 3456] - ") +
                         Preloz("Dialogs", "dlgTCTripCosts") + QStringLiteral(" (01-02-2024 10-20-30).txt");
    // The file holds every summary line in UTF-8, each ended with CRLF, the last one included.
    QCOMPARE(contents(path), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmInfo"));
    QCOMPARE(m_dialogs->shown.at(0).text, Preloz("Dialogs", "dlgTCFileCreatedSaved"));
    // Saving does not open the file on the desktop.
    QVERIFY(m_desktop->openedUrls.isEmpty());
}

void TestTripCostWindow::saveBeforeCalculateWritesAnEmptyFile()
{
    // No current vehicle: the file name starts with the unknown-vehicle text instead.
    m_main->vehicleIndex = -1;
    showWindow();
    find<QPushButton>("btUlozit")->click();
    const QString path = exportFolder() + Preloz("Dialogs", "dlgTCUnknownVehicle") + QStringLiteral(" - ") +
                         Preloz("Dialogs", "dlgTCTripCosts") + QStringLiteral(" (01-02-2024 10-20-30).txt");
    QVERIFY(QFileInfo::exists(path));
    // Without a calculation the summary is empty, so the file exists with zero bytes and the
    // information box is still shown.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmInfo"));
}

void TestTripCostWindow::saveIntoAFileIsAnError()
{
    // An ordinary file is made and set as the export folder, so the folder cannot be used.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(Settings::AdresarExport.write(m_env->settings(), blocker));
    showWindow();
    fillExample();
    find<QPushButton>("btVypocitat")->click();
    find<QPushButton>("btUlozit")->click();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmError"));
    QVERIFY(m_dialogs->shown.at(0).text.startsWith(Preloz("Dialogs", "CantCreateFile")));
    QVERIFY(m_dialogs->shown.at(0).text.contains(blocker));
    // The blocker keeps its zero size, so Save did not write into it.
    QCOMPARE(QFileInfo(blocker).size(), 0);
}

void TestTripCostWindow::keys()
{
    showWindow();
    // F1 opens the home page in the web language through the desktop recorder.
    KeyClick(field("ledCenaL"), Qt::Key_F1);
    QCOMPARE(m_desktop->openedUrls, (QList<QUrl>{QUrl(WebAddresses::HomePage(WebLanguage()))}));
    fillExample();
    // Key_Enter from the keypad in the destination's line edit calculates like Return does.
    KeyClick(find<QComboBox>("cboKam")->lineEdit(), Qt::Key_Enter);
    QCOMPARE(find<QListWidget>("lbSouhrn")->count(), 15);
    KeyClick(field("ledVzdalenost"), Qt::Key_Escape);
    QVERIFY(!window().isVisible());
    // Escape hides the window with the result Accepted, not Rejected.
    QCOMPARE(window().result(), int(QDialog::Accepted));
}

void TestTripCostWindow::routeMenu_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("address");
    QTest::newRow("three places") << "Praha"
                                  << "Jihlava"
                                  << "Brno"
                                  << "https://www.google.com/maps/dir/Praha/Jihlava/Brno/";
    // An empty via is left out of the address.
    QTest::newRow("no over") << "Praha"
                             << ""
                             << "Brno"
                             << "https://www.google.com/maps/dir/Praha/Brno/";
    // Without a start nothing opens at all.
    QTest::newRow("no from") << ""
                             << "Jihlava"
                             << "Brno"
                             << "";
}

void TestTripCostWindow::routeMenu()
{
    QFETCH(QString, from);
    QFETCH(QString, over);
    QFETCH(QString, to);
    QFETCH(QString, address);
    showWindow();
    find<QComboBox>("cboOdkud")->setEditText(from);
    find<QComboBox>("cboPres")->setEditText(over);
    find<QComboBox>("cboKam")->setEditText(to);
    auto* button = find<QPushButton>("btVyletInfo");
    QCOMPARE(button->text(), Preloz("Dialogs", "dlgRBEWebTripInfo"));
    // The menu is looked up before the click, and the click only shows it.
    auto* menu = find<QMenu>("PopupMenu1");
    button->click();
    QVERIFY(menu->isVisible());
    QVERIFY(m_desktop->openedUrls.isEmpty()); // nothing opens before an item is chosen
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Google maps"));
    menu->actions().at(0)->trigger();
    // The popup is hidden by hand, since triggering the action from code does not close it.
    menu->hide();
    QStringList opened;
    for (const QUrl& url : m_desktop->openedUrls)
        opened << url.toString(QUrl::FullyEncoded);
    QCOMPARE(opened, address.isEmpty() ? QStringList() : QStringList{address});
}

void TestTripCostWindow::commandStaysEnabledWithoutAVehicle()
{
    // Without a vehicle the main menu answers with the no-vehicle notice, so the command must
    // not be disabled by it.
    registerCommands();
    // The command is registered and enabled with the vehicle chosen in init.
    QVERIFY(Commands::available(Commands::mmNakladyNaCestu));
    QVERIFY(Commands::enabled(Commands::mmNakladyNaCestu));
    m_main->vehicleIndex = -1;
    QVERIFY(Commands::enabled(Commands::mmNakladyNaCestu));
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTripCostWindow)
#include "test_trip_cost_window.moc"
