// The long-work runner: the work runs on a worker with its own attachment while the window thread
// goes on; the attachment serves the next work while it is fit, and closes before the program's
// connection does; Cancel half-way leaves the data and the files as they were, and breaks off a statement
// that runs then; what the work throws
// reaches the window thread; what the work tells shows after it, what it asks stands above its
// progress, and a stop closes an open question; input given meanwhile reaches its target after
// the work, however the work ends.

#include <atomic>
#include <stdexcept>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "LongWorkRecord.h"
#include "ProgressWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "WindowSystemInput.h"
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

// The engine's number of the attachment the work runs on (0 when the work did not end cleanly).
qint64 workAttachment(QWidget* owner)
{
    qint64 id = 0;
    const bool done = LongWork::run(owner, QStringLiteral("Working"), [&] {
        id = Scalar(Database::main(), QStringLiteral("SELECT CURRENT_CONNECTION FROM rdb$database"))
                 .toLongLong();
    });
    return done ? id : 0;
}

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workRunsOnItsOwnAttachment();
    void attachmentBetweenTwoWorks_data();
    void attachmentBetweenTwoWorks();
    void closingTheConnectionLeavesNoOtherAttachment();
    void cancelHalfWayLeavesDataAndFiles_data();
    void cancelHalfWayLeavesDataAndFiles();
    void stopBreaksOffTheRunningStatement_data();
    void stopBreaksOffTheRunningStatement();
    void stopAndTheCommit_data();
    void stopAndTheCommit();
    void workerErrorReachesWindowThread();
    void windowThreadGoesOn();
    void boxOfTheWorkShowsOnWindowThread();
    void noticesOfTheWorkShowAfterIt();
    void questionStandsAboveTheProgress();
    void progressWaitsForAnOpenQuestion();
    void stopClosesAnOpenQuestion();
    void inputDuringTheWorkFollowsIt_data();
    void inputDuringTheWorkFollowsIt();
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

void TestLongWork::attachmentBetweenTwoWorks_data()
{
    // What happens between two works; whether the second runs on the first one's attachment.
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("sameAttachment");
    QTest::newRow("nothing") << QStringLiteral("nothing") << true;
    QTest::newRow("a work that stopped") << QStringLiteral("stop") << false;
    QTest::newRow("a work that failed") << QStringLiteral("error") << false;
    QTest::newRow("attachment cut by the engine") << QStringLiteral("cut") << false;
    QTest::newRow("connection opened again") << QStringLiteral("reopen") << false;
}

void TestLongWork::attachmentBetweenTwoWorks()
{
    // The attachment of the work stays for the next work, unless it may be unfit: a stop (a cancel
    // may be pending in the engine), an error, an attachment the engine no longer answers on, or
    // the program's connection closed and opened again (another file may stand there now).
    QFETCH(QString, between);
    QFETCH(bool, sameAttachment);
    const qint64 first = workAttachment(m_owner.get());
    QVERIFY(first != 0);
    if (between == QLatin1String("stop")) {
        QVERIFY(!LongWork::run(m_owner.get(), QStringLiteral("Working"), [] {
            Scalar(Database::main(), QStringLiteral("SELECT 1 FROM rdb$database"));
            LongOperation::requestStop();
            LongOperation::step();
        }));
    } else if (between == QLatin1String("error")) {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LongWork::run(m_owner.get(), QStringLiteral("Working"), [] {
                                     Exec(Database::main(),
                                          QStringLiteral("SELECT no_such_column FROM poznamky"));
                                 }));
    } else if (between == QLatin1String("cut")) {
        Transaction transaction(m_db->db());
        Exec(m_db->db(), QStringLiteral("DELETE FROM mon$attachments WHERE mon$attachment_id = ?"), {first});
        transaction.commit();
    } else if (between == QLatin1String("reopen")) {
        m_db->db().close();
        m_db->db().open(m_db->params());
    }
    const qint64 second = workAttachment(m_owner.get());
    QVERIFY(second != 0);
    QCOMPARE(second == first, sameAttachment);
    QCOMPARE(&Database::main(), &m_db->db());
}

void TestLongWork::closingTheConnectionLeavesNoOtherAttachment()
{
    // Once the program's connection has closed nothing of the program holds the database: a
    // backup's restore, maintenance or the file's replacement follows.
    QVERIFY(workAttachment(m_owner.get()) != 0);
    Database observer(QStringLiteral("Observer"));
    observer.open(m_db->params());
    const auto userAttachments = [&] {
        return Scalar(observer,
                      QStringLiteral("SELECT COUNT(*) FROM mon$attachments WHERE mon$system_flag = 0"))
            .toInt();
    };
    QCOMPARE(userAttachments(), 3); // the observer, the program's connection, the work's
    m_db->db().close();
    QCOMPARE(userAttachments(), 1);
    observer.close();
    m_db->db().open(m_db->params());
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

void TestLongWork::stopBreaksOffTheRunningStatement_data()
{
    QTest::addColumn<bool>("byButton");          // else as the end of the program asks it
    QTest::addColumn<bool>("engineTransaction"); // the statement runs in an EngineTransaction
    QTest::newRow("Cancel") << true << false;
    QTest::newRow("end of the program") << false << false;
    QTest::newRow("Cancel, transaction without automatic undo") << true << true;
}

void TestLongWork::stopBreaksOffTheRunningStatement()
{
    // A stop asked while one long statement runs ends the work there, not after the statement: it
    // fails on the engine, and the work ends as stopped, rolled back, with no error shown.
    QFETCH(bool, byButton);
    QFETCH(bool, engineTransaction);
    MakeLongRows(m_db->db());
    std::atomic<bool> statementBegun = false;
    bool statementReturned = false;
    bool stopAsked = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* progress = VisibleProgressWindow();
        if (stopAsked || !progress || !statementBegun)
            return;
        stopAsked = true;
        if (byButton)
            progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
        else
            LongOperation::requestStop();
    });
    watch.start(5);
    const bool done =
        LongWork::run(m_owner.get(), QStringLiteral("Working"),
                      engineTransaction ? SlowUpdateOfLongRowsWithoutUndo(statementBegun, statementReturned)
                                        : SlowUpdateOfLongRows(statementBegun, statementReturned));
    QVERIFY(stopAsked);
    QVERIFY(!done);
    QVERIFY(!statementReturned);
    QCOMPARE(m_dialogs->texts(), QStringList());
    QCOMPARE(ChangedLongRows(m_db->db()), 0);
    QVERIFY(!VisibleProgressWindow());
    QVERIFY(!LongOperation::running());
}

void TestLongWork::stopAndTheCommit_data()
{
    QTest::addColumn<bool>("beforeTheCommit"); // else just after it
    QTest::newRow("stop just before the commit") << true;
    QTest::newRow("stop just after the commit") << false;
}

void TestLongWork::stopAndTheCommit()
{
    // A stop that comes after the work's last step but before its commit (a signal at that moment)
    // stores nothing, and the work tells nothing; one that comes once the commit has returned is
    // too late: the work is done, not stopped, and its notice shows.
    QFETCH(bool, beforeTheCommit);
    const bool done = LongWork::run(m_owner.get(), QStringLiteral("Working"), [&] {
        Database& db = Database::main();
        Transaction transaction(db);
        Exec(db,
             QStringLiteral("INSERT INTO poznamky (id, poznamka) VALUES (gen_id(gid_poznamky, 1), 'kept')"));
        ShowInfo(QStringLiteral("The note has been written"));
        LongOperation::step();
        if (beforeTheCommit)
            LongOperation::requestStop();
        transaction.commit();
        if (!beforeTheCommit)
            LongOperation::requestStop();
        LongOperation::step();
    });
    QCOMPARE(done, !beforeTheCommit);
    QCOMPARE(noteCount(m_db->db()), beforeTheCommit ? 0 : 1);
    QCOMPARE(m_dialogs->texts(),
             beforeTheCommit ? QStringList() : QStringList{QStringLiteral("The note has been written")});
    QVERIFY(!LongOperation::running());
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
    // Timers fire and the windows repaint while the work runs.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    std::atomic<int> ticksWhileWorking = 0;
    const bool done = LongWork::run(
        m_owner.get(), QStringLiteral("Working"),
        [&] {
            QThread::msleep(300);
            QMetaObject::invokeMethod(
                &timer, [&] { ticksWhileWorking = ticks; }, Qt::BlockingQueuedConnection);
        },
        LongWork::Attach::None);
    QVERIFY(done);
    QVERIFY2(ticksWhileWorking >= 5, qPrintable(QString::number(ticksWhileWorking)));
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

void TestLongWork::noticesOfTheWorkShowAfterIt()
{
    // A notice told before the progress shows and one told while it shows: neither holds the work
    // up or shows under the progress; both show once the work has returned, in their order, and
    // before the error the work threw reaches the caller.
    LongWork::setShowDelayForTesting(20);
    QList<bool> workRunningAtBox;
    for (int i = 0; i < 2; ++i)
        m_dialogs->answer([&](QDialog*) {
            workRunningAtBox << LongOperation::running();
            return int(ResultOk);
        });
    std::atomic<bool> progressShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] { progressShown = progressShown || VisibleProgressWindow(); });
    watch.start(5);
    QStringList textsAtError;
    try {
        LongWork::run(
            m_owner.get(), QStringLiteral("Working"),
            [&] {
                ShowInfo(QStringLiteral("The backup has been made"));
                for (int i = 0; i < 400 && !progressShown; ++i)
                    QThread::msleep(5);
                ShowError(QStringLiteral("One file was left out"));
                throw std::runtime_error("the work failed");
            },
            LongWork::Attach::None);
    } catch (const std::runtime_error&) {
        textsAtError = m_dialogs->texts();
    }
    QVERIFY(progressShown);
    QCOMPARE(textsAtError, (QStringList{QStringLiteral("The backup has been made"),
                                        QStringLiteral("One file was left out")}));
    QCOMPARE(workRunningAtBox, (QList<bool>{false, false}));
    QVERIFY(!VisibleProgressWindow());
}

void TestLongWork::questionStandsAboveTheProgress()
{
    LongWork::setShowDelayForTesting(0);
    bool progressUnderBox = false;
    bool boxOnTop = false;
    m_dialogs->answer([&](QDialog* box) {
        QWidget* progress = VisibleProgressWindow();
        progressUnderBox = progress && box->parentWidget() == progress;
        boxOnTop = QApplication::activeModalWidget() == box;
        return int(ResultYes);
    });
    std::atomic<bool> progressShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] { progressShown = progressShown || VisibleProgressWindow(); });
    watch.start(5);
    int answer = 0;
    QVERIFY(LongWork::run(
        m_owner.get(), QStringLiteral("Working"),
        [&] {
            for (int i = 0; i < 400 && !progressShown; ++i)
                QThread::msleep(5);
            answer = ShowQuestion(QStringLiteral("Go on?"));
        },
        LongWork::Attach::None));
    QCOMPARE(answer, int(ResultYes));
    QVERIFY(progressUnderBox);
    QVERIFY(boxOnTop);
}

void TestLongWork::progressWaitsForAnOpenQuestion()
{
    // The question is open past the progress's delay: the progress does not cover it, and shows
    // once it has been answered and the work goes on.
    LongWork::setShowDelayForTesting(50);
    bool progressWhileOpen = false;
    m_dialogs->answer([&](QDialog*) {
        QElapsedTimer open;
        open.start();
        while (open.elapsed() < 300) {
            QTest::qWait(10);
            progressWhileOpen = progressWhileOpen || VisibleProgressWindow();
        }
        return int(ResultNo);
    });
    bool progressAfter = false;
    bool answered = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout,
            [&] { progressAfter = progressAfter || (answered && VisibleProgressWindow()); });
    watch.start(5);
    int answer = 0;
    QVERIFY(LongWork::run(
        m_owner.get(), QStringLiteral("Working"),
        [&] {
            answer = ShowQuestion(QStringLiteral("Go on?"));
            QMetaObject::invokeMethod(
                &watch, [&] { answered = true; }, Qt::BlockingQueuedConnection);
            QThread::msleep(300);
        },
        LongWork::Attach::None));
    QCOMPARE(answer, int(ResultNo));
    QVERIFY(!progressWhileOpen);
    QVERIFY(progressAfter);
}

void TestLongWork::stopClosesAnOpenQuestion()
{
    // The end of the program asks the work to stop while its question is open: the question goes,
    // and the work ends at it without an answer.
    LongWork::setShowDelayForTesting(0);
    m_dialogs->answer([](QDialog* box) {
        QTimer::singleShot(100, [] { LongOperation::requestStop(); });
        return box->exec();
    });
    bool wentOn = false;
    const bool done = LongWork::run(
        m_owner.get(), QStringLiteral("Working"),
        [&] {
            ShowQuestion(QStringLiteral("Go on?"));
            wentOn = true;
        },
        LongWork::Attach::None);
    QVERIFY(!done);
    QVERIFY(!wentOn);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!VisibleProgressWindow());
}

void TestLongWork::inputDuringTheWorkFollowsIt_data()
{
    QTest::addColumn<int>("showDelay");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("releaseUnderProgress");
    QTest::newRow("quick work") << 5000 << QString() << false;
    QTest::newRow("the progress shows after the input") << 100 << QString() << false;
    QTest::newRow("the button is let go under the progress") << 100 << QString() << true;
    QTest::newRow("a notice of the work") << 5000 << QStringLiteral("notice") << false;
    QTest::newRow("an error the caller shows") << 5000 << QStringLiteral("error") << false;
}

void TestLongWork::inputDuringTheWorkFollowsIt()
{
    // Keys and a click given early in the work, as the window system hands them over: none is
    // acted on while the work runs or under its progress, and none is lost. A box of the work's
    // end takes the keys typed ahead (its Return answers it), and the click waits for its answer.
    QFETCH(int, showDelay);
    QFETCH(QString, end);
    QFETCH(bool, releaseUnderProgress);
    const bool box = !end.isEmpty();
    LongWork::setShowDelayForTesting(showDelay);
    QPushButton* button = ownerControl();
    auto* edit = new QLineEdit(m_owner.get());
    edit->setGeometry(0, 100, 200, 30);
    edit->show();
    m_owner->activateWindow();
    QApplication::setActiveWindow(m_owner.get());
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
    edit->setFocus();
    QStringList clicks;
    connect(button, &QPushButton::clicked, [&] {
        clicks << (LongOperation::running()            ? QStringLiteral("during the work")
                   : QApplication::activeModalWidget() ? QStringLiteral("under a box")
                                                       : QStringLiteral("after"));
    });
    QList<int> boxAnswers;
    m_dialogs->answer([&](QDialog* dialog) {
        // Answered by the keys typed ahead; a box they do not reach is closed unanswered.
        QTimer::singleShot(5000, dialog, &QDialog::reject);
        boxAnswers << dialog->exec();
        return boxAnswers.last();
    });
    std::atomic<bool> inputGiven = false;
    QWindow* window = m_owner->windowHandle();
    const QPoint onButton = button->geometry().center();
    QTimer::singleShot(20, [&] {
        PostKeyClicks(QStringLiteral("ab"));
        if (box)
            PostKeyClick(Qt::Key_Return);
        if (releaseUnderProgress)
            PostMousePress(window, onButton);
        else
            PostMouseClick(window, onButton);
        // Handed over by the window system's next round.
        QTimer::singleShot(0, [&] { inputGiven = true; });
    });
    std::atomic<bool> progressShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        // The window under the progress is blocked: the release does not reach it.
        if (releaseUnderProgress && !progressShown && VisibleProgressWindow())
            PostMouseRelease(window, onButton);
        progressShown = progressShown || VisibleProgressWindow();
    });
    watch.start(5);
    bool done = false;
    try {
        done = LongWork::run(
            m_owner.get(), QStringLiteral("Working"),
            [&] {
                for (int i = 0; i < 400 && (!inputGiven || (showDelay < 1000 && !progressShown)); ++i)
                    QThread::msleep(5);
                QThread::msleep(50);
                if (end == QLatin1String("notice"))
                    ShowInfo(QStringLiteral("The backup has been made"));
                if (end == QLatin1String("error"))
                    throw std::runtime_error("the work failed");
            },
            LongWork::Attach::None);
    } catch (const std::runtime_error&) {
        // What the caller does first comes before the input: here it shows the error.
        QVERIFY(clicks.isEmpty());
        ShowError(QStringLiteral("The work failed"));
        done = true;
    }
    QVERIFY(done);
    QVERIFY(inputGiven);
    QCOMPARE(bool(progressShown), showDelay < 1000);
    if (box) {
        // The Return typed during the work answered the box as soon as it showed.
        QCOMPARE(boxAnswers, QList<int>{QDialog::Accepted});
        QTRY_COMPARE(clicks, QStringList{QStringLiteral("after")});
        QCOMPARE(edit->text(), QString());
    } else {
        // The caller goes on before the input is handled.
        QVERIFY(clicks.isEmpty());
        QCOMPARE(edit->text(), QString());
        QTRY_COMPARE(clicks, QStringList{QStringLiteral("after")});
        QTRY_COMPARE(edit->text(), QStringLiteral("ab"));
    }
    QVERIFY(!button->isDown());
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
