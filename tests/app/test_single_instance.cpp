// One running program per user: the hand-over between a running program and a second start,
// with the real program as the second (and first) process.

#include <unistd.h>

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "app/SingleInstance.h"

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tokens_data();
    void tokens();
    void staleSocketIsTakenOver();
    void secondProgramHandsOverAndEnds();
    void twoRealPrograms();

private:
    // Lies in the "run" folder that startProgram passes as XDG_RUNTIME_DIR, so the real program's
    // socket and the test's SingleInstance objects meet at the same per-user path.
    QString socketPath() const { return m_dir->path() + "/run/VozlogMutex-" + QString::number(::getuid()); }
    QProcess* startProgram();

    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QProcess*> m_processes;
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* folder : {"run", "home", "data"})
        QVERIFY(QDir().mkpath(m_dir->path() + "/" + folder));
    // Owner-only access on the runtime folder, as such a folder is normally kept.
    QFile::setPermissions(m_dir->path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSingleInstance::cleanup()
{
    // Each test gets its own temporary folders; any started program still running is killed and
    // awaited for up to five seconds before it is deleted.
    for (QProcess* process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        delete process;
    }
    m_processes.clear();
    m_dir.reset();
}

QProcess* TestSingleInstance::startProgram()
{
    auto* process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home, data and runtime folders all point into the temporary folder, so a started program
    // sees an empty data folder and the test's socket.
    env.insert("XDG_RUNTIME_DIR", m_dir->path() + "/run");
    env.insert("HOME", m_dir->path() + "/home");
    env.insert("XDG_DATA_HOME", m_dir->path() + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = QCoreApplication::applicationDirPath() + "/vozlog";
    // qFatal stops the whole run: without the built program, no process test can mean anything.
    if (!QFileInfo::exists(program))
        qFatal("The program %s is not built.", qPrintable(program));
    process->start(program, {});
    return process;
}

void TestSingleInstance::tokens_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("activations");
    QTest::newRow("token") << QByteArrayList{SingleInstance::kToken} << 1;
    // Split after byte 5, so the server must join the token across separate reads.
    QTest::newRow("token in two parts")
        << QByteArrayList{SingleInstance::kToken.left(5), SingleInstance::kToken.mid(5)} << 1;
    QTest::newRow("something else") << QByteArrayList{"hello, anyone there?\n"} << 0;
    // Bytes after the token still give exactly one activation.
    QTest::newRow("token with more") << QByteArrayList{SingleInstance::kToken + "rm -rf /\n"} << 1;
    // Only the first six bytes, then a disconnect: an incomplete token wakes nothing.
    QTest::newRow("part of the token") << QByteArrayList{SingleInstance::kToken.left(6)} << 0;
}

void TestSingleInstance::tokens()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, activations);
    SingleInstance first(socketPath());
    QVERIFY(first.claim());
    // The claimed socket is writable by its owner and neither readable nor writable by others.
    QVERIFY(QFileInfo(socketPath()).permissions() & QFile::WriteOwner);
    QVERIFY(!(QFileInfo(socketPath()).permissions() & (QFile::WriteOther | QFile::ReadOther)));
    QSignalSpy spy(&first, &SingleInstance::activationRequested);

    QLocalSocket client;
    client.connectToServer(socketPath());
    QVERIFY(client.waitForConnected(5000));
    for (const QByteArray& chunk : chunks) {
        client.write(chunk);
        client.flush();
        // The pause makes each chunk arrive as a separate read.
        QTest::qWait(20);
    }
    client.disconnectFromServer();
    // The server drops every client after reading at most the token.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), activations, 5000);
    // A further wait, so a late extra activation would still be counted.
    QTest::qWait(100);
    QCOMPARE(spy.count(), activations);
}

void TestSingleInstance::staleSocketIsTakenOver()
{
    // A socket file left behind by a program that died answers nobody.
    QFile stale(socketPath());
    // An empty regular file with nobody listening behind it.
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance first(socketPath());
    QVERIFY(first.claim());
    QVERIFY(first.listening());
    SingleInstance second(socketPath());
    // Once the first instance listens, a second claim on the same path fails.
    QVERIFY(!second.claim());
}

void TestSingleInstance::secondProgramHandsOverAndEnds()
{
    SingleInstance first(socketPath());
    QVERIFY(first.claim());
    QSignalSpy spy(&first, &SingleInstance::activationRequested);
    // The real program, finding the socket claimed, sends the token and ends with code 0.
    QProcess* second = startProgram();
    QVERIFY(second->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 30000);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
}

void TestSingleInstance::twoRealPrograms()
{
    // The first program waits in its language choice (an empty data folder) with its socket open.
    QProcess* first = startProgram();
    QVERIFY(first->waitForStarted(10000));
    // The first program has claimed the socket once the file appears, which may take up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()), 30000);
    QProcess* second = startProgram();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // The hand-over leaves the first program running.
    QCOMPARE(first->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
