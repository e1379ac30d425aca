// The code-list windows of names, one table for all of them: the petrol stations and fuel names
// of the refuelling, the licence groups, positions and company categories of the office (on new
// and upgraded databases). Each shown offscreen and driven by its controls' names on a real
// database, with scripted message boxes; and the commands that open them. What only one list
// does stays with its subsystem's tests (the fidelity points, the office lists' memo and widths).

#include <algorithm>
#include <memory>

#include <QCollator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "../office/OfficeFixtures.h"
#include "KeyInput.h"
#include "ListRows.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "office/OfficeCommands.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmSkupinyRO.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmPaliva.h"
#include "refuelling/TfmPumpy.h"

namespace
{

enum class Kind { Stations, Fuels, Groups, Positions, Categories };

// Where the lists differ.
struct Names {
    // Used only to name the test rows. AddKindRows joins it with ", upgraded" and the row's own
    // words.
    const char* row; // the name of the kind in a test's rows
    QString table;
    QString nameColumn;
    // When empty, add() writes only the name column, and storedNote() is never asked for this
    // list.
    QString noteColumn; // empty: the list keeps no notes
    // failedSaveKeepsTheFields builds a note one character longer than this, so the stored note no
    // longer fits.
    int noteLength = 0; // what the note column holds
    const char* window;
    const char* list;
    const char* nameEdit;
    const char* nameLabel;
    // When null, memo() returns nullptr, and every test skips its note checks for the list.
    const char* memo; // nullptr without a note
    LangKey caption;
    LangKey nameText;
    // opens() tests the key member, so a null key skips the Label1 check.
    LangKey memoText; // the memo's label (Label1); a null key where the window has none
    LangKey header;   // the name column's caption
    // The expected text of the single error refusesADuplicate sees.
    LangKey duplicate;
    QString command;
    // open() writes it into lblCo before showing the window. commandsOpenTheWindows compares it
    // with what the command's dialog shows, and for the other windows an empty string matches.
    QString word; // what TfmKatgPozice is told to keep (lblCo)
    // Chooses which order opens() expects: a case-sensitive collation, or the database's order.
    bool sorted;  // by name in the locale's order, else in the database's
    // Decides how startEdit() loads a row, which subsystem registers the command, and whether an
    // upgraded-database row is added.
    bool office;
};

// Returns every difference the tests need for one list. Positions and categories share one window
// and most names, so they fall through to a common return that differs only in table, caption,
// command and word.
Names namesOf(Kind kind)
{
    // Both parts are null, so a key of this kind means "no such label".
    const LangKey none{nullptr, nullptr};
    // The office's lists share this duplicate message; the refuelling lists each have their own.
    const LangKey exists{"Dialogs", "RecordExistsChooseAnother"};
    switch (kind) {
    case Kind::Stations:
        return {"stations",
                QStringLiteral("pumpy"),
                QStringLiteral("nazev"),
                QStringLiteral("poznamky"),
                100,
                "fmPumpy",
                "lvPumpy",
                "ledNazevPumpy",
                "lblNazevPumpy",
                "moPoznamka",
                {"Dialogs", "dlgPSCaption"},
                {"Dialogs", "dlgPSPetrolStation"},
                none,
                {"Other", "colName"},
                {"Dialogs", "dlgPSPSExists"},
                Commands::mmPumpy,
                QString(),
                true,
                false};
    case Kind::Fuels:
        return {"fuels",
                QStringLiteral("nazvy_paliv"),
                QStringLiteral("nazev"),
                QString(),
                0,
                "fmPaliva",
                "lvPaliva",
                "ledNazevPaliva",
                "lblNazevPaliva",
                nullptr,
                {"Dialogs", "dlgFlsCaption"},
                {"Dialogs", "dlgFlsFuelName"},
                none,
                {"Other", "colName"},
                {"Dialogs", "dlgFlsFuelExists"},
                Commands::mmPaliva,
                QString(),
                true,
                false};
    case Kind::Groups:
        return {"groups",
                QStringLiteral("ridicaky"),
                QStringLiteral("skupina"),
                QStringLiteral("popis"),
                200,
                "fmSkupinyRO",
                "lvSeznam",
                "ledSkupina",
                "lblSkupina",
                "moPopis",
                {"Dialogs", "dlgDLGroupsCaption"},
                {"Dialogs", "dlgDLGroupsGroup"},
                {"Dialogs", "dlgDLGroupsDescription"},
                {"Other", "ColDLGroups"},
                exists,
                Commands::mmSkupinyRO,
                QString(),
                false,
                true};
    case Kind::Positions:
    // Both cases leave the switch and are built by the shared return below.
    case Kind::Categories:
        break;
    }
    const bool positions = kind == Kind::Positions;
    return {positions ? "positions" : "categories",
            positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem"),
            QStringLiteral("nazev"),
            QStringLiteral("poznamka"),
            50,
            "fmKatgPozice",
            "lvSeznam",
            "ledNazev",
            "lblNazev",
            "moPoznamka",
            positions ? LangKey{"Dialogs", "dlgCtgPosPositions"} : LangKey{"Dialogs", "dlgCtgPosCategories"},
            {"Dialogs", "dlgCtgPosName"},
            {"Dialogs", "dlgCtgPosNote"},
            {"Other", "ColName"},
            exists,
            positions ? Commands::mmPozice : Commands::mmKategorieFirem,
            positions ? QStringLiteral("pozice") : QStringLiteral("kategorie_firem"),
            false,
            true};
}

// The order in which AddKindRows walks the kinds, and so the order of each test's rows.
const Kind kKinds[] = {Kind::Stations, Kind::Fuels, Kind::Groups, Kind::Positions, Kind::Categories};

// The default filter of AddKindRows: every kind gets its rows.
bool AnyKind(Kind)
{
    return true;
}

// True for every kind except fuels, whose names is the only one without a memo widget.
bool WithMemo(Kind kind)
{
    return namesOf(kind).memo != nullptr;
}

bool OfTheRefuelling(Kind kind)
{
    return !namesOf(kind).office;
}

bool OfTheOffice(Kind kind)
{
    return namesOf(kind).office;
}

// A row of the columns "kind" and "shape" per list that `wanted`, the office's on both shapes of
// database (the refuelling's do not differ between them); `more` adds the row's other columns.
template <typename More> void AddKindRows(const char* what, More more, bool (*wanted)(Kind) = AnyKind)
{
    // Each kind gets one row on a new database; an office kind gets a second row on an upgraded
    // one. With no filter this gives 8 rows: stations 1, fuels 1, and 2 each for groups, positions
    // and categories.
    for (const Kind kind : kKinds) {
        const Names n = namesOf(kind);
        if (!wanted(kind))
            continue;
        for (const Shape shape : {Shape::New, Shape::UpgradedVersion1}) {
            if (shape == Shape::UpgradedVersion1 && !n.office)
                continue;
            // For example, groups on the upgraded shape with what "asked, Yes" gives "groups,
            // upgraded: asked, Yes", and stations with an empty what gives just "stations".
            QTestData& row = QTest::addRow("%s%s%s%s", n.row, shape == Shape::New ? "" : ", upgraded",
                                           *what ? ": " : "", what);
            // Kind and shape go first to match AddKindColumns. `more` must then append the other
            // columns in the order the _data function declared them.
            row << kind << shape;
            more(row, kind);
        }
    }
}

// Must run before AddKindRows and before any further addColumn, since every row begins with these
// two values.
void AddKindColumns()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Shape>("shape");
}

} // namespace

// Lets Kind be a test-data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestCodeListWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void addsAndRenames_data();
    void addsAndRenames();
    void refusesADuplicate_data();
    void refusesADuplicate();
    void blankNames_data();
    void blankNames();
    void deletion_data();
    void deletion();
    void refusedDeletionEndsTheEdit_data();
    void refusedDeletionEndsTheEdit();
    void failedSaveKeepsTheFields_data();
    void failedSaveKeepsTheFields();
    void keys_data();
    void keys();
    void escCloses_data();
    void escCloses();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();

private:
    // The row's database, made and opened; the row's list's names.
    void prepare();
    void open();
    // qFatal stops the whole run when a name is wrong, rather than crashing later on a null
    // widget.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>(m_names.list); }
    QLineEdit* nameEdit() const { return child<QLineEdit>(m_names.nameEdit); }
    // Null for a list without a memo, so callers test it before use.
    QPlainTextEdit* memo() const { return m_names.memo ? child<QPlainTextEdit>(m_names.memo) : nullptr; }
    // Relies on each of the four window classes made in open() being a CodeListWindow; through it
    // the tests read idupr, which is 0 outside an edit and the row's id during one.
    CodeListWindow* window() const { return static_cast<CodeListWindow*>(m_window.get()); }
    QStringList shownNames() const { return ShownTexts(list()); }
    // The QVERIFY ends only this helper on failure; the calling test goes on.
    void select(const QString& name) { QVERIFY(SelectRowByText(list(), name)); }
    // Loads the row for editing as the user does: a double click in the refuelling's lists, the
    // row chosen and Edit in the office's.
    void startEdit(const QString& name);
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    // The names in the order of their ids.
    QStringList storedNames() const;
    int add(const QString& name, const QString& note = {});
    QString storedNote(int id) const;
    QList<ShownDialog>& shown() { return m_world->dialogs.shown; }

    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<QDialog> m_window;
    Kind m_kind = Kind::Stations;
    Names m_names = namesOf(Kind::Stations);
};

// Each test row starts from a new world. The default locale becomes US English, which the
// QCollator in opens() picks up.
void TestCodeListWindows::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The window goes before the world it was opened in, and the C locale is restored for whatever
// runs next.
void TestCodeListWindows::cleanup()
{
    m_window.reset();
    m_world.reset();
    QLocale::setDefault(QLocale::c());
}

// Must be the first call of each test, because it reads the row's kind and shape columns. Rows
// added and settings written afterwards go into the database it opens.
void TestCodeListWindows::prepare()
{
    QFETCH(Kind, kind);
    QFETCH(Shape, shape);
    m_kind = kind;
    m_names = namesOf(kind);
    OpenVehicleDatabase(shape, m_world->env.dataFolder() + QStringLiteral("codelists.fdb"));
}

// Tests add rows and write settings before this call, because the list, its font and its colours
// are checked as soon as the window is shown.
void TestCodeListWindows::open()
{
    switch (m_kind) {
    case Kind::Stations:
        m_window = std::make_unique<TfmPumpy>();
        break;
    case Kind::Fuels:
        m_window = std::make_unique<TfmPaliva>();
        break;
    case Kind::Groups:
        m_window = std::make_unique<TfmSkupinyRO>();
        break;
    default:
        m_window = std::make_unique<TfmKatgPozice>();
        // TfmKatgPozice serves both positions and categories; lblCo is written after construction
        // but before show().
        child<QLabel>("lblCo")->setText(m_names.word);
    }
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestCodeListWindows::startEdit(const QString& name)
{
    if (m_names.office) {
        select(name);
        click("btUpravit");
        return;
    }
    // The click selects the row and the double click loads it. Both go to the centre of the row's
    // visual rectangle in the viewport.
    const QRect row = list()->visualItemRect(list()->findItems(name, Qt::MatchExactly).value(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row.center());
}

QStringList TestCodeListWindows::storedNames() const
{
    QStringList names;
    // Ordered by id, so the newest row is last and a before/after comparison shows exactly what
    // was added.
    QSqlQuery query =
        Exec(Database::main(),
             QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(m_names.nameColumn, m_names.table));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Returns the new row's id as AddRow gives it. The tests compare it with idupr and the list items'
// UserRole data.
int TestCodeListWindows::add(const QString& name, const QString& note)
{
    // Fuels have no note column, so any note passed in is dropped.
    if (m_names.noteColumn.isEmpty())
        return AddRow(m_names.table, {m_names.nameColumn}, {name});
    return AddRow(m_names.table, {m_names.nameColumn, m_names.noteColumn}, {name, note});
}

QString TestCodeListWindows::storedNote(int id) const
{
    return Scalar(Database::main(),
                  QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(m_names.noteColumn, m_names.table),
                  {id})
        .toString();
}

// One row per kind and shape with no further columns. Three other tests reuse these rows.
void TestCodeListWindows::opens_data()
{
    AddKindColumns();
    AddKindRows("", [](QTestData&, Kind) {});
}

void TestCodeListWindows::opens()
{
    prepare();
    // A name of small letters, which the locale's order puts after the capital ones.
    if (m_names.sorted)
        Exec(Database::main(),
             QStringLiteral("UPDATE %1 SET nazev = 'zulu' WHERE id = 1").arg(m_names.table));
    // Z gets a lower id than A. The unsorted lists must show Z first, while the sorted ones put A
    // first.
    add(QStringLiteral("Z"), QStringLiteral("last added"));
    add(QStringLiteral("A"));
    // The boolean setting is written true only to prove that a code list ignores it
    // (alternatingRowColors stays false). The size 11 must reach the list's font.
    m_world->env.settings().WriteBool("obecne", "BarevneRadky", true);
    m_world->env.settings().WriteInteger("obecne", "VelikostPisma", 11);
    open();

    QCOMPARE(m_window->objectName(), QString::fromLatin1(m_names.window));
    QCOMPARE(m_window->windowTitle(), Preloz(m_names.caption));
    QCOMPARE(child<QLabel>(m_names.nameLabel)->text(), Preloz(m_names.nameText));
    if (m_names.memoText.key)
        QCOMPARE(child<QLabel>("Label1")->text(), Preloz(m_names.memoText));
    QCOMPARE(list()->headerItem()->text(0), Preloz(m_names.header));
    QCOMPARE(child<QPushButton>("btSmazat")->text(), Preloz("Buttons", "Delete"));
    // The groups' field takes 3 characters; every other name field takes 50.
    QCOMPARE(nameEdit()->maxLength(), m_kind == Kind::Groups ? 3 : 50);
    QCOMPARE(list()->font().pointSize(), 11);
    QVERIFY(!list()->alternatingRowColors()); // a code list has no coloured rows
    if (m_kind == Kind::Groups) {
        // The licence groups' window larger, for their long descriptions: the code column as
        // designed or as wide as its caption, the descriptions fill the rest.
        QVERIFY(m_window->width() >= 376 && m_window->height() > 297);
        QCOMPARE(list()->columnCount(), 2);
        QCOMPARE(list()->headerItem()->text(1), Preloz("Other", "ColDescription"));
        // For example, a caption needing 95 pixels makes the column 95, while a shorter caption
        // leaves it at 80.
        QCOMPARE(list()->columnWidth(0), std::max(80, list()->header()->sectionSizeHint(0)));
        // The two columns together exactly fill the viewport, so the descriptions take whatever
        // width the codes leave.
        QCOMPARE(list()->columnWidth(0) + list()->columnWidth(1), list()->viewport()->width());
        QCOMPARE(list()->findItems(QStringLiteral("Z"), Qt::MatchExactly).first()->text(1),
                 QStringLiteral("last added"));
    } else {
        QCOMPARE(list()->columnCount(), 1);
        QCOMPARE(list()->columnWidth(0), 220);
    }
    if (m_names.office) {
        QCOMPARE(child<QPushButton>("btUpravit")->text(), Preloz("Buttons", "Edit"));
        QCOMPARE(child<QPushButton>("btZavrit")->text(), Preloz("Buttons", "Close"));
        if (m_kind != Kind::Groups)
            QCOMPARE(m_window->size(), QSize(376, 297));
    }
    if (m_names.sorted) {
        // By the locale, with the letter case counting.
        QStringList expected = storedNames();
        // Default-constructed, it follows the locale set in init(). It is made case-sensitive so
        // that "Z" and "zulu" keep the order the window gives them.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::sort(expected.begin(), expected.end(), collator);
        QCOMPARE(shownNames(), expected);
        QCOMPARE(shownNames().last(), QStringLiteral("zulu"));
    } else {
        // No sorting: the rows as the database gives them, the newest ("A") after "Z".
        QCOMPARE(shownNames(), StoredTexts(m_names.table, m_names.nameColumn));
        QVERIFY(shownNames().indexOf(QStringLiteral("Z")) < shownNames().indexOf(QStringLiteral("A")));
    }
    // A freshly opened window is editing nothing and has shown no dialog.
    QCOMPARE(window()->idupr, 0);
    QVERIFY(shown().isEmpty());
}

void TestCodeListWindows::addsAndRenames_data()
{
    opens_data();
}

void TestCodeListWindows::addsAndRenames()
{
    prepare();
    open();
    const int rows = storedNames().size();
    const QString note = QStringLiteral("it's \"quoted\"");
    // The groups' name is 3 characters ("b' "), exactly their field's limit; the others use 4. The
    // apostrophe, the quotes in the note and the trailing blank must all reach the database
    // unchanged.
    const QString name = m_kind == Kind::Groups ? QStringLiteral("b' ") : QStringLiteral("b'1 ");

    // Enter saves wherever the focus is: a new row, as typed; the fields are emptied.
    nameEdit()->setText(name);
    if (memo())
        memo()->setPlainText(note);
    KeyClick(nameEdit(), Qt::Key_Return);
    QVERIFY(shown().isEmpty());
    QCOMPARE(storedNames().size(), rows + 1);
    QCOMPARE(storedNames().last(), name);
    QVERIFY(shownNames().contains(name));
    QVERIFY(nameEdit()->text().isEmpty());
    if (memo())
        QVERIFY(memo()->toPlainText().isEmpty());
    const int id =
        Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM %1").arg(m_names.table)).toInt();
    // Each list item carries its row id in UserRole; here it must match the highest id in the
    // table.
    QCOMPARE(list()->findItems(name, Qt::MatchExactly).value(0)->data(0, Qt::UserRole).toInt(), id);
    if (memo())
        QCOMPARE(storedNote(id), note);

    // Edit loads the row; Save renames it, also to its own name in other letters.
    startEdit(name);
    QCOMPARE(window()->idupr, id);
    QCOMPARE(nameEdit()->text(), name);
    if (memo())
        QCOMPARE(memo()->toPlainText(), note);
    // Only the double click of the refuelling lists is required to put the focus on the name.
    if (!m_names.office)
        QCOMPARE(m_window->focusWidget(), nameEdit());
    // "b'1 " becomes "B'1" and "b' " becomes "B'": a change of case plus a dropped trailing blank.
    // The duplicate check, which ignores case (see refusesADuplicate), must not count the edited
    // row against itself.
    const QString renamed = name.toUpper().trimmed();
    nameEdit()->setText(renamed);
    click("btUlozit");
    QVERIFY(shown().isEmpty());
    QCOMPARE(storedNames().size(), rows + 1);
    QCOMPARE(storedNames().last(), renamed);
    QVERIFY(shownNames().contains(renamed));
    QCOMPARE(window()->idupr, 0);
    if (memo())
        QCOMPARE(storedNote(id), note);
}

void TestCodeListWindows::refusesADuplicate_data()
{
    AddKindColumns();
    QTest::addColumn<bool>("editing"); // another row is being edited
    // Refusing a new name is tested on every list. Refusing a rename is tested only on the
    // refuelling lists, which are loaded by a double click.
    AddKindRows("new", [](QTestData& row, Kind) { row << false; });
    AddKindRows(
        "renamed", [](QTestData& row, Kind) { row << true; }, OfTheRefuelling);
}

// "aL" differs from the stored "Al" only in case, yet it is refused. The focus is moved to the
// list before Save so the test can show that the refusal puts it back on the name.
void TestCodeListWindows::refusesADuplicate()
{
    QFETCH(bool, editing);
    prepare();
    add(QStringLiteral("Al"));
    const int other = add(QStringLiteral("Oth"), QStringLiteral("other's"));
    open();
    const QStringList before = storedNames();
    if (editing)
        startEdit(QStringLiteral("Oth"));
    nameEdit()->setText(QStringLiteral("aL"));
    if (memo())
        memo()->setPlainText(QStringLiteral("kept"));
    list()->setFocus();
    click("btUlozit");

    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz(m_names.duplicate)});
    QCOMPARE(shown().first().className, QStringLiteral("TfmError"));
    QCOMPARE(storedNames(), before);
    QCOMPARE(nameEdit()->text(), QStringLiteral("aL"));
    if (memo())
        QCOMPARE(memo()->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(m_window->focusWidget(), nameEdit());
    // A refused rename keeps the edit of the other row open, while a refused new row leaves
    // nothing in edit.
    QCOMPARE(window()->idupr, editing ? other : 0);
    if (memo())
        QCOMPARE(storedNote(other), QStringLiteral("other's"));
    QVERIFY(!Database::main().inTransaction());
}

void TestCodeListWindows::blankNames_data()
{
    opens_data();
}

void TestCodeListWindows::blankNames()
{
    prepare();
    open();
    const QStringList before = storedNames();
    // A blank name saves nothing and says nothing, by Enter or by Save; a note stays.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        nameEdit()->setText(blank);
        if (memo())
            memo()->setPlainText(QStringLiteral("note"));
        KeyClick(nameEdit(), Qt::Key_Return);
        click("btUlozit");
    }
    QVERIFY(shown().isEmpty());
    QCOMPARE(storedNames(), before);
    QVERIFY(m_window->isVisible());
    if (memo())
        QCOMPARE(memo()->toPlainText(), QStringLiteral("note"));

    // Leading blanks are part of a name.
    nameEdit()->setText(QStringLiteral(" C"));
    click("btUlozit");
    QVERIFY(shown().isEmpty());
    // The leading blank is stored, so only a name that is entirely blank is refused.
    QCOMPARE(storedNames(), before + QStringList{QStringLiteral(" C")});
}

void TestCodeListWindows::deletion_data()
{
    AddKindColumns();
    QTest::addColumn<bool>("confirm"); // [obecne] PotvrzovatSmazani
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    AddKindRows(
        "asked, Yes", [](QTestData& row, Kind) { row << true << int(ResultYes) << true; }, OfTheRefuelling);
    AddKindRows(
        "asked, No", [](QTestData& row, Kind) { row << true << int(ResultNo) << false; }, OfTheRefuelling);
    AddKindRows(
        "not asked", [](QTestData& row, Kind) { row << false << 0 << true; }, OfTheRefuelling);
}

void TestCodeListWindows::deletion()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    prepare();
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", confirm);
    const int id = add(QStringLiteral("Gon"));
    open();
    startEdit(QStringLiteral("Gon"));
    if (confirm)
        m_world->dialogs.answer(answer);
    // The row deleted is the one loaded by startEdit, so the edit state after the deletion is
    // checked too.
    click("btSmazat");

    QCOMPARE(shown().size(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(shown()[0].className, QStringLiteral("TfmAnoNe"));
        QCOMPARE(shown()[0].caption, Preloz("Dialogs", "ConfirmRecordDeletion"));
        QCOMPARE(shown()[0].text, Preloz("Dialogs", "DeleteRecordQuestion"));
    }
    QCOMPARE(storedNames().contains(QStringLiteral("Gon")), !deleted);
    QCOMPARE(shownNames().contains(QStringLiteral("Gon")), !deleted);
    // No keeps the edit; a deletion ends it.
    QCOMPARE(window()->idupr, deleted ? 0 : id);
}

void TestCodeListWindows::refusedDeletionEndsTheEdit_data()
{
    AddKindColumns();
    QTest::addColumn<QString>("user"); // what holds the refused row: "default" or the using table
    QTest::addColumn<QString>("refusal");
    AddKindRows(
        "default",
        [](QTestData& row, Kind kind) {
            // Only the refuelling lists have a default row; its refusal text differs between
            // stations and fuels.
            row << "default" << (kind == Kind::Stations ? "dlgPSCantDelDefPS" : "dlgFlsCantDelDefFuel");
        },
        [](Kind kind) { return !namesOf(kind).office; });
    AddKindRows("used", [](QTestData& row, Kind kind) {
        switch (kind) {
        case Kind::Stations:
            row << "tankovani"
                << "dlgPSCantDelUsedPS";
            break;
        case Kind::Fuels:
            row << "tankovani"
                << "dlgFlsCantDelUsedFuel";
            break;
        case Kind::Groups:
            row << "ridici_ridicaky"
                << "dlgDLGroupsCantDelUsedGroup";
            break;
        case Kind::Positions:
            row << "ridici"
                << "dlgCtgPosCantDelUsedPositionDrivers";
            break;
        case Kind::Categories:
            row << "firmy"
                << "dlgCtgPosCantDelUsedCategory";
            break;
        }
    });
    AddKindRows(
        "used by a contact",
        [](QTestData& row, Kind) {
            row << "kontakty"
                << "dlgCtgPosCantDelUsedPositionContacts";
        },
        [](Kind kind) { return kind == Kind::Positions; });
}

// Depending on the user column, a refuelling, a driver's licence group, a company or a person is
// made to point at row b. Deleting b is then refused with b's name as the first placeholder.
void TestCodeListWindows::refusedDeletionEndsTheEdit()
{
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    prepare();
    const int a = add(QStringLiteral("A"), QStringLiteral("first"));
    int b = 0;
    QStringList args;
    if (user == QLatin1String("default")) {
        // In the default case no row is added; b is taken as id 1 for stations and 2 for fuels.
        b = m_kind == Kind::Stations ? 1 : 2;
    } else {
        b = add(QStringLiteral("B"), QStringLiteral("second"));
        const QStringList person{QStringLiteral("jmeno"), QStringLiteral("prijmeni")};
        const QVariantList jan{QStringLiteral("Jan"), QStringLiteral("Novak")};
        if (user == QLatin1String("tankovani")) {
            AddRow(user,
                   {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"),
                    QStringLiteral("litru"), QStringLiteral("cena_za_l"), QStringLiteral("celkova_cena"),
                    m_kind == Kind::Stations ? QStringLiteral("pumpa") : QStringLiteral("phm")},
                   {AddVehicle(QStringLiteral("Car")), QDate(2021, 3, 4), 1000, 40, 30, 1200, b});
            // A fuel's refusal names a refuelling that uses it.
            if (m_kind == Kind::Fuels)
                args << QStringLiteral("3/4/2021");
        } else if (user == QLatin1String("ridici_ridicaky")) {
            // The linking row needs a driver, so one is added in ridici first and its id is used.
            AddRow(user, {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
                   {AddRow(QStringLiteral("ridici"), person, jan), b});
        } else if (user == QLatin1String("firmy")) {
            AddRow(user, {QStringLiteral("nazev"), QStringLiteral("ktgid")}, {QStringLiteral("Firma"), b});
        } else {
            AddRow(user, person + QStringList{QStringLiteral("pozice")}, jan + QVariantList{b});
        }
    }
    // Read from the database because the default row's name is not written by the test.
    const QString refused =
        Scalar(Database::main(),
               QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(m_names.nameColumn, m_names.table), {b})
            .toString();
    // The refused name is always the first argument. For fuels it comes before the refuelling's
    // date added above.
    args.prepend(refused);
    open();
    const QStringList before = storedNames();

    // Edit A, choose the other, its deletion is asked and then refused with its name: the edit
    // ends, the fields keep their texts, and the next Save adds a row.
    startEdit(QStringLiteral("A"));
    QCOMPARE(window()->idupr, a);
    select(refused);
    // No confirmation setting is written, yet a question is expected, so the world's own settings
    // ask before deleting.
    m_world->dialogs.answer(ResultYes);
    click("btSmazat");
    // The confirmation comes first and the refusal second. No further dialog may follow, and the
    // list must be unchanged.
    QCOMPARE(shown().size(), 2);
    QCOMPARE(shown()[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(shown()[1].className, QStringLiteral("TfmError"));
    QCOMPARE(shown()[1].text,
             FillPlaceholders(Preloz("Dialogs", refusal), QVariantList(args.begin(), args.end())));
    QCOMPARE(storedNames(), before);
    QCOMPARE(window()->idupr, 0);
    QCOMPARE(nameEdit()->text(), QStringLiteral("A"));

    nameEdit()->setText(QStringLiteral("N"));
    click("btUlozit");
    // Still two dialogs: the Save adds "N" as a new row rather than renaming A, and A's note stays
    // as it was.
    QCOMPARE(shown().size(), 2);
    QCOMPARE(storedNames(), before + QStringList{QStringLiteral("N")});
    if (memo())
        QCOMPARE(storedNote(a), QStringLiteral("first"));
}

void TestCodeListWindows::failedSaveKeepsTheFields_data()
{
    // A list without notes has no field that takes more than its column.
    AddKindColumns();
    AddKindRows(
        "", [](QTestData&, Kind) {}, WithMemo);
}

void TestCodeListWindows::failedSaveKeepsTheFields()
{
    prepare();
    const int id = add(QStringLiteral("K"), QStringLiteral("short"));
    open();
    startEdit(QStringLiteral("K"));
    nameEdit()->setText(QStringLiteral("K2"));
    // A pasted note longer than the column holds: the engine refuses it.
    const QString note(m_names.noteLength + 1, QLatin1Char('n'));
    memo()->setPlainText(note);
    click("btUlozit");

    QCOMPARE(shown().size(), 1);
    const QString text = shown().first().text;
    // The engine's own message sits between these two texts, so only the start and the end are
    // compared.
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(text));
    QVERIFY(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")));
    QCOMPARE(nameEdit()->text(), QStringLiteral("K2"));
    QCOMPARE(memo()->toPlainText(), note);
    // The edit stays open and the name is not renamed, so the rename and the note were refused
    // together with nothing left in a transaction.
    QCOMPARE(window()->idupr, id);
    QCOMPARE(storedNote(id), QStringLiteral("short"));
    QVERIFY(storedNames().contains(QStringLiteral("K")));
    QVERIFY(!Database::main().inTransaction());
}

void TestCodeListWindows::keys_data()
{
    AddKindColumns();
    QTest::addColumn<QString>("focus"); // "list", "name", "memo" or a button's name
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect"); // "saved", "deleted" or "none"
    AddKindRows(
        "Del in the list", [](QTestData& row, Kind) { row << "list" << int(Qt::Key_Delete) << "deleted"; },
        OfTheRefuelling);
    AddKindRows(
        "Del on Save", [](QTestData& row, Kind) { row << "btUlozit" << int(Qt::Key_Delete) << "deleted"; },
        [](Kind kind) { return kind == Kind::Stations; });
    AddKindRows("Del in the name",
                [](QTestData& row, Kind) { row << "name" << int(Qt::Key_Delete) << "none"; });
    // The station's note keeps Del for its text; the office's memos do not.
    AddKindRows(
        "Del in the memo",
        [](QTestData& row, Kind kind) {
            row << "memo" << int(Qt::Key_Delete) << (kind == Kind::Stations ? "none" : "deleted");
        },
        WithMemo);
    // In the office's windows, Enter saves even from the memo, where a plain text edit would
    // otherwise take it as a new line.
    AddKindRows(
        "Enter in the memo", [](QTestData& row, Kind) { row << "memo" << int(Qt::Key_Return) << "saved"; },
        OfTheOffice);
}

void TestCodeListWindows::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, effect);
    prepare();
    // With confirmation off, a Delete acts at once, so any dialog at all fails the check below.
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    add(QStringLiteral("Old"));
    open();
    const QStringList before = storedNames();
    // "Old" is only selected, not loaded for editing, so a save adds "New" as a new row rather
    // than renaming "Old".
    select(QStringLiteral("Old"));
    nameEdit()->setText(QStringLiteral("New"));
    QWidget* target = focus == QLatin1String("list")   ? static_cast<QWidget*>(list())
                      : focus == QLatin1String("name") ? static_cast<QWidget*>(nameEdit())
                      : focus == QLatin1String("memo") ? static_cast<QWidget*>(memo())
                                                       : child(qPrintable(focus));
    KeyClick(target, Qt::Key(key));

    QVERIFY(shown().isEmpty());
    if (effect == QLatin1String("saved")) {
        QCOMPARE(storedNames(), before + QStringList{QStringLiteral("New")});
    } else if (effect == QLatin1String("deleted")) {
        QCOMPARE(storedNames().size(), before.size() - 1);
        QVERIFY(!storedNames().contains(QStringLiteral("Old")));
    } else {
        QCOMPARE(storedNames(), before);
    }
}

void TestCodeListWindows::escCloses_data()
{
    AddKindColumns();
    // Only the fuels' window is checked here.
    AddKindRows(
        "", [](QTestData&, Kind) {}, [](Kind kind) { return kind == Kind::Fuels; });
}

void TestCodeListWindows::escCloses()
{
    prepare();
    open();
    nameEdit()->setText(QStringLiteral("Uns"));
    // Escape closes the window as accepted but does not save the text typed.
    KeyClick(nameEdit(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(!storedNames().contains(QStringLiteral("Uns")));
}

void TestCodeListWindows::commandsOpenTheWindows_data()
{
    opens_data();
}

void TestCodeListWindows::commandsOpenTheWindows()
{
    prepare();
    // Each subsystem registers only its own commands, so the one matching the row's list is
    // called.
    if (m_names.office)
        Office::registerCommands();
    else
        Refuelling::registerCommands();
    const QString command = m_names.command;
    // The command is enabled only while the main window is connected.
    m_world->main.connected = false;
    QVERIFY(!Commands::enabled(command));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(command));
    QString shownWord;
    // The window is run by the command itself, so the scripted answer reads lblCo, which only
    // TfmKatgPozice has, and then closes the window with Escape.
    m_world->dialogs.answer([&shownWord](QDialog* dialog) {
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblCo")))
            shownWord = label->text();
        KeyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    // run() must report that the command ran; exactly one dialog, this list's window, must have
    // been shown.
    QVERIFY(Commands::run(command));

    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown()[0].objectName, QString::fromLatin1(m_names.window));
    QCOMPARE(shown()[0].caption, Preloz(m_names.caption));
    QCOMPARE(shownWord, m_names.word);
    // The code lists of names leave the main window as it was.
    QCOMPARE(m_world->main.listReloads, 0);
    QCOMPARE(m_world->main.vehicleReloads, 0);
}

QTEST_MAIN(TestCodeListWindows)
#include "test_code_list_windows.moc"
