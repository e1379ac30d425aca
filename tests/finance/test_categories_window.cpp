// The categories window of both ledgers, shown offscreen and driven by its controls' names on
// new and upgraded databases with scripted message boxes; and the commands that open it.

#include <memory>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "ListRows.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "finance/FinanceCommands.h"
#include "finance/TfmKategorie.h"
#include "gui/MessageBoxes.h"

using namespace Finance;

// Each test runs against a fresh world and database from init. The window is built and shown by
// open(), whose mode word picks the ledger. Controls are reached by their object names, and the
// scripted dialogs record every message box shown, so the tests compare both the database rows and
// the boxes.
class TestCategoriesWindow : public QObject
{
    Q_OBJECT

private slots:
    // Global data: every test function runs once for each row AddShapes adds, and init opens the
    // database of that row's shape.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    // These tests run once per shape and per ledger row that ledgers() adds.
    void opensTheLedgersList_data() { ledgers(); }
    void opensTheLedgersList();
    void addsRenamesAndRefusesDuplicates_data() { ledgers(); }
    void addsRenamesAndRefusesDuplicates();
    void blankIgnoredAndLongNamesStopped_data() { ledgers(); }
    void blankIgnoredAndLongNamesStopped();
    void failedSaveKeepsTheName_data() { ledgers(); }
    void failedSaveKeepsTheName();
    // deletion_data and keys_data add the ledger column through AddLedgers but build their own
    // rows, because each row carries more columns than the ledger alone.
    void deletion_data();
    void deletion();
    void keys_data();
    void keys();
    // No data function, so this runs once per database shape, always on the expenditure ledger.
    void unknownWordShowsNothing();
    void commandsOpenTheMode_data() { ledgers(); }
    void commandsOpenTheMode();

private:
    // Adds the ledger column and then its rows. A data function that needs further columns calls
    // only AddLedgers and adds rows itself.
    static void ledgers()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void open(Ledger ledger);
    // Finds a descendant by object name. qFatal ends the whole run, not just the current test, so
    // a renamed control stops every remaining test.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>("lvKategorie"); }
    QLineEdit* nameEdit() const { return child<QLineEdit>("ledNazevKategorie"); }
    // QAbstractButton::click emits clicked at once, so the window's handler has finished when this
    // returns.
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    QStringList shownNames() const;
    void select(const QString& name);
    QStringList storedNames() const;
    int storedId(const QString& name) const;
    static int generator(const char* name);

    // Owns the environment, the scripted dialogs and the main window state that the tests read; it
    // must outlive m_window.
    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<TfmKategorie> m_window;
    // Set by open(), or directly in tests that do not call open(); storedNames and storedId read
    // it, so they are only valid after one of those.
    const LedgerKind* m_kind = nullptr;
};

void TestCategoriesWindow::init()
{
    // A new world per test, so dialogs.shown starts empty and no setting written by an earlier
    // test remains.
    m_world = std::make_unique<WindowTestWorld>();
    OpenShapedDatabase(m_world->env);
}

void TestCategoriesWindow::cleanup()
{
    // Destroyed in the reverse order of creation, so the window goes while the world it was opened
    // in still exists.
    m_window.reset();
    m_world.reset();
}

void TestCategoriesWindow::open(Ledger ledger)
{
    m_kind = &Kind(ledger);
    m_window = std::make_unique<TfmKategorie>();
    // The mode word goes into the hidden Label1 before show(); unknownWordShowsNothing shows that
    // the list is chosen from it when the window is shown.
    child<QLabel>("Label1")->setText(m_kind->modeWord);
    m_window->show();
    m_window->activateWindow();
    // QVERIFY in a helper records the failure but returns only from open(); the calling test
    // carries on.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList TestCategoriesWindow::shownNames() const
{
    return ShownTexts(list());
}

void TestCategoriesWindow::select(const QString& name)
{
    QVERIFY(SelectRowByText(list(), name));
}

QStringList TestCategoriesWindow::storedNames() const
{
    // The names in the database's order, from the popis column of the current ledger's category
    // table.
    return StoredTexts(m_kind->categoryTable, QStringLiteral("popis"));
}

int TestCategoriesWindow::storedId(const QString& name) const
{
    // Exact, case-sensitive match on popis, so "TOLLS" and "Tolls" are told apart here even though
    // the window treats them as duplicates.
    return Scalar(Database::main(),
                  QStringLiteral("SELECT id FROM %1 WHERE popis = ?").arg(m_kind->categoryTable), {name})
        .toInt();
}

int TestCategoriesWindow::generator(const char* name)
{
    // gen_id with an increment of 0 reads a Firebird generator's current value without advancing
    // it; rdb$database always has exactly one row.
    return Scalar(Database::main(),
                  QStringLiteral("SELECT gen_id(%1, 0) FROM rdb$database").arg(QLatin1String(name)))
        .toInt();
}

void TestCategoriesWindow::opensTheLedgersList()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    // "Z" is added before "A", so a list that kept insertion order differs from one sorted by
    // name.
    AddCategory(kind, QStringLiteral("Z"));
    AddCategory(kind, QStringLiteral("A"));
    // A category in the other ledger, which must not appear in this window.
    AddCategory(Kind(ledger == Ledger::Expenditures ? Ledger::Incomes : Ledger::Expenditures),
                QStringLiteral("Other list"));
    // The font size the window must give its list (checked below as point size 11).
    m_world->env.settings().WriteInteger("obecne", "VelikostPisma", 11);
    open(ledger);

    QCOMPARE(m_window->objectName(), QStringLiteral("fmKategorie"));
    QCOMPARE(m_window->size(), QSize(376, 223));
    const QRect area = m_window->screen()->availableGeometry();
    // Integer halves of the fixed size: 376 / 2 = 188 and 223 / 2 = 111, taken from the centre of
    // the screen's available area.
    QCOMPARE(m_window->pos(), area.center() - QPoint(376 / 2, 223 / 2)); // centred on the screen
    // Each list's window says which list it keeps.
    const char* caption = ledger == Ledger::Expenditures ? "dlgCATCaptionE" : "dlgCATCaptionI";
    QCOMPARE(m_window->windowTitle(), Preloz("Dialogs", caption));
    QCOMPARE(child<QLabel>("lblNazevKategorie")->text(), Preloz("Dialogs", "dlgCATCategory"));
    // Label1 only carries the mode word and is never shown.
    QVERIFY(child<QLabel>("Label1")->isHidden());
    for (const auto& [button, key] : {std::pair{"btUpravit", "Edit"}, std::pair{"btUlozit", "Save"},
                                      std::pair{"btSmazat", "Delete"}, std::pair{"btZavrit", "Close"}})
        QCOMPARE(child<QPushButton>(button)->text(), Preloz("Buttons", key));
    QCOMPARE(nameEdit()->maxLength(), 50);
    QCOMPARE(list()->font().pointSize(), 11);
    QCOMPARE(list()->columnCount(), 1);
    QCOMPARE(list()->headerItem()->text(0), Preloz("Other", "colName"));
    QCOMPARE(list()->columnWidth(0), 220);
    // This list only, unsorted: the rows as the database gives them, the newest ("A") after "Z".
    QCOMPARE(shownNames(), storedNames());
    QVERIFY(!shownNames().contains(QStringLiteral("Other list")));
    QVERIFY(shownNames().indexOf(QStringLiteral("Z")) < shownNames().indexOf(QStringLiteral("A")));
    // Each row keeps its category id under Qt::UserRole in column 0.
    QCOMPARE(list()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), storedId(shownNames().first()));
    QCOMPARE(m_window->focusWidget(), list());
    // idupr 0 means no row is being edited; saving then adds a row instead of renaming one.
    QCOMPARE(m_window->idupr, 0);
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestCategoriesWindow::addsRenamesAndRefusesDuplicates()
{
    QFETCH(Ledger, ledger);
    open(ledger);
    const int rows = storedNames().size();
    const int incomeGenerator = generator("gid_typy_prijmu");

    // Both lists take new ids from the expenditure categories' generator.
    const int next = generator("gid_typy_vydaju") + 1;
    nameEdit()->setText(QStringLiteral("Driver's fee"));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames().size(), rows + 1);
    QCOMPARE(storedId(QStringLiteral("Driver's fee")), next);
    // The income generator is left alone even when an income category is added.
    QCOMPARE(generator("gid_typy_prijmu"), incomeGenerator);
    QVERIFY(shownNames().contains(QStringLiteral("Driver's fee")));
    // A successful save clears the name field and leaves no edit open.
    QVERIFY(nameEdit()->text().isEmpty());
    QCOMPARE(m_window->idupr, 0);

    // The same name in other letters is refused; the typed name stays.
    nameEdit()->setText(QStringLiteral("DRIVER'S FEE"));
    // The comparison ignores case, so this name counts as a duplicate of "Driver's fee".
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmError"));
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "dlgCATRecordExists"));
    QCOMPARE(storedNames().size(), rows + 1);
    QCOMPARE(nameEdit()->text(), QStringLiteral("DRIVER'S FEE"));
    // After the refusal the focus returns to the name field so the user can correct it.
    QCOMPARE(m_window->focusWidget(), nameEdit());

    // A rename onto another row's name is refused and the edit goes on.
    const int fee = next;
    // The id of the category saved just before, so the next save from the same generator should
    // get fee + 1.
    nameEdit()->setText(QStringLiteral("Tolls"));
    click("btUlozit");
    select(QStringLiteral("Tolls"));
    // Edit copies the selected row's name into the field and sets idupr to that row's id.
    click("btUpravit");
    const int tolls = storedId(QStringLiteral("Tolls"));
    QCOMPARE(tolls, fee + 1);
    QCOMPARE(m_window->idupr, tolls);
    QCOMPARE(nameEdit()->text(), QStringLiteral("Tolls"));
    QCOMPARE(m_window->focusWidget(), nameEdit());
    nameEdit()->setText(QStringLiteral("driver's fee"));
    // Refused as a duplicate of the other row, while idupr stays set so the same edit can be saved
    // again.
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown[1].text, Preloz("Dialogs", "dlgCATRecordExists"));
    QCOMPARE(m_window->idupr, tolls);

    // Only the case of its own name changes: a rename, no new row.
    nameEdit()->setText(QStringLiteral("TOLLS"));
    // The only row matching case-insensitively is the one being edited, so it is renamed.
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    // Two rows were added in total (the fee and Tolls); the rename adds none.
    QCOMPARE(storedNames().size(), rows + 2);
    QCOMPARE(storedId(QStringLiteral("TOLLS")), tolls);
    QVERIFY(shownNames().contains(QStringLiteral("TOLLS")));
    QCOMPARE(m_window->idupr, 0);
    QVERIFY(nameEdit()->text().isEmpty());
}

void TestCategoriesWindow::blankIgnoredAndLongNamesStopped()
{
    QFETCH(Ledger, ledger);
    open(ledger);
    const QStringList before = storedNames();

    nameEdit()->setText(QStringLiteral("   "));
    // A name of blanks only is skipped without any message, and the field keeps its text.
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before);
    QCOMPARE(nameEdit()->text(), QStringLiteral("   "));

    nameEdit()->setText(QStringLiteral("  Tyres "));
    // Only an all-blank name is refused: surrounding blanks are stored as typed, not trimmed.
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before + QStringList{QStringLiteral("  Tyres ")});

    // Typing stops at the column's 50 characters.
    KeyClicks(nameEdit(), QString(60, QLatin1Char('x')));
    // maxLength 50 stops the last ten characters typed.
    QCOMPARE(nameEdit()->text(), QString(50, QLatin1Char('x')));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QVERIFY(storedNames().contains(QString(50, QLatin1Char('x'))));
}

void TestCategoriesWindow::failedSaveKeepsTheName()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    {
        // The CHECK constraint is committed before the window opens, so the window's update of the
        // row fails inside the database.
        Transaction tx(Database::main());
        Exec(Database::main(),
             QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT no_bad_names CHECK (popis <> 'Bad')")
                 .arg(kind.categoryTable));
        tx.commit();
    }
    open(ledger);
    select(QStringLiteral("Fuel"));
    click("btUpravit");
    nameEdit()->setText(QStringLiteral("Bad"));
    click("btUlozit");

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    const QString text = m_world->dialogs.shown.first().text;
    // Only the start is compared, because the database's own error text follows the translated
    // message.
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantSaveRecord")), qPrintable(text));
    QCOMPARE(nameEdit()->text(), QStringLiteral("Bad"));
    // The edit stays open on the same row, so the user can change the name and save again.
    QCOMPARE(m_window->idupr, fuel);
    QCOMPARE(storedId(QStringLiteral("Fuel")), fuel);
    QVERIFY(shownNames().contains(QStringLiteral("Fuel")));
    // The failed save leaves no transaction open on the connection.
    QVERIFY(!Database::main().inTransaction());
}

void TestCategoriesWindow::deletion_data()
{
    AddLedgers();
    // When false, no question is asked and the answer column is unused (0).
    QTest::addColumn<bool>("ask"); // PotvrzovatSmazani
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted"); // the unused category
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* n = LedgerName(ledger);
        QTest::addRow("%s asked, yes", n) << ledger << true << int(ResultYes) << true;
        QTest::addRow("%s asked, no", n) << ledger << true << int(ResultNo) << false;
        QTest::addRow("%s not asked", n) << ledger << false << 0 << true;
    }
}

void TestCategoriesWindow::deletion()
{
    QFETCH(Ledger, ledger);
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    const LedgerKind& kind = Kind(ledger);
    // Whether Delete asks for confirmation before acting.
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", ask);
    AddVehicle(QStringLiteral("Car"));
    // Only Van gets an entry, so "Fuel's" is in use and "Spare" is not; Car has no rows at all.
    const int van = AddVehicle(QStringLiteral("Van"));
    // The apostrophe checks that the name reaches the refusal message unchanged.
    const int fuel = AddCategory(kind, QStringLiteral("Fuel's"));
    const int spare = AddCategory(kind, QStringLiteral("Spare"));
    AddEntry(kind, van, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel);
    open(ledger);
    // The confirmation box shows once per Delete click only when asked, so later counts add it.
    const int questions = ask ? 1 : 0;

    // A category used by a row of any vehicle is refused with its name; the edit ends.
    select(QStringLiteral("Spare"));
    // An edit of Spare is open before the refused deletion, to show that the refusal ends it.
    click("btUpravit");
    QCOMPARE(m_window->idupr, spare);
    select(QStringLiteral("Fuel's"));
    // The answer is queued before the click because the question is modal and is answered as soon
    // as it opens.
    if (ask)
        m_world->dialogs.answer(ResultYes);
    click("btSmazat");
    QCOMPARE(m_world->dialogs.shown.size(), questions + 1);
    if (ask) {
        QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmAnoNe"));
        QCOMPARE(m_world->dialogs.shown[0].caption, Preloz("Dialogs", "ConfirmRecordDeletion"));
        QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "DeleteRecordQuestion"));
    }
    QCOMPARE(m_world->dialogs.shown.last().className, QStringLiteral("TfmError"));
    QCOMPARE(m_world->dialogs.shown.last().text,
             FillPlaceholders(Preloz(kind.categoryUsedKey), QVariantList{QStringLiteral("Fuel's")}));
    QCOMPARE(QLatin1String(kind.categoryUsedKey.key),
             QLatin1String(ledger == Ledger::Expenditures ? "dlgCATCantDelUsedCategoryE"
                                                          : "dlgCATCantDelUsedCategoryI"));
    QVERIFY(storedNames().contains(QStringLiteral("Fuel's")));
    QCOMPARE(m_window->idupr, 0);
    // Only idupr is reset; the field keeps the text the edit put there.
    QCOMPARE(nameEdit()->text(), QStringLiteral("Spare")); // the name edit keeps its text

    // An unused one goes (unless the question is answered No).
    m_world->dialogs.shown.clear();
    // The shown list was just cleared, so the count that follows covers this deletion only.
    select(QStringLiteral("Spare"));
    if (ask)
        m_world->dialogs.answer(answer);
    click("btSmazat");
    QCOMPARE(m_world->dialogs.shown.size(), questions);
    // Deleted in the "yes" and "not asked" rows; kept in the "no" row.
    QCOMPARE(storedNames().contains(QStringLiteral("Spare")), !deleted);
    QCOMPARE(shownNames().contains(QStringLiteral("Spare")), !deleted);
    // idupr is 0 here whether or not the row was deleted.
    QCOMPARE(m_window->idupr, 0);
}

void TestCategoriesWindow::keys_data()
{
    AddLedgers();
    QTest::addColumn<QString>("focus"); // "list" or "name"
    QTest::addColumn<int>("key");
    // A release with no press must do nothing, as shown by the last row of each ledger.
    QTest::addColumn<bool>("pressed");   // false: only the release, its press went elsewhere
    QTest::addColumn<QString>("effect"); // "saved", "deleted", "closed" or "none"
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* n = LedgerName(ledger);
        QTest::addRow("%s: Enter in the list", n)
            << ledger << "list" << int(Qt::Key_Return) << true << "saved";
        QTest::addRow("%s: Enter in the name", n)
            << ledger << "name" << int(Qt::Key_Enter) << true << "saved";
        QTest::addRow("%s: Del in the list", n)
            << ledger << "list" << int(Qt::Key_Delete) << true << "deleted";
        QTest::addRow("%s: Del in the name", n) << ledger << "name" << int(Qt::Key_Delete) << true << "none";
        QTest::addRow("%s: Esc in the name", n)
            << ledger << "name" << int(Qt::Key_Escape) << true << "closed";
        // The Del that closed a message box.
        QTest::addRow("%s: Del released alone in the list", n)
            << ledger << "list" << int(Qt::Key_Delete) << false << "none";
    }
}

void TestCategoriesWindow::keys()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    QFETCH(QString, effect);
    // Confirmation is off, so Delete acts without showing any box, and the dialogs list must stay
    // empty.
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    AddCategory(Kind(ledger), QStringLiteral("Old"));
    open(ledger);
    const QStringList before = storedNames();
    select(QStringLiteral("Old"));
    // "New" is typed without Edit, so idupr is 0 and a save adds a row instead of renaming "Old".
    nameEdit()->setText(QStringLiteral("New"));
    // The two branches have unrelated pointer types, so one is cast to QWidget* to give the
    // conditional a common type.
    QWidget* target = focus == QLatin1String("list") ? static_cast<QWidget*>(list()) : nameEdit();
    if (!pressed)
        KeyRelease(target, Qt::Key(key));
    else
        KeyClick(target, Qt::Key(key));

    // None of the key rows may show a message box, whatever the effect.
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(m_window->isVisible(), effect != QLatin1String("closed"));
    if (effect == QLatin1String("closed"))
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
    if (effect == QLatin1String("saved"))
        QCOMPARE(storedNames(), before + QStringList{QStringLiteral("New")});
    else if (effect == QLatin1String("deleted"))
        QVERIFY(!storedNames().contains(QStringLiteral("Old")));
    else
        QCOMPARE(storedNames(), before);
}

void TestCategoriesWindow::unknownWordShowsNothing()
{
    // Set by hand because open() is not used; storedNames needs it.
    m_kind = &ExpenditureKind();
    AddCategory(*m_kind, QStringLiteral("Fuel"));
    m_window = std::make_unique<TfmKategorie>();
    // A table's name is no mode word.
    child<QLabel>("Label1")->setText(QStringLiteral("typy_vydaju"));
    m_window->show();
    // An unrecognised mode word loads no rows, even though the table has one.
    QCOMPARE(list()->topLevelItemCount(), 0);

    const QStringList before = storedNames();
    nameEdit()->setText(QStringLiteral("Tolls"));
    // Saving under an unrecognised mode word writes nothing and shows nothing.
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before);
}

void TestCategoriesWindow::commandsOpenTheMode()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    AddCategory(kind, QStringLiteral("Mine"));
    const QString command = ledger == Ledger::Expenditures ? Commands::mmKatVydaju : Commands::mmKatPrijmu;
    // Commands must be registered before enabled() or run() can find them.
    Finance::registerCommands();
    m_world->main.connected = false;
    // Both commands are disabled without a database connection and enabled with one.
    QVERIFY(!Commands::enabled(command));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(command));

    QString word;
    QStringList names;
    // Runs while the modal dialog is open: it reads the hidden mode word and the listed names,
    // closes the dialog with Escape and returns its result.
    m_world->dialogs.answer([&](QDialog* dialog) {
        word = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        const auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lvKategorie"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        KeyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    // run() opens the dialog; it returns only after the callback has closed it.
    QVERIFY(Commands::run(command));

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].objectName, QStringLiteral("fmKategorie"));
    QCOMPARE(m_world->dialogs.shown[0].caption,
             Preloz("Dialogs", ledger == Ledger::Expenditures ? "dlgCATCaptionE" : "dlgCATCaptionI"));
    QCOMPARE(word, kind.modeWord);
    QVERIFY(names.contains(QStringLiteral("Mine")));
    // Set only now, since storedNames needs a kind and open() was not used.
    m_kind = &kind;
    QCOMPARE(names, storedNames());
}

QTEST_MAIN(TestCategoriesWindow)
#include "test_categories_window.moc"
