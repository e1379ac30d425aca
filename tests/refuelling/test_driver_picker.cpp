// The driver picker on a real database: its rows, the header sort kept between showings, and
// what a caller gets after OK, Enter, a double click, Cancel and Esc.

#include <memory>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "refuelling/TfmVyberRidice.h"
#include "store/Connection.h"

// Each test slot gets a fresh environment, database, scripted dialogs and picker from init(), and
// cleanup() tears them down again, so no sort order or selection carries from one slot to the
// next.
class TestDriverPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsEveryDriver();
    void headerClicksSortAsText_data();
    void headerClicksSortAsText();
    void callerGetsTheSelectedDriver_data();
    void callerGetsTheSelectedDriver();

private:
    // Looks the list up by its object name on every call; a renamed list gives a null pointer
    // here.
    QTreeWidget* list() { return m_picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici")); }
    // Texts of column c, read top to bottom in the order the list shows them.
    QStringList column(int c);
    // Shows the picker modally through the scripted dialogs; `work` acts on it and gives the result.
    void showWith(const std::function<int(TfmVyberRidice*)>& work);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmVyberRidice> m_picker;
    // Id of the driver jan, for the id column and for the id the caller gets back.
    int m_jan = 0;
};

void TestDriverPicker::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The German locale makes the birth dates read as 12.01.1980, which the date column checks
    // rely on.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // jan gets both licences, B and C, and no birth date, so his licence cell is "B, C" and his
    // date cell is empty.
    m_jan = Fixture::AddDriver(QStringLiteral("jan"), QStringLiteral("Novák"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    const int adam = Fixture::AddDriver(QStringLiteral("Adam"), QStringLiteral("Zeman"));
    Fixture::AddLicence(m_jan, QStringLiteral("B"));
    Fixture::AddLicence(m_jan, QStringLiteral("C"));
    Exec(Database::main(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"),
         {QDate(1990, 2, 1), eva});
    Exec(Database::main(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"),
         {QDate(1980, 1, 12), adam});
    // The picker is built only after every driver row is in the database.
    m_picker = std::make_unique<TfmVyberRidice>();
}

// Teardown runs in reverse order of init(), and the locale goes back to C so no later test
// inherits German formats.
void TestDriverPicker::cleanup()
{
    m_picker.reset();
    m_dialogs.reset();
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

QStringList TestDriverPicker::column(int c)
{
    QStringList texts;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        texts << list()->topLevelItem(i)->text(c);
    return texts;
}

void TestDriverPicker::showWith(const std::function<int(TfmVyberRidice*)>& work)
{
    // The scripted dialogs run this answer when the program shows a dialog; the answer casts that
    // dialog to the picker and hands it to `work`.
    m_dialogs->answer([&work](QDialog* dialog) { return work(static_cast<TfmVyberRidice*>(dialog)); });
}

void TestDriverPicker::showsEveryDriver()
{
    m_picker->show();
    QCOMPARE(m_picker->windowTitle(), QStringLiteral("Drivers"));
    QCOMPARE(list()->headerItem()->text(2), QStringLiteral("Licence groups"));
    // The first showing sorts by first name, a to z folded.
    QCOMPARE(column(0), (QStringList{"Adam", "Eva", "jan"}));
    QCOMPARE(column(2), (QStringList{"", "", "B, C"}));
    QCOMPARE(column(3), (QStringList{"12.01.1980", "01.02.1990", ""}));
    // Column 4 holds the driver's id, and jan's row comes last in the first-name order.
    QCOMPARE(column(4).last(), QString::number(m_jan));
}

void TestDriverPicker::headerClicksSortAsText_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("sortedColumn");
    QTest::addColumn<QStringList>("firstNames");

    // Surnames Malá, Novák and Zeman ascending give Eva, jan, Adam.
    QTest::newRow("surname") << QList<int>{1} << 1 << QStringList{"Eva", "jan", "Adam"};
    QTest::newRow("surname again, descending") << QList<int>{1, 1} << 1 << QStringList{"Adam", "jan", "Eva"};
    // The first showing is already sorted by first name ascending, so a single click on column 0
    // reverses it.
    QTest::newRow("first name again, descending") << QList<int>{0} << 0 << QStringList{"jan", "Eva", "Adam"};
    // Dates of birth compare as their texts: 01.02.1990 before 12.01.1980.
    QTest::newRow("date of birth as text") << QList<int>{3} << 3 << QStringList{"jan", "Eva", "Adam"};
}

void TestDriverPicker::headerClicksSortAsText()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, sortedColumn);
    m_picker->show();
    for (const int c : clicks)
        m_picker->lvRidiciColumnClick(c);
    QTEST(column(0), "firstNames");
    for (int c = 0; c < 4; ++c)
        QCOMPARE(!list()->headerItem()->icon(c).isNull(), c == sortedColumn);
    // The next showing keeps the order, without the header's picture.
    const QStringList order = column(0);
    m_picker->hide();
    m_picker->show();
    QCOMPARE(column(0), order);
    QVERIFY(list()->headerItem()->icon(sortedColumn).isNull());
}

void TestDriverPicker::callerGetsTheSelectedDriver_data()
{
    // Case 5 leaves the list with no current row and then clicks OK.
    QTest::addColumn<int>("how"); // 0 OK, 1 Enter, 2 double click, 3 Cancel, 4 Esc, 5 OK without a row
    QTest::addColumn<bool>("chosen");
    QTest::newRow("OK") << 0 << true;
    QTest::newRow("Enter") << 1 << true;
    QTest::newRow("double click") << 2 << true;
    QTest::newRow("Cancel") << 3 << false;
    QTest::newRow("Esc") << 4 << false;
    QTest::newRow("OK without a selected row") << 5 << false;
}

void TestDriverPicker::callerGetsTheSelectedDriver()
{
    QFETCH(int, how);
    // The program's own picker, as the editor shows it.
    showWith([how](TfmVyberRidice* picker) {
        QTreeWidget* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici"));
        picker->show();
        QTreeWidgetItem* jan = list->findItems(QStringLiteral("jan"), Qt::MatchExactly).value(0);
        // Every case except 5 makes jan the current row before acting.
        if (how != 5)
            list->setCurrentItem(jan);
        switch (how) {
        case 0:
        case 5:
            picker->findChild<QPushButton*>(QStringLiteral("btOk"))->click();
            break;
        case 1:
            KeyClick(list, Qt::Key_Return);
            break;
        case 2:
            emit list->itemDoubleClicked(jan, 0);
            break;
        case 3:
            picker->findChild<QPushButton*>(QStringLiteral("btStorno"))->click();
            break;
        default:
            KeyClick(list, Qt::Key_Escape);
        }
        // The picker's result becomes the result of the modal showing.
        return picker->result();
    });
    // Sentinels: if nothing is chosen, ChooseDriver must leave name as it was.
    int id = -1;
    QString name = QStringLiteral("unchanged");
    QTEST(ChooseDriver(&id, &name), "chosen");
    if (id != -1) {
        QCOMPARE(id, m_jan);
        // The name comes back as first name and surname joined by a space.
        QCOMPARE(name, QStringLiteral("jan Novák"));
    } else {
        QCOMPARE(name, QStringLiteral("unchanged"));
    }
}

QTEST_MAIN(TestDriverPicker)
#include "test_driver_picker.moc"
