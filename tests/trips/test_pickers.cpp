// The driver and customer pickers on a real database, shown offscreen and driven by keys and
// clicks sent to their windows: their rows, the header sort (only a–z folded, kept between
// showings), and what a caller gets after OK, Enter, a double click, Cancel and Esc: the row that
// shows as current, and nothing when none does.

#include <memory>

#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "KeyInput.h"
#include "ListRows.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "gui/SortableList.h"
#include "refuelling/TfmVyberRidice.h"
#include "store/Connection.h"
#include "trips/TfmVyberZakaznika.h"

namespace
{

// Drives the driver and customer pickers against a database that initTestCase installs and fills
// once, with German as the default locale. Each data row gets a new picker from show(). The picker
// is kept in m_picker until cleanup destroys it, and its rows, headers and widths are read
// straight from its tree widget. Clicks go to the window handle through ClickAt and keys through
// KeyClick, so the widgets' own event handling picks rows and sorts. The choosing tests call
// ChooseDriverInto and ChooseCustomerInto and handle their modal picker in the callback given to
// ScriptedDialogs: it notes the current row, ends the dialog and returns its result.
enum class Picker { Drivers, Customers };

using ColumnTexts = QMap<int, QStringList>;
using Headers = QMap<int, QString>;
using Widths = QMap<int, int>;

// A click (or a double click) at `place` in `widget`, sent to its window's handle.
void ClickAt(QWidget* widget, const QPoint& place, bool twice = false)
{
    // Events go to the top-level window's handle, so the point is mapped from the widget's
    // coordinates into the window's. Qt then delivers the event to whatever child lies under it,
    // as with a real click.
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, place);
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

// The centre of the button's own rect, mapped to the window by ClickAt.
void ClickButton(QWidget* button)
{
    ClickAt(button, button->rect().center());
}

// The picker's row whose first column reads `text`, in that column: clicked, or double-clicked.
void ClickRow(QTreeWidget* list, const QString& text, bool twice = false)
{
    // findItems looks in column 0 by default. value(0) gives nullptr when no row matches, and
    // QVERIFY reports that and returns from this helper only.
    QTreeWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    // visualItemRect is in viewport coordinates, so the viewport is the widget clicked. The 10,5
    // offset puts the point inside the row's first cell rather than on its top-left corner.
    ClickAt(list->viewport(), list->visualItemRect(item).topLeft() + QPoint(10, 5), twice);
}

// The header section of `column` is clicked 10 pixels in from its left edge, halfway down, which
// lands inside the section as long as it is wider than 10 pixels.
void ClickHeader(QTreeWidget* list, int column)
{
    QHeaderView* header = list->header();
    ClickAt(header->viewport(), QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

} // namespace

// Lets Picker serve as a QTest data column type in the _data functions.
Q_DECLARE_METATYPE(Picker)

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before all tests, init and cleanup around every data row, and
    // cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsEveryRecord_data();
    void showsEveryRecord();
    void headerClicksSort_data();
    void headerClicksSort();
    void callerGetsTheSelectedRecord_data();
    void callerGetsTheSelectedRecord();
    void emptyListTakesNothing();

private:
    // A picker of its own, shown.
    RecordPicker* show(Picker picker);
    // Only valid after show() has made a picker; otherwise m_picker is null.
    QTreeWidget* list() const { return m_picker->list(); }

    // Holds the data folder that the database file is installed into.
    std::unique_ptr<TestEnvironment> m_env;
    // Answers the modal dialogs that the choosing functions open; its shown list counts them.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordPicker> m_picker;
    // Record ids kept from initTestCase, compared with the row ids and with what a caller gets
    // back.
    int m_driverJan = 0;
    int m_driverAdam = 0;
    int m_contactJan = 0;
    int m_contactAdam = 0;
};

void TestPickers::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // Set before any picker exists, so dates show as the expected "12.01.1980".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    // A failure here stops the whole test case, since every test reads this database.
    QVERIFY(PripojDBExecute());

    // Lower-case "jan" and "adam" show the case folding in the sort. jan's two licences should
    // show joined as "B, C", and jan gets no birth date, so that cell stays empty.
    m_driverJan = Fixture::AddDriver(QStringLiteral("jan"), QStringLiteral("Novák"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    m_driverAdam = Fixture::AddDriver(QStringLiteral("Adam"), QStringLiteral("Zeman"));
    const int adam = m_driverAdam;
    Fixture::AddLicence(m_driverJan, QStringLiteral("B"));
    Fixture::AddLicence(m_driverJan, QStringLiteral("C"));
    Exec(Database::main(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"),
         {QDate(1990, 2, 1), eva});
    Exec(Database::main(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"),
         {QDate(1980, 1, 12), adam});

    // The contacts mirror the drivers and add "Šárka" and "Zdeněk", whose letters outside a–z are
    // not folded. Only jan gets a firm, a position, a mobile number and a note.
    m_contactJan = Fixture::AddContact(QStringLiteral("jan"), QStringLiteral("Novák"));
    Fixture::AddContact(QStringLiteral("Šárka"), QStringLiteral("Malá"));
    Fixture::AddContact(QStringLiteral("Zdeněk"), QStringLiteral("Adámek"));
    m_contactAdam = Fixture::AddContact(QStringLiteral("adam"), QStringLiteral("Zeman"));
    // The ids come from Fixture::NextId before the inserts. jan's contact then points at the new
    // firm and position, so "Acme" and "Driver" appear in jan's row.
    const int firm = Fixture::NextId(QStringLiteral("firmy"));
    Exec(Database::main(), QStringLiteral("INSERT INTO firmy (id, nazev) VALUES (?, ?)"), {firm, "Acme"});
    const int position = Fixture::NextId(QStringLiteral("pozice"));
    Exec(Database::main(), QStringLiteral("INSERT INTO pozice (id, nazev) VALUES (?, ?)"),
         {position, "Driver"});
    Exec(Database::main(),
         QStringLiteral(
             "UPDATE kontakty SET firma=?, pozice=?, telefon_mobilni='777', poznamka='VIP' WHERE id=?"),
         {firm, position, m_contactJan});
}

void TestPickers::init()
{
    // A fresh instance per data row, so shown.size() counts only that row's dialogs.
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestPickers::cleanup()
{
    // Destroys the picker the test showed, so the next row starts from a new one.
    m_picker.reset();
    m_dialogs.reset();
}

void TestPickers::cleanupTestCase()
{
    // The connection is closed and the default locale restored before the environment that holds
    // the database folder is released.
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

// Replacing m_picker destroys any earlier picker. qFatal ends the run if the window is never
// exposed, because the clicks sent later need a mapped window.
RecordPicker* TestPickers::show(Picker picker)
{
    if (picker == Picker::Drivers)
        m_picker = std::make_unique<TfmVyberRidice>();
    else
        m_picker = std::make_unique<TfmVyberZakaznika>();
    m_picker->show();
    if (!QTest::qWaitForWindowExposed(m_picker.get()))
        qFatal("the picker did not show");
    return m_picker.get();
}

// Each row gives the expected title, column count, some header captions and widths, and whole
// columns of text top to bottom. It also gives jan's row and the hidden id column. Drivers sort
// Adam, Eva, jan, so lower-case "jan" files among the capitals. Customers end Zdeněk, Šárka
// because "Š" is not folded to "s".
void TestPickers::showsEveryRecord_data()
{
    QTest::addColumn<Picker>("picker");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<ColumnTexts>("texts"); // whole columns, top to bottom
    QTest::addColumn<int>("janRow");
    QTest::addColumn<int>("idColumn"); // the hidden column that also holds the id; -1 none

    // The first showing sorts by first name, only a–z folded: "Š" after every letter a to z.
    QTest::newRow("drivers") << Picker::Drivers << "Drivers" << 5 << Headers{{2, "Licence groups"}}
                             << Widths{{0, 150}, {3, 150}}
                             << ColumnTexts{{0, {"Adam", "Eva", "jan"}},
                                            {2, {"", "", "B, C"}},
                                            {3, {"12.01.1980", "01.02.1990", ""}}}
                             << 2 << 4;
    // Only jan's contact has a firm, position, phone and note, so columns 2, 3, 4 and 15 are empty
    // elsewhere. With -1 no id column is checked.
    QTest::newRow("customers") << Picker::Customers << "Contacts" << 16
                               << Headers{{2, "Company"}, {15, "Note"}} << Widths{{1, 150}, {2, 100}}
                               << ColumnTexts{{0, {"adam", "jan", "Zdeněk", "Šárka"}},
                                              {2, {"", "Acme", "", ""}},
                                              {3, {"", "Driver", "", ""}},
                                              {4, {"", "777", "", ""}},
                                              {15, {"", "VIP", "", ""}}}
                               << 1 << -1;
}

void TestPickers::showsEveryRecord()
{
    QFETCH(Picker, picker);
    QFETCH(Headers, headers);
    QFETCH(Widths, widths);
    QFETCH(ColumnTexts, texts);
    QFETCH(int, janRow);
    QFETCH(int, idColumn);
    show(picker);

    QTEST(m_picker->windowTitle(), "title");
    QTEST(list()->columnCount(), "columns");
    for (auto h = headers.cbegin(); h != headers.cend(); ++h)
        QCOMPARE(list()->headerItem()->text(h.key()), h.value());
    for (auto w = widths.cbegin(); w != widths.cend(); ++w)
        QCOMPARE(list()->columnWidth(w.key()), w.value());
    // Each listed column is gathered down all top-level rows in shown order, so order and content
    // are checked together.
    for (auto t = texts.cbegin(); t != texts.cend(); ++t) {
        QStringList shown;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            shown << list()->topLevelItem(i)->text(t.key());
        QCOMPARE(shown, t.value());
    }
    // jan's record id is carried in IdRole of column 0. For drivers the same id is also the text
    // of hidden column 4.
    const int jan = picker == Picker::Drivers ? m_driverJan : m_contactJan;
    const QTreeWidgetItem* row = list()->topLevelItem(janRow);
    QCOMPARE(row->data(0, SortableList::IdRole).toInt(), jan);
    if (idColumn >= 0) {
        QCOMPARE(row->text(idColumn), QString::number(jan));
        QVERIFY(list()->isColumnHidden(idColumn));
    }
}

// clicks lists header columns clicked in order on a new picker. It already shows sorted by first
// name ascending, so a single click on column 0 reverses it. Surname ascending gives Malá, Novák,
// Zeman, that is Eva, jan, Adam. For customers Adámek comes first, so Zdeněk, Šárka, jan, adam.
void TestPickers::headerClicksSort_data()
{
    QTest::addColumn<Picker>("picker");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("sortedColumn");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QStringList>("firstNames");

    QTest::newRow("drivers: surname")
        << Picker::Drivers << QList<int>{1} << 1 << false << QStringList{"Eva", "jan", "Adam"};
    QTest::newRow("drivers: surname again, descending")
        << Picker::Drivers << QList<int>{1, 1} << 1 << true << QStringList{"Adam", "jan", "Eva"};
    QTest::newRow("drivers: first name again, descending")
        << Picker::Drivers << QList<int>{0} << 0 << true << QStringList{"jan", "Eva", "Adam"};
    // Dates of birth compare as their texts: 01.02.1990 before 12.01.1980.
    QTest::newRow("drivers: date of birth as text")
        << Picker::Drivers << QList<int>{3} << 3 << false << QStringList{"jan", "Eva", "Adam"};
    QTest::newRow("customers: surname")
        << Picker::Customers << QList<int>{1} << 1 << false << QStringList{"Zdeněk", "Šárka", "jan", "adam"};
    QTest::newRow("customers: surname again, descending")
        << Picker::Customers << QList<int>{1, 1} << 1 << true
        << QStringList{"adam", "jan", "Šárka", "Zdeněk"};
    QTest::newRow("customers: first name again, descending")
        << Picker::Customers << QList<int>{0} << 0 << true << QStringList{"Šárka", "Zdeněk", "jan", "adam"};
}

// After the clicks the order, the reversed flag and the header pictures are checked. Only the
// sorted column may carry a picture.
void TestPickers::headerClicksSort()
{
    QFETCH(Picker, picker);
    QFETCH(QList<int>, clicks);
    QFETCH(int, sortedColumn);
    QFETCH(bool, reversed);
    show(picker);
    for (const int c : clicks)
        ClickHeader(list(), c);

    QTEST(ShownTexts(list()), "firstNames");
    QCOMPARE(m_picker->sorting().sortReversed(), reversed);
    for (int c = 0; c < list()->columnCount(); ++c)
        QCOMPARE(!list()->headerItem()->icon(c).isNull(), c == sortedColumn);
    // The next showing reads the rows again in the kept order, without the header's picture.
    const QStringList order = ShownTexts(list());
    // Hiding and showing the same picker again must keep its order.
    m_picker->hide();
    m_picker->show();
    QCOMPARE(ShownTexts(list()), order);
    QVERIFY(list()->headerItem()->icon(sortedColumn).isNull());
}

// how names the way the dialog is left. An "alone" suffix means no row is clicked first. taken is
// the first name of the row the caller should get, and empty when nothing should be taken.
void TestPickers::callerGetsTheSelectedRecord_data()
{
    QTest::addColumn<Picker>("picker");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("taken"); // the first name of the row the caller gets; empty: none
    // The same seven cases run for both pickers. Only the first row's name differs: "Adam" for
    // drivers, "adam" for customers.
    for (const Picker picker : {Picker::Drivers, Picker::Customers}) {
        const char* name = picker == Picker::Drivers ? "drivers" : "customers";
        const QString first = picker == Picker::Drivers ? QStringLiteral("Adam") : QStringLiteral("adam");
        QTest::addRow("%s: OK", name) << picker << "OK"
                                      << "jan";
        QTest::addRow("%s: Enter", name) << picker << "Enter"
                                         << "jan";
        QTest::addRow("%s: double click", name) << picker << "double click"
                                                << "jan";
        QTest::addRow("%s: Cancel", name) << picker << "Cancel" << QString();
        QTest::addRow("%s: Esc", name) << picker << "Esc" << QString();
        // The list has the focus as the picker opens, and its first row shows as current: that
        // row is the one taken.
        QTest::addRow("%s: OK at once", name) << picker << "OK alone" << first;
        QTest::addRow("%s: Enter at once", name) << picker << "Enter alone" << first;
        // Ctrl and a click give the chosen row up: none shows as current, none is taken.
        QTest::addRow("%s: choice given up", name) << picker << "Ctrl click" << QString();
    }
}

// The callback runs while the choosing function shows its dialog. It picks a row, notes the
// current row and whether it is selected, then ends the dialog by key or button. The caller's id
// and line edit are checked afterwards.
void TestPickers::callerGetsTheSelectedRecord()
{
    QFETCH(Picker, picker);
    QFETCH(QString, how);
    QFETCH(QString, taken);
    // The program's own picker, as an editor shows it.
    QString current; // the row that shows as current when the picker is left: "-" for none
    bool currentSelected = false;
    m_dialogs->answer([&](QDialog* dialog) {
        auto* shown = static_cast<RecordPicker*>(dialog);
        QTreeWidget* rows = shown->list();
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown))
            qFatal("the picker did not show");
        if (how == QLatin1String("double click")) {
            ClickRow(rows, QStringLiteral("jan"), true);
        } else {
            // Every case but the "alone" ones first clicks jan, so jan becomes the current row.
            if (!how.endsWith(QLatin1String("alone")))
                ClickRow(rows, QStringLiteral("jan"));
            // A Ctrl click on the row just clicked gives it up. The test expects no current row
            // afterwards.
            if (how == QLatin1String("Ctrl click")) {
                QTreeWidgetItem* jan = rows->findItems(QStringLiteral("jan"), Qt::MatchExactly).value(0);
                QTest::mouseClick(
                    shown->windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                    rows->viewport()->mapTo(shown, rows->visualItemRect(jan).topLeft() + QPoint(10, 5)));
            }
            // Read before the dialog is ended, since the closing step is what hands the row to the
            // caller.
            current = rows->currentItem() ? rows->currentItem()->text(0) : QStringLiteral("-");
            currentSelected = rows->currentItem() && rows->currentItem()->isSelected();
            if (how.startsWith(QLatin1String("Enter")))
                KeyClick(rows, Qt::Key_Return);
            else if (how == QLatin1String("Esc"))
                KeyClick(rows, Qt::Key_Escape);
            else
                ClickButton(shown->findChild<QPushButton*>(
                    how == QLatin1String("Cancel") ? QStringLiteral("btStorno") : QStringLiteral("btOk")));
        }
        // The dialog's result after the closing step, which is what the scripted dialog reports
        // back to the choosing function.
        return shown->result();
    });
    // The line edit starts with "unchanged", so a case that takes nothing can be told apart from
    // one that writes a name.
    PickedId id;
    QLineEdit name;
    name.setText(QStringLiteral("unchanged"));
    if (picker == Picker::Drivers)
        ChooseDriverInto(&id, &name);
    else
        ChooseCustomerInto(&id, &name);
    // Exactly one picker must have been shown for each choice.
    QCOMPARE(m_dialogs->shown.size(), 1);
    // Only these cases leave the current row to the picker itself. In the others jan was clicked
    // and is current anyway.
    if (how.endsWith(QLatin1String("alone")) || how == QLatin1String("Ctrl click")) {
        QCOMPARE(current, taken.isEmpty() ? QStringLiteral("-") : taken);
        QCOMPARE(currentSelected, !taken.isEmpty());
    }
    // Maps each first name to the record id and "first surname" text the caller should receive.
    const QMap<QString, QPair<int, QString>> people =
        picker == Picker::Drivers
            ? QMap<QString, QPair<int, QString>>{{"jan", {m_driverJan, "jan Novák"}},
                                                 {"Adam", {m_driverAdam, "Adam Zeman"}}}
            : QMap<QString, QPair<int, QString>>{{"jan", {m_contactJan, "jan Novák"}},
                                                 {"adam", {m_contactAdam, "adam Zeman"}}};
    // An empty PickedId when nothing is taken; otherwise the id of the named person.
    QCOMPARE(id, taken.isEmpty() ? PickedId() : PickedId::of(people.value(taken).first));
    QCOMPARE(name.text(), taken.isEmpty() ? QStringLiteral("unchanged") : people.value(taken).second);
}

// A picker with no rows shows none as current, and OK or Enter takes nothing.
void TestPickers::emptyListTakesNothing()
{
    // A picker built directly, with no parent, one column 150 wide and a loader that returns no
    // rows, so its list stays empty.
    RecordPicker empty({QStringLiteral("fmEmpty"),
                        QStringLiteral("lvEmpty"),
                        QStringLiteral("Drivers"),
                        {QStringLiteral("ColName(Person)")},
                        {150},
                        320,
                        [] { return QList<PickerRow>(); }},
                       nullptr);
    // Starts true, so the check below passes only if the callback ran and saw neither a current
    // item nor a selection.
    bool current = true;
    m_dialogs->answer([&](QDialog* dialog) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            qFatal("the picker did not show");
        current = empty.list()->currentItem() != nullptr || !empty.list()->selectedItems().isEmpty();
        // Enter on an empty list must not accept a row.
        KeyClick(empty.list(), Qt::Key_Return);
        return dialog->result();
    });
    int id = -1;
    QStringList cells{QStringLiteral("unchanged")};
    // choose reports false and must leave both outputs as they were: id still -1 and the single
    // "unchanged" cell.
    QVERIFY(!empty.choose(&id, &cells));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(!current);
    QCOMPARE(id, -1);
    QCOMPARE(cells, QStringList{QStringLiteral("unchanged")});
}

// QTEST_MAIN makes a full application object, which the shown pickers need.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
