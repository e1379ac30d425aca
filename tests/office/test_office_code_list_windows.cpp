// The windows of the licence groups, positions and company categories, shown offscreen and
// driven by their controls' names on new and upgraded databases, with scripted message boxes;
// and the commands that open them.

#include <memory>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "ListRows.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "office/OfficeCommands.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmSkupinyRO.h"

using List = CodeList;

namespace
{

// The names of one list's window.
struct ListNames {
    QString table;
    QString nameColumn;
    QString noteColumn;
    const char* nameEdit;
    const char* nameLabel;
    const char* memo;
    QString word; // lblCo
    LangKey caption;
    LangKey nameText;
    LangKey memoText;
};

ListNames namesOf(List list)
{
    switch (list) {
    case List::LicenceGroups:
        return {QStringLiteral("ridicaky"),
                QStringLiteral("skupina"),
                QStringLiteral("popis"),
                "ledSkupina",
                "lblSkupina",
                "moPopis",
                QString(),
                LangKey{"Dialogs", "dlgDLGroupsCaption"},
                LangKey{"Dialogs", "dlgDLGroupsGroup"},
                LangKey{"Dialogs", "dlgDLGroupsDescription"}};
    case List::Positions:
    default: // the company categories
        break;
    }
    const bool positions = list == List::Positions;
    return {positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem"),
            QStringLiteral("nazev"),
            QStringLiteral("poznamka"),
            "ledNazev",
            "lblNazev",
            "moPoznamka",
            positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem"),
            positions ? LangKey{"Dialogs", "dlgCtgPosPositions"} : LangKey{"Dialogs", "dlgCtgPosCategories"},
            LangKey{"Dialogs", "dlgCtgPosName"},
            LangKey{"Dialogs", "dlgCtgPosNote"}};
}

} // namespace

class TestOfficeCodeListWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void opensInDatabaseOrder_data() { AddOfficeLists(); }
    void opensInDatabaseOrder();
    void addsAndRenamesOnlyWithoutDuplicates_data() { AddOfficeLists(); }
    void addsAndRenamesOnlyWithoutDuplicates();
    void blankNamesAndLeadingBlanks_data() { AddOfficeLists(); }
    void blankNamesAndLeadingBlanks();
    void refusedDeletionEndsTheEdit_data();
    void refusedDeletionEndsTheEdit();
    void failedSaveKeepsTheFields_data() { AddOfficeLists(); }
    void failedSaveKeepsTheFields();
    void keys_data();
    void keys();
    void memoLimitsTypingOnly_data() { AddOfficeLists(); }
    void memoLimitsTypingOnly();
    void groupNameTakesThreeCharacters();
    void columnWidths_data() { AddOfficeLists(); }
    void columnWidths();
    void unknownTableShowsNothing();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();

private:
    void open(List list);
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>("lvSeznam"); }
    QLineEdit* nameEdit() const { return child<QLineEdit>(m_names.nameEdit); }
    QPlainTextEdit* memo() const { return child<QPlainTextEdit>(m_names.memo); }
    CodeListWindow* window() const { return static_cast<CodeListWindow*>(m_window.get()); }
    QStringList shownNames() const;
    void select(const QString& name);
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    // The names in the order the database returns them.
    QStringList storedNames() const;
    int add(const QString& name, const QString& note = {});
    QString storedNote(int id) const;

    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<QDialog> m_window;
    ListNames m_names;
};

void TestOfficeCodeListWindows::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    OpenShapedDatabase(m_world->env);
}

void TestOfficeCodeListWindows::cleanup()
{
    m_window.reset();
    m_world.reset();
}

void TestOfficeCodeListWindows::open(List which)
{
    m_names = namesOf(which);
    if (which == List::LicenceGroups) {
        m_window = std::make_unique<TfmSkupinyRO>();
    } else {
        m_window = std::make_unique<TfmKatgPozice>();
        child<QLabel>("lblCo")->setText(m_names.word);
    }
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList TestOfficeCodeListWindows::shownNames() const
{
    return ShownTexts(list());
}

void TestOfficeCodeListWindows::select(const QString& name)
{
    QVERIFY(SelectRowByText(list(), name));
}

QStringList TestOfficeCodeListWindows::storedNames() const
{
    return StoredTexts(m_names.table, m_names.nameColumn);
}

int TestOfficeCodeListWindows::add(const QString& name, const QString& note)
{
    return AddRow(m_names.table, {m_names.nameColumn, m_names.noteColumn}, {name, note});
}

QString TestOfficeCodeListWindows::storedNote(int id) const
{
    return Scalar(Database::main(),
                  QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(m_names.noteColumn, m_names.table),
                  {id})
        .toString();
}

void TestOfficeCodeListWindows::opensInDatabaseOrder()
{
    QFETCH(List, list);
    m_names = namesOf(list);
    add(QStringLiteral("Z"), QStringLiteral("last added"));
    add(QStringLiteral("A"));
    m_world->env.settings().WriteInteger("obecne", "VelikostPisma", 11);
    open(list);

    const bool groups = list == List::LicenceGroups;
    QCOMPARE(m_window->objectName(), groups ? "fmSkupinyRO" : "fmKatgPozice");
    // As designed; the licence groups' list larger, for their long descriptions.
    if (groups)
        QVERIFY(m_window->width() >= 376 && m_window->height() > 297);
    else
        QCOMPARE(m_window->size(), QSize(376, 297));
    QCOMPARE(m_window->windowTitle(), Preloz(m_names.caption));
    QCOMPARE(child<QLabel>(m_names.nameLabel)->text(), Preloz(m_names.nameText));
    QCOMPARE(child<QLabel>("Label1")->text(), Preloz(m_names.memoText));
    QCOMPARE(child<QPushButton>("btUpravit")->text(), Preloz("Buttons", "Edit"));
    QCOMPARE(child<QPushButton>("btZavrit")->text(), Preloz("Buttons", "Close"));
    QCOMPARE(nameEdit()->maxLength(), groups ? 3 : 50);
    QCOMPARE(this->list()->font().pointSize(), 11);
    if (groups) {
        QCOMPARE(this->list()->columnCount(), 2);
        QCOMPARE(this->list()->headerItem()->text(0), Preloz("Other", "ColDLGroups"));
        QCOMPARE(this->list()->headerItem()->text(1), Preloz("Other", "ColDescription"));
        // The code column as designed or as wide as its caption; the descriptions fill the rest.
        QCOMPARE(this->list()->columnWidth(0), std::max(80, this->list()->header()->sectionSizeHint(0)));
        QCOMPARE(this->list()->columnWidth(0) + this->list()->columnWidth(1),
                 this->list()->viewport()->width());
        QCOMPARE(this->list()->findItems(QStringLiteral("Z"), Qt::MatchExactly).first()->text(1),
                 QStringLiteral("last added"));
    } else {
        QCOMPARE(this->list()->columnCount(), 1);
        QCOMPARE(this->list()->headerItem()->text(0), Preloz("Other", "ColName"));
        QCOMPARE(this->list()->columnWidth(0), 220);
    }
    // No sorting: the rows as the database gives them, the newest ("A") after "Z".
    QCOMPARE(shownNames(), storedNames());
    QVERIFY(shownNames().indexOf(QStringLiteral("Z")) < shownNames().indexOf(QStringLiteral("A")));
    QCOMPARE(window()->idupr, 0);
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestOfficeCodeListWindows::addsAndRenamesOnlyWithoutDuplicates()
{
    QFETCH(List, list);
    open(list);
    const int rows = storedNames().size();

    // A new row, as typed; Save clears the fields.
    nameEdit()->setText(QStringLiteral("b'1"));
    memo()->setPlainText(QStringLiteral("it's \"quoted\""));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames().size(), rows + 1);
    QVERIFY(shownNames().contains(QStringLiteral("b'1")));
    QVERIFY(nameEdit()->text().isEmpty());
    QVERIFY(memo()->toPlainText().isEmpty());
    const int id = this->list()
                       ->findItems(QStringLiteral("b'1"), Qt::MatchExactly)
                       .first()
                       ->data(0, Qt::UserRole)
                       .toInt();
    QCOMPARE(storedNote(id), QStringLiteral("it's \"quoted\""));

    // Another row of the same name in other letters is refused; the typed texts stay.
    nameEdit()->setText(QStringLiteral("B'1"));
    memo()->setPlainText(QStringLiteral("kept"));
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmError"));
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "RecordExistsChooseAnother"));
    QCOMPARE(storedNames().size(), rows + 1);
    QCOMPARE(nameEdit()->text(), QStringLiteral("B'1"));
    QCOMPARE(memo()->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(m_window->focusWidget(), nameEdit());
    QCOMPARE(window()->idupr, 0);

    // The row's own name in other letters is a rename.
    select(QStringLiteral("b'1"));
    click("btUpravit");
    QCOMPARE(window()->idupr, id);
    QCOMPARE(nameEdit()->text(), QStringLiteral("b'1"));
    QCOMPARE(memo()->toPlainText(), QStringLiteral("it's \"quoted\""));
    nameEdit()->setText(QStringLiteral("B'1"));
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(storedNames().size(), rows + 1);
    QVERIFY(storedNames().contains(QStringLiteral("B'1")));
    QVERIFY(shownNames().contains(QStringLiteral("B'1")));
    QCOMPARE(window()->idupr, 0);
}

void TestOfficeCodeListWindows::blankNamesAndLeadingBlanks()
{
    QFETCH(List, list);
    open(list);
    const QStringList before = storedNames();

    nameEdit()->setText(QStringLiteral("   "));
    memo()->setPlainText(QStringLiteral("note"));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before);
    QCOMPARE(memo()->toPlainText(), QStringLiteral("note"));

    nameEdit()->setText(QStringLiteral(" C"));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before + QStringList{QStringLiteral(" C")});
}

void TestOfficeCodeListWindows::refusedDeletionEndsTheEdit_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("user"); // the table whose row uses B
    QTest::addColumn<QString>("refusal");
    QTest::newRow("group held by a driver") << List::LicenceGroups << "ridici_ridicaky"
                                            << "dlgDLGroupsCantDelUsedGroup";
    QTest::newRow("position of a driver") << List::Positions << "ridici"
                                          << "dlgCtgPosCantDelUsedPositionDrivers";
    QTest::newRow("position of a contact") << List::Positions << "kontakty"
                                           << "dlgCtgPosCantDelUsedPositionContacts";
    QTest::newRow("category of a company") << List::CompanyCategories << "firmy"
                                           << "dlgCtgPosCantDelUsedCategory";
}

void TestOfficeCodeListWindows::refusedDeletionEndsTheEdit()
{
    QFETCH(List, list);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    m_names = namesOf(list);
    const int a = add(QStringLiteral("A"), QStringLiteral("first"));
    const int b = add(QStringLiteral("B"), QStringLiteral("second"));
    const QStringList person{QStringLiteral("jmeno"), QStringLiteral("prijmeni")};
    const QVariantList jan{QStringLiteral("Jan"), QStringLiteral("Novak")};
    if (user == QLatin1String("ridici_ridicaky"))
        AddRow(user, {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
               {AddRow(QStringLiteral("ridici"), person, jan), b});
    else if (user == QLatin1String("firmy"))
        AddRow(user, {QStringLiteral("nazev"), QStringLiteral("ktgid")}, {QStringLiteral("Firma"), b});
    else
        AddRow(user, person + QStringList{QStringLiteral("pozice")}, jan + QVariantList{b});
    open(list);

    // Edit A, choose B, its deletion is refused with its name: the next Save adds a row.
    select(QStringLiteral("A"));
    click("btUpravit");
    QCOMPARE(window()->idupr, a);
    select(QStringLiteral("B"));
    m_world->dialogs.answer(ResultYes);
    click("btSmazat");
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(m_world->dialogs.shown[1].className, QStringLiteral("TfmError"));
    QCOMPARE(m_world->dialogs.shown[1].text,
             DelphiFormat(Preloz("Dialogs", refusal), QVariantList{QStringLiteral("B")}));
    QCOMPARE(window()->idupr, 0);
    QCOMPARE(nameEdit()->text(), QStringLiteral("A")); // the fields keep their texts

    nameEdit()->setText(QStringLiteral("N"));
    click("btUlozit");
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(RowCount(m_names.table, QStringLiteral("id = ? AND %1 = 'A'").arg(m_names.nameColumn), {a}), 1);
    QCOMPARE(RowCount(m_names.table, QStringLiteral("id = ? AND %1 = 'B'").arg(m_names.nameColumn), {b}), 1);
    QCOMPARE(storedNote(a), QStringLiteral("first"));
    QCOMPARE(storedNames().last(), QStringLiteral("N"));
}

void TestOfficeCodeListWindows::failedSaveKeepsTheFields()
{
    QFETCH(List, list);
    m_names = namesOf(list);
    const int id = add(QStringLiteral("K"), QStringLiteral("short"));
    open(list);
    select(QStringLiteral("K"));
    click("btUpravit");
    nameEdit()->setText(QStringLiteral("K2"));
    // A pasted note longer than the column holds (popis 200, poznamka 50): the engine refuses it.
    const QString note(list == List::LicenceGroups ? 201 : 51, QLatin1Char('n'));
    memo()->setPlainText(note);
    click("btUlozit");

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    const QString text = m_world->dialogs.shown.first().text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(text));
    QCOMPARE(nameEdit()->text(), QStringLiteral("K2"));
    QCOMPARE(memo()->toPlainText(), note);
    QCOMPARE(window()->idupr, id);
    QCOMPARE(storedNote(id), QStringLiteral("short"));
    QVERIFY(storedNames().contains(QStringLiteral("K")));
    QVERIFY(!Database::main().inTransaction());
}

void TestOfficeCodeListWindows::keys_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("focus"); // "name" or "memo"
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect"); // "saved", "deleted" or "none"
    for (List list : {List::LicenceGroups, List::Positions, List::CompanyCategories}) {
        const char* name = list == List::LicenceGroups ? "groups"
                           : list == List::Positions   ? "positions"
                                                       : "categories";
        QTest::addRow("%s: Enter in the memo", name) << list << "memo" << int(Qt::Key_Return) << "saved";
        QTest::addRow("%s: Del in the memo", name) << list << "memo" << int(Qt::Key_Delete) << "deleted";
        QTest::addRow("%s: Del in the name", name) << list << "name" << int(Qt::Key_Delete) << "none";
    }
}

void TestOfficeCodeListWindows::keys()
{
    QFETCH(List, list);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, effect);
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    m_names = namesOf(list);
    add(QStringLiteral("Old"));
    open(list);
    const QStringList before = storedNames();
    select(QStringLiteral("Old"));
    nameEdit()->setText(QStringLiteral("New"));
    QWidget* target = focus == QLatin1String("memo") ? static_cast<QWidget*>(memo()) : nameEdit();
    KeyClick(target, Qt::Key(key));

    QVERIFY(m_world->dialogs.shown.isEmpty());
    if (effect == QLatin1String("saved"))
        QCOMPARE(storedNames(), before + QStringList{QStringLiteral("New")});
    else if (effect == QLatin1String("deleted"))
        QVERIFY(!storedNames().contains(QStringLiteral("Old")));
    else
        QCOMPARE(storedNames(), before);
}

void TestOfficeCodeListWindows::memoLimitsTypingOnly()
{
    QFETCH(List, list);
    m_names = namesOf(list);
    // A stored note longer than the memo takes (the default Czech groups have such descriptions).
    const QString longNote = QString(130, QChar(0x10D)); // "č" × 130
    const int id =
        list == List::LicenceGroups ? add(QStringLiteral("A2"), longNote) : add(QStringLiteral("A2"));
    open(list);
    select(QStringLiteral("A2"));
    click("btUpravit");
    if (list == List::LicenceGroups) {
        QCOMPARE(memo()->toPlainText(), longNote);
        click("btUlozit");
        QCOMPARE(storedNote(id), longNote);
        QCOMPARE(window()->idupr, 0);
    }

    // Typing stops at 50 characters.
    memo()->clear();
    KeyClicks(memo(), QString(60, QLatin1Char('x')));
    QCOMPARE(memo()->toPlainText(), QString(50, QLatin1Char('x')));
}

void TestOfficeCodeListWindows::groupNameTakesThreeCharacters()
{
    open(List::LicenceGroups);
    KeyClicks(nameEdit(), QStringLiteral("ABCD"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("ABC"));
}

void TestOfficeCodeListWindows::columnWidths()
{
    QFETCH(List, list);
    open(list);
    const int defaultWidth = this->list()->columnWidth(0);
    this->list()->setColumnWidth(0, 150);
    window()->AktualizujSeznam(true);
    QCOMPARE(this->list()->columnWidth(0), 150);
    window()->AktualizujSeznam(false);
    QCOMPARE(this->list()->columnWidth(0), defaultWidth);

    // Each showing starts from the first widths again.
    this->list()->setColumnWidth(0, 150);
    m_window->hide();
    m_window->show();
    QCOMPARE(this->list()->columnWidth(0), defaultWidth);
}

void TestOfficeCodeListWindows::unknownTableShowsNothing()
{
    m_names = namesOf(List::Positions);
    add(QStringLiteral("Chief"));
    auto* window = new TfmKatgPozice;
    m_window.reset(window);
    window->setWindowTitle(QStringLiteral("kept"));
    child<QLabel>("lblCo")->setText(QStringLiteral("kontakty"));
    m_window->show();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("kept"));
    QCOMPARE(list()->topLevelItemCount(), 0);

    const QStringList before = storedNames();
    nameEdit()->setText(QStringLiteral("Chief 2"));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before);
    QCOMPARE(RowCount(QStringLiteral("kontakty")), 0);
}

void TestOfficeCodeListWindows::commandsOpenTheWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("caption");
    QTest::newRow("positions") << Commands::mmPozice << "fmKatgPozice"
                               << "pozice" << Preloz("Dialogs", "dlgCtgPosPositions");
    QTest::newRow("categories") << Commands::mmKategorieFirem << "fmKatgPozice"
                                << "kategorie_firem" << Preloz("Dialogs", "dlgCtgPosCategories");
    QTest::newRow("groups") << Commands::mmSkupinyRO << "fmSkupinyRO"
                            << "" << Preloz("Dialogs", "dlgDLGroupsCaption");
}

void TestOfficeCodeListWindows::commandsOpenTheWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, word);
    QFETCH(QString, caption);
    Office::registerCommands();
    m_world->main.connected = false;
    QVERIFY(!Commands::enabled(command));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(command));
    QString shownWord;
    m_world->dialogs.answer([&shownWord](QDialog* dialog) {
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblCo")))
            shownWord = label->text();
        KeyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    QVERIFY(Commands::run(command));

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].objectName, window);
    QCOMPARE(m_world->dialogs.shown[0].caption, caption);
    QCOMPARE(shownWord, word);
}

QTEST_MAIN(TestOfficeCodeListWindows)
#include "test_office_code_list_windows.moc"
