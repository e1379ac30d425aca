// The long-work runner: the work runs on a worker with its own attachment while the window thread
// goes on; Cancel half-way leaves the data and the files as they were; what the work throws
// reaches the window thread; boxes the work asks show on the window thread; user input waits.

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace
{

constexpr int kRows = 40;

int noteCount(Database& db)
{
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM poznamky")).toInt();
}

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workRunsOnItsOwnAttachment();
    void cancelHalfWayLeavesDataAndFiles_data();
    void cancelHalfWayLeavesDataAndFiles();
    void workerErrorReachesWindowThread();
    void windowThreadGoesOn();
    void boxOfTheWorkShowsOnWindowThread();
    void progressShowsItsTextsWhole_data();
    void progressShowsItsTextsWhole();

private:
    QPushButton* ownerControl() const { return m_owner->findChild<QPushButton*>(); }
    // Writes kRows notes in one transaction and the file `target` beside it, one row a step,
    // sleeping a little per row so that there is time to cancel.
    void writeRowsAndFile(const QString& target);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<QWidget> m_owner;
};

void TestLongWork::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_db = std::make_unique<TestDatabase>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_owner = std::make_unique<QWidget>();
    new QPushButton(QStringLiteral("Control"), m_owner.get());
    m_owner->setWindowTitle(QStringLiteral("Owner"));
    m_owner->resize(300, 200);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    LongWork::setShowDelayForTesting(0);
}

void TestLongWork::cleanup()
{
    LongWork::setShowDelayForTesting(LongWork::kShowDelayMilliseconds);
    m_owner.reset();
    m_dialogs.reset();
    m_db.reset();
    m_env.reset();
}

void TestLongWork::writeRowsAndFile(const QString& target)
{
    WholeFileSave file(target);
    Transaction transaction(Database::main());
    for (int i = 0; i < kRows; ++i) {
        LongOperation::step();
        Exec(Database::main(),
             QStringLiteral("INSERT INTO poznamky (id, poznamka) VALUES (gen_id(gid_poznamky, 1), ?)"),
             {QStringLiteral("row %1").arg(i)});
        file.device().write(QByteArray("row\n"));
        LongOperation::progress(double(i + 1) / kRows);
        QThread::msleep(5);
    }
    LongOperation::step();
    file.commit();
    transaction.commit();
}

void TestLongWork::workRunsOnItsOwnAttachment()
{
    QThread* windowThread = QThread::currentThread();
    QThread* workThread = nullptr;
    QString workConnection;
    const QString target = m_env->dataFolder() + QStringLiteral("out.txt");
    const bool done = LongWork::run(m_owner.get(), QStringLiteral("Working"), [&] {
        workThread = QThread::currentThread();
        workConnection = Database::main().connectionName();
        writeRowsAndFile(target);
    });
    QVERIFY(done);
    QVERIFY(workThread && workThread != windowThread);
    QVERIFY(workConnection != m_db->db().connectionName());
    // Committed on its attachment: the window's sees every row, and the file is there.
    QCOMPARE(noteCount(m_db->db()), kRows);
    QVERIFY(QFile::exists(target));
    QCOMPARE(&Database::main(), &m_db->db());
    QVERIFY(!VisibleProgressWindow());
    QVERIFY(ownerControl()->isEnabled());
    QVERIFY(!LongOperation::running());
}

void TestLongWork::cancelHalfWayLeavesDataAndFiles_data()
{
    QTest::addColumn<bool>("byButton"); // else by closing the progress window
    QTest::newRow("Cancel") << true;
    QTest::newRow("closed") << false;
}

void TestLongWork::cancelHalfWayLeavesDataAndFiles()
{
    QFETCH(bool, byButton);
    const int before = noteCount(m_db->db());
    const QString target = m_env->dataFolder() + QStringLiteral("out.txt");
    const QStringList filesBefore = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    bool ownerDisabled = false;
    bool cancelled = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* progress = VisibleProgressWindow();
        if (cancelled || !progress || LongOperation::fraction() < 0.5)
            return;
        ownerDisabled = !ownerControl()->isEnabled();
        cancelled = true;
        if (byButton)
            progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
        else
            progress->close();
    });
    // The focused control gets its focus back, though it was disabled meanwhile.
    QApplication::setActiveWindow(m_owner.get());
    ownerControl()->setFocus();
    QCOMPARE(QApplication::focusWidget(), ownerControl());
    watch.start(5);
    const bool done =
        LongWork::run(m_owner.get(), QStringLiteral("Working"), [&] { writeRowsAndFile(target); });
    QTRY_COMPARE(QApplication::focusWidget(), ownerControl());
    QVERIFY(cancelled);
    QVERIFY(!done);
    QVERIFY(ownerDisabled);
    QVERIFY(ownerControl()->isEnabled());
    QVERIFY(!VisibleProgressWindow());
    QCOMPARE(noteCount(m_db->db()), before);
    QCOMPARE(QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QVERIFY(!LongOperation::stopRequested());
}

void TestLongWork::workerErrorReachesWindowThread()
{
    const int before = noteCount(m_db->db());
    QThread* caughtOn = nullptr;
    QString message;
    try {
        LongWork::run(m_owner.get(), QStringLiteral("Working"), [] {
            Transaction transaction(Database::main());
            Exec(Database::main(),
                 QStringLiteral(
                     "INSERT INTO poznamky (id, poznamka) VALUES (gen_id(gid_poznamky, 1), 'kept?')"));
            Exec(Database::main(), QStringLiteral("SELECT no_such_column FROM poznamky"));
            transaction.commit();
        });
    } catch (const DatabaseError& e) {
        caughtOn = QThread::currentThread();
        message = e.message();
    }
    QCOMPARE(caughtOn, QThread::currentThread());
    QVERIFY2(message.contains(QLatin1String("NO_SUCH_COLUMN"), Qt::CaseInsensitive), qPrintable(message));
    QCOMPARE(noteCount(m_db->db()), before);
    QVERIFY(ownerControl()->isEnabled());
    QVERIFY(!LongOperation::running());
}

void TestLongWork::windowThreadGoesOn()
{
    // Another window with a button: timers fire and the windows repaint while the work runs, but
    // a click waits (no command starts half-way through the work).
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Press"), &other);
    int pressed = 0;
    connect(button, &QPushButton::clicked, [&] { ++pressed; });
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    int ticksWhileWorking = 0;
    const bool done = LongWork::run(
        m_owner.get(), QStringLiteral("Working"),
        [&] {
            QThread::msleep(150);
            QMetaObject::invokeMethod(
                button, [button] { QTest::mouseClick(button, Qt::LeftButton); },
                Qt::BlockingQueuedConnection);
            QThread::msleep(150);
            ticksWhileWorking = ticks;
        },
        LongWork::Attach::None);
    QVERIFY(done);
    QVERIFY2(ticksWhileWorking >= 5, qPrintable(QString::number(ticksWhileWorking)));
    QCOMPARE(pressed, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pressed, 1);
}

void TestLongWork::boxOfTheWorkShowsOnWindowThread()
{
    m_dialogs->answer(ResultYes);
    int answer = 0;
    QVERIFY(LongWork::run(
        m_owner.get(), QStringLiteral("Working"), [&] { answer = ShowQuestion(QStringLiteral("Go on?")); },
        LongWork::Attach::None));
    QCOMPARE(answer, int(ResultYes));
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Go on?")});
}

void TestLongWork::progressShowsItsTextsWhole_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kWindowFitLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestLongWork::progressShowsItsTextsWhole()
{
    QFETCH(QString, language);
    m_env->setLanguage(language);
    QStringList cut;
    bool cancelled = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* progress = VisibleProgressWindow();
        if (!progress || cancelled)
            return;
        cut << CutTexts(progress);
        if (const QString shots = qEnvironmentVariable("VOZLOG_SHOTS"); !shots.isEmpty())
            progress->grab().save(shots + QStringLiteral("/progress-%1.png").arg(language));
        progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
        cut << CutTexts(progress);
        if (const QString shots = qEnvironmentVariable("VOZLOG_SHOTS"); !shots.isEmpty())
            progress->grab().save(shots + QStringLiteral("/progress-stopping-%1.png").arg(language));
        cancelled = true;
    });
    watch.start(5);
    QVERIFY(!LongWork::run(
        m_owner.get(), Preloz("Dialogs", "ExportingData"),
        [] {
            for (int i = 0; i < 400; ++i) {
                LongOperation::Part().atRow(i, 400);
                QThread::msleep(5);
            }
        },
        LongWork::Attach::None));
    QVERIFY(cancelled);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLongWork)
#include "test_long_work.moc"
