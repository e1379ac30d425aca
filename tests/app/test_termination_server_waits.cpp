// The program ended by SIGTERM while its database server makes it wait: a server that no longer
// answers (stopped, as with SIGSTOP) while the program is idle, and a delete of a refuelling that
// waits for the record another attachment holds. The program ends within its promised bound
// whatever the server does, and commits nothing after the signal. The program runs in a child
// process (this test's own executable, started as the program) on the test server reached
// through a forwarder of the test's own. Skipped without the server of tools/fbserver-for-tests.sh.

#include <csignal>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "RecordLockHolder.h"
#include "ServerChildProgram.h"
#include "gui/Acting.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "store/Database.h"

namespace
{

// The bound the program promises between SIGTERM and its end.
constexpr int kPromisedEndSeconds = 5;

// The program, driven as a user would: once the start is over "READY" is written; a line
// "delete <id>" deletes that refuelling as Del in the main list does, its question answered Yes,
// and writes "DELETING" as it begins; a line "change <id>" changes that refuelling's note in a
// write of the window's own, on the window thread (as an editor's save does), and writes
// "CHANGING".
class ProgramScript : public ChildScript
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TfmAnoNe"))
            QTimer::singleShot(0, watched, [watched] {
                if (auto* yes = watched->findChild<QPushButton*>(QStringLiteral("btAno")))
                    yes->click();
            });
        return false;
    }

    bool poll() override
    {
        if (!ProgramStarted())
            return false;
        WriteProgramLine(QStringLiteral("READY"));
        return true;
    }

    void command(const QList<QByteArray>& words) override
    {
        if (words.size() != 2)
            return;
        const int id = words.last().toInt();
        if (words.first() == "delete")
            QTimer::singleShot(0, [id] {
                WriteProgramLine(QStringLiteral("DELETING"));
                Refuelling::SmazatZaznamExecute(id);
            });
        if (words.first() == "change")
            QTimer::singleShot(0, [id] {
                WriteProgramLine(QStringLiteral("CHANGING"));
                Acting::InTransaction(QStringLiteral("CantSaveData"), [id](Database& db) {
                    Exec(db, QStringLiteral("UPDATE tankovani SET poznamky = 'changed' WHERE id = ?"), {id});
                });
            });
    }
};

} // namespace

class TestTerminationServerWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(m_server); }
    void init();
    void cleanup() { m_child.reset(); }

    void serverThatStoppedWhileIdle();
    void waitingForALockedRecord_data();
    void waitingForALockedRecord();

private:
    void startProgram();
    // SIGTERM, and how long the program took to end (-1 when it did not end within the bound's
    // double).
    qint64 terminate();
    int storedRefuellings(int id);

    TestServer m_server;
    std::unique_ptr<ServerChildProgram> m_child;
};

void TestTerminationServerWaits::init()
{
    m_child = std::make_unique<ServerChildProgram>(m_server);
    QVERIFY2(m_child->failure().isEmpty(), qPrintable(m_child->failure()));
    QVERIFY(m_child->settings().WriteString("vozidla", "UpozornitPriStartu", "0"));
}

void TestTerminationServerWaits::startProgram()
{
    QVERIFY(m_child->start());
    QVERIFY2(m_child->waitForLine("READY"), qPrintable(m_child->lines().join('\n')));
}

qint64 TestTerminationServerWaits::terminate()
{
    QElapsedTimer took;
    took.start();
    QProcess& program = m_child->process();
    if (::kill(static_cast<pid_t>(program.processId()), SIGTERM) != 0)
        return -1;
    if (!program.waitForFinished(2 * kPromisedEndSeconds * 1000))
        return -1;
    return took.elapsed();
}

int TestTerminationServerWaits::storedRefuellings(int id)
{
    Database reader(QStringLiteral("reader"));
    reader.open(m_child->remote().params());
    return Scalar(reader, QStringLiteral("SELECT COUNT(*) FROM tankovani WHERE id = ?"), {id}).toInt();
}

void TestTerminationServerWaits::serverThatStoppedWhileIdle()
{
    startProgram();
    // The server stops answering: the program's connection and its kept attachment of long work
    // have nobody to detach from.
    m_child->remote().proxy().freeze();
    const qint64 took = terminate();
    QVERIFY2(took >= 0 && took < kPromisedEndSeconds * 1000, qPrintable(QString::number(took)));
    QCOMPARE(m_child->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_child->process().exitCode(), 0);
}

void TestTerminationServerWaits::waitingForALockedRecord_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("begun");
    QTest::addColumn<bool>("serverStops");
    // As long work, and on the window thread itself, which the signal does not wake; there also
    // while the server stops answering, so that not even a break-off of the wait gets through.
    QTest::newRow("a delete of the main list") << QByteArray("delete") << QStringLiteral("DELETING") << false;
    QTest::newRow("a window's own change") << QByteArray("change") << QStringLiteral("CHANGING") << false;
    QTest::newRow("a window's own change, the server stopped")
        << QByteArray("change") << QStringLiteral("CHANGING") << true;
}

void TestTerminationServerWaits::waitingForALockedRecord()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, begun);
    QFETCH(bool, serverStops);
    int id = 0;
    {
        Database db(QStringLiteral("fixture"));
        db.open(m_child->remote().params());
        Transaction tx(db);
        id = Scalar(db,
                    QStringLiteral("INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, "
                                   "cena_za_l, plna) SELECT gen_id(gid_tankovani, 1), MIN(id), "
                                   "DATE '2024-03-01', 1000, 400, 40, 10, 'p' FROM auta RETURNING id"))
                 .toInt();
        tx.commit();
    }
    startProgram();
    {
        // Another user holds the refuelling far longer than the program's bound.
        RecordLockHolder other(m_child->remote().params(), id, std::chrono::seconds(30));
        QVERIFY(other.waitHolding());
        m_child->process().write(command + ' ' + QByteArray::number(id) + '\n');
        QVERIFY(m_child->waitForLine(begun));
        QTest::qWait(500); // the write waits for the record now
        if (serverStops)
            m_child->remote().proxy().freeze();
        const qint64 took = terminate();
        QVERIFY2(took >= 0 && took < kPromisedEndSeconds * 1000, qPrintable(QString::number(took)));
        QCOMPARE(m_child->process().exitStatus(), QProcess::NormalExit);
        QVERIFY(other.holding());
    } // the lock goes
    QCOMPARE(storedRefuellings(id), 1);
    Database reader(QStringLiteral("reader"));
    reader.open(m_child->remote().params());
    QCOMPARE(Scalar(reader, QStringLiteral("SELECT COALESCE(poznamky, '') FROM tankovani WHERE id = ?"), {id})
                 .toString(),
             QString());
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kRunAsProgram) == 0)
        return RunAsProgram<ProgramScript>(argc, argv);
    QApplication app(argc, argv);
    TestTerminationServerWaits test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_termination_server_waits.moc"
