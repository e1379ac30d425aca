// The filter command and its window, offscreen, driven by the controls' names on a real
// database, with the main list the command fills: OK and Cancel, what the window keeps between
// uses, the driver, the price and its key filter, the remembered notes, the check modes and a
// database error.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

using ListWindow = Fixture::MainListWindow;

// Finds a control by its object name; qFatal stops the whole run when the control is missing, so a
// renamed control fails loudly instead of through a null pointer.
template <typename T> T* child(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

QComboBox* combo(QWidget* w, const char* name)
{
    return child<QComboBox>(w, name);
}
QLineEdit* edit(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, name);
}

// Item texts of the combo in their list order.
QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Clicks OK and gives the window's result (Rejected while it stays open).
int clickOk(QDialog* window)
{
    child<QPushButton>(window, "btOk")->click();
    // result() is read only once OK has closed the window; a window still open, such as after a
    // rejected price, counts as Rejected.
    return window->isVisible() ? int(QDialog::Rejected) : window->result();
}

} // namespace

// init() builds four refuellings of one car and a shown main list for each slot; every slot runs
// the filter command through the scripted dialogs and checks the list it leaves.
class TestFilterWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okShowsTheMatchingRows();
    void cancelLeavesTheList();
    void windowKeepsItsValuesBetweenUses();
    void driver_data();
    void driver();
    void badPrices_data();
    void badPrices();
    void priceKeyFilter();
    void enterIsOkAndEscCancel();
    void rememberedNotes();
    void commandInACheckReloadsTheNormalList();
    void checksChangeTheWindowsLists();
    void noVehicle();
    void noMatch();
    void databaseErrorKeepsTheList();

private:
    QList<int> odometers() const
    {
        // Odometer readings of the main list's rows, in the order the list shows them.
        return Fixture::Field(m_main->view->listModel()->rows(), &TTankovani::Tachometr);
    }
    // Runs the command with the window worked by `handler`; with `driver` the driver picker,
    // when the window opens it, chooses the first driver.
    void filter(std::function<int(QDialog*)> handler, bool driver = false)
    {
        // Answers are queued in the order dialogs open: first the filter window, then the driver
        // picker that its button opens.
        m_dialogs->answer(std::move(handler));
        if (driver)
            m_dialogs->answer([](QDialog* picker) {
                QTreeWidget* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici"));
                // The first row is Jan, the only driver init() adds.
                list->setCurrentItem(list->topLevelItem(0));
                return int(QDialog::Accepted);
            });
        QVERIFY(Commands::run(Commands::mmFiltr));
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ListWindow> m_main;
    int m_jan = 0;
};

void TestFilterWindow::init()
{
    // The English locale gives the "1,200 km" and "75.00 l" formats the summary checks expect, and
    // CZK is the currency shown after the totals.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    const int car = Fixture::AddVehicle(QStringLiteral("Car"), 40);
    m_jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    const int cash = Fixture::AddPaymentType(QStringLiteral("Test Cash"));
    const int card = Fixture::AddPaymentType(QStringLiteral("Test Card"));
    const int omv = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Test OMV"));
    // The rows differ in date, note, driver, station, payment, consumption kind and total, so each
    // filter below picks a known subset; r2 and r4 are paid by card.
    Refuel r1{QDate(2021, 3, 1), 10000, 40, 30, "p", "xxABCyy", m_jan, {}, {}, cash, 0, 12.0};
    Refuel r2{QDate(2021, 3, 10), 10600, 45, 31, "p", "it's full", {}, omv, {}, card, 1, 12.5};
    Refuel r3{QDate(2021, 3, 20), 11200, 42, 29, "p", "", {}, {}, {}, cash, 2, 13.0};
    Refuel r4{QDate(2021, 3, 30), 11800, 30, 33, "p", "", m_jan, {}, {}, card, 3, 100.0};
    for (const Refuel& r : {r1, r2, r3, r4})
        Fixture::AddRefuelling(car, r);

    // The scripted dialogs must exist before anything can open a dialog, and the commands are
    // registered after the main window exists.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_main = std::make_unique<ListWindow>();
    m_main->cboAuto->addItem(QStringLiteral("Car"), car);
    m_main->cboAuto->setCurrentIndex(0);
    Refuelling::registerCommands();
    m_main->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_main->window));
    // A first load in normal mode; the panel 1 text then shows whether filtering touches that
    // panel.
    m_main->AktualizujSeznamVST();
    m_main->panels[1]->setText(QStringLiteral("points"));
}

void TestFilterWindow::cleanup()
{
    m_main.reset(); // the filter window with it
    // Destroying the main window must take the filter window with it.
    QVERIFY(!ExistingProgramWindow<TfmFiltrHlavni>());
    m_dialogs.reset();
    // Clears the registered commands so the next init() can register them afresh.
    Commands::clearForTesting();
    OdpojDBExecute();
    m_env.reset();
}

void TestFilterWindow::okShowsTheMatchingRows()
{
    // Newest first by the stored sort.
    m_env->settings().WriteInteger("SloupceTankovaniRazeni", "SloupecRazeni", 0);
    m_env->settings().WriteInteger("SloupceTankovaniRazeni", "ZpusobRazeni", 1);
    filter([](QDialog* w) {
        combo(w, "cboPlatba")->setCurrentText(QStringLiteral("Test Card"));
        return clickOk(w);
    });
    QCOMPARE(odometers(), (QList<int>{11800, 10600}));
    for (const TTankovani& row : m_main->view->listModel()->rows())
        QCOMPARE(row.Ikona, quint8(MarkFiltered));
    QCOMPARE(m_main->log.mode(), MainListMode::Filtered);
    QVERIFY(m_main->filterMark);
    QCOMPARE(
        m_main->panels[0]->text(),
        QStringLiteral("The log is filtered. Refuelled: 75.00 l | Distance: 1,200 km | Total: 112.50 CZK"));
    QCOMPARE(m_main->panels[1]->text(), QStringLiteral("points"));
    QCOMPARE(m_main->panels[2]->text(), QStringLiteral("2 records"));
    // r4's 33 comes before r2's 31 because r4 is listed first.
    QCOMPARE(m_main->log.filteredPricesPerLitre(), (QList<double>{33, 31})); // in the list's order
    QCOMPARE(m_main->window.focusWidget(), m_main->view);
    TfmFiltrHlavni* window = ExistingProgramWindow<TfmFiltrHlavni>();
    QVERIFY(window);
    // The hidden labels hold the index chosen in each combo; 0 for fuel type and station is the
    // "all" entry.
    QCOMPARE(window->lbPlatba->text(), QString::number(combo(window, "cboPlatba")->findText("Test Card")));
    QCOMPARE(window->lbTypPHM->text(), QStringLiteral("0"));
    QCOMPARE(window->lbPumpa->text(), QStringLiteral("0"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Filter the refuellings"));

    // The prices stay through a normal reload.
    m_main->AktualizujSeznamVST();
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    QCOMPARE(m_main->log.filteredPricesPerLitre(), (QList<double>{33, 31}));
}

void TestFilterWindow::cancelLeavesTheList()
{
    // The summary from before the filter, which Cancel must leave as it is.
    const QString summary = m_main->panels[0]->text();
    filter([](QDialog* w) {
        combo(w, "cboPlatba")->setCurrentText(QStringLiteral("Test Card"));
        child<QPushButton>(w, "btStorno")->click();
        return w->result();
    });
    QCOMPARE(odometers(), (QList<int>{10000, 10600, 11200, 11800}));
    QCOMPARE(m_main->view->listModel()->rows().front().Ikona, quint8(MarkNone));
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    QVERIFY(!m_main->filterMark);
    QCOMPARE(m_main->panels[0]->text(), summary);
    QVERIFY(m_main->log.filteredPricesPerLitre().isEmpty());
}

void TestFilterWindow::windowKeepsItsValuesBetweenUses()
{
    filter(
        [](QDialog* w) {
            // The checks run in an immediately called void lambda because QVERIFY and QCOMPARE
            // return without a value, which the int-returning handler could not do.
            [w] {
                QVERIFY2(!child<QDateEdit>(w, "dtpDatumOd")->isEnabled(), "dates off until cbDatum");
                child<QCheckBox>(w, "cbDatum")->click();
                QVERIFY(child<QDateEdit>(w, "dtpDatumOd")->isEnabled());
                child<QDateEdit>(w, "dtpDatumOd")->setDate(QDate(2021, 3, 1));
                child<QDateEdit>(w, "dtpDatumDo")->setDate(QDate(2021, 3, 20));
                edit(w, "ledText")->setText(QStringLiteral("i"));
                combo(w, "cboPorovnani")->setCurrentText(QStringLiteral(">="));
                edit(w, "edCena")->setText(QStringLiteral("12.5"));
                combo(w, "cboTypSpotreby")->setCurrentIndex(2);
                combo(w, "cboPumpa")->setCurrentText(QStringLiteral("Test OMV"));
                // This opens the driver picker, which the second queued answer works.
                child<QToolButton>(w, "BitBtn1")->click(); // Jan
                QCOMPARE(edit(w, "ledRidic")->text(), QStringLiteral("Jan Novák"));
            }();
            return clickOk(w);
        },
        true);
    // Jan's refuellings from 1 to 20 March at 12.50 or more that contain "i" out of town at OMV:
    // none; without the driver, kind and station the second.
    QCOMPARE(odometers(), QList<int>{});

    // A station added between the two uses must appear when the window refills its station list.
    Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Test Mol"));
    QVERIFY(Commands::run(Commands::mmFiltr)); // back to the normal list
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    filter([](QDialog* w) {
        [w] {
            QVERIFY(child<QCheckBox>(w, "cbDatum")->isChecked());
            QVERIFY(child<QDateEdit>(w, "dtpDatumOd")->isEnabled());
            QCOMPARE(child<QDateEdit>(w, "dtpDatumOd")->date(), QDate(2021, 3, 1));
            QCOMPARE(child<QDateEdit>(w, "dtpDatumDo")->date(), QDate(2021, 3, 20));
            QCOMPARE(edit(w, "ledText")->text(), QStringLiteral("i"));
            QCOMPARE(combo(w, "cboPorovnani")->currentText(), QStringLiteral(">="));
            QCOMPARE(edit(w, "edCena")->text(), QStringLiteral("12.5"));
            // Dates, text, comparison and price are kept between uses; the driver is cleared and
            // every combo goes back to index 0.
            QVERIFY(edit(w, "ledRidic")->text().isEmpty());
            for (const char* name : {"cboTypPHM", "cboPlatba", "cboPumpa", "cboTypSpotreby"})
                QCOMPARE(combo(w, name)->currentIndex(), 0);
            const QStringList stations = items(combo(w, "cboPumpa")); // refilled: the new one too
            QCOMPARE(stations.first(), Preloz("Other", "All_Vsechny"));
            // The two newest stations come last, in the order they were added.
            QCOMPARE(stations.mid(stations.size() - 2), (QStringList{"Test OMV", "Test Mol"}));
            QCOMPARE(items(combo(w, "cboPlatba")).first(), Preloz("Other", "All_Vsechny"));
            QCOMPARE(items(combo(w, "cboTypPHM")).first(), Preloz("Other", "All_Vse"));
            QCOMPARE(items(combo(w, "cboTypSpotreby")),
                     (QStringList{Preloz("Other", "All_Vse"), Preloz("Other", "CTTown"),
                                  Preloz("Other", "CTOutOfTown"), Preloz("Other", "CTHighway"),
                                  Preloz("Other", "CTCombined")}));
            QCOMPARE(items(combo(w, "cboPorovnani")), (QStringList{"<", ">", "=", "<>", ">=", "<="}));
        }();
        return clickOk(w);
    });
    // Dates 1 to 20 March, a note containing "i" and a total of at least 12.5 leave only r2: r1's
    // total is 12.0 and r3 has no note.
    QCOMPARE(odometers(), QList<int>{10600});
}

void TestFilterWindow::driver_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QList<int>>("expected");
    // Jan drives r1 and r4, odometers 10000 and 11800.
    QTest::newRow("chosen") << false << QList<int>{10000, 11800};
    QTest::newRow("chosen then removed") << true << QList<int>{10000, 10600, 11200, 11800};
}

void TestFilterWindow::driver()
{
    QFETCH(bool, removed);
    QFETCH(QList<int>, expected);
    filter(
        [removed](QDialog* w) {
            child<QToolButton>(w, "BitBtn1")->click();
            if (removed) {
                // This button clears the chosen driver, so the filter ignores drivers again.
                child<QToolButton>(w, "BitBtn2")->click();
                [w] {
                    QVERIFY(edit(w, "ledRidic")->text().isEmpty());
                    // With no driver the window's id equals the picker's default id.
                    QCOMPARE(static_cast<TfmFiltrHlavni*>(w)->driverId(), PickedId());
                }();
            }
            return clickOk(w);
        },
        true);
    QCOMPARE(odometers(), expected);
}

void TestFilterWindow::badPrices_data()
{
    QTest::addColumn<QString>("price");
    // With ">=", the prices that pass accept totals of 12.5, 13.0 and 100, which are r2, r3 and
    // r4.
    QTest::addColumn<QList<int>>("expected"); // empty: the window stays open
    QTest::newRow("letters") << "abc" << QList<int>{};
    QTest::newRow("two separators") << "1,2,3" << QList<int>{};
    QTest::newRow("negative") << "-5" << QList<int>{};
    QTest::newRow("grouped") << "1.012,5" << QList<int>{};
    QTest::newRow("comma") << "12,5" << QList<int>{10600, 11200, 11800};
    QTest::newRow("point") << "12.5" << QList<int>{10600, 11200, 11800};
}

void TestFilterWindow::badPrices()
{
    QFETCH(QString, price);
    QFETCH(QList<int>, expected);
    // The Czech locale uses a comma as the decimal separator, yet a point is accepted as well.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    bool stayedOpen = false;
    QString kept;
    filter([&](QDialog* w) {
        combo(w, "cboPorovnani")->setCurrentText(QStringLiteral(">="));
        edit(w, "edCena")->setText(price);
        const int result = clickOk(w);
        // Read after the click; the text must be kept whether the window closes or stays open.
        stayedOpen = w->isVisible();
        kept = edit(w, "edCena")->text();
        return result;
    });
    QCOMPARE(stayedOpen, expected.isEmpty());
    QCOMPARE(kept, price);
    if (stayedOpen) {
        // The filter window and then the warning about the price.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("TfmWarn"));
        QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "dlgFRRBadPrice"));
        QCOMPARE(m_main->log.mode(), MainListMode::Normal);
        QCOMPARE(odometers(), (QList<int>{10000, 10600, 11200, 11800}));
    } else {
        // Only the filter window itself was shown.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(odometers(), expected);
    }
}

void TestFilterWindow::priceKeyFilter()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TfmFiltrHlavni& window = ProgramWindow<TfmFiltrHlavni>();
    window.show();
    QLineEdit* price = edit(&window, "edCena");
    // Letters, the minus sign and the extra separators are dropped: from 1a2.,3,4- the text 12,34
    // remains.
    KeyClicks(price, QStringLiteral("1a2.,3,4-"));
    QCOMPARE(price->text(), QStringLiteral("12,34"));
    KeyClick(price, Qt::Key_Backspace);
    QCOMPARE(price->text(), QStringLiteral("12,3"));
    KeyClick(price, Qt::Key_Tab);
    // Tab moves focus away from the price field.
    QVERIFY(!price->hasFocus());
    window.hide();
}

void TestFilterWindow::enterIsOkAndEscCancel()
{
    filter([](QDialog* w) {
        edit(w, "ledText")->setText(QStringLiteral("abc"));
        // Return in the text field acts as OK; "abc" matches only r1's note "xxABCyy", so the
        // match ignores case.
        KeyClick(edit(w, "ledText"), Qt::Key_Return);
        return w->result();
    });
    QCOMPARE(odometers(), QList<int>{10000});
    QVERIFY(Commands::run(Commands::mmFiltr)); // normal list again
    filter([](QDialog* w) {
        edit(w, "ledText")->setText(QStringLiteral("it's"));
        // Esc on a combo cancels the window even after the text has been changed.
        KeyClick(combo(w, "cboPlatba"), Qt::Key_Escape);
        // A window still open reports Accepted, so an Esc that did not close it shows up as a
        // filtered list.
        return w->isVisible() ? int(QDialog::Accepted) : w->result();
    });
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    QCOMPARE(odometers().size(), 4);
}

void TestFilterWindow::rememberedNotes()
{
    TfmFiltrHlavni& window = ProgramWindow<TfmFiltrHlavni>();
    window.show();
    QLabel* link = child<QLabel>(&window, "lbPoznamky");
    // Clicking the label opens the menu of remembered notes, which is empty with nothing in the
    // settings.
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(window.PopupMenu1->actions().isEmpty());
    window.PopupMenu1->hide();

    for (const char* note : {"Zagreb", "A&B", "after service"})
        m_env->settings().WriteString("PosledniTextyTankovani", note, QString::fromLatin1(note) + " note");
    // A note as typed, whatever the settings file has to escape in it.
    QVERIFY(m_env->settings().WriteExactString("PosledniTextyTankovani", " [e]=x; ", " [e]=x; "));
    QTest::mouseClick(link, Qt::LeftButton);
    QStringList texts;
    for (QAction* action : window.PopupMenu1->actions())
        texts << action->text();
    // The ampersand is doubled so the menu shows it and does not take it as a shortcut mark.
    QCOMPARE(texts, (QStringList{"Zagreb", "A&&B", "after service", " [e]=x; "}));
    QVERIFY(window.PopupMenu1->isVisible());
    window.PopupMenu1->actions().at(1)->trigger();
    // Choosing an entry puts the stored value, not the entry's name, into the text field.
    QCOMPARE(edit(&window, "ledText")->text(), QStringLiteral("A&B note"));
    window.PopupMenu1->actions().at(3)->trigger();
    QCOMPARE(edit(&window, "ledText")->text(), QStringLiteral(" [e]=x; "));
    window.PopupMenu1->hide();
    window.hide();
}

void TestFilterWindow::commandInACheckReloadsTheNormalList()
{
    // A tank volume check also sets the filter mark.
    m_main->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    QCOMPARE(m_main->log.mode(), MainListMode::TankVolumeCheck);
    QVERIFY(m_main->filterMark);
    QVERIFY(Commands::run(Commands::mmFiltr));
    // Inside a check the command only reloads the normal list and opens no window.
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!ExistingProgramWindow<TfmFiltrHlavni>());
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    QVERIFY(!m_main->filterMark);
    QCOMPARE(odometers().size(), 4);
    QCOMPARE(m_main->view->listModel()->rows().back().Ikona, quint8(MarkNone));
}

void TestFilterWindow::checksChangeTheWindowsLists()
{
    // The window must exist already before the checks can change its lists.
    filter([](QDialog* w) { return clickOk(w); });
    TfmFiltrHlavni* window = ExistingProgramWindow<TfmFiltrHlavni>();
    QVERIFY(window);
    m_main->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    // In the tank volume check the fuel type and station combos lose their current entry, while
    // payment stays on "all".
    QCOMPARE(combo(window, "cboTypPHM")->currentIndex(), -1);
    QCOMPARE(combo(window, "cboPumpa")->currentIndex(), -1);
    QCOMPARE(combo(window, "cboPlatba")->currentIndex(), 0);
    combo(window, "cboPumpa")->setCurrentIndex(1);
    // The deviation setting has to be stored before the suspicious check runs.
    m_env->settings().WriteInteger("ostatni", "ProcOdchylka", 1);
    m_main->showSuspiciousRefuellings(1);
    QCOMPARE(m_main->log.mode(), MainListMode::SuspiciousCheck);
    QCOMPARE(combo(window, "cboTypPHM")->currentIndex(), 0);
    // The suspicious check puts the fuel type back on "all" but leaves the station with no current
    // entry, even after one was chosen.
    QCOMPARE(combo(window, "cboPumpa")->currentIndex(), -1);
}

void TestFilterWindow::noVehicle()
{
    // With no vehicle chosen, the command shows only its warning and never opens the filter
    // window.
    m_main->cboAuto->setCurrentIndex(-1);
    QVERIFY(Commands::run(Commands::mmFiltr));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmNevybranoVozidlo"));
    QVERIFY(!ExistingProgramWindow<TfmFiltrHlavni>());
}

void TestFilterWindow::noMatch()
{
    // The prices of an earlier filtered list, kept through a normal reload.
    filter([](QDialog* w) { return clickOk(w); });
    m_main->AktualizujSeznamVST();
    QVERIFY(!m_main->log.filteredPricesPerLitre().isEmpty());
    filter([](QDialog* w) {
        edit(w, "ledText")->setText(QStringLiteral("zzz"));
        return clickOk(w);
    });
    // No note contains "zzz": the list is empty but still filtered, and the kept prices are
    // cleared.
    QVERIFY(odometers().isEmpty());
    QCOMPARE(m_main->log.mode(), MainListMode::Filtered);
    QCOMPARE(m_main->panels[2]->text(), QStringLiteral("0 records"));
    QVERIFY(m_main->log.filteredPricesPerLitre().isEmpty());
}

void TestFilterWindow::databaseErrorKeepsTheList()
{
    Fixture::AddName(QStringLiteral("pumpy"),
                     QStringLiteral("Test OMV")); // a name the filter cannot tell apart
    const QString summary = m_main->panels[0]->text();
    filter([](QDialog* w) {
        combo(w, "cboPumpa")->setCurrentText(QStringLiteral("Test OMV"));
        return clickOk(w);
    });
    // The filter window and then the error; the list, its mode, the mark and the summary stay as
    // before the filter.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("TfmError"));
    QVERIFY(m_dialogs->shown.last().text.startsWith(Preloz("Dialogs", "CantObtainData")));
    QCOMPARE(odometers(), (QList<int>{10000, 10600, 11200, 11800}));
    QCOMPARE(m_main->log.mode(), MainListMode::Normal);
    QVERIFY(!m_main->filterMark);
    QCOMPARE(m_main->panels[0]->text(), summary);
}

QTEST_MAIN(TestFilterWindow)
#include "test_filter_window.moc"
