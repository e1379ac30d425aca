// The office window shown offscreen and driven by its controls' names on real databases, new and
// upgraded: the columns and rows of each kind, the header-click sort, deletions with their
// refusals, the pop-up menu, the web and mail addresses it opens and its keys.

#include <memory>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "office/OfficeCommands.h"
#include "office/TfmKancelar.h"

namespace
{

// Drives the office window TfmKancelar through its named child widgets, its popup menu actions and
// its keys, with rows added straight into the tables by the helpers here. Each test function runs
// once per database shape: init builds a WindowTestWorld and opens the shaped database in its
// environment, and cleanup destroys the window before the world. open creates the window once per
// test, then hides it, sets lblKancelar to the kind and shows and activates it again. Dialogs the
// window raises are recorded and answered through m_world->dialogs, and opened URLs are captured
// in m_world->desktop. The kinds are the labels 0, 1 and 2, and an empty or unknown label lists
// drivers.
int addDriver(const QString& firstName, const QVariant& born = QVariant(QMetaType::fromType<QDate>()))
{
    return AddRow(QStringLiteral("ridici"),
                  {QStringLiteral("jmeno"), QStringLiteral("prijmeni"), QStringLiteral("narozen")},
                  {firstName, firstName + QStringLiteral(" S"), born});
}

// A licence group with only its name; returns the new id.
int addGroup(const QString& name)
{
    return AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina")}, {name});
}

// Ties a driver to a group through the link table, whose groups the driver list shows in its third
// column.
void link(int driver, int group)
{
    AddRow(QStringLiteral("ridici_ridicaky"), {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
           {driver, group});
}

// The mail goes into email, the address the popup menu's work item opens for a company.
int addCompany(const QString& name, const QString& email = QString(), const QString& web = QString())
{
    return AddRow(QStringLiteral("firmy"),
                  {QStringLiteral("nazev"), QStringLiteral("email"), QStringLiteral("web")},
                  {name, email, web});
}

// Every contact has the first name Jan, so the surname is what varies and what the list shows in
// column 1. company defaults to a null int, which leaves the contact without a company.
int addContact(const QString& surname, const QString& home = QString(), const QString& work = QString(),
               const QString& web = QString(), const QVariant& company = QVariant(QMetaType::fromType<int>()))
{
    return AddRow(QStringLiteral("kontakty"),
                  {QStringLiteral("jmeno"), QStringLiteral("prijmeni"), QStringLiteral("email_domu"),
                   QStringLiteral("email_prace"), QStringLiteral("web"), QStringLiteral("firma")},
                  {QStringLiteral("Jan"), surname, home, work, web, company});
}

// Each call adds another vehicle, so every trip or refuelling gets its own.
int addVehicle()
{
    return AddVehicle(QStringLiteral("Other car"));
}

// column is the trip column that holds id, which the callers give as rid or kid.
void addTrip(const char* column, int id)
{
    AddRow(QStringLiteral("jizdy"), {QStringLiteral("aid"), QLatin1String(column)}, {addVehicle(), id});
}

// Fills every column a refuelling row needs here, with only the driver varying.
void addRefuelling(int driver)
{
    AddRow(QStringLiteral("tankovani"),
           {QStringLiteral("aid"), QStringLiteral("rid"), QStringLiteral("datum"),
            QStringLiteral("tachometr"), QStringLiteral("celkova_cena"), QStringLiteral("litru"),
            QStringLiteral("cena_za_l")},
           {addVehicle(), driver, QDate(2024, 1, 1), 100, 10, 1, 10});
}

} // namespace

class TestOfficeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void columnsPerKind_data();
    void columnsPerKind();
    void driverRows();
    void dateSort();
    void textSort();
    void headerRightClickOpensNoMenu();
    void deletion_data();
    void deletion();
    void deletionAsksWhileTheSettingsSay_data();
    void deletionAsksWhileTheSettingsSay();
    void failedDeletionKeepsTheList();
    void popupStates_data();
    void popupStates();
    void addresses_data();
    void addresses();
    void keys_data();
    void keys();
    void enterThatClosedABoxEditsNothing();
    void editDialogs_data();
    void editDialogs();
    void savedDialogReloads_data();
    void savedDialogReloads();
    void keysEditTheRowAgainAfterAnEdit_data();
    void keysEditTheRowAgainAfterAnEdit();
    void kindButtonShowsTheListedKind();
    void commandsOpenTheKind_data();
    void commandsOpenTheKind();
    void reusedDialogStartsOnItsFirstField_data();
    void reusedDialogStartsOnItsFirstField();

private:
    void open(const QString& label);
    TfmKancelar& window() { return *m_window; }
    // A missing named widget aborts the whole run with qFatal, because every caller dereferences
    // the pointer it gets back.
    template <typename T> T* child(const char* name)
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() { return child<QTreeWidget>("lvKancelar"); }
    QStringList column(int c);
    void select(int c, const QString& text);
    QStringList captions();
    QList<int> widths();

    std::unique_ptr<WindowTestWorld> m_world;
    // Members are destroyed in reverse order, so the window goes before the world it uses.
    std::unique_ptr<TfmKancelar> m_window;
};

void TestOfficeWindow::init()
{
    // A fresh world for each test function, with its own environment, dialog recorder and desktop.
    m_world = std::make_unique<WindowTestWorld>();
    OpenShapedDatabase(m_world->env);
}

void TestOfficeWindow::cleanup()
{
    // The window goes first, while the world and its database still exist.
    m_window.reset();
    m_world.reset();
}

void TestOfficeWindow::open(const QString& label)
{
    // The window is created once per test function; later calls reuse the same widgets.
    if (!m_window)
        m_window = std::make_unique<TfmKancelar>();
    // Hiding it first makes the following show a fresh opening for the label set in between.
    m_window->hide();
    child<QLabel>("lblKancelar")->setText(label);
    m_window->show();
    m_window->activateWindow();
    // Waits for activation so that the key and focus tests reach this window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Texts of column c from every top-level row, in view order.
QStringList TestOfficeWindow::column(int c)
{
    QStringList texts;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        texts << list()->topLevelItem(i)->text(c);
    return texts;
}

// Makes the first row whose column c equals text the current row.
void TestOfficeWindow::select(int c, const QString& text)
{
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        if (list()->topLevelItem(i)->text(c) == text) {
            list()->setCurrentItem(list()->topLevelItem(i));
            return;
        }
    // QFAIL returns only from this helper, so the calling test is marked failed but keeps running.
    QFAIL(qPrintable(QStringLiteral("no row ") + text));
}

QStringList TestOfficeWindow::captions()
{
    QStringList texts;
    for (int i = 0; i < list()->columnCount(); ++i)
        texts << list()->headerItem()->text(i);
    return texts;
}

QList<int> TestOfficeWindow::widths()
{
    QList<int> out;
    for (int i = 0; i < list()->columnCount(); ++i)
        out << list()->columnWidth(i);
    return out;
}

void TestOfficeWindow::columnsPerKind_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("choose"); // "", a combo index or a kind button
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("widths");

    // Translation keys in the Other section, which the test turns into captions with Preloz.
    const QStringList drivers{"ColName(Person)", "ColSurName", "ColDLGroups", "ColDateOfBirth"};
    const QStringList contacts{
        "ColName(Person)", "ColSurName",       "ColCompany",     "ColPosition",       "ColPhoneMobile",
        "ColPhoneHome",    "ColPhoneWork",     "ColFax",         "ColEmailHome",      "ColEmailWork",
        "ColWeb",          "ColAddressStreet", "ColAddressCity", "ColAddressZIPCode", "ColAddressCountry",
        "ColNote"};
    const QStringList companies{"ColName",
                                "ColCategory",
                                "ColPhone",
                                "ColFax",
                                "ColEmail",
                                "ColWeb",
                                "ColAddressStreet",
                                "ColAddressCity",
                                "ColAddressZIPCode",
                                "ColAddressCountry",
                                "ColNote"};
    // Contacts have 16 columns of 100 with the first two at 150, companies have 11 of 100 with
    // only the first at 150, and drivers have 4 of 150.
    QList<int> contactWidths(16, 100);
    contactWidths[0] = contactWidths[1] = 150;
    QList<int> companyWidths(11, 100);
    companyWidths[0] = 150;

    // An empty label and an unknown one such as 7 both fall back to drivers.
    QTest::newRow("empty label: drivers") << ""
                                          << "" << drivers << QList<int>(4, 150);
    QTest::newRow("contacts") << "1"
                              << "" << contacts << contactWidths;
    QTest::newRow("companies") << "2"
                               << "" << companies << companyWidths;
    QTest::newRow("unknown kind: drivers") << "7"
                                           << "" << drivers << QList<int>(4, 150);
    QTest::newRow("contacts, then drivers in the combo") << "1"
                                                         << "0" << drivers << QList<int>(4, 150);
    QTest::newRow("drivers, then the companies button") << "0"
                                                        << "btFirmy" << companies << companyWidths;
    QTest::newRow("companies, then the contacts button") << "2"
                                                         << "btKontakty" << contacts << contactWidths;
}

void TestOfficeWindow::columnsPerKind()
{
    QFETCH(QString, label);
    QFETCH(QString, choose);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, widths);
    open(label);
    // A single character is read as a combo index. setCurrentIndex alone does not emit activated,
    // so the signal is emitted by hand, as a user's choice would emit it.
    if (choose.size() == 1) {
        QComboBox* kinds = child<QComboBox>("cboKancelar");
        kinds->setCurrentIndex(choose.toInt());
        emit kinds->activated(choose.toInt());
    } else if (!choose.isEmpty()) {
        // Any other non-empty value names a kind button, which is clicked.
        window().findChild<QPushButton*>(choose)->click();
    }

    QStringList expected;
    for (const QString& key : keys)
        expected << Preloz(QStringLiteral("Other"), key);
    QCOMPARE(captions(), expected);
    QCOMPARE(this->widths(), widths);
    // The title, the count of kinds and the Add caption are the same for every kind.
    QCOMPARE(window().windowTitle(), Preloz("Dialogs", "dlgOfcCaption"));
    QCOMPARE(child<QComboBox>("cboKancelar")->count(), 3);
    QCOMPARE(child<QPushButton>("btPridat")->text(), Preloz("Buttons", "Add"));
}

void TestOfficeWindow::driverRows()
{
    const int b = addGroup(QStringLiteral("B"));
    const int c = addGroup(QStringLiteral("C"));
    const int two = addDriver(QStringLiteral("Two"), QDate(1990, 2, 2));
    link(two, b);
    link(two, c);
    const int none = addDriver(QStringLiteral("None"));
    open(QStringLiteral("0"));

    // Unsorted, the rows appear in the order they were added.
    QCOMPARE(column(0), (QStringList{"Two", "None"}));
    // Linked groups are joined with a comma and a space, and a driver without links shows an empty
    // cell.
    QCOMPARE(column(2), (QStringList{"B, C", ""}));
    // The program's short date with its four-digit year, and nothing for no date.
    const QString born = DateFormat::FormatShortDate(QDate(1990, 2, 2));
    QVERIFY(born.contains(QStringLiteral("1990")));
    QCOMPARE(column(3), (QStringList{born, ""}));
    // Each row carries its record's id, read back through SortableList::rowId.
    QCOMPARE(SortableList::rowId(list()->topLevelItem(0)).toInt(), two);
    QCOMPARE(SortableList::rowId(list()->topLevelItem(1)).toInt(), none);
}

void TestOfficeWindow::dateSort()
{
    addDriver(QStringLiteral("Later"), QDate(1991, 1, 10));
    addDriver(QStringLiteral("Earlier"), QDate(1990, 2, 2));
    addDriver(QStringLiteral("Unknown"));
    open(QStringLiteral("0"));
    QHeaderView* header = list()->header();

    // The signal is emitted directly rather than clicking a header position.
    emit header->sectionClicked(3);
    // Ascending by date puts the driver without a date first.
    QCOMPARE(column(0), (QStringList{"Unknown", "Earlier", "Later"}));
    // The clicked column gets arrow image 83, and the other columns have -1.
    QCOMPARE(window().sorting().arrowImage(3), 83);
    QCOMPARE(window().sorting().arrowImage(0), -1);
    // A second click on the same column reverses the order, and its arrow becomes 82.
    emit header->sectionClicked(3);
    QCOMPARE(column(0), (QStringList{"Later", "Earlier", "Unknown"}));
    QCOMPARE(window().sorting().arrowImage(3), 82);

    // Every load shows the database's order without arrows, and the next click sorts ascending.
    child<QPushButton>("btRidici")->click();
    // The reload shows insertion order again, which here matches the descending order, so the
    // arrow checks are what prove that the sort was dropped.
    QCOMPARE(column(0), (QStringList{"Later", "Earlier", "Unknown"}));
    QCOMPARE(window().sorting().arrowImage(3), -1);
    // The header icon is cleared as well as the sort state.
    QVERIFY(list()->headerItem()->icon(3).isNull());
    emit header->sectionClicked(3);
    QCOMPARE(window().sorting().arrowImage(3), 83);
}

void TestOfficeWindow::textSort()
{
    // Surnames that mix case and start with an accented letter.
    for (const char* surname : {"zzz", "ábc", "abc", "b", "ABC"})
        addContact(QString::fromUtf8(surname));
    open(QStringLiteral("1"));

    emit list()->header()->sectionClicked(1);
    // abc and ABC compare equal and keep the order they were added in both directions, so the
    // descending list is not a mirror of the ascending one. The accented ábc sorts after zzz.
    QCOMPARE(column(1), (QStringList{"abc", "ABC", "b", "zzz", "ábc"}));
    emit list()->header()->sectionClicked(1);
    QCOMPARE(column(1), (QStringList{"ábc", "zzz", "b", "abc", "ABC"}));
}

void TestOfficeWindow::headerRightClickOpensNoMenu()
{
    addContact(QStringLiteral("Novak"), QStringLiteral("a@b.cz"));
    open(QStringLiteral("1"));
    QHeaderView* header = list()->header();
    // A point inside the header, 10 pixels in and halfway down.
    const QPoint at(10, header->height() / 2);
    QContextMenuEvent onHeader(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
    // Sent synchronously, so the menu would already be visible if the header opened it.
    QApplication::sendEvent(header, &onHeader);
    QVERIFY(!window().PopupMenu1->isVisible());

    // The rows' area has the menu.
    const QPoint row = list()->visualItemRect(list()->topLevelItem(0)).center();
    QContextMenuEvent onRows(QContextMenuEvent::Mouse, row, list()->viewport()->mapToGlobal(row));
    QApplication::sendEvent(list()->viewport(), &onRows);
    // Waited for rather than checked at once.
    QTRY_VERIFY(window().PopupMenu1->isVisible());
    // Hidden so that it does not stay open into cleanup.
    window().PopupMenu1->hide();
}

void TestOfficeWindow::deletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("uses"); // "trip", "refuelling", "trip+refuelling", "contact", ""
    QTest::addColumn<QString>("refusal");

    // A driver used on both a trip and a refuelling gets the trips message, so trips are checked
    // first.
    QTest::newRow("driver on a trip and a refuelling") << "0"
                                                       << "trip+refuelling"
                                                       << "dlgOfcCantDelUsedDriverTrips";
    QTest::newRow("driver on a refuelling") << "0"
                                            << "refuelling"
                                            << "dlgOfcCantDelUsedDriverRefuelings";
    QTest::newRow("unused driver") << "0"
                                   << ""
                                   << "";
    QTest::newRow("contact on a trip") << "1"
                                       << "trip"
                                       << "dlgOfcCantDelUsedContactTrips";
    QTest::newRow("unused contact") << "1"
                                    << ""
                                    << "";
    // A company is refused while a contact refers to it.
    QTest::newRow("company of a contact") << "2"
                                          << "contact"
                                          << "dlgOfcCantDelUsedCompanyContacts";
    QTest::newRow("unused company") << "2"
                                    << ""
                                    << "";
}

void TestOfficeWindow::deletion()
{
    QFETCH(QString, kind);
    QFETCH(QString, uses);
    QFETCH(QString, refusal);
    // With confirmation off, the Delete button asks no question, so the only dialog that can be
    // recorded is a refusal.
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    QString table;
    int id = 0;
    // A Keep row next to each Gone row shows that only the selected row is deleted.
    if (kind == QLatin1String("0")) {
        table = QStringLiteral("ridici");
        addDriver(QStringLiteral("Keep"));
        id = addDriver(QStringLiteral("Gone"));
        if (uses.contains(QLatin1String("trip")))
            addTrip("rid", id);
        if (uses.contains(QLatin1String("refuelling")))
            addRefuelling(id);
    } else if (kind == QLatin1String("1")) {
        table = QStringLiteral("kontakty");
        addContact(QStringLiteral("Keep"));
        id = addContact(QStringLiteral("Gone"));
        // For contacts the data has only the trip use, so any non-empty uses means a trip.
        if (!uses.isEmpty())
            addTrip("kid", id);
    } else {
        table = QStringLiteral("firmy");
        addCompany(QStringLiteral("Keep"));
        id = addCompany(QStringLiteral("Gone"));
        // The employee's company column points at this company.
        if (!uses.isEmpty())
            addContact(QStringLiteral("Employee"), {}, {}, {}, id);
    }
    open(kind);
    // Contacts show the surname in column 1 and the other kinds show the name in column 0.
    const int nameColumn = kind == QLatin1String("1") ? 1 : 0;
    const QString gone = QStringLiteral("Gone");
    // A sort the list keeps unless the deletion reloads it.
    emit list()->header()->sectionClicked(nameColumn);
    select(nameColumn, gone);
    child<QPushButton>("btSmazat")->click();

    const bool deleted = refusal.isEmpty();
    QCOMPARE(RowCount(table, QStringLiteral("id = ?"), {id}), deleted ? 0 : 1);
    // A refusal is exactly one dialog carrying the translated message, and a deletion raises none.
    QCOMPARE(m_world->dialogs.texts(), deleted ? QStringList() : QStringList{Preloz("Dialogs", refusal)});
    QCOMPARE(column(nameColumn).contains(gone), !deleted);
    // A deletion reloads the list and drops the sort to -1, while a refusal keeps the sort on the
    // name column.
    QCOMPARE(window().sorting().sortColumn(), deleted ? -1 : nameColumn);
}

void TestOfficeWindow::deletionAsksWhileTheSettingsSay_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");

    // ResultYes and ResultNo are answers to the question box. When nothing is asked, the answer is
    // unused.
    QTest::newRow("asked, yes") << true << int(ResultYes) << true;
    QTest::newRow("asked, no") << true << int(ResultNo) << false;
    QTest::newRow("not asked") << false << 0 << true;
}

void TestOfficeWindow::deletionAsksWhileTheSettingsSay()
{
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", ask);
    const int id = addCompany(QStringLiteral("Gone"));
    open(QStringLiteral("2"));
    select(0, QStringLiteral("Gone"));
    // The answer is queued before the click because the box is shown and answered within that
    // click.
    if (ask)
        m_world->dialogs.answer(answer);
    child<QPushButton>("btSmazat")->click();

    // Exactly one question when asked, none otherwise.
    QCOMPARE(m_world->dialogs.shown.size(), ask ? 1 : 0);
    if (ask)
        QCOMPARE(m_world->dialogs.shown.first().text, Preloz("Dialogs", "DeleteRecordQuestion"));
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ?"), {id}), deleted ? 0 : 1);
    // The list follows the database: it is empty once the only company is gone.
    QCOMPARE(list()->topLevelItemCount(), deleted ? 0 : 1);
}

void TestOfficeWindow::failedDeletionKeepsTheList()
{
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    const int id = addDriver(QStringLiteral("Gone"));
    addDriver(QStringLiteral("Able"));
    // A trip document that names the driver.
    AddRow(QStringLiteral("doklady_jizdy"), {QStringLiteral("aid"), QStringLiteral("rid")},
           {addVehicle(), id});
    // The engine refuses to clear the trip document that names him.
    Exec(
        Database::main(),
        QStringLiteral("ALTER TABLE doklady_jizdy ADD CONSTRAINT test_named_driver CHECK (rid IS NOT NULL)"));
    open(QStringLiteral("0"));
    // Sorted by name first, so the test can see that the failure keeps the sort.
    emit list()->header()->sectionClicked(0);
    select(0, QStringLiteral("Gone"));
    child<QPushButton>("btSmazat")->click();

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    // Only the start of the text is checked against the CantDelRecord message; what follows it is
    // free.
    QVERIFY2(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantDelRecord")),
             qPrintable(m_world->dialogs.shown.first().text));
    QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("id = ?"), {id}), 1);
    // Still sorted by name, Able before Gone, with the first-click arrow 83 still showing, so no
    // reload happened.
    QCOMPARE(column(0), (QStringList{"Able", "Gone"}));
    QCOMPARE(window().sorting().arrowImage(0), 83);
}

void TestOfficeWindow::popupStates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("web");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("enabled"); // the enabled items of home, work and web as "hwb"

    // A driver has no addresses, so all three items are disabled even with a row selected.
    QTest::newRow("driver") << "0"
                            << ""
                            << ""
                            << "" << true << "";
    QTest::newRow("contact with all three") << "1"
                                            << "h@x.cz"
                                            << "w@x.cz"
                                            << "x.cz" << true << "hwb";
    QTest::newRow("contact with a home address only") << "1"
                                                      << "h@x.cz"
                                                      << ""
                                                      << "" << true << "h";
    // With no row selected, every item is disabled whatever addresses are stored.
    QTest::newRow("contact, none selected") << "1"
                                            << "h@x.cz"
                                            << "w@x.cz"
                                            << "x.cz" << false << "";
    // Companies have no home address, and their single mail address drives the work item.
    QTest::newRow("company with its address and page") << "2"
                                                       << ""
                                                       << "c@x.cz"
                                                       << "x.cz" << true << "wb";
    QTest::newRow("company without an address") << "2"
                                                << ""
                                                << ""
                                                << "x.cz" << true << "b";
}

void TestOfficeWindow::popupStates()
{
    QFETCH(QString, kind);
    QFETCH(QString, home);
    QFETCH(QString, work);
    QFETCH(QString, web);
    QFETCH(bool, selected);
    QFETCH(QString, enabled);
    if (kind == QLatin1String("0"))
        addDriver(QStringLiteral("Jan"));
    else if (kind == QLatin1String("1"))
        addContact(QStringLiteral("Novak"), home, work, web);
    else
        addCompany(QStringLiteral("Firma"), work, web);
    open(kind);
    if (selected)
        list()->setCurrentItem(list()->topLevelItem(0));
    // Emitting aboutToShow by hand runs the window's update of the item states without showing the
    // menu.
    emit window().PopupMenu1->aboutToShow();

    const auto item = [this](const char* name) { return window().PopupMenu1->findChild<QAction*>(name); };
    QString states;
    if (item("pmEmailDomu")->isEnabled())
        states += QLatin1Char('h');
    if (item("pmEmailPrace")->isEnabled())
        states += QLatin1Char('w');
    if (item("pmJitNaWWW")->isEnabled())
        states += QLatin1Char('b');
    QCOMPARE(states, enabled);
    // Each item's caption is also compared with its translated text.
    QCOMPARE(item("pmNovyZaznam")->text(), Preloz("MenuEdit", "NewRecord"));
    QCOMPARE(item("pmJitNaWWW")->text(), Preloz("Dialogs", "dlgOfcGoToWeb"));
    QCOMPARE(window().PopupMenu1->findChild<QMenu*>("pmPoslatMail")->title(),
             Preloz("Dialogs", "dlgOfcSendEmail"));
    QCOMPARE(item("pmEmailPrace")->text(), Preloz("Other", "ColEmailWork"));
}

void TestOfficeWindow::addresses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened"); // the URL fully encoded, empty when nothing opens

    QTest::newRow("web without a scheme") << "1"
                                          << "pmJitNaWWW"
                                          << "www.x.cz"
                                          << "http://www.x.cz";
    QTest::newRow("https web") << "2"
                               << "pmJitNaWWW"
                               << "https://x.cz/a?b=c"
                               << "https://x.cz/a?b=c";
    // A file URL and a script URL open nothing.
    QTest::newRow("a local file") << "1"
                                  << "pmJitNaWWW"
                                  << "file:///etc/passwd"
                                  << "";
    QTest::newRow("script") << "2"
                            << "pmJitNaWWW"
                            << "javascript:alert(1)"
                            << "";
    QTest::newRow("contact's home mail") << "1"
                                         << "pmEmailDomu"
                                         << "jan@x.cz"
                                         << "mailto:jan@x.cz";
    // A query typed into a mail address is encoded as %3F, so it stays part of the address and the
    // URL carries no query.
    QTest::newRow("mail with a cc") << "1"
                                    << "pmEmailPrace"
                                    << "a@b.cz?cc=c@d.cz"
                                    << "mailto:a@b.cz%3Fcc=c@d.cz";
    QTest::newRow("company's mail") << "2"
                                    << "pmEmailPrace"
                                    << "firma@x.cz"
                                    << "mailto:firma@x.cz";
    // A company's mail is offered only through the work item.
    QTest::newRow("company has no home mail") << "2"
                                              << "pmEmailDomu"
                                              << "firma@x.cz"
                                              << "";
}

void TestOfficeWindow::addresses()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    // For the web item the address goes into the web column; for mail items the web column stays
    // empty and stored fills the mail columns.
    const bool web = item == QLatin1String("pmJitNaWWW");
    if (kind == QLatin1String("1"))
        addContact(QStringLiteral("Novak"), stored, stored, web ? stored : QString());
    else
        addCompany(QStringLiteral("Firma"), stored, web ? stored : QString());
    open(kind);
    QAction* action = window().PopupMenu1->findChild<QAction*>(item);
    action->trigger(); // nothing without a selected row
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
    list()->setCurrentItem(list()->topLevelItem(0));
    action->trigger();

    QStringList urls;
    for (const QUrl& url : std::as_const(m_world->desktop.openedUrls))
        urls << QString::fromLatin1(url.toEncoded());
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
    // A mailto URL must carry no query, which could add further recipients such as a cc.
    if (!urls.isEmpty() && !web)
        QVERIFY(!m_world->desktop.openedUrls.first().hasQuery());
}

void TestOfficeWindow::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("deleted");

    // Delete works with the focus on the list, on the combo box and even on the Close button.
    QTest::newRow("Del on the list") << "lvKancelar" << int(Qt::Key_Delete) << true;
    QTest::newRow("Del on the combo box") << "cboKancelar" << int(Qt::Key_Delete) << true;
    QTest::newRow("Del on the Close button") << "btZavrit" << int(Qt::Key_Delete) << true;
    // Any other key deletes nothing.
    QTest::newRow("another key") << "lvKancelar" << int(Qt::Key_Space) << false;
}

void TestOfficeWindow::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, deleted);
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    const int id = addCompany(QStringLiteral("Gone"));
    open(QStringLiteral("2"));
    list()->setCurrentItem(list()->topLevelItem(0));
    QWidget* target = window().findChild<QWidget*>(focus);
    // The key acts on its release, once.
    KeyPress(target, Qt::Key(key));
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ?"), {id}), 1);
    KeyRelease(target, Qt::Key(key));
    // On release, Delete removes the company and Space leaves it.
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ?"), {id}), deleted ? 0 : 1);
    QVERIFY(window().isVisible());

    // Esc closes the window as Close does.
    KeyClick(target, Qt::Key_Escape);
    QVERIFY(!window().isVisible());
    // Escape closes the window as accepted, as Close does, and raises no dialog.
    QCOMPARE(window().result(), int(QDialog::Accepted));
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestOfficeWindow::enterThatClosedABoxEditsNothing()
{
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    // A company with an employee, so Delete is refused with a box.
    const int id = addCompany(QStringLiteral("Used"));
    addContact(QStringLiteral("Employee"), {}, {}, {}, id);
    open(QStringLiteral("2"));
    list()->setCurrentItem(list()->topLevelItem(0));
    // Enter closes the refusal on its press; its release then reaches the list.
    m_world->dialogs.answer([](QDialog* box) {
        KeyPress(box, Qt::Key_Return);
        // Once the box has taken the Return press, it is answered with OK.
        return int(ResultOk);
    });
    // KeyClick sends both the press and the release of Delete.
    KeyClick(list(), Qt::Key_Delete);
    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", "dlgOfcCantDelUsedCompanyContacts")});
    // Only the Return release reaches the list, and it must not open the editor.
    KeyRelease(list(), Qt::Key_Return);
    QCOMPARE(m_world->dialogs.shown.size(), 1); // no edit dialog

    // Enter pressed and released in the list edits the company.
    KeyClick(list(), Qt::Key_Return);
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    // Only a full Return press and release in the list opens the company's edit dialog.
    QCOMPARE(m_world->dialogs.shown.last().className, QStringLiteral("TfmFirmyEdit"));
}

namespace
{

// What an edit dialog was shown with: its class, caption, mode word and the texts of its fields.
struct DialogSeen {
    QString className;
    QString caption;
    QString action;
    QStringList fields;
};

// Reads a shown dialog's class name, its caption, the text of lblAkce and the text of every
// QLineEdit in findChildren order.
DialogSeen seen(QDialog* dialog)
{
    DialogSeen out{QString::fromLatin1(dialog->metaObject()->className()),
                   dialog->windowTitle(),
                   dialog->findChild<QLabel*>(QStringLiteral("lblAkce"))->text(),
                   {}};
    for (const QLineEdit* field : dialog->findChildren<QLineEdit*>())
        out.fields << field->text();
    return out;
}

// A record of the kind named `name` in the list's column nameColumn(kind).
void addNamed(const QString& kind, const QString& name)
{
    if (kind == QLatin1String("0"))
        addDriver(name);
    else if (kind == QLatin1String("1"))
        addContact(name);
    else
        addCompany(name);
}

// Contacts use column 1 because column 0 holds the first name Jan; the other kinds use column 0.
int nameColumn(const QString& kind)
{
    return kind == QLatin1String("1") ? 1 : 0;
}

} // namespace

void TestOfficeWindow::editDialogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("trigger"); // a button, a menu item, a key or "double click"
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("edit");

    // For each kind: the dialog class and the caption keys for adding and for editing.
    const struct {
        const char* kind;
        const char* dialog;
        const char* add;
        const char* edit;
    } kinds[] = {{"0", "TfmRidiciEdit", "dlgDrvEditNewRecord", "dlgDrvEditEditRecord"},
                 {"1", "TfmKontaktyEdit", "dlgContEditNewContact", "dlgContEditEditContact"},
                 {"2", "TfmFirmyEdit", "dlgCompEditNewCompany", "dlgCompEditEditCompany"}};
    for (const auto& k : kinds) {
        // Adds one row named after the class and the trigger; edit chooses which caption key is
        // expected.
        const auto row = [&](const char* trigger, bool edit) {
            QTest::addRow("%s %s", k.dialog, trigger)
                << k.kind << trigger << k.dialog << (edit ? k.edit : k.add) << edit;
        };
        // Three ways to add and five ways to edit, so each kind gets eight rows.
        row("btPridat", false);
        row("pmNovyZaznam", false);
        row("Ins", false);
        row("btUpravit", true);
        row("pmUpravitZaznam", true);
        row("Enter", true);
        row("F2", true);
        row("double click", true);
    }
}

void TestOfficeWindow::editDialogs()
{
    QFETCH(QString, kind);
    QFETCH(QString, trigger);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(bool, edit);
    addNamed(kind, QStringLiteral("Zeta"));
    addNamed(kind, QStringLiteral("Alfa"));
    open(kind);
    // Sorted, the view's first row is the record added last.
    emit list()->header()->sectionClicked(nameColumn(kind));
    list()->setCurrentItem(list()->topLevelItem(0));
    QList<DialogSeen> shown;
    // Records each shown dialog and cancels it.
    m_world->dialogs.answer([&shown](QDialog* d) {
        shown << seen(d);
        return int(QDialog::Rejected);
    });
    QWidget* focus = list();
    // The focus is put on the list so that the key triggers reach it.
    focus->setFocus();
    if (trigger.startsWith(QLatin1String("bt")))
        child<QPushButton>(qPrintable(trigger))->click();
    else if (trigger.startsWith(QLatin1String("pm")))
        window().PopupMenu1->findChild<QAction*>(trigger)->trigger();
    else if (trigger == QLatin1String("double click"))
        emit list()->itemDoubleClicked(list()->topLevelItem(0), 0);
    else
        KeyClick(focus, trigger == QLatin1String("Ins")  ? Qt::Key_Insert
                        : trigger == QLatin1String("F2") ? Qt::Key_F2
                                                         : Qt::Key_Return);

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().className, dialog);
    QCOMPARE(shown.first().caption, Preloz(QStringLiteral("Dialogs"), caption));
    QVERIFY2(shown.first().caption != caption, "no text for the caption"); // a missing key reads as itself
    // lblAkce reads pridat when adding and upravit when editing.
    QCOMPARE(shown.first().action, edit ? QStringLiteral("upravit") : QStringLiteral("pridat"));
    // Edit prepares the selected row's record, Add shows empty fields.
    QCOMPARE(shown.first().fields.contains(QStringLiteral("Alfa")), edit);
    // Zeta never appears, which shows that an edit loads the selected row and not the first record
    // added.
    QVERIFY(!shown.first().fields.contains(QStringLiteral("Zeta")));
    // Cancelled: the list keeps its sort.
    QCOMPARE(column(nameColumn(kind)), (QStringList{"Alfa", "Zeta"}));
    // The first-click arrow 83 is still on the name column.
    QCOMPARE(window().sorting().arrowImage(nameColumn(kind)), 83);
}

void TestOfficeWindow::savedDialogReloads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("edit");
    for (const char* kind : {"0", "1", "2"}) {
        QTest::addRow("add, kind %s", kind) << kind << false;
        QTest::addRow("edit, kind %s", kind) << kind << true;
    }
}

void TestOfficeWindow::savedDialogReloads()
{
    QFETCH(QString, kind);
    QFETCH(bool, edit);
    addNamed(kind, QStringLiteral("Zeta"));
    addNamed(kind, QStringLiteral("Alfa"));
    open(kind);
    const int name = nameColumn(kind);
    emit list()->header()->sectionClicked(name);
    list()->setCurrentItem(list()->topLevelItem(0));
    // The dialog saves a record of its own and closes with OK.
    m_world->dialogs.answer([kind](QDialog*) {
        // A record added while the dialog is open must show up after the reload.
        addNamed(kind, QStringLiteral("Beta"));
        return int(QDialog::Accepted);
    });
    child<QPushButton>(edit ? "btUpravit" : "btPridat")->click();

    // The reload lists in insertion order with Beta last, and the sort and its header icon are
    // gone.
    QCOMPARE(column(name), (QStringList{"Zeta", "Alfa", "Beta"}));
    QCOMPARE(window().sorting().sortColumn(), -1);
    QVERIFY(list()->headerItem()->icon(name).isNull());
}

void TestOfficeWindow::keysEditTheRowAgainAfterAnEdit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    for (const char* kind : {"0", "1", "2"}) {
        QTest::addRow("F2, kind %s", kind) << kind << int(Qt::Key_F2);
        QTest::addRow("Enter, kind %s", kind) << kind << int(Qt::Key_Return);
    }
}

void TestOfficeWindow::keysEditTheRowAgainAfterAnEdit()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    addNamed(kind, QStringLiteral("Zeta"));
    addNamed(kind, QStringLiteral("Alfa"));
    open(kind);
    const int name = nameColumn(kind);
    // Selected by name without a sort, so Alfa is the second row.
    select(name, QStringLiteral("Alfa"));
    list()->setFocus();
    // The first edit saves; the window reloads its list.
    QList<DialogSeen> shown;
    m_world->dialogs.answer([&shown](QDialog* d) {
        shown << seen(d);
        return int(QDialog::Accepted);
    });
    KeyClick(list(), Qt::Key(key));
    QCOMPARE(shown.size(), 1);
    // Waits until the window is active again after the dialog closes.
    QTRY_VERIFY(QApplication::activeWindow() == m_window.get());

    // The same key at once edits the same record again.
    m_world->dialogs.answer([&shown](QDialog* d) {
        shown << seen(d);
        return int(QDialog::Rejected);
    });
    // Sent to whichever widget holds the focus after the reload, falling back to the list.
    KeyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list(), Qt::Key(key));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last().action, QStringLiteral("upravit"));
    // The second edit loads Alfa again, so the reload kept the same record current.
    QVERIFY(shown.last().fields.contains(QStringLiteral("Alfa")));
}

void TestOfficeWindow::kindButtonShowsTheListedKind()
{
    addDriver(QStringLiteral("Petr"));
    const QStringList buttons{"btRidici", "btKontakty", "btFirmy"};
    // Names of the kind buttons that are currently checked.
    const auto pressed = [&] {
        QStringList out;
        for (const QString& name : buttons)
            if (child<QPushButton>(qPrintable(name))->isChecked())
                out << name;
        return out;
    };
    // Opened on a kind, through the kind list, through a button.
    for (int kind = 0; kind < 3; ++kind) {
        open(QString::number(kind));
        // Exactly one button is checked: the one for the listed kind.
        QCOMPARE(pressed(), QStringList{buttons.at(kind)});
    }
    auto* kinds = child<QComboBox>("cboKancelar");
    kinds->setCurrentIndex(1);
    // Emitted by hand, since setCurrentIndex does not emit activated.
    emit kinds->activated(1);
    QCOMPARE(pressed(), QStringList{"btKontakty"});
    for (const QString& name : buttons) {
        child<QPushButton>(qPrintable(name))->click();
        QCOMPARE(pressed(), QStringList{name});
        // A second click on the pressed button keeps it pressed.
        child<QPushButton>(qPrintable(name))->click();
        QCOMPARE(pressed(), QStringList{name});
    }
}

void TestOfficeWindow::commandsOpenTheKind_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown"); // the first row's first column
    QTest::newRow("drivers") << Commands::mmRidici << "Petr";
    QTest::newRow("contacts") << Commands::mmKontakty << "Jan";
    QTest::newRow("companies") << Commands::mmFirmy << "Firma";
}

void TestOfficeWindow::commandsOpenTheKind()
{
    QFETCH(QString, command);
    QFETCH(QString, shown);
    addDriver(QStringLiteral("Petr"));
    addContact(QStringLiteral("Novak"));
    addCompany(QStringLiteral("Firma"));
    // Registers the office commands so that Commands can find and run them by name.
    Office::registerCommands();
    m_world->main.connected = false;
    // The command is enabled only while the main window reports a connection.
    QVERIFY(!Commands::enabled(command));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(command));
    QString first;
    // The window runs as a dialog. The answer reads the first row of its list, closes it with
    // Escape and returns the result it ended with.
    m_world->dialogs.answer([&first](QDialog* dialog) {
        first = dialog->findChild<QTreeWidget*>(QStringLiteral("lvKancelar"))->topLevelItem(0)->text(0);
        KeyClick(dialog->findChild<QTreeWidget*>(QStringLiteral("lvKancelar")), Qt::Key_Escape);
        return dialog->result();
    });
    QVERIFY(Commands::run(command));

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    // The command shows one window, fmKancelar, with the office caption and the chosen kind
    // listed.
    QCOMPARE(m_world->dialogs.shown.first().objectName, QStringLiteral("fmKancelar"));
    QCOMPARE(m_world->dialogs.shown.first().caption, Preloz("Dialogs", "dlgOfcCaption"));
    QCOMPARE(first, shown);
    // The program window the command left behind is deleted here.
    delete ExistingProgramWindow<TfmKancelar>();
}

void TestOfficeWindow::reusedDialogStartsOnItsFirstField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button"); // the second opening's
    QTest::addColumn<QString>("first");
    // Object name of the first field of each kind's edit dialog.
    const struct {
        const char* kind;
        const char* dialog;
        const char* first;
    } kinds[] = {{"0", "TfmRidiciEdit", "ledJmeno"},
                 {"1", "TfmKontaktyEdit", "ledTitul"},
                 {"2", "TfmFirmyEdit", "ledNazev"}};
    for (const auto& k : kinds) {
        QTest::addRow("%s new", k.dialog) << k.kind << "btPridat" << k.first;
        QTest::addRow("%s edit", k.dialog) << k.kind << "btUpravit" << k.first;
    }
}

void TestOfficeWindow::reusedDialogStartsOnItsFirstField()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(QString, first);
    addNamed(kind, QStringLiteral("Alfa"));
    open(kind);
    list()->setCurrentItem(list()->topLevelItem(0));
    // The first new record is left with the focus in the note, where the user typed last.
    m_world->dialogs.answer([](QDialog* d) {
        d->activateWindow();
        // The focus is moved into the note only once the dialog is active.
        if (QTest::qWaitForWindowActive(d))
            d->findChild<QPlainTextEdit*>(QStringLiteral("moPoznamka"))->setFocus(Qt::MouseFocusReason);
        return int(QDialog::Rejected);
    });
    child<QPushButton>("btPridat")->click();
    // Waits for the office window to be active again before the second opening.
    QTRY_VERIFY(QApplication::activeWindow() == m_window.get());

    // The next opening takes what is typed into its first field.
    QString focused;
    QString typedIntoFirst;
    QString note;
    m_world->dialogs.answer([&](QDialog* d) {
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            return int(QDialog::Rejected);
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        // Keys go to the dialog's window handle, so they reach whatever widget holds the focus.
        for (const char c : {'J', 'a', 'n'})
            QTest::keyClick(d->windowHandle(), c);
        typedIntoFirst = d->findChild<QLineEdit*>(first)->text();
        note = d->findChild<QPlainTextEdit*>(QStringLiteral("moPoznamka"))->toPlainText();
        return int(QDialog::Rejected);
    });
    child<QPushButton>(qPrintable(button))->click();

    QCOMPARE(focused, first);
    // endsWith allows for any text the field already held, as an edit of the record Alfa may start
    // with its name.
    QVERIFY2(typedIntoFirst.endsWith(QLatin1String("Jan")), qPrintable(typedIntoFirst));
    // The note, which had the focus when the first opening ended, must receive none of the typing.
    QVERIFY2(note.isEmpty(), qPrintable(note));
}

// A full application main, since the window and its dialogs are real widgets.
QTEST_MAIN(TestOfficeWindow)
#include "test_office_window.moc"
