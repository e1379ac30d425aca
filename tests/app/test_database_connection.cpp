// The program's connection as the user meets it: what opening came to is shown in the program's
// boxes in order, an old file is converted with the progress first, and a connection the program
// cannot go on without ends it once the reason has been shown.
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "../store/StoreFixtures.h"
#include "TestSupport.h"
#include "app/DatabaseConnection.h"
#include "core/TextAid.h"
#include "store/Connection.h"

class TestDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shownAndEndedAsOpeningCameTo_data();
    void shownAndEndedAsOpeningCameTo();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::function<void()> m_programEnd;
    int m_ends = 0;
};

void TestDatabaseConnection::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_ends = 0;
    m_programEnd = SetEndAfterFailure([this] { ++m_ends; });
}

void TestDatabaseConnection::cleanup()
{
    OdpojDBExecute();
    SetEndAfterFailure(std::move(m_programEnd));
    m_dialogs.reset();
    m_env.reset();
}

void TestDatabaseConnection::shownAndEndedAsOpeningCameTo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opened");
    // Each box's text, or the start of it for one that goes on with the reason.
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("the program's database") << "new" << true << QStringList();
    QTest::newRow("no file") << "" << false << QStringList{Preloz("Dialogs", "CantConnectToDBW")};
    QTest::newRow("no version table") << "without version table" << true << QStringList{TooOldDatabaseText()};
    QTest::newRow("version 1, backed up and upgraded")
        << "version 1" << true << QStringList{Preloz("Dialogs", "DBBackupCreated")};
    QTest::newRow("old on-disk structure without the old tool")
        << "old on-disk structure" << false
        << QStringList{Preloz("Dialogs", "OldDBFoundMustUpdate"), Preloz("Dialogs", "DBBackupCreated"),
                       Preloz("Dialogs", "OldDBNeedsOldTool")};
    // A second copy of the program, or a tool, holds the file: said in words a user can act on,
    // not in the engine's.
    QTest::newRow("held by another process") << "held" << false << QStringList{QStringLiteral("held")};
}

void TestDatabaseConnection::shownAndEndedAsOpeningCameTo()
{
    QFETCH(QString, file);
    QFETCH(bool, opened);
    QFETCH(QStringList, boxes);
    if (file == QLatin1String("version 1")) {
        BuildDatabase(dbPath(), {QStringLiteral("version1-0.sql")});
    } else if (!file.isEmpty()) {
        InstallNewDatabase(dbPath());
    }
    if (file == QLatin1String("without version table")) {
        Peek peek(dbPath());
        Transaction tx(peek.db());
        Exec(peek.db(), QStringLiteral("DROP TABLE verinfo"));
        tx.commit();
    } else if (file == QLatin1String("old on-disk structure")) {
        // Marked as written by an older on-disk structure (11 instead of 12).
        QFile bytes(dbPath());
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        QVERIFY(bytes.seek(18));
        QVERIFY(bytes.putChar(char(11)));
    }
    // The embedded engine of another process (isql) holds the file until its input ends.
    QProcess holder;
    const auto release = qScopeGuard([&holder] {
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    });
    if (file == QLatin1String("held")) {
        holder.setProcessChannelMode(QProcess::MergedChannels);
        holder.start(QStringLiteral("isql-fb"),
                     {QStringLiteral("-user"), QStringLiteral("vozlog"), dbPath()});
        QVERIFY2(holder.waitForStarted(10000), "isql-fb is missing: install firebird3.0-utils");
        holder.write("SELECT 'attached' FROM rdb$database;\n");
        QString said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += QString::fromUtf8(holder.readAll())).contains(QStringLiteral("attached")),
            qPrintable(said), 15000);
        boxes = QStringList{Preloz("Dialogs", "CantConnectToDBW") + QStringLiteral("\n\n") +
                            FillPlaceholders(Preloz("Dialogs", "DBUsedByAnotherProgram"),
                                             {QDir::toNativeSeparators(dbPath())})};
    }

    QCOMPARE(ConnectDatabaseOrEnd(), opened);

    QCOMPARE(Database::main().isOpen(), opened);
    QCOMPARE(m_ends, opened ? 0 : 1);
    const QStringList shown = m_dialogs->texts();
    QCOMPARE(shown.size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(shown[i].startsWith(boxes[i]), qPrintable(shown[i]));
}

QTEST_MAIN(TestDatabaseConnection)
#include "test_database_connection.moc"
