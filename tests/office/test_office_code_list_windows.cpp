// What only the office's code-list windows (licence groups, positions and company categories)
// do, shown offscreen and driven by their controls' names on new and upgraded databases, with
// scripted message boxes: the memo's typing limit, the groups' short codes, the columns' widths
// and a window told no list. What they share with the refuelling's lists is tested in one table
// with those.

#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "ListRows.h"
#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Ini.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmSkupinyRO.h"

using List = CodeList;

namespace
{

// The names of one list's window.
struct ListNames {
    // Tests behaviour found only in the code-list windows TfmSkupinyRO and TfmKatgPozice, the
    // latter serving positions and company categories. namesOf maps each list to its table,
    // columns and control names. open builds the window, sets lblCo for TfmKatgPozice before
    // showing it, and waits until the window is active. Rows are arranged straight in the tables
    // with AddRow and read back with SQL, while the window is driven through named child controls.
    // A missing control ends the whole run through qFatal.
    QString table;
    QString nameColumn;
    QString noteColumn;
    const char* nameEdit;
    const char* memo;
    // The text put into lblCo before showing; empty for the licence groups, whose window is never
    // given one.
    QString word; // lblCo
};

ListNames namesOf(List list)
{
    switch (list) {
    case List::LicenceGroups:
        return {QStringLiteral("ridicaky"),
                QStringLiteral("skupina"),
                QStringLiteral("popis"),
                "ledSkupina",
                "moPopis",
                QString()};
    case List::Positions:
    // Any list other than licence groups and positions falls through to the company categories.
    default: // the company categories
        break;
    }
    const bool positions = list == List::Positions;
    return {positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem"),
            QStringLiteral("nazev"),
            QStringLiteral("poznamka"),
            "ledNazev",
            "moPoznamka",
            positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem")};
}

} // namespace

class TestOfficeCodeListWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void memoLimitsTypingOnly_data() { AddOfficeLists(); }
    void memoLimitsTypingOnly();
    void groupNameTakesThreeCharacters();
    void columnWidths_data() { AddOfficeLists(); }
    void columnWidths();
    void unknownTableShowsNothing();

private:
    void open(List list);
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        // qFatal ends the process, so a renamed control stops the run instead of failing one test.
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>("lvSeznam"); }
    QLineEdit* nameEdit() const { return child<QLineEdit>(m_names.nameEdit); }
    QPlainTextEdit* memo() const { return child<QPlainTextEdit>(m_names.memo); }
    // Relies on both window classes deriving from CodeListWindow.
    CodeListWindow* window() const { return static_cast<CodeListWindow*>(m_window.get()); }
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
        // The label is set before show(), as unknownTableShowsNothing also does when choosing a
        // table.
        child<QLabel>("lblCo")->setText(m_names.word);
    }
    m_window->show();
    m_window->activateWindow();
    // A failed QVERIFY here returns only from open, so the calling test goes on with an inactive
    // window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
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
    // The column and table names are formatted into the SQL from m_names; only the id is bound.
    return Scalar(Database::main(),
                  QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(m_names.noteColumn, m_names.table),
                  {id})
        .toString();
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
        // The whole stored note loads into the memo and is saved back unchanged, so the limit
        // applies only to typing.
        QCOMPARE(memo()->toPlainText(), longNote);
        click("btUlozit");
        QCOMPARE(storedNote(id), longNote);
        // idupr is back at 0 once the save ends the edit.
        QCOMPARE(window()->idupr, 0);
    }

    // Typing stops at 50 characters.
    memo()->clear();
    // Of 60 typed characters the memo keeps 50.
    KeyClicks(memo(), QString(60, QLatin1Char('x')));
    QCOMPARE(memo()->toPlainText(), QString(50, QLatin1Char('x')));
}

void TestOfficeCodeListWindows::groupNameTakesThreeCharacters()
{
    open(List::LicenceGroups);
    // The fourth character is dropped, leaving "ABC".
    KeyClicks(nameEdit(), QStringLiteral("ABCD"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("ABC"));
}

void TestOfficeCodeListWindows::columnWidths()
{
    QFETCH(List, list);
    open(list);
    // The width right after opening is the default that AktualizujSeznam(false) and a new showing
    // bring back.
    const int defaultWidth = this->list()->columnWidth(0);
    this->list()->setColumnWidth(0, 150);
    // With true, a width set by hand (150) is kept across the refresh.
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
    // The raw pointer is handed to m_window at once, so cleanup owns and deletes it.
    auto* window = new TfmKatgPozice;
    m_window.reset(window);
    window->setWindowTitle(QStringLiteral("kept"));
    // A table word that isn't one of the window's lists leaves its list empty and its title as
    // set.
    child<QLabel>("lblCo")->setText(QStringLiteral("kontakty"));
    m_window->show();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("kept"));
    QCOMPARE(list()->topLevelItemCount(), 0);

    const QStringList before = storedNames();
    nameEdit()->setText(QStringLiteral("Chief 2"));
    click("btUlozit");
    // Saving under an unknown word shows no message box and writes to neither the positions table
    // nor the named table.
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), before);
    QCOMPARE(RowCount(QStringLiteral("kontakty")), 0);
}

QTEST_MAIN(TestOfficeCodeListWindows)
#include "test_office_code_list_windows.moc"
