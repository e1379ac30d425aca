// The driver edit dialog and the licence-group picker, driven through their controls on new and
// upgraded databases: the checks before a save, the merge of picked groups, what a save writes,
// the empty birth date and position, the position refill after its code list, a failed save and
// the Enter and Esc keys.

#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "office/Drivers.h"
#include "office/OfficeCommands.h"
#include "office/TfmRidiciEdit.h"
#include "office/TfmVyberSkupinyRO.h"
#include "store/CodeLists.h"

namespace
{

// Fixed date that init sets as the current time. The dialog's default birth date and the
// future-date check then do not depend on the real clock.
const QDate kToday(2026, 5, 10);

int addGroup(const QString& name)
{
    // Each group's description is its name plus " group", which pickerMergesInItsOwnOrder checks
    // in the list's second column.
    return AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                  {name, name + QStringLiteral(" group")});
}

int addPosition(const QString& name)
{
    return AddRow(QStringLiteral("pozice"), {QStringLiteral("nazev")}, {name});
}

} // namespace

// Drives TfmRidiciEdit through its named child controls. ScriptedDialogs records every dialog
// shown (class, text, caption) and answers modal ones through the callback given to answer.
class TestDriverDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void removingEveryGroupOfADriverIsRefused();
    void textsAreStoredAsTyped();
    void pickerMergesInItsOwnOrder_data();
    void pickerMergesInItsOwnOrder();
    void newDriverGetsHisLinksAndTheNextAddStartsEmpty();
    void changedDriverGetsNewLinkRows();
    void storedValuesRoundTrip_data();
    void storedValuesRoundTrip();
    void positionRefillAfterItsCodeList_data();
    void positionRefillAfterItsCodeList();
    void failedSaveKeepsTheDialogAndWritesNothing_data();
    void failedSaveKeepsTheDialogAndWritesNothing();
    void enterAndEscWhereverTheFocusIs_data();
    void enterAndEscWhereverTheFocusIs();
    void noteTypingStopsAtItsLimit();
    void aDriverThatIsGoneIsNotPrepared();

private:
    // Finds a dialog control by its objectName. findChild returns nullptr when no child has that
    // name, and the tests dereference the result directly.
    template <class T> T* field(const char* name) { return m_dialog->findChild<T*>(QLatin1String(name)); }
    QTreeWidget* groupList() { return field<QTreeWidget>("lvSkupinyRO"); }
    // Returns the first-column texts of the group list, in the order shown.
    QStringList shownGroups();
    // A new driver in the shown dialog: names typed and groups picked.
    void showNew(const QString& firstName, const QString& surname, const QStringList& groups);
    // Picks these groups (by name) in the picker that the add button shows; OK.
    void pick(const QStringList& names);
    void clickOk() { field<QPushButton>("btOK")->click(); }
    // The error texts shown so far.
    QStringList errors() const;
    // Returns the id of the driver with this surname. It is 0 when there is none, since a null
    // QVariant converts to 0.
    int driverNamed(const QString& surname);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmRidiciEdit> m_dialog;
    // Ids of the groups A, B and C that init adds.
    int m_a = 0, m_b = 0, m_c = 0;
};

void TestDriverDialog::init()
{
    m_env = OpenShapedDatabase();
    // The German locale makes the date field show dd.MM.yyyy, as storedValuesRoundTrip expects
    // ("02.02.1990").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setNow(QDateTime(kToday, QTime(12, 0)));
    // Emptying ridicaky first leaves only A, B and C, so the picker always lists exactly three
    // rows.
    Exec(Database::main(), QStringLiteral("DELETE FROM ridicaky"));
    m_a = addGroup(QStringLiteral("A"));
    m_b = addGroup(QStringLiteral("B"));
    m_c = addGroup(QStringLiteral("C"));
    // The scripted dialogs are created before the edit dialog, so they are in place for every
    // dialog it shows.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dialog = std::make_unique<TfmRidiciEdit>();
}

void TestDriverDialog::cleanup()
{
    // The edit dialog goes first, then any picker window still open (delete on nullptr does
    // nothing), then the scripted dialogs. Commands registered by a test are cleared before the
    // database closes, and the locale goes back to C.
    m_dialog.reset();
    delete ExistingProgramWindow<TfmVyberSkupinyRO>();
    m_dialogs.reset();
    Commands::clearForTesting();
    Database::main().close();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

QStringList TestDriverDialog::shownGroups()
{
    QStringList names;
    for (int i = 0; i < groupList()->topLevelItemCount(); ++i)
        names << groupList()->topLevelItem(i)->text(0);
    return names;
}

void TestDriverDialog::pick(const QStringList& names)
{
    // The queued answer selects each name by exact match and presses OK, so every name must be in
    // the picker's list. The picker's own result becomes the answer.
    m_dialogs->answer([names](QDialog* picker) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvSeznam"));
        for (const QString& name : names)
            list->findItems(name, Qt::MatchExactly).value(0)->setSelected(true);
        picker->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        return picker->result();
    });
    // BitBtn1 opens the group picker, which the queued answer handles.
    field<QToolButton>("BitBtn1")->click();
}

void TestDriverDialog::showNew(const QString& firstName, const QString& surname, const QStringList& groups)
{
    // The "pridat" action is set before show, so showing clears the fields for a new driver.
    m_dialog->setAction(QStringLiteral("pridat"));
    m_dialog->show();
    field<QLineEdit>("ledJmeno")->setText(firstName);
    field<QLineEdit>("ledPrijmeni")->setText(surname);
    // Groups are picked only when some are given, so an empty list opens no picker.
    if (!groups.isEmpty())
        pick(groups);
}

QStringList TestDriverDialog::errors() const
{
    QStringList texts;
    // Only TfmError dialogs count as errors, in the order they appeared.
    for (const ShownDialog& shown : m_dialogs->shown)
        if (shown.className == QLatin1String("TfmError"))
            texts << shown.text;
    return texts;
}

int TestDriverDialog::driverNamed(const QString& surname)
{
    return Scalar(Database::main(), QStringLiteral("SELECT id FROM ridici WHERE prijmeni = ?"), {surname})
        .toInt();
}

void TestDriverDialog::checks_data()
{
    // birthFromToday is the birth date's offset in days from kToday. -9000 days is roughly 24.6
    // years back.
    QTest::addColumn<int>("birthFromToday");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("refusal");

    const QStringList b{"B"};
    QTest::newRow("born today") << 0 << "Jan"
                                << "Novak" << b << "";
    // Both names are empty and no group is picked, yet only the future-date key is expected. The
    // date is checked first and the first refusal stops the save.
    QTest::newRow("born tomorrow, refused before the names") << 1 << ""
                                                             << "" << QStringList() << "dlgDrvEditFutureDate";
    QTest::newRow("first name of spaces") << -9000 << "   "
                                          << "Novak" << b << "dlgDrvEditEnterNameSurname";
    QTest::newRow("no surname") << -9000 << "Jan"
                                << "" << b << "dlgDrvEditEnterNameSurname";
    QTest::newRow("no group") << -9000 << "Jan"
                              << "Novak" << QStringList() << "dlgDrvEditChooseDLGroups";
}

void TestDriverDialog::checks()
{
    QFETCH(int, birthFromToday);
    QFETCH(QString, firstName);
    QFETCH(QString, surname);
    QFETCH(QStringList, groups);
    QFETCH(QString, refusal);

    showNew(firstName, surname, groups);
    // A new driver's birth date starts at today, the clock that init set.
    QCOMPARE(field<QDateEdit>("dtpNarozeni")->date(), kToday);
    field<QDateEdit>("dtpNarozeni")->setDate(kToday.addDays(birthFromToday));
    // Focus is moved away from the date so that a date refusal can be seen to move it back.
    field<QLineEdit>("ledJmeno")->setFocus();
    clickOk();

    if (refusal.isEmpty()) {
        QVERIFY(errors().isEmpty());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_dialog->isVisible());
        // A birth date of today is not in the future, so it is accepted and stored.
        QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("narozen = ?"), {kToday}), 1);
        return;
    }
    // Exactly one error is shown, with the translated text of the refusal key.
    QCOMPARE(errors(), QStringList{Preloz("Dialogs", refusal)});
    QVERIFY(m_dialog->isVisible());
    // After a refusal the dialog stays open with what was typed, and no driver row is written.
    QCOMPARE(field<QLineEdit>("ledPrijmeni")->text(), surname);
    QCOMPARE(RowCount(QStringLiteral("ridici")), 0);
    if (refusal == QLatin1String("dlgDrvEditFutureDate"))
        QCOMPARE(m_dialog->focusWidget(), field<QDateEdit>("dtpNarozeni"));
}

void TestDriverDialog::removingEveryGroupOfADriverIsRefused()
{
    const int id = Drivers::Save(Database::main(), {0,
                                                    QStringLiteral("Jan"),
                                                    QStringLiteral("Novak"),
                                                    0,
                                                    QDate(),
                                                    QString(),
                                                    {{m_a, "A", ""}, {m_b, "B", ""}}});
    // Snapshot of the stored link rows, compared after the refused save to show they were not
    // touched.
    const auto links = DriverLinks(id);
    m_dialog->setAction(QStringLiteral("upravit"));
    // prepareEdit loads the stored driver into the fields and returns true. It returns false for a
    // missing driver, as aDriverThatIsGoneIsNotPrepared shows.
    QVERIFY(m_dialog->prepareEdit(id));
    m_dialog->show();
    QCOMPARE(shownGroups(), (QStringList{"A", "B"}));
    groupList()->selectAll();
    // BitBtn2 removes the selected groups from the list. With all of them selected, none remain.
    field<QToolButton>("BitBtn2")->click();
    QVERIFY(shownGroups().isEmpty());
    field<QLineEdit>("ledJmeno")->setText(QStringLiteral("Petr"));
    clickOk();

    // Removing every group is refused like having none, and the changed first name is not written
    // either.
    QCOMPARE(errors(), QStringList{Preloz("Dialogs", "dlgDrvEditChooseDLGroups")});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(DriverLinks(id), links);
    QCOMPARE(Drivers::Read(Database::main(), id)->firstName, QStringLiteral("Jan"));
}

void TestDriverDialog::textsAreStoredAsTyped()
{
    // The leading space, quotes and apostrophe in the names must be stored unchanged.
    showNew(QStringLiteral(" Jan"), QStringLiteral("O'Neil \"J\""), {"B"});
    // The SQL-like note must come back verbatim, so it is stored as a value and not run as SQL.
    field<QPlainTextEdit>("moPoznamka")->setPlainText(QStringLiteral("it's; DROP TABLE ridici"));
    clickOk();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    const Drivers::Driver stored = *Drivers::Read(Database::main(), driverNamed("O'Neil \"J\""));
    QCOMPARE(stored.firstName, QStringLiteral(" Jan"));
    QCOMPARE(stored.surname, QStringLiteral("O'Neil \"J\""));
    QCOMPARE(stored.note, QStringLiteral("it's; DROP TABLE ridici"));
}

void TestDriverDialog::pickerMergesInItsOwnOrder_data()
{
    // held is what the dialog lists before the picker opens, selected is what gets selected in it,
    // and groups is the expected result.
    QTest::addColumn<QString>("how"); // OK, Enter, Cancel, Esc
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("groups");

    // Selected C before B: the picker's order counts, and A is there already.
    QTest::newRow("OK") << "OK" << QStringList{"A"} << QStringList{"C", "A", "B"}
                        << QStringList{"A", "B", "C"};
    QTest::newRow("Enter") << "Enter" << QStringList{"A"} << QStringList{"C", "B"}
                           << QStringList{"A", "B", "C"};
    QTest::newRow("OK with nothing selected")
        << "OK" << QStringList{"A"} << QStringList() << QStringList{"A"};
    // Enter as the picker opens, with the keyboard in its list: no group shows as chosen and
    // none is added.
    QTest::newRow("Enter at once") << "Enter" << QStringList{"C"} << QStringList() << QStringList{"C"};
    // Cancel and Esc add nothing, whatever was selected.
    QTest::newRow("Cancel") << "Cancel" << QStringList{"A"} << QStringList{"B", "C"} << QStringList{"A"};
    QTest::newRow("Esc") << "Esc" << QStringList{"A"} << QStringList{"B", "C"} << QStringList{"A"};
}

void TestDriverDialog::pickerMergesInItsOwnOrder()
{
    QFETCH(QString, how);
    QFETCH(QStringList, held);
    QFETCH(QStringList, selected);

    // The held groups are added through their own picker run before the two rounds below.
    showNew(QStringLiteral("Jan"), QStringLiteral("Novak"), held);

    // Twice: the second showing must come up reloaded, with nothing selected and no row that
    // shows as current.
    bool fresh = true;
    // Round 0 applies how; round 1 only checks that the list was reloaded, then rejects so it adds
    // nothing. fresh must hold in both rounds: three rows, nothing selected and no current item.
    for (int round = 0; round < 2; ++round) {
        m_dialogs->answer([&](QDialog* picker) {
            auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvSeznam"));
            fresh = fresh && list->topLevelItemCount() == 3 && list->selectedItems().isEmpty() &&
                    !list->currentItem();
            if (round == 1)
                return int(QDialog::Rejected);
            for (const QString& name : selected)
                list->findItems(name, Qt::MatchExactly).value(0)->setSelected(true);
            if (how == QLatin1String("OK"))
                picker->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
            else if (how == QLatin1String("Cancel"))
                picker->findChild<QPushButton*>(QStringLiteral("btStorno"))->click();
            else
                KeyClick(list, how == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
            return picker->result();
        });
        field<QToolButton>("BitBtn1")->click();
    }
    QVERIFY(fresh);
    QTEST(shownGroups(), "groups");
    // The last dialog shown is the picker, with its translated caption.
    QCOMPARE(m_dialogs->shown.last().caption, Preloz("Dialogs", "dlgDLGroupsCaption"));
    const auto* last = groupList()->topLevelItem(groupList()->topLevelItemCount() - 1);
    // The second column shows the group's description from ridicaky.
    QCOMPARE(last->text(1), last->text(0) + QStringLiteral(" group"));
}

void TestDriverDialog::newDriverGetsHisLinksAndTheNextAddStartsEmpty()
{
    const int position = addPosition(QStringLiteral("Chief"));
    // C is picked before A, yet the links below come out as m_a then m_c.
    showNew(QStringLiteral("Jan"), QStringLiteral("Novak"), {"C", "A"});
    // Index 0 is the only position, Chief.
    field<QComboBox>("cboPozice")->setCurrentIndex(0);
    clickOk();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    const int id = driverNamed(QStringLiteral("Novak"));
    QVERIFY(id > 0);
    QCOMPARE(DriverGroupIds(id), (QList<int>{m_a, m_c}));
    QCOMPARE(Drivers::Read(Database::main(), id)->position, position);

    // The next new driver starts from empty fields, today and no position.
    field<QDateEdit>("dtpNarozeni")->setDate(QDate(1980, 1, 1));
    field<QPlainTextEdit>("moPoznamka")->setPlainText(QStringLiteral("old"));
    m_dialog->setAction(QStringLiteral("pridat"));
    m_dialog->show();
    QVERIFY(field<QLineEdit>("ledJmeno")->text().isEmpty());
    QVERIFY(field<QLineEdit>("ledPrijmeni")->text().isEmpty());
    QVERIFY(field<QPlainTextEdit>("moPoznamka")->toPlainText().isEmpty());
    QVERIFY(shownGroups().isEmpty());
    QCOMPARE(field<QDateEdit>("dtpNarozeni")->date(), kToday);
    // The combo still lists Chief, but a new driver has nothing chosen (-1).
    QCOMPARE(field<QComboBox>("cboPozice")->count(), 1);
    QCOMPARE(field<QComboBox>("cboPozice")->currentIndex(), -1);
    field<QLineEdit>("ledJmeno")->setText(QStringLiteral("Eva"));
    field<QLineEdit>("ledPrijmeni")->setText(QStringLiteral("Mala"));
    pick({"B"});
    clickOk();
    QCOMPARE(DriverGroupIds(driverNamed(QStringLiteral("Mala"))), QList<int>{m_b});
    // Saving the second driver does not touch the first driver's links.
    QCOMPARE(DriverGroupIds(id), (QList<int>{m_a, m_c}));
}

void TestDriverDialog::changedDriverGetsNewLinkRows()
{
    const int id = Drivers::Save(Database::main(), {0,
                                                    QStringLiteral("Jan"),
                                                    QStringLiteral("Novak"),
                                                    0,
                                                    QDate(1990, 2, 2),
                                                    QString(),
                                                    {{m_a, "A", ""}, {m_b, "B", ""}}});
    const auto before = DriverLinks(id);
    m_dialog->setAction(QStringLiteral("upravit"));
    QVERIFY(m_dialog->prepareEdit(id));
    // In the "upravit" mode, show keeps the values that prepareEdit loaded.
    m_dialog->show();
    // Showing in this mode keeps what was prepared.
    QCOMPARE(field<QLineEdit>("ledPrijmeni")->text(), QStringLiteral("Novak"));
    // Row 1 is B. It is removed, and C is then added through the picker.
    groupList()->topLevelItem(1)->setSelected(true);
    field<QToolButton>("BitBtn2")->click();
    pick({"C"});
    field<QLineEdit>("ledPrijmeni")->setText(QStringLiteral("Svoboda"));
    clickOk();

    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The edit updates the existing row instead of adding a second driver.
    QCOMPARE(RowCount(QStringLiteral("ridici")), 1);
    QCOMPARE(Drivers::Read(Database::main(), id)->surname, QStringLiteral("Svoboda"));
    QCOMPARE(DriverGroupIds(id), (QList<int>{m_a, m_c}));
    // No link keeps an earlier first value, so even A's link is written anew rather than kept.
    for (const auto& link : DriverLinks(id))
        for (const auto& old : before)
            QVERIFY(link.first != old.first);
}

void TestDriverDialog::storedValuesRoundTrip_data()
{
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("withPosition");

    QTest::newRow("no date, no position") << QDate() << "" << false;
    // The zero date of old data is no birth date: shown empty and saved as none.
    QTest::newRow("zero date") << QDate(1899, 12, 30) << "" << false;
    // Two positions share the name Chief. The combo must choose the second by its id, which is
    // index 1.
    QTest::newRow("a date and the second of two equal positions")
        << QDate(1990, 2, 2) << "02.02.1990" << true;
}

void TestDriverDialog::storedValuesRoundTrip()
{
    QFETCH(QDate, stored);
    QFETCH(QString, shown);
    QFETCH(bool, withPosition);

    addPosition(QStringLiteral("Chief"));
    const int second = addPosition(QStringLiteral("Chief"));
    // Inserted directly so that a NULL or the old zero date can be stored. Invalid values go in as
    // typed nulls.
    const int id = AddRow(QStringLiteral("ridici"),
                          {QStringLiteral("jmeno"), QStringLiteral("prijmeni"), QStringLiteral("narozen"),
                           QStringLiteral("pozice")},
                          {QStringLiteral("Jan"), QStringLiteral("Novak"),
                           stored.isValid() ? QVariant(stored) : QVariant(QMetaType::fromType<QDate>()),
                           withPosition ? QVariant(second) : QVariant(QMetaType::fromType<int>())});
    // One link to B lets OK pass the group check.
    AddRow(QStringLiteral("ridici_ridicaky"), {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
           {id, m_b});

    m_dialog->setAction(QStringLiteral("upravit"));
    QVERIFY(m_dialog->prepareEdit(id));
    m_dialog->show();
    // The text is trimmed so that only the shown date counts, not any spacing around it.
    QCOMPARE(field<QDateEdit>("dtpNarozeni")->text().trimmed(), shown);
    QCOMPARE(field<QComboBox>("cboPozice")->currentIndex(), withPosition ? 1 : -1);
    clickOk();

    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const Drivers::Driver saved = *Drivers::Read(Database::main(), id);
    // When the date was shown empty, it is saved as none, and the zero date becomes NULL.
    QCOMPARE(saved.birthDate, shown.isEmpty() ? QDate() : stored);
    QCOMPARE(saved.position, withPosition ? second : 0);
    // Exactly one NULL birth date exists when the date was shown empty, because OK rewrote the
    // zero date.
    QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("narozen IS NULL")), shown.isEmpty() ? 1 : 0);
}

void TestDriverDialog::positionRefillAfterItsCodeList_data()
{
    QTest::addColumn<bool>("chosenBefore");
    // "add" adds Cleaner to the positions; "rename" renames Mechanic to Fitter.
    QTest::addColumn<QString>("change"); // what the code list does: add, rename
    QTest::addColumn<QString>("chosenAfter");

    QTest::newRow("none chosen: the first") << false << "add"
                                            << "Chief";
    QTest::newRow("chosen stays") << true << "add"
                                  << "Mechanic";
    QTest::newRow("chosen was renamed: the first") << true << "rename"
                                                   << "Chief";
}

void TestDriverDialog::positionRefillAfterItsCodeList()
{
    QFETCH(bool, chosenBefore);
    QFETCH(QString, change);

    addPosition(QStringLiteral("Chief"));
    const int mechanic = addPosition(QStringLiteral("Mechanic"));
    bool ran = false;
    // BitBtn3 runs the mmPozice command. Registering it here lets the test change the positions in
    // its place, and ran proves it was called.
    Commands::registerCommand(Commands::mmPozice, [&] {
        ran = true;
        if (change == QLatin1String("add"))
            SaveCodeListEntry(Database::main(), CodeList::Positions, 0, QStringLiteral("Cleaner"), QString());
        else
            SaveCodeListEntry(Database::main(), CodeList::Positions, mechanic, QStringLiteral("Fitter"),
                              QString());
    });
    showNew(QStringLiteral("Jan"), QStringLiteral("Novak"), {});
    auto* positions = field<QComboBox>("cboPozice");
    if (chosenBefore)
        positions->setCurrentIndex(1);
    field<QToolButton>("BitBtn3")->click();

    QVERIFY(ran);
    // The combo is refilled after the command: adding makes three positions, and renaming keeps
    // two.
    QCOMPARE(positions->count(), change == QLatin1String("add") ? 3 : 2);
    // A choice whose name is still listed is kept. Without a choice, or when the chosen name is
    // gone, the first entry is taken.
    QTEST(positions->currentText(), "chosenAfter");
    // BitBtn4 clears the position choice.
    field<QToolButton>("BitBtn4")->click();
    QCOMPARE(positions->currentIndex(), -1);
}

void TestDriverDialog::failedSaveKeepsTheDialogAndWritesNothing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new driver") << false;
    QTest::newRow("changed driver") << true;
}

void TestDriverDialog::failedSaveKeepsTheDialogAndWritesNothing()
{
    QFETCH(bool, existing);

    // For a new driver the id stays 0, and the link snapshot is taken for that id.
    int id = 0;
    if (existing) {
        id = Drivers::Save(
            Database::main(),
            {0, QStringLiteral("Jan"), QStringLiteral("Novak"), 0, QDate(), QString(), {{m_a, "A", ""}}});
        m_dialog->setAction(QStringLiteral("upravit"));
        QVERIFY(m_dialog->prepareEdit(id));
        m_dialog->show();
        field<QLineEdit>("ledPrijmeni")->setText(QStringLiteral("Svoboda"));
        pick({"B"});
    } else {
        showNew(QStringLiteral("Eva"), QStringLiteral("Svoboda"), {"A", "B"});
    }
    const auto links = DriverLinks(id);
    const int drivers = RowCount(QStringLiteral("ridici"));
    // The engine refuses the link to B, after the driver row was written.
    Exec(Database::main(), QStringLiteral("ALTER TABLE ridici_ridicaky ADD CONSTRAINT test_no_b "
                                          "CHECK (ridicak_id <> %1)")
                               .arg(m_b));
    clickOk();

    QCOMPARE(errors().size(), 1);
    // One error is shown. Its text starts with the translated CantSaveData message, and more may
    // follow.
    QVERIFY(errors().first().startsWith(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(field<QLineEdit>("ledPrijmeni")->text(), QStringLiteral("Svoboda"));
    // The dialog keeps the typed surname and both groups, ready for another OK.
    QCOMPARE(shownGroups(), (QStringList{"A", "B"}));
    // After the rollback no transaction is open, and neither the driver row nor the links changed.
    QVERIFY(!Database::main().inTransaction());
    QCOMPARE(RowCount(QStringLiteral("ridici")), drivers);
    QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("prijmeni = 'Svoboda'")), 0);
    QCOMPARE(DriverLinks(id), links);

    // Once the engine takes it again, OK saves what is still in the dialog.
    Exec(Database::main(), QStringLiteral("ALTER TABLE ridici_ridicaky DROP CONSTRAINT test_no_b"));
    clickOk();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The second OK writes the dialog's current contents with both links.
    QCOMPARE(DriverGroupIds(driverNamed(QStringLiteral("Svoboda"))), (QList<int>{m_a, m_b}));
}

void TestDriverDialog::enterAndEscWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("saved");

    // Return in the note saves instead of starting a new line, and Key_Enter in the group list
    // saves too.
    QTest::newRow("Enter in the note") << "pridat"
                                       << "moPoznamka" << int(Qt::Key_Return) << int(QDialog::Accepted) << 1;
    QTest::newRow("Enter in the group list")
        << "pridat"
        << "lvSkupinyRO" << int(Qt::Key_Enter) << int(QDialog::Accepted) << 1;
    QTest::newRow("Esc in the note") << "pridat"
                                     << "moPoznamka" << int(Qt::Key_Escape) << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a name") << "pridat"
                                   << "ledJmeno" << int(Qt::Key_Escape) << int(QDialog::Rejected) << 0;
    // With a mode word other than "pridat" or "upravit", Enter still accepts the dialog but writes
    // no row.
    QTest::newRow("another mode word saves nothing")
        << "jiny"
        << "ledJmeno" << int(Qt::Key_Return) << int(QDialog::Accepted) << 0;
}

void TestDriverDialog::enterAndEscWhereverTheFocusIs()
{
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    QFETCH(int, key);

    showNew(QStringLiteral("Jan"), QStringLiteral("Novak"), {"B"});
    // Changing the mode after show does not reshow the dialog, so the fields stay filled.
    m_dialog->setAction(mode);
    auto* memo = field<QPlainTextEdit>("moPoznamka");
    memo->setPlainText(QStringLiteral("first line"));
    QWidget* target = m_dialog->findChild<QWidget*>(focus);
    // The key goes to the widget named in the data row, standing in for where the focus is.
    KeyClick(target, Qt::Key(key));

    QTEST(m_dialog->result(), "result");
    QVERIFY(!m_dialog->isVisible());
    QTEST(RowCount(QStringLiteral("ridici")), "saved");
    // The unchanged note proves that Return typed no line break.
    QCOMPARE(memo->toPlainText(), QStringLiteral("first line")); // no line break typed
    QVERIFY(errors().isEmpty());
}

void TestDriverDialog::noteTypingStopsAtItsLimit()
{
    showNew(QStringLiteral("Jan"), QStringLiteral("Novak"), {"B"});
    auto* memo = field<QPlainTextEdit>("moPoznamka");
    // The note takes at most 100 characters: after 95 a's, only 5 of the 30 b's fit.
    memo->insertPlainText(QString(95, QLatin1Char('a')));
    memo->insertPlainText(QString(30, QLatin1Char('b')));
    QCOMPARE(memo->toPlainText(), QString(95, QLatin1Char('a')) + QString(5, QLatin1Char('b')));
    // Typing one more character at the limit is ignored as well.
    KeyClicks(memo, QStringLiteral("c"));
    QCOMPARE(memo->toPlainText().size(), 100);
    clickOk();
    // The full 100 characters are saved.
    QCOMPARE(Drivers::Read(Database::main(), driverNamed(QStringLiteral("Novak")))->note.size(), 100);
}

void TestDriverDialog::aDriverThatIsGoneIsNotPrepared()
{
    m_dialog->setAction(QStringLiteral("upravit"));
    // No driver has id 4711, so prepareEdit shows CantObtainData and returns false.
    QVERIFY(!m_dialog->prepareEdit(4711));
    QCOMPARE(errors(), QStringList{Preloz("Dialogs", "CantObtainData")});

    // A read that fails shows the standard error.
    Exec(Database::main(), QStringLiteral("DELETE FROM ridici_ridicaky"));
    Exec(Database::main(), QStringLiteral("DROP TABLE ridici_ridicaky"));
    const int id = AddRow(QStringLiteral("ridici"), {QStringLiteral("jmeno"), QStringLiteral("prijmeni")},
                          {QStringLiteral("Jan"), QStringLiteral("Novak")});
    // With the link table gone, loading the driver fails at the database.
    QVERIFY(!m_dialog->prepareEdit(id));
    QCOMPARE(errors().size(), 2);
    QVERIFY(errors().last().startsWith(Preloz("Dialogs", "CantObtainData")));
    // The longer text shows that the failed read adds detail after the standard message.
    QVERIFY(errors().last().size() > errors().first().size());
}

// The dialog tests need widgets, so QTEST_MAIN runs them with a GUI application.
QTEST_MAIN(TestDriverDialog)
#include "test_driver_dialog.moc"
