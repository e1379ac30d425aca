// The program's connection to a database server that goes away mid-session and comes back: the
// test server reached through a forwarder of the test's own, which the test cuts as a stopped
// server would and then restores. Skipped without the server of tools/fbserver-for-tests.sh.

#include <memory>

#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "TestServer.h"
#include "core/AppContext.h"
#include "core/TextAid.h"
#include "store/Connection.h"

class TestConnectionLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lostConnectionIsToldAndAttachedAgain();
    void serverBackBeforeTheNextAction();
    void transactionCutMidwayKeepsNothing();

private:
    Database& db() { return Database::main(); }
    void addVehicle(const QString& name);
    // The vehicles stored, read straight from the server.
    QStringList storedNames();

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ForwardedServerDatabase> m_remote;
};

#define QVERIFY_LOST(statement)                                                                              \
    do {                                                                                                     \
        try {                                                                                                \
            statement;                                                                                       \
            QFAIL("no error: " #statement);                                                                  \
        } catch (const DatabaseError& e) {                                                                   \
            QVERIFY2(e.connectionLost(), qPrintable(e.message()));                                           \
            QCOMPARE(e.message(), Preloz("Dialogs", "DatabaseConnectionLost"));                              \
        }                                                                                                    \
    } while (false)

void TestConnectionLoss::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER(m_server);
}

void TestConnectionLoss::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_remote = std::make_unique<ForwardedServerDatabase>(m_server);
    QVERIFY2(m_remote->failure().isEmpty(), qPrintable(m_remote->failure()));
    m_remote->useIn(m_env->settings());
    SetRemoteDatabaseChosen(true);
    QVERIFY(PripojDBExecute());
}

void TestConnectionLoss::cleanup()
{
    db().close();
    SetRemoteDatabaseChosen(false);
    m_remote.reset();
    m_env.reset();
}

void TestConnectionLoss::addVehicle(const QString& name)
{
    Transaction tx(db());
    Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"), {name});
    tx.commit();
}

QStringList TestConnectionLoss::storedNames()
{
    Peek peek(m_remote->params());
    QStringList names = peek.column(QStringLiteral("SELECT nazev FROM auta"));
    names.sort();
    return names;
}

void TestConnectionLoss::lostConnectionIsToldAndAttachedAgain()
{
    // An error of the engine on a live connection is only that.
    try {
        Exec(db(), QStringLiteral("SELECT nothing FROM no_such_table"));
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY(!e.connectionLost());
    }
    QVERIFY(!db().connectionLost());

    m_remote->proxy().cut();
    // Every action while the server is away says what happened, and the program keeps its
    // session: the commands that need a database stay available.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY_LOST(addVehicle(QStringLiteral("while away")));
        QVERIFY(db().connectionLost());
        QVERIFY(db().isOpen());
    }

    QVERIFY(m_remote->proxy().restore());
    addVehicle(QStringLiteral("back again"));
    QVERIFY(!db().connectionLost());
    QCOMPARE(storedNames(), (QStringList{"Remote car", "back again"}));
}

void TestConnectionLoss::serverBackBeforeTheNextAction()
{
    // The server went away and came back while the program was idle: the next action attaches
    // again and runs, the user notices nothing.
    m_remote->proxy().cut();
    QVERIFY(m_remote->proxy().restore());
    addVehicle(QStringLiteral("after the restart"));
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 2);
    QCOMPARE(storedNames(), (QStringList{"Remote car", "after the restart"}));
}

void TestConnectionLoss::transactionCutMidwayKeepsNothing()
{
    {
        Transaction tx(db());
        Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'before')"));
        m_remote->proxy().cut();
        QVERIFY_LOST(
            Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'cut')")));
        // The server dropped the transaction: nothing more of it runs, not even once the server
        // answers again, where each statement would be committed on its own.
        QVERIFY(m_remote->proxy().restore());
        QVERIFY_LOST(
            Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'late')")));
        QVERIFY_LOST(tx.commit());
    }
    addVehicle(QStringLiteral("next action"));
    QCOMPARE(storedNames(), (QStringList{"Remote car", "next action"}));
}

QTEST_GUILESS_MAIN(TestConnectionLoss)
#include "test_connection_loss.moc"
