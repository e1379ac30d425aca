// Deleting a refuelling on a database server while another attachment holds the refuelling's
// record in a transaction of its own (another user changing it): the program is neither held up
// nor does it store anything later. The delete ends within the lock timeout with a message that
// names the record as the user knows it, or, stopped meanwhile, ends at once and commits nothing
// when the lock goes.
// Skipped without the server of tools/fbserver-for-tests.sh.

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "FakeMainWindow.h"
#include "RecordLockHolder.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/Refuellings.h"
#include "store/Connection.h"

namespace
{
// The bound on lock waits here, shorter than the program's own so that the test does not wait it
// out, and what a loaded machine may add to it.
constexpr int kTimeoutMilliseconds = 1000;
constexpr int kMarginMilliseconds = 4000;
} // namespace

class TestServerRecordLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(m_server); }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_remote = std::make_unique<ForwardedServerDatabase>(m_server);
        QVERIFY2(m_remote->failure().isEmpty(), qPrintable(m_remote->failure()));
        m_remote->useIn(m_env->settings());
        SetRemoteDatabaseChosen(true);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_main = std::make_unique<FakeMainWindow>();
        QVERIFY(PripojDBExecute());
        Transaction tx(Database::main());
        m_id = Scalar(Database::main(),
                      QStringLiteral(
                          "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, "
                          "cena_za_l, plna, phm, pumpa, zpusob_platby, misto_jizdy) SELECT "
                          "gen_id(gid_tankovani, 1), MIN(id), DATE '2024-03-01', 1000, 400, 40, 10, 'p', "
                          "1, 1, 1, 3 FROM auta RETURNING id"))
                   .toInt();
        tx.commit();
    }

    void cleanup()
    {
        Database::setLockTimeoutForTesting(0);
        OdpojDBExecute();
        m_main.reset();
        m_dialogs.reset();
        m_remote.reset();
        m_env.reset();
    }

    void lockThatStaysIsToldWithinTheTimeout()
    {
        // The program's own bound, which every other test here shortens.
        QCOMPARE(Database::lockTimeout(), std::chrono::seconds(5));
        Database::setLockTimeoutForTesting(kTimeoutMilliseconds);
        RecordLockHolder other(m_remote->params(), m_id, std::chrono::seconds(20));
        QVERIFY(other.waitHolding());
        m_dialogs->answer(ResultYes); // the deletion's question
        QElapsedTimer took;
        took.start();
        Refuelling::SmazatZaznamExecute(m_id);
        // The bound with a margin for a loaded machine, far below the other's 20 s.
        QVERIFY2(took.elapsed() < kTimeoutMilliseconds + kMarginMilliseconds,
                 qPrintable(QString::number(took.elapsed())));
        QVERIFY(other.holding());
        // The message names the record as the user knows it and the bound that was in force.
        const QString told =
            FillPlaceholders(Preloz("Dialogs", "RecordLockedByOther"),
                             {lockedRecordText(), QString::number(kTimeoutMilliseconds / 1000.0)});
        QVERIFY2(m_dialogs->anyContains(told), qPrintable(m_dialogs->texts().join(QStringLiteral(" | "))));
        QCOMPARE(refuellings(), 1);
    }

    void saveIsBoundedToo_data()
    {
        QTest::addColumn<bool>("asLongWork");
        // The refuelling editor saves as long work; a window's own write (an office editor's save,
        // a code list's change) runs on the window thread, where a watcher keeps the bound.
        QTest::newRow("the refuelling editor's save") << true;
        QTest::newRow("a window's own write") << false;
    }

    void saveIsBoundedToo()
    {
        QFETCH(bool, asLongWork);
        Database::setLockTimeoutForTesting(kTimeoutMilliseconds);
        std::optional<Refuelling::Record> record;
        QVERIFY(Acting::Run(QStringLiteral("CantObtainData"),
                            [&] { record = Refuelling::Read(Database::main(), m_id); }));
        QVERIFY(record);
        record->note = QStringLiteral("changed");
        const auto save = [&] {
            std::optional<Acting::AsLongWork> longWork;
            if (asLongWork)
                longWork = Acting::AsLongWork{nullptr, QStringLiteral("Saving")};
            return Acting::InTransaction(
                QStringLiteral("CantSaveData"), [&](Database& db) { Refuelling::Update(db, m_id, *record); },
                longWork);
        };
        {
            RecordLockHolder other(m_remote->params(), m_id, std::chrono::seconds(20));
            QVERIFY(other.waitHolding());
            QElapsedTimer took;
            took.start();
            QVERIFY(!save());
            QVERIFY2(took.elapsed() < kTimeoutMilliseconds + kMarginMilliseconds,
                     qPrintable(QString::number(took.elapsed())));
            QVERIFY(other.holding());
            QVERIFY2(m_dialogs->anyContains(lockedRecordText()),
                     qPrintable(m_dialogs->texts().join(QStringLiteral(" | "))));
        } // the other lets go
        QCOMPARE(storedNote(), QString());
        // The program's connection saves as before.
        QVERIFY(save());
        QCOMPARE(storedNote(), QStringLiteral("changed"));
    }

    void stopWhileWaitingCommitsNothingWhenTheLockGoes()
    {
        // As the end of the program asks it: the stop comes while the delete waits for the record.
        RecordLockHolder other(m_remote->params(), m_id, std::chrono::seconds(20));
        QVERIFY(other.waitHolding());
        m_dialogs->answer(ResultYes);
        QTimer::singleShot(1000, [] { LongOperation::requestStop(); });
        QElapsedTimer took;
        took.start();
        Refuelling::SmazatZaznamExecute(m_id);
        QVERIFY2(took.elapsed() < 3500, qPrintable(QString::number(took.elapsed())));
        QVERIFY(other.holding());
        // The lock goes (the other rolls back): the stopped delete stores nothing after it.
        other.release();
        QVERIFY(other.waitDone(10000));
        QTest::qWait(1000);
        QCOMPARE(refuellings(), 1);
        // A stop is no failure.
        for (const ShownDialog& shown : std::as_const(m_dialogs->shown))
            QVERIFY2(shown.className != QLatin1String("TfmError"), qPrintable(shown.text));
    }

private:
    // The record named as the user knows it: by its date and reading, never by table and id.
    static QString lockedRecordText()
    {
        return FillPlaceholders(
            Preloz("Dialogs", "RecordRefueling"),
            {DateFormat::FormatShortDate(QDate(2024, 3, 1)), QLocale().toString(1000) + " km"});
    }

    QString storedNote()
    {
        Database reader(QStringLiteral("reader"));
        reader.open(m_remote->params());
        return Scalar(reader, QStringLiteral("SELECT COALESCE(poznamky, '') FROM tankovani WHERE id = ?"),
                      {m_id})
            .toString();
    }

    int refuellings()
    {
        Database reader(QStringLiteral("reader"));
        reader.open(m_remote->params());
        return Scalar(reader, QStringLiteral("SELECT COUNT(*) FROM tankovani WHERE id = ?"), {m_id}).toInt();
    }

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ForwardedServerDatabase> m_remote;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeMainWindow> m_main;
    int m_id = 0;
};

QTEST_MAIN(TestServerRecordLock)
#include "test_server_record_lock.moc"
