// One transaction per connection: scopes that join the running transaction, a failure inside a
// nested use, a transaction abandoned from outside, and every entry point of the store on a
// connection that is not there.

#include <csignal>
#include <functional>
#include <memory>

#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/TerminationSignals.h"
#include "core/TextAid.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Diagnostics.h"
#include "store/MainWindowData.h"
#include "store/VersionCheck.h"

using DatabaseCall = std::function<void(Database&)>;
Q_DECLARE_METATYPE(DatabaseCall)

class TestTransactions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsInsideAWrite();
    void joinedScopesCommitWithTheOwner();
    void scopeLeftWithoutCommit_data();
    void scopeLeftWithoutCommit();
    void failureInsideNestedUse_data();
    void failureInsideNestedUse();
    void abandonedFromOutside();
    void withoutConnection_data();
    void withoutConnection();
    void failedFetchThrows();
    void nothingWrittenIsCommittedAfterATerminationSignal();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    Database& db() { return Database::main(); }
    void addVehicle(const QString& name)
    {
        Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"), {name});
    }
    // The vehicles as another attachment sees them: only what has been committed.
    QStringList committedVehicles()
    {
        Peek peek(dbPath());
        return peek.column(QStringLiteral("SELECT nazev FROM auta ORDER BY id"));
    }

    std::unique_ptr<TestEnvironment> m_env;
};

void TestTransactions::init()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
}

void TestTransactions::cleanup()
{
    OdpojDBExecute();
    m_env.reset();
}

void TestTransactions::readsInsideAWrite()
{
    Transaction write(db());
    addVehicle(QStringLiteral("Octavia"));
    // The reads see the write's own rows and leave its transaction running.
    const QList<VehicleListEntry> vehicles = ReadVehicleList(db());
    QCOMPARE(vehicles.size(), 1);
    QCOMPARE(vehicles[0].name, QStringLiteral("Octavia"));
    QCOMPARE(ReadDatabaseVersionText(db()), QStringLiteral("2.1"));
    QVERIFY(Catalogue::TableExists(db(), QStringLiteral("AUTA")));
    QVERIFY(db().inTransaction());
    QVERIFY(committedVehicles().isEmpty());
    write.commit();
    QCOMPARE(committedVehicles(), QStringList{"Octavia"});
}

void TestTransactions::joinedScopesCommitWithTheOwner()
{
    {
        Transaction outer(db());
        {
            Transaction inner(db());
            addVehicle(QStringLiteral("Octavia"));
            inner.commit(); // its part is done; nothing is written yet
        }
        QVERIFY(committedVehicles().isEmpty());
        outer.commitRetaining(); // the owner writes and goes on
        QCOMPARE(committedVehicles(), QStringList{"Octavia"});
        addVehicle(QStringLiteral("Berlingo"));
        Exec(db(), QStringLiteral("UPDATE auta SET spz = 'X' WHERE nazev = 'Octavia'"));
    } // the owner left without commit: everything since its last commit goes
    QCOMPARE(committedVehicles(), QStringList{"Octavia"});
    QVERIFY(Scalar(db(), QStringLiteral("SELECT spz FROM auta")).isNull());
    QVERIFY(!db().inTransaction());
}

void TestTransactions::scopeLeftWithoutCommit_data()
{
    QTest::addColumn<DatabaseCall>("work");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("committed");

    const auto add = [](Database& db, const char* name) {
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"),
             {QString::fromLatin1(name)});
    };
    // A check that reads in a scope of its own and refuses by returning, as the savers of the
    // code lists do inside a caller's transaction.
    const auto nameTaken = [](Database& db, const char* name) {
        Transaction check(db);
        return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta WHERE nazev = ?"),
                      {QString::fromLatin1(name)})
                   .toInt() > 0;
    };

    QTest::newRow("joined scope returns early") << DatabaseCall([=](Database& db) {
        Transaction outer(db);
        add(db, "Octavia");
        if (!nameTaken(db, "Octavia"))
            add(db, "never");
        add(db, "Berlingo");
        outer.commit();
    }) << QStringLiteral("no error") << QStringList{"Octavia", "Berlingo"};
    QTest::newRow("joined scope throws") << DatabaseCall([=](Database& db) {
        Transaction outer(db);
        add(db, "Octavia");
        try {
            Transaction inner(db);
            add(db, "inner");
            inner.commit(); // its part done, and yet the caller's work fails after it
            throw DatabaseError(QStringLiteral("a check failed"));
        } catch (const DatabaseError&) {
        }
        try {
            Transaction inner(db);
            add(db, "second");
            throw DatabaseError(QStringLiteral("a check failed"));
        } catch (const DatabaseError&) {
        }
        outer.commit();
    }) << Preloz("Dialogs", "TransactionAbandoned")
                                         << QStringList{};
    QTest::newRow("outermost scope throws") << DatabaseCall([=](Database& db) {
        Transaction outer(db);
        add(db, "Octavia");
        nameTaken(db, "Octavia");
        throw DatabaseError(QStringLiteral("a check failed"));
    }) << QStringLiteral("a check failed") << QStringList{};
    QTest::newRow("outermost scope returns without commit") << DatabaseCall([=](Database& db) {
        Transaction outer(db);
        add(db, "Octavia");
    }) << QStringLiteral("no error") << QStringList{};
}

void TestTransactions::scopeLeftWithoutCommit()
{
    QFETCH(DatabaseCall, work);
    QFETCH(QString, error);
    QFETCH(QStringList, committed);

    QCOMPARE(DatabaseErrorOf([&] { work(db()); }), error);
    QVERIFY(!db().inTransaction());
    QCOMPARE(committedVehicles(), committed);
    // The connection takes the next transaction whatever way the last one ended.
    Transaction next(db());
    addVehicle(QStringLiteral("Fabia"));
    next.commit();
    QCOMPARE(committedVehicles(), committed + QStringList{"Fabia"});
}

void TestTransactions::failureInsideNestedUse_data()
{
    QTest::addColumn<DatabaseCall>("failingPart");

    QTest::newRow("statement of a store function fails") << DatabaseCall([](Database& db) {
        AddDocumentSlot(db, QStringLiteral("nowhere"), 1); // commits retaining as it goes, when on its own
    });
    QTest::newRow("scope left by an exception") << DatabaseCall([](Database& db) {
        Transaction inner(db);
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'inner')"));
        throw DatabaseError(QStringLiteral("a check failed"));
    });
    QTest::newRow("scope rolled back") << DatabaseCall([](Database& db) {
        Transaction inner(db);
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'inner')"));
        inner.rollback();
    });
}

void TestTransactions::failureInsideNestedUse()
{
    QFETCH(DatabaseCall, failingPart);
    const QString abandoned = Preloz("Dialogs", "TransactionAbandoned");
    {
        Transaction outer(db());
        addVehicle(QStringLiteral("Octavia"));
        DatabaseErrorOf([&] { failingPart(db()); }); // caught, as a careless caller might
        // What follows can neither write nor commit half of the change.
        QCOMPARE(DatabaseErrorOf([&] { addVehicle(QStringLiteral("Berlingo")); }), abandoned);
        QCOMPARE(DatabaseErrorOf([&] { Transaction another(db()); }), abandoned);
        QCOMPARE(DatabaseErrorOf([&] { outer.commit(); }), abandoned);
    }
    QVERIFY(committedVehicles().isEmpty());
    // Once the owner has ended, the connection takes the next transaction.
    Transaction next(db());
    addVehicle(QStringLiteral("Fabia"));
    next.commit();
    QCOMPARE(committedVehicles(), QStringList{"Fabia"});
}

void TestTransactions::abandonedFromOutside()
{
    Transaction work(db());
    addVehicle(QStringLiteral("Octavia"));
    db().abandonTransaction();
    QVERIFY(!db().inTransaction());
    QCOMPARE(DatabaseErrorOf([&] { work.commitRetaining(); }), Preloz("Dialogs", "TransactionAbandoned"));
    QCOMPARE(DatabaseErrorOf([&] { work.commit(); }), Preloz("Dialogs", "TransactionAbandoned"));
    work.rollback(); // nothing more to do, and no error
    QVERIFY(committedVehicles().isEmpty());
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 0);
}

void TestTransactions::withoutConnection_data()
{
    QTest::addColumn<DatabaseCall>("call");
    const auto row = [](const char* name, DatabaseCall call) { QTest::newRow(name) << call; };

    row("Exec", [](Database& db) { Exec(db, QStringLiteral("DELETE FROM auta")); });
    row("Scalar", [](Database& db) { Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta")); });
    row("Rows", [](Database& db) { Rows(db, QStringLiteral("SELECT * FROM auta")); });
    row("Transaction", [](Database& db) { Transaction transaction(db); });
    row("ReadVehicleList", [](Database& db) { ReadVehicleList(db); });
    row("ReadDatabaseVersionText", [](Database& db) { ReadDatabaseVersionText(db); });
    row("ReadDatabaseVersion", [](Database& db) { ReadDatabaseVersion(db); });
    row("TableExists", [](Database& db) { Catalogue::TableExists(db, QStringLiteral("AUTA")); });
    row("ColumnExists",
        [](Database& db) { Catalogue::ColumnExists(db, QStringLiteral("AUTA"), QStringLiteral("ID")); });
    row("GeneratorExists", [](Database& db) { Catalogue::GeneratorExists(db, QStringLiteral("GID_AUTA")); });
    row("UserTables", [](Database& db) { Catalogue::UserTables(db); });
    row("Columns", [](Database& db) { Catalogue::Columns(db, QStringLiteral("AUTA")); });
    row("AddDocumentSlot", [](Database& db) { AddDocumentSlot(db, QStringLiteral("vydaje"), 1); });
    row("AddExpenditureDocumentSlot", [](Database& db) { AddExpenditureDocumentSlot(db); });
    row("RunQuery", [](Database& db) { RunQuery(db, QStringLiteral("SELECT * FROM auta")); });
    row("RunStatement", [](Database& db) { RunStatement(db, QStringLiteral("DELETE FROM auta")); });
    row("DropTable", [](Database& db) { DropTable(db, QStringLiteral("AUTA")); });
    row("DeleteFuelNames", [](Database& db) { DeleteFuelNames(db, 34, 107); });
}

void TestTransactions::withoutConnection()
{
    QFETCH(DatabaseCall, call);
    const QString notConnected = Preloz("Dialogs", "DatabaseNotConnected");

    Database never(QStringLiteral("never opened"));
    QCOMPARE(DatabaseErrorOf([&] { call(never); }), notConnected);

    // Closed while a transaction was running: its scope learns of it too.
    Transaction running(db());
    OdpojDBExecute();
    QCOMPARE(DatabaseErrorOf([&] { call(db()); }), notConnected);
    QCOMPARE(DatabaseErrorOf([&] { running.commit(); }), notConnected);
}

void TestTransactions::failedFetchThrows()
{
    // A row whose value the engine cannot compute ends the rows on fetching it: the reads report
    // that as the engine's error instead of as fewer rows or none.
    addVehicle(QStringLiteral("Car"));
    Exec(db(), QStringLiteral("ALTER TABLE auta ADD broken COMPUTED BY (1/0)"));
    const QString message = DatabaseErrorOf([&] { Rows(db(), QStringLiteral("SELECT * FROM auta")); });
    QVERIFY2(message.contains(QStringLiteral("divide by zero"), Qt::CaseInsensitive), qPrintable(message));
    QVERIFY(DatabaseErrorOf([&] { Scalar(db(), QStringLiteral("SELECT broken FROM auta")); }) !=
            QStringLiteral("no error"));
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT nazev FROM auta")).toString(), QStringLiteral("Car"));
    QVERIFY(!Scalar(db(), QStringLiteral("SELECT nazev FROM auta WHERE id < 0")).isValid());
}

void TestTransactions::nothingWrittenIsCommittedAfterATerminationSignal()
{
    // A change held up until the program is told to end (a statement that waited for a record on
    // a server) is rolled back instead of committed; a read ends as it would.
    TerminationSignals::install([](int) {});
    const auto reset = qScopeGuard([] { TerminationSignals::resetForTesting(); });
    Transaction write(db());
    addVehicle(QStringLiteral("Octavia"));
    ::raise(SIGTERM);
    QVERIFY(TerminationSignals::received());
    QCOMPARE(DatabaseErrorOf([&] { write.commit(); }), Preloz("Dialogs", "WorkStoppedNothingChanged"));
    QVERIFY(!db().inTransaction());
    QVERIFY(committedVehicles().isEmpty());
    Transaction read(db());
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 0);
    read.commit();
}

QTEST_GUILESS_MAIN(TestTransactions)
#include "test_transactions.moc"
