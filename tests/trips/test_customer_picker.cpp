// The customer picker on a real database: its rows with company and position names, the
// header sort (only a–z folded, kept between showings), the shading of odd rows, and what a
// caller gets after OK, Enter, a double click, Cancel and Esc.

#include <memory>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "gui/SortableList.h"
#include "store/Connection.h"
#include "trips/TfmVyberZakaznika.h"

class TestCustomerPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsEveryContact();
    void headerClicksSort_data();
    void headerClicksSort();
    void callerGetsTheSelectedContact_data();
    void callerGetsTheSelectedContact();

private:
    // The picker's contact tree, found by its object name.
    QTreeWidget* list() { return m_picker->findChild<QTreeWidget*>(QStringLiteral("lvKontakty")); }
    // The texts of column c, from the top row down.
    QStringList column(int c);

    std::unique_ptr<TestEnvironment> m_env;
    // Made again in init for each test, together with a new picker, so no sort order or answer
    // carries over between tests.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmVyberZakaznika> m_picker;
    // The id of "jan", the one contact given a company, a position, a mobile number and a note.
    int m_jan = 0;
};

void TestCustomerPicker::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    // The first names mix small and capital letters and a letter outside a–z, so the sort's
    // folding shows in the order.
    m_jan = Fixture::AddContact(QStringLiteral("jan"), QStringLiteral("Novák"));
    Fixture::AddContact(QStringLiteral("Šárka"), QStringLiteral("Malá"));
    Fixture::AddContact(QStringLiteral("Zdeněk"), QStringLiteral("Adámek"));
    Fixture::AddContact(QStringLiteral("adam"), QStringLiteral("Zeman"));
    // Company and position are rows of their own tables, linked to jan's contact by id.
    const int firm = Fixture::NextId(QStringLiteral("firmy"));
    Exec(Database::main(), QStringLiteral("INSERT INTO firmy (id, nazev) VALUES (?, ?)"), {firm, "Acme"});
    const int position = Fixture::NextId(QStringLiteral("pozice"));
    Exec(Database::main(), QStringLiteral("INSERT INTO pozice (id, nazev) VALUES (?, ?)"),
         {position, "Driver"});
    Exec(Database::main(),
         QStringLiteral(
             "UPDATE kontakty SET firma=?, pozice=?, telefon_mobilni='777', poznamka='VIP' WHERE id=?"),
         {firm, position, m_jan});
}

void TestCustomerPicker::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_picker = std::make_unique<TfmVyberZakaznika>();
}

void TestCustomerPicker::cleanup()
{
    // The picker goes before the scripted dialogs it was shown through.
    m_picker.reset();
    m_dialogs.reset();
}

void TestCustomerPicker::cleanupTestCase()
{
    OdpojDBExecute();
    m_env.reset();
}

QStringList TestCustomerPicker::column(int c)
{
    QStringList texts;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        texts << list()->topLevelItem(i)->text(c);
    return texts;
}

void TestCustomerPicker::showsEveryContact()
{
    // Showing the picker reads its rows from the database.
    m_picker->show();
    QCOMPARE(m_picker->windowTitle(), QStringLiteral("Contacts"));
    QCOMPARE(list()->columnCount(), 16);
    QCOMPARE(list()->headerItem()->text(2), QStringLiteral("Company"));
    QCOMPARE(list()->headerItem()->text(15), QStringLiteral("Note"));
    QCOMPARE(list()->columnWidth(1), 150);
    QCOMPARE(list()->columnWidth(2), 100);
    // The first showing sorts by first name, only a–z folded: "Š" after every letter a to z.
    QCOMPARE(column(0), (QStringList{"adam", "jan", "Zdeněk", "Šárka"}));
    const QTreeWidgetItem* jan = list()->topLevelItem(1);
    QCOMPARE(jan->text(2), QStringLiteral("Acme"));
    QCOMPARE(jan->text(3), QStringLiteral("Driver"));
    QCOMPARE(jan->text(4), QStringLiteral("777"));
    QCOMPARE(jan->text(15), QStringLiteral("VIP"));
    // Each row keeps its contact's id under IdRole in column 0.
    QCOMPARE(jan->data(0, SortableList::IdRole).toInt(), m_jan);
}

void TestCustomerPicker::headerClicksSort_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("sortedColumn");
    QTest::addColumn<int>("image");
    QTest::addColumn<QStringList>("firstNames");
    // Each data row starts from a new picker, sorted by first name ascending; image 4 marks
    // ascending, 5 descending.
    QTest::newRow("surname") << QList<int>{1} << 1 << 4 << QStringList{"Zdeněk", "Šárka", "jan", "adam"};
    QTest::newRow("surname twice, descending")
        << QList<int>{1, 1} << 1 << 5 << QStringList{"adam", "jan", "Šárka", "Zdeněk"};
    // Clicking the column already sorted reverses it: one click on first name gives descending.
    QTest::newRow("first name again, descending")
        << QList<int>{0} << 0 << 5 << QStringList{"Šárka", "Zdeněk", "jan", "adam"};
}

void TestCustomerPicker::headerClicksSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, sortedColumn);
    m_picker->show();
    for (const int c : clicks)
        m_picker->lvKontaktyColumnClick(c);
    QTEST(column(0), "firstNames");
    QTEST(m_picker->sorting().sortReversed() ? 5 : 4, "image");
    // Only the sorted column shows an icon in the header.
    for (int c = 0; c < 16; ++c)
        QCOMPARE(!list()->headerItem()->icon(c).isNull(), c == sortedColumn);
    // The next showing rereads the rows in the kept order.
    const QStringList order = column(0);
    m_picker->hide();
    m_picker->show();
    QCOMPARE(column(0), order);
}

void TestCustomerPicker::callerGetsTheSelectedContact_data()
{
    // 5 clicks OK with no current row, which must choose nothing.
    QTest::addColumn<int>("how"); // 0 OK, 1 Enter, 2 double click, 3 Cancel, 4 Esc, 5 OK without a row
    QTest::addColumn<bool>("chosen");
    QTest::newRow("OK") << 0 << true;
    QTest::newRow("Enter") << 1 << true;
    QTest::newRow("double click") << 2 << true;
    QTest::newRow("Cancel") << 3 << false;
    QTest::newRow("Esc") << 4 << false;
    QTest::newRow("OK without a selected row") << 5 << false;
}

void TestCustomerPicker::callerGetsTheSelectedContact()
{
    QFETCH(int, how);
    QFETCH(bool, chosen);
    // The callback acts for the user while the picker is shown by the caller; its return value,
    // the picker's result after the action, is what the caller receives.
    m_dialogs->answer([how](QDialog* picker) {
        auto* rows = picker->findChild<QTreeWidget*>(QStringLiteral("lvKontakty"));
        picker->show();
        QTreeWidgetItem* jan = rows->findItems(QStringLiteral("jan"), Qt::MatchExactly).value(0);
        // In case 5 no row is made current, so OK has nothing to return.
        if (how != 5)
            rows->setCurrentItem(jan);
        switch (how) {
        case 0:
        case 5:
            picker->findChild<QPushButton*>(QStringLiteral("btOk"))->click();
            break;
        case 1:
            KeyClick(rows, Qt::Key_Return);
            break;
        case 2:
            // The double click is sent as the tree's signal, not as mouse events.
            emit rows->itemDoubleClicked(jan, 0);
            break;
        case 3:
            picker->findChild<QPushButton*>(QStringLiteral("btStorno"))->click();
            break;
        case 4:
            KeyClick(rows, Qt::Key_Escape);
            break;
        }
        return picker->result();
    });
    PickedId id;
    QLineEdit name;
    // On a choice the id and the line edit get jan's id and full name; otherwise both stay empty.
    ChooseCustomerInto(&id, &name);
    QCOMPARE(id, chosen ? PickedId::of(m_jan) : PickedId());
    QCOMPARE(name.text(), chosen ? QStringLiteral("jan Novák") : QString());
}

QTEST_MAIN(TestCustomerPicker)
#include "test_customer_picker.moc"
