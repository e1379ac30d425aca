// The fidelity points' window, shown offscreen and driven by its controls' names on a real
// database, with scripted message boxes and a fake main window; and the command that opens it.
// The code lists of names have their own tests, one table for the refuelling's and the office's.

#include <memory>

#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "KeyInput.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/MainListMode.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmBody.h"

// Lets MainListMode be a column type in QTest data tables, as in commandOpensTheWindow_data.
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// The main window and its vehicle log, which also tells how the main list was reloaded.
class RecordingMainWindow : public FakeMainWindow
{
public:
    // Calls the fake's own reload first and then records the mode, so commandOpensTheWindow can
    // tell how many reloads happened and in which mode.
    void reload(MainListMode mode) override
    {
        FakeMainWindow::reload(mode);
        reloads << mode;
    }
    QList<MainListMode> reloads;
};

} // namespace

class TestPointsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointsOpen();
    void pointsSaveEditAndTotal();
    void clickAfterEditEndsTheEdit();
    void blankNamesAndTotals();
    void blankQuantitySavesNothing();
    void quantityTakesDigitsOnly_data();
    void quantityTakesDigitsOnly();
    void pointsSort_data();
    void pointsSort();
    void headerClickOnEmptyPointsListChangesNothing();
    void pointsDeletion_data();
    void pointsDeletion();
    void namingTheBlankRows_data();
    void namingTheBlankRows();
    void failedPointsSaveKeepsTheFields_data();
    void failedPointsSaveKeepsTheFields();
    void closingEndsTheEdit();

    void commandOpensTheWindow_data();
    void commandOpensTheWindow();

private:
    void open(QDialog* window);
    // Looks up a control of the open window by object name. A missing control stops the run with
    // its name instead of crashing on a null pointer.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    // m_list holds the list's object name, set by openPoints.
    QTreeWidget* list() const { return child<QTreeWidget>(m_list); }
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    void openPoints();
    // The cast holds because openPoints creates the window as a TfmBody.
    TfmBody* points() const { return static_cast<TfmBody*>(m_window.get()); }
    // The points list's row with these points (each test's rows have different ones).
    QRect pointsRow(int value) const;
    QStringList pointsColumn(int column) const;
    void clickHeader(int column);
    // A double click as the mouse gives it: press, release, double click, release.
    void doubleClickPoints(int value);
    // Types into the points fields: the sign, the quantity and the programme's name.
    void typePoints(const QString& sign, const QString& quantity, const QString& name);
    QComboBox* nameCombo() const { return child<QComboBox>("cboNazev"); }
    QLineEdit* quantity() const { return child<QLineEdit>("ledBody"); }
    // lblSoucet shows the total for the programme of the clicked row.
    QString total() const { return child<QLabel>("lblSoucet")->text(); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingMainWindow> m_main;
    std::unique_ptr<QDialog> m_window;
    // Empty until openPoints names the list control.
    const char* m_list = "";
};

// Runs before each test: a connected fake main window, US English, and a new database opened
// directly on Database::main().
void TestPointsWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_main = std::make_unique<RecordingMainWindow>();
    m_main->connected = true;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = m_env->dataFolder() + QStringLiteral("codelists.fdb");
    InstallNewDatabase(path);
    Database::main().open(ParamsFor(path));
}

// Tears down in reverse order of init. clearForTesting drops the commands that
// commandOpensTheWindow registers.
void TestPointsWindow::cleanup()
{
    m_window.reset();
    Database::main().close();
    Commands::clearForTesting();
    QLocale::setDefault(QLocale::c());
    m_main.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Takes ownership of the dialog and waits until it is the active window, since the key clicks and
// focus checks below need it focused.
void TestPointsWindow::open(QDialog* window)
{
    m_window.reset(window);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestPointsWindow::openPoints()
{
    m_list = "lvBody";
    open(new TfmBody);
}

// Finds the row by exact text in column 2, the points column. The tests give each row distinct
// points so that exactly one matches; otherwise the run stops.
QRect TestPointsWindow::pointsRow(int value) const
{
    const QList<QTreeWidgetItem*> items = list()->findItems(QString::number(value), Qt::MatchExactly, 2);
    if (items.size() != 1)
        qFatal("no single row with %d points", value);
    return list()->visualItemRect(items.first());
}

// Texts of one column in the list's current, sorted order.
QStringList TestPointsWindow::pointsColumn(int column) const
{
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        out << list()->topLevelItem(i)->text(column);
    return out;
}

void TestPointsWindow::doubleClickPoints(int value)
{
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(value).center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(value).center());
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, pointsRow(value).center());
}

// Clicks 10 pixels in from the section's left edge, which lies inside every column at widths of
// 100 or 120.
void TestPointsWindow::clickHeader(int column)
{
    QHeaderView* header = list()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

// setCurrentText on the sign combo picks its matching item. The quantity is set with setText,
// which keeps ten digits that insert refuses, as failedPointsSaveKeepsTheFields needs.
void TestPointsWindow::typePoints(const QString& sign, const QString& digits, const QString& name)
{
    child<QComboBox>("cboZnamenko")->setCurrentText(sign);
    quantity()->setText(digits);
    nameCombo()->setEditText(name);
}

void TestPointsWindow::pointsOpen()
{
    // Fixes the clock so the date field's default, 2021-06-01, is known.
    setNow(QDateTime(QDate(2021, 6, 1), QTime(12, 0)));
    Fixture::AddPoints(5, QStringLiteral("Miles"), QDate(2021, 2, 1));
    Fixture::AddPoints(7, QStringLiteral("Club"), QDate(2020, 12, 24));
    Fixture::AddPoints(9, QStringLiteral("Club"), QDate(2021, 1, 10));
    // With BarevneRadky on, the list uses alternating row colours, as checked below.
    m_env->settings().WriteBool("obecne", "BarevneRadky", true);
    openPoints();

    QCOMPARE(m_window->objectName(), QStringLiteral("fmBody"));
    QCOMPARE(m_window->windowTitle(), Preloz("Dialogs", "dlgFPCaption"));
    QCOMPARE(child<QLabel>("lblBody")->text(), Preloz("Dialogs", "dlgFPQuantity"));
    QCOMPARE(child<QLabel>("lblCelkem")->text(), Preloz("Dialogs", "dlgFPTotal"));
    QVERIFY(child<QLabel>("lblSoucet")->font().bold());
    QCOMPARE(list()->headerItem()->text(2), Preloz("Other", "ColQuantity"));
    QCOMPARE(QList<int>({list()->columnWidth(0), list()->columnWidth(1), list()->columnWidth(2)}),
             QList<int>({120, 120, 100}));
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 6, 1));
    QCOMPARE(child<QComboBox>("cboZnamenko")->currentText(), QStringLiteral("+"));
    QCOMPARE(child<QComboBox>("cboZnamenko")->count(), 2);
    // 2147483647 is the largest 32-bit int. insert accepts these ten digits, while
    // quantityTakesDigitsOnly shows 2147483648 being refused.
    quantity()->insert(QStringLiteral("2147483647")); // every count the column holds
    QCOMPARE(quantity()->text(), QStringLiteral("2147483647"));
    quantity()->clear();
    QCOMPARE(nameCombo()->lineEdit()->maxLength(), 20);
    // Two names: Club is on two rows but appears once in the combo.
    QCOMPARE(nameCombo()->count(), 2);
    QVERIFY(nameCombo()->currentText().isEmpty());
    QVERIFY(!child<QToolButton>("btPojmenujPrazdne")->icon().isNull());
    // By date, in the program's short date format.
    QCOMPARE(pointsColumn(0), QStringList({"12/24/2020", "1/10/2021", "2/1/2021"}));
    QCOMPARE(pointsColumn(2), QStringList({"7", "9", "5"}));
    QCOMPARE(list()->header()->sortIndicatorSection(), 0);
    QVERIFY(list()->alternatingRowColors());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestPointsWindow::pointsSaveEditAndTotal()
{
    Fixture::AddPoints(20, QStringLiteral("Club"));
    Fixture::AddPoints(100, QStringLiteral("Miles"));
    openPoints();
    child<QDateEdit>("dtpDatum")->setDate(QDate(2021, 5, 6));
    typePoints(QStringLiteral("-"), QStringLiteral("15"), QStringLiteral("Club"));
    // Return in the quantity field saves a new row because idupr is 0, meaning no row is being
    // edited.
    KeyClick(quantity(), Qt::Key_Return);

    QVERIFY(m_dialogs->shown.isEmpty());
    // The highest id is the row just saved.
    const int id = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM body")).toInt();
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT body FROM body WHERE id = ?"), {id}).toInt(),
             -15);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT datum FROM body WHERE id = ?"), {id}).toDate(),
             QDate(2021, 5, 6));
    // The quantity and the name are emptied; the date and the sign stay for the next entry.
    QVERIFY(quantity()->text().isEmpty());
    QVERIFY(nameCombo()->currentText().isEmpty());
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 5, 6));
    QCOMPARE(child<QComboBox>("cboZnamenko")->currentText(), QStringLiteral("-"));
    QCOMPARE(nameCombo()->count(), 2);
    QCOMPARE(points()->idupr, 0);

    // A click shows its programme's total: +20 and -15.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(-15).center());
    // Club's +20 and -15 make 5; Miles has only its 100.
    QCOMPARE(total(), QStringLiteral("5"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(100).center());
    QCOMPARE(total(), QStringLiteral("100"));

    // A double click edits: the sign and the number apart.
    child<QComboBox>("cboZnamenko")->setCurrentText(QStringLiteral("+"));
    // The sign was set to + first, so loading the row can be seen to set it back to -.
    doubleClickPoints(-15);
    QCOMPARE(points()->idupr, id);
    QCOMPARE(child<QComboBox>("cboZnamenko")->currentText(), QStringLiteral("-"));
    QCOMPARE(quantity()->text(), QStringLiteral("15"));
    QCOMPARE(nameCombo()->currentText(), QStringLiteral("Club"));
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 5, 6));
    // Focus moves to the quantity field, ready for a new number.
    QCOMPARE(m_window->focusWidget(), quantity());

    quantity()->setText(QStringLiteral("12"));
    // Saving while idupr holds an id updates that row to -12, leaves the count at 3 and ends the
    // edit.
    click("btUlozit");
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT body FROM body WHERE id = ?"), {id}).toInt(),
             -12);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM body")).toInt(), 3);
    QCOMPARE(points()->idupr, 0);
}

void TestPointsWindow::clickAfterEditEndsTheEdit()
{
    const int edited = Fixture::AddPoints(20, QStringLiteral("Club"));
    Fixture::AddPoints(30, QStringLiteral("Miles"));
    openPoints();
    doubleClickPoints(20);
    QCOMPARE(points()->idupr, edited);
    // A single click on another row ends the edit and shows that row's programme total. The fields
    // keep the edited row's values.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(30).center());
    QCOMPARE(points()->idupr, 0);
    QCOMPARE(total(), QStringLiteral("30"));

    // Save adds a row with the fields as the edit left them.
    quantity()->setText(QStringLiteral("25"));
    // The save inserts a new Club row with 25 and leaves the edited row at 20.
    click("btUlozit");
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT body FROM body WHERE id = ?"), {edited}).toInt(),
             20);
    QCOMPARE(Scalar(Database::main(),
                    QStringLiteral("SELECT COUNT(*) FROM body WHERE body = 25 AND nazev = 'Club'"))
                 .toInt(),
             1);
}

void TestPointsWindow::blankNamesAndTotals()
{
    // One row with NULL as its name and, next, one with an empty string.
    Fixture::AddPoints(40); // no programme name at all
    Fixture::AddPoints(3, QStringLiteral(""));
    openPoints();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(3).center());
    QCOMPARE(total(), QStringLiteral("3"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(40).center());
    // The empty-string row totals 3, but a click on the NULL-named row shows no total at all.
    QVERIFY(total().isEmpty());

    // Saved with an empty name field: empty, not NULL, and totalled with the other empty one.
    typePoints(QStringLiteral("+"), QStringLiteral("4"), QString());
    // The empty name field is stored as an empty string, so the empty-named rows now total 3 + 4 =
    // 7.
    click("btUlozit");
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT nazev FROM body WHERE body = 4")), QVariant(""));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, pointsRow(4).center());
    QCOMPARE(total(), QStringLiteral("7"));
}

void TestPointsWindow::blankQuantitySavesNothing()
{
    openPoints();
    // Both an empty and a spaces-only quantity are tried. Return in the name field saves nothing
    // and shows no dialog.
    for (const QString& blank : {QString(), QStringLiteral("  ")}) {
        quantity()->setText(blank);
        nameCombo()->setEditText(QStringLiteral("Club"));
        KeyClick(nameCombo()->lineEdit(), Qt::Key_Return);
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM body")).toInt(), 0);
    // The typed name stays in the field after the refused saves.
    QCOMPARE(nameCombo()->currentText(), QStringLiteral("Club"));
}

void TestPointsWindow::quantityTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");
    // Typed keys that are not digits are dropped: the letter, sign, point and space leave 1234.
    QTest::newRow("typed") << "1a2-3. 4"
                           << ""
                           << "1234" << false;
    // A pasted run of digits is appended to what was typed.
    QTest::newRow("pasted digits") << "1"
                                   << "25"
                                   << "125" << false;
    // A paste with a sign, blanks, other text or a value above 2147483647 is refused whole, with
    // one warning. The field keeps what was typed before it.
    QTest::newRow("pasted negative number") << ""
                                            << "-5"
                                            << "" << true;
    QTest::newRow("pasted signed with blanks") << ""
                                               << " +42"
                                               << "" << true;
    QTest::newRow("pasted text") << "1"
                                 << "2,5 pts"
                                 << "1" << true;
    QTest::newRow("pasted beyond the column") << ""
                                              << "2147483648"
                                              << "" << true;
}

void TestPointsWindow::quantityTakesDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, warned);
    openPoints();
    // Keys go into the field one at a time; insert then stands in for a paste of the whole text.
    KeyClicks(quantity(), typed);
    if (!pasted.isEmpty())
        quantity()->insert(pasted);    // as a paste does
    QCoreApplication::processEvents(); // the warning follows the refused paste
    QTEST(quantity()->text(), "expected");
    QCOMPARE(m_dialogs->shown.size(), warned ? 1 : 0);
    // A warned case leaves nothing to save.
    if (warned)
        return;

    // The sign has a list of its own: "-" and "1234" are -1234.
    child<QComboBox>("cboZnamenko")->setCurrentText(QStringLiteral("-"));
    // The table has a single row here, so the one-value query below reads it.
    click("btUlozit");
    QFETCH(QString, expected);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT body FROM body")).toInt(), -expected.toInt());
}

void TestPointsWindow::pointsSort_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("order"); // the points of the rows
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("reversed");

    // By date the rows run -3 (2020-12-31), 10 (2021-01-09), 200 (2021-01-10), 25 (2021-11-02).
    QTest::newRow("opened: by date") << QList<int>{} << QList<int>{-3, 10, 200, 25} << 0 << false;
    QTest::newRow("date again: reversed") << QList<int>{0} << QList<int>{25, 200, 10, -3} << 0 << true;
    // The row without a name sorts first, then bonus, Club and miles, with case ignored.
    QTest::newRow("name: ignoring case") << QList<int>{1} << QList<int>{200, 25, -3, 10} << 1 << false;
    // Sorted as numbers; as text, the order would be -3, 10, 200, 25.
    QTest::newRow("quantity: as numbers") << QList<int>{2} << QList<int>{-3, 10, 25, 200} << 2 << false;
    QTest::newRow("quantity twice: reversed") << QList<int>{2, 2} << QList<int>{200, 25, 10, -3} << 2 << true;
}

void TestPointsWindow::pointsSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, order);
    QFETCH(int, column);
    QFETCH(bool, reversed);
    // The names mix upper and lower case and one is NULL, so case-blind name sorting can be told
    // apart from plain ordering.
    Fixture::AddPoints(10, QStringLiteral("miles"), QDate(2021, 1, 9));
    Fixture::AddPoints(200, QVariant(), QDate(2021, 1, 10));
    Fixture::AddPoints(-3, QStringLiteral("Club"), QDate(2020, 12, 31));
    Fixture::AddPoints(25, QStringLiteral("bonus"), QDate(2021, 11, 2));
    openPoints();
    for (int c : clicks)
        clickHeader(c);

    QStringList expected;
    for (int value : order)
        expected << QString::number(value);
    QCOMPARE(pointsColumn(2), expected);
    QCOMPARE(points()->SortColumn, column);
    QCOMPARE(points()->SortReverse, reversed);
    QCOMPARE(list()->header()->sortIndicatorSection(), column);
    QCOMPARE(list()->header()->sortIndicatorOrder(), reversed ? Qt::DescendingOrder : Qt::AscendingOrder);

    // A save reloads in the chosen order.
    typePoints(QStringLiteral("+"), QStringLiteral("1"), QStringLiteral("zeta"));
    child<QDateEdit>("dtpDatum")->setDate(QDate(2021, 1, 9));
    click("btUlozit");
    QCOMPARE(pointsColumn(2).size(), 5);
    // The new row, 1 point named zeta on 2021-01-09, is placed against the 200 row. Ascending, it
    // comes before it by date (01-09 before 01-10) and by quantity, but after it by name, since
    // the nameless row sorts first. Reversal swaps each case.
    QCOMPARE(pointsColumn(2).indexOf(QStringLiteral("1")) < pointsColumn(2).indexOf(QStringLiteral("200")),
             column == 1 ? reversed : !reversed);
}

void TestPointsWindow::headerClickOnEmptyPointsListChangesNothing()
{
    openPoints();
    // Header clicks while the list is empty, one column clicked twice; the sort stays on column 0,
    // ascending.
    for (int column : {2, 1, 1}) {
        clickHeader(column);
        QCOMPARE(points()->SortColumn, 0);
        QCOMPARE(points()->SortReverse, false);
        QCOMPARE(list()->header()->sortIndicatorSection(), 0);
        QCOMPARE(list()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

void TestPointsWindow::pointsDeletion_data()
{
    QTest::addColumn<bool>("confirm"); // [obecne] PotvrzovatSmazani
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("asked, Yes") << true << int(ResultYes) << true;
    QTest::newRow("asked, No") << true << int(ResultNo) << false;
    // Without the setting, Delete removes the row with no dialog.
    QTest::newRow("not asked") << false << 0 << true;
}

void TestPointsWindow::pointsDeletion()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", confirm);
    const int id = Fixture::AddPoints(20, QStringLiteral("Club"));
    Fixture::AddPoints(30, QStringLiteral("Club"));
    openPoints();
    // The double click selects the row and starts editing it, so Delete acts on that row.
    doubleClickPoints(20);
    // The answer is queued before Delete, which then shows the confirmation.
    if (confirm)
        m_dialogs->answer(answer);
    KeyClick(list(), Qt::Key_Delete);

    QCOMPARE(m_dialogs->shown.size(), confirm ? 1 : 0);
    if (confirm)
        QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "ConfirmRecordDeletion"));
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM body WHERE id = ?"), {id}).toInt(),
             deleted ? 0 : 1);
    QCOMPARE(pointsColumn(2), deleted ? QStringList{"30"} : QStringList({"20", "30"}));
    // A kept row stays in edit; a deleted one ends the edit.
    QCOMPARE(points()->idupr, deleted ? 0 : id);

    // Del in the quantity or the name field edits that field.
    m_dialogs->shown.clear();
    // Delete in the quantity or name field does not reach the list: no dialog is shown and no row
    // is removed.
    for (QWidget* field : {static_cast<QWidget*>(quantity()), static_cast<QWidget*>(nameCombo())}) {
        KeyClick(field, Qt::Key_Delete);
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM body")).toInt(), deleted ? 1 : 2);
}

void TestPointsWindow::namingTheBlankRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored"); // the blank rows' name afterwards; "-" unchanged
    QTest::addColumn<QString>("error");
    QTest::newRow("Club") << "Club" << true << "Club"
                          << "";
    // A name of only spaces renames nothing and shows no error.
    QTest::newRow("all blank") << "   " << true << "-"
                               << "";
    QTest::newRow("cancelled") << "Club" << false << "-"
                               << "";
    // 21 characters, one more than the name field's 20, so the update fails.
    QTest::newRow("longer than the column") << QString(21, QLatin1Char('x')) << true << "-"
                                            << "CantUpdateRecord";
}

void TestPointsWindow::namingTheBlankRows()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    // Rows with a NULL name and an empty name, which the button renames together, plus one named
    // row that is left alone.
    Fixture::AddPoints(1);
    Fixture::AddPoints(2, QStringLiteral(""));
    Fixture::AddPoints(3, QStringLiteral("Miles"));
    openPoints();
    // The scripted answer types into the query's edValue field, then accepts or cancels.
    m_dialogs->answer([typed, ok](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(typed);
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    click("btPojmenujPrazdne");

    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("InputQueryTranslated"));
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "dlgFPRenameAllBlankCaption"));
    // A failed update shows a second dialog whose text starts with the translated error.
    QCOMPARE(m_dialogs->shown.size(), error.isEmpty() ? 1 : 2);
    if (!error.isEmpty())
        QVERIFY(m_dialogs->shown[1].text.startsWith(Preloz("Dialogs", error)));
    const int named =
        Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM body WHERE nazev = ?"), {stored})
            .toInt();
    const int blank = Scalar(Database::main(),
                             QStringLiteral("SELECT COUNT(*) FROM body WHERE nazev IS NULL OR nazev = ''"))
                          .toInt();
    // With "-", no row may carry that name and both blank rows stay blank. Otherwise both carry
    // the new name and none is blank.
    QCOMPARE(named, stored == QLatin1String("-") ? 0 : 2);
    QCOMPARE(blank, stored == QLatin1String("-") ? 2 : 0);
    QCOMPARE(pointsColumn(1).count(QStringLiteral("Club")), stored == QLatin1String("Club") ? 2 : 0);
}

void TestPointsWindow::failedPointsSaveKeepsTheFields_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("error");
    QTest::newRow("new row") << false << "CantSaveRecord";
    QTest::newRow("edited row") << true << "CantUpdateRecord";
}

void TestPointsWindow::failedPointsSaveKeepsTheFields()
{
    QFETCH(bool, editing);
    QFETCH(QString, error);
    const int id = Fixture::AddPoints(20, QStringLiteral("Club"));
    openPoints();
    if (editing)
        doubleClickPoints(20);
    // Ten digits, beyond the range of a 32-bit int, make the save fail in the database.
    typePoints(QStringLiteral("+"), QStringLiteral("9999999999"), QStringLiteral("Club"));
    click("btUlozit");

    // One error dialog: CantSaveRecord for an insert, CantUpdateRecord for an edit.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(m_dialogs->shown[0].text.startsWith(Preloz("Dialogs", error)),
             qPrintable(m_dialogs->shown[0].text));
    // After the failure, the fields, the edit state and the stored sum of 20 are kept, and no
    // transaction is left open.
    QCOMPARE(quantity()->text(), QStringLiteral("9999999999"));
    QCOMPARE(nameCombo()->currentText(), QStringLiteral("Club"));
    QCOMPARE(points()->idupr, editing ? id : 0);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT SUM(body) FROM body")).toInt(), 20);
    QVERIFY(!Database::main().inTransaction());
}

void TestPointsWindow::closingEndsTheEdit()
{
    const int id = Fixture::AddPoints(20, QStringLiteral("Club"));
    openPoints();
    // The list is sorted by points before the edit, so the reopened window can be seen to keep
    // that order.
    clickHeader(2);
    doubleClickPoints(20);
    QCOMPARE(points()->idupr, id);
    // Escape in the quantity field closes the window as accepted and ends the edit.
    KeyClick(quantity(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(points()->idupr, 0);

    // Shown again, it keeps its order and sign.
    open(m_window.release());
    // The same dialog object is shown again, and its sort column and indicator are still 2.
    QCOMPARE(points()->SortColumn, 2);
    QCOMPARE(list()->header()->sortIndicatorSection(), 2);
}

void TestPointsWindow::commandOpensTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<MainListMode>("mode"); // the main list's mode before
    QTest::addColumn<QString>("reloaded");  // how it was reloaded: "" not at all, else both flags as 0/1

    // Each row expects a single reload. Normal and filtered lists come back with neither check
    // mode, while a tank check or suspicious check comes back in its own mode.
    QTest::newRow("normal list") << Commands::mmVernostniBody << "fmBody" << MainListMode::Normal << "00";
    QTest::newRow("tank check") << Commands::mmVernostniBody << "fmBody" << MainListMode::TankVolumeCheck
                                << "10";
    QTest::newRow("suspicious refuellings")
        << Commands::mmVernostniBody << "fmBody" << MainListMode::SuspiciousCheck << "01";
    QTest::newRow("filtered list") << Commands::mmVernostniBody << "fmBody" << MainListMode::Filtered << "00";
}

void TestPointsWindow::commandOpensTheWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(MainListMode, mode);
    QFETCH(QString, reloaded);
    // Registers the refuelling commands into the empty registry that cleanup leaves.
    Refuelling::registerCommands();
    m_main->listMode = mode;
    // The command is disabled while the main window reports no connection, and enabled once it
    // does.
    m_main->connected = false;
    QVERIFY(!Commands::enabled(command));
    m_main->connected = true;
    QVERIFY(Commands::enabled(command));
    // The scripted answer presses Escape in the opened window and returns its result, so run
    // returns once the window has closed.
    m_dialogs->answer([](QDialog* dialog) {
        KeyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    QVERIFY(Commands::run(command));

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, window);
    QStringList reloads;
    // Each reload becomes two flags, tank check then suspicious check, so "10" means one reload in
    // tank-check mode.
    for (const auto& r : std::as_const(m_main->reloads))
        reloads << QStringLiteral("%1%2")
                       .arg(int(r == MainListMode::TankVolumeCheck))
                       .arg(int(r == MainListMode::SuspiciousCheck));
    QCOMPARE(reloads.join(QLatin1Char(',')), reloaded);
    // Opening the points window does not reload the vehicle list.
    QCOMPARE(m_main->vehicleReloads, 0);
}

QTEST_MAIN(TestPointsWindow)
#include "test_points_window.moc"
