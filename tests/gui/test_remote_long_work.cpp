// Long work on a database on a Firebird server: a stop breaks off the running statement on the
// server through the network, and the work ends as stopped with nothing changed. Needs the
// server that tools/fbserver-for-tests.sh starts; without it the test is skipped, saying why.

#include <atomic>
#include <memory>

#include <QTimer>
#include <QtTest>

#include "../store/StoreFixtures.h"
#include "LongWorkRecord.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/LongOperation.h"
#include "gui/LongWork.h"
#include "store/Connection.h"

class TestRemoteLongWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = FindTestServer();
        if (!m_server.missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("Remote-database tests skipped: ") + m_server.missing));
        m_server.useClientConfig();
    }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        SetRemoteDatabaseChosen(true);
    }

    void cleanup()
    {
        OdpojDBExecute();
        DropCreatedOnServer(m_server, m_created);
        m_dialogs.reset();
        m_env.reset();
    }

    void stopBreaksOffTheStatementOnTheServer()
    {
        // The cancel reaches the server's engine through the network: the statement there ends at
        // once, and the work ends as stopped, with nothing changed.
        QVERIFY(!CreateOnServer(m_server, m_env->settings(), false, m_server.password, m_created).isEmpty());
        QVERIFY(PripojDBExecute());
        MakeLongRows(Database::main());
        std::atomic<bool> statementBegun = false;
        bool statementReturned = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (statementBegun)
                LongOperation::requestStop();
        });
        watch.start(5);
        const bool done = LongWork::run(nullptr, QStringLiteral("Working"),
                                        SlowUpdateOfLongRows(statementBegun, statementReturned));
        QVERIFY(!done);
        QVERIFY(!statementReturned);
        QCOMPARE(m_dialogs->texts(), QStringList());
        QCOMPARE(ChangedLongRows(Database::main()), 0);
    }

private:
    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QStringList m_created; // databases to drop afterwards
};

QTEST_MAIN(TestRemoteLongWork)
#include "test_remote_long_work.moc"
