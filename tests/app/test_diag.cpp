// The developer console, driven through its controls.

#include <memory>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/TfmDiag.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Schema.h"

// Drives the console the way a user does, by pressing its buttons, and checks the database and the
// scripted dialogs. Each test starts with a newly installed database and a shown console.
class TestDiag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesColumnsQueriesAndDrop();
    void withoutSelectionNothingHappens();
    void failingStatementIsReported();
    void fuelNameCleanUpSaysOk();
    void expenditureDocumentRepair();
    void reconnect();

private:
    Database& db() { return Database::main(); }
    // Finds the button by its object name and clicks it, which emits clicked just as a user's
    // press does.
    void click(const char* button) { m_console->findChild<QPushButton*>(QLatin1String(button))->click(); }
    QListWidget* list(const char* name) { return m_console->findChild<QListWidget*>(QLatin1String(name)); }
    // Requires exactly one list entry with that exact text, then makes it current so the next
    // button acts on it.
    void select(const QString& table);
    void typeSql(const QString& sql) { m_console->findChild<QPlainTextEdit*>("moSQL")->setPlainText(sql); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmDiag> m_console;
};

// The scripted dialogs are in place before anything can show a box. The database is installed and
// connected before the console is built.
void TestDiag::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_console = std::make_unique<TfmDiag>();
    m_console->show();
}

// Tears down in reverse: the console goes before the database is detached, and the dialogs and
// environment go last.
void TestDiag::cleanup()
{
    m_console.reset();
    OdpojDBExecute();
    m_dialogs.reset();
    m_env.reset();
}

void TestDiag::select(const QString& table)
{
    const QList<QListWidgetItem*> items = list("ListBox1")->findItems(table, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list("ListBox1")->setCurrentItem(items.first());
}

void TestDiag::tablesColumnsQueriesAndDrop()
{
    QCOMPARE(m_console->windowTitle(), QStringLiteral("Diagnostika"));
    QVERIFY(!m_console->isModal());

    click("BitBtn1");
    // BitBtn1 lists the tables, one entry for each table of the schema.
    QCOMPARE(list("ListBox1")->count(), Schema::Tables().size());

    select(QStringLiteral("AUTA"));
    click("BitBtn4");
    QStringList columns;
    for (int i = 0; i < list("ListBox2")->count(); ++i)
        columns << list("ListBox2")->item(i)->text();
    QStringList expected;
    // The schema holds lower-case names, while the console lists them upper-case.
    for (const Schema::Column& column : Schema::FindTable(QStringLiteral("auta"))->columns)
        expected << column.name.toUpper();
    QCOMPARE(columns, expected);

    typeSql(QStringLiteral("SELECT id, nazev FROM pumpy ORDER BY id"));
    click("BitBtn3");
    QAbstractItemModel* grid = m_console->findChild<QTableView*>("DBGrid1")->model();
    // A new database holds 20 rows in pumpy; row 1, column 1 is the second station's name.
    QCOMPARE(grid->rowCount(), 20);
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAZEV"));
    QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("Shell"));

    typeSql(QStringLiteral("CREATE TABLE scratch (id integer)"));
    click("btExecSQL");
    // The list is filled again so that the new SCRATCH table appears in it and can be selected.
    click("BitBtn1");
    select(QStringLiteral("SCRATCH"));
    click("BitBtn2");
    QVERIFY(!Catalogue::TableExists(db(), QStringLiteral("SCRATCH")));
    // Dropping a table shows no box, neither a question nor a notice.
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestDiag::withoutSelectionNothingHappens()
{
    click("BitBtn1");
    // Clears the selection after the list is filled, so drop and columns have nothing to act on.
    list("ListBox1")->setCurrentRow(-1);
    click("BitBtn2");
    click("BitBtn4");
    QCOMPARE(list("ListBox2")->count(), 0);
    // No table was dropped.
    QCOMPARE(Catalogue::UserTables(db()).size(), Schema::Tables().size());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestDiag::failingStatementIsReported()
{
    typeSql(QStringLiteral("SELECT nothing FROM nowhere"));
    click("BitBtn3");
    typeSql(QStringLiteral("DELETE FROM nowhere"));
    click("btExecSQL");
    // Each failing statement shows its own box: one for the query and one for the executed
    // statement.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QVERIFY2(m_dialogs->shown[0].text.contains(QLatin1String("NOWHERE")),
             qPrintable(m_dialogs->shown[0].text));
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("SystemMessage"));
    // A failing statement leaves the connection open.
    QVERIFY(Database::main().isOpen());
}

void TestDiag::fuelNameCleanUpSaysOk()
{
    // A new database has no fuel names in the range; the clean-up finds nothing and says so.
    const int names = Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM nazvy_paliv")).toInt();
    click("Button1");
    // Exactly one box is shown, and its text is "ok".
    QCOMPARE(m_dialogs->texts(), QStringList{"ok"});
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM nazvy_paliv")).toInt(), names);
}

void TestDiag::expenditureDocumentRepair()
{
    {
        // The three columns are dropped inside one committed transaction; the check then looks for
        // the last of them.
        Transaction tx(db());
        for (const char* column : {"dokument1", "dokument1_nazev", "dokument1_popis"})
            Exec(db(), QStringLiteral("ALTER TABLE vydaje DROP %1").arg(QLatin1String(column)));
        tx.commit();
    }
    click("btOpravVydaje");
    QVERIFY(Catalogue::ColumnExists(db(), QStringLiteral("VYDAJE"), QStringLiteral("DOKUMENT1_POPIS")));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestDiag::reconnect()
{
    typeSql(QStringLiteral("SELECT nazev FROM pumpy"));
    click("BitBtn3");
    // Sets a value that differs from the check's 1, so the comparison below shows whether the
    // reopen rewrote it.
    Exec(db(), QStringLiteral("UPDATE verinfo SET verze_db_2 = 10"));
    click("Button2");
    QVERIFY(Database::main().isOpen());
    // Opened again, so checked again.
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT verze_db_2 FROM verinfo")).toInt(), 1);
    // The reconnect leaves the grid empty, dropping the earlier query's rows.
    QCOMPARE(m_console->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 0);
}

QTEST_MAIN(TestDiag)
#include "test_diag.moc"
