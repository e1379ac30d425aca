// The one way a window acts: an action on the database is one transaction, committed when it ran to
// its end and rolled back whole when it failed or was stopped half way; a failure is shown once as
// the standard error of the operation the window named, a stop shows nothing; a failure the window
// tells itself is handed back untold, and one that must show no box goes to the log.
#include <memory>
#include <optional>
#include <stdexcept>

#include <QPushButton>
#include <QtTest>

#include "ProgressWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/LongWork.h"
#include "store/Database.h"

namespace
{

// Counts the notes through the given connection, so inside a transaction it sees that
// transaction's rows.
int noteCount(Database& db)
{
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM poznamky")).toInt();
}

// Inserts one note, its id from the gid_poznamky generator and its text bound as the parameter.
void addNote(Database& db, const QString& text)
{
    Exec(db, QStringLiteral("INSERT INTO poznamky (id, poznamka) VALUES (gen_id(gid_poznamky, 1), ?)"),
         {text});
}

// The three ways a test body ends, chosen by the data rows.
enum class Ending { ToItsEnd, Failure, Stop };

} // namespace

// Lets Ending and Outcome be test data columns.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Acting::Outcome)

class TestActing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void severalRecordsAllOrNone_data();
    void severalRecordsAllOrNone();
    void failureNamesTheStepReached();
    void failureNamesTheOperationByTheError_data();
    void failureNamesTheOperationByTheError();
    void runTellsAStopFromAFailure_data();
    void runTellsAStopFromAFailure();
    void tryHandsTheFailureBackUntold_data();
    void tryHandsTheFailureBackUntold();
    void quietFailureIsLoggedNotShown_data();
    void quietFailureIsLoggedNotShown();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedDialogs> m_boxes;
    std::unique_ptr<QWidget> m_owner;
};

// A shown, exposed owner window gives the long work a parent. A show delay of zero makes the
// progress window appear at once, so the cancel timers can find its button.
void TestActing::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_db = std::make_unique<TestDatabase>();
    m_boxes = std::make_unique<ScriptedDialogs>();
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(300, 200);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    LongWork::setShowDelayForTesting(0);
}

// The show delay is restored first, then each object is freed in the reverse order of init.
void TestActing::cleanup()
{
    LongWork::setShowDelayForTesting(LongWork::kShowDelayMilliseconds);
    m_owner.reset();
    m_boxes.reset();
    m_db.reset();
    m_env.reset();
}

// Each ending is tried on the window thread and as long work. "shown" is the lock conflict text
// the box must contain, or empty for no box.
void TestActing::severalRecordsAllOrNone_data()
{
    QTest::addColumn<bool>("asLongWork");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("shown"); // a part of the error box; empty: no box
    const QString lock = QStringLiteral("lock conflict on no wait transaction");
    for (const bool longWork : {false, true}) {
        const char* how = longWork ? "long work" : "window thread";
        QTest::addRow("%s, to its end", how) << longWork << Ending::ToItsEnd << QString();
        QTest::addRow("%s, failure half way", how) << longWork << Ending::Failure << lock;
    }
    // Only long work has a progress window with a Cancel button, so the stop case exists only
    // there.
    QTest::addRow("long work, Cancel half way") << true << Ending::Stop << QString();
}

void TestActing::severalRecordsAllOrNone()
{
    QFETCH(bool, asLongWork);
    QFETCH(Ending, ending);
    QFETCH(QString, shown);
    // The count before, so the check does not depend on notes already in the test database.
    const int before = noteCount(m_db->db());
    // An empty optional runs the body on the window thread.
    std::optional<Acting::AsLongWork> longWork;
    if (asLongWork)
        longWork = Acting::AsLongWork{m_owner.get(), QStringLiteral("Working")};

    // Every 5 ms it looks for a visible progress window and clicks its Cancel button, but only in
    // the stop case.
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [&] {
        if (QWidget* progress = VisibleProgressWindow(); progress && ending == Ending::Stop)
            progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    });
    cancel.start(5);
    const bool done = Acting::InTransaction(
        QStringLiteral("CantSaveData"),
        [&](Database& db) {
            // The first note is added before any failure or stop, so a rollback shows up in the
            // count.
            addNote(db, QStringLiteral("first"));
            if (ending == Ending::Failure)
                throw VozlogError(QStringLiteral("EIBInterBaseError"), shown);
            // Stopped: Cancel is clicked while the work waits half way, and its next step stops it.
            for (int i = 0; ending == Ending::Stop && i < 1000; ++i) {
                LongOperation::step();
                QThread::msleep(5);
            }
            addNote(db, QStringLiteral("second"));
        },
        longWork);

    // The count grows by 2 only when the body ran to its end; after a failure or stop even the
    // first note is gone.
    QCOMPARE(done, ending == Ending::ToItsEnd);
    QCOMPARE(noteCount(m_db->db()), before + (done ? 2 : 0));
    // No long operation is left running after any ending.
    QVERIFY(!LongOperation::running());
    if (shown.isEmpty()) {
        QVERIFY2(m_boxes->shown.isEmpty(), qPrintable(m_boxes->texts().join('|')));
        return;
    }
    // Exactly one box, holding the translated operation and the error's own text.
    QCOMPARE(m_boxes->shown.size(), 1);
    QVERIFY2(m_boxes->shown.first().text.contains(Preloz("Dialogs", "CantSaveData")),
             qPrintable(m_boxes->texts().join('|')));
    QVERIFY2(m_boxes->shown.first().text.contains(shown), qPrintable(m_boxes->texts().join('|')));
}

void TestActing::failureNamesTheStepReached()
{
    // The operation is read through a function after the failure, so the box names the value the
    // body set just before throwing, not the starting one.
    QString operation = QStringLiteral("CantObtainData");
    const bool done = Acting::Run([&] { return operation; },
                                  [&] {
                                      operation = QStringLiteral("CantSaveData");
                                      throw FileError(QStringLiteral("disk full"));
                                  });
    QVERIFY(!done);
    QCOMPARE(m_boxes->shown.size(), 1);
    QVERIFY(m_boxes->shown.first().text.contains(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_boxes->shown.first().text.contains(QStringLiteral("disk full")));
}

void TestActing::failureNamesTheOperationByTheError_data()
{
    QTest::addColumn<bool>("databaseFails");
    QTest::addColumn<QString>("operation");
    QTest::newRow("the database") << true << QStringLiteral("CantObtainData");
    QTest::newRow("the file") << false << QStringLiteral("CantCreateCSVFile");
}

void TestActing::failureNamesTheOperationByTheError()
{
    QFETCH(bool, databaseFails);
    QFETCH(QString, operation);
    // Chooses the operation from the caught exception's type: a DatabaseError gives
    // CantObtainData, anything else CantCreateCSVFile.
    const auto byError = [](const std::exception& e) {
        return dynamic_cast<const DatabaseError*>(&e) ? QStringLiteral("CantObtainData")
                                                      : QStringLiteral("CantCreateCSVFile");
    };
    const bool done = Acting::Run(
        byError,
        [&] {
            if (databaseFails)
                throw DatabaseError(QStringLiteral("connection lost"));
            throw FileError(QStringLiteral("disk full"));
        },
        Acting::AsLongWork{m_owner.get(), QStringLiteral("Working"), LongWork::Attach::None});
    QVERIFY(!done);
    QCOMPARE(m_boxes->shown.size(), 1);
    // The box text begins with the translated operation that byError picked.
    QVERIFY2(m_boxes->shown.first().text.startsWith(Preloz("Dialogs", operation)),
             qPrintable(m_boxes->texts().join('|')));
}

void TestActing::runTellsAStopFromAFailure_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<Acting::Outcome>("outcome");
    QTest::newRow("to its end") << Ending::ToItsEnd << Acting::Outcome::Done;
    QTest::newRow("failure") << Ending::Failure << Acting::Outcome::Failed;
    QTest::newRow("Cancel") << Ending::Stop << Acting::Outcome::Stopped;
}

void TestActing::runTellsAStopFromAFailure()
{
    QFETCH(Ending, ending);
    QFETCH(Acting::Outcome, outcome);
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [&] {
        if (QWidget* progress = VisibleProgressWindow(); progress && ending == Ending::Stop)
            progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    });
    cancel.start(5);
    // Run's result reports which of the three endings happened. It converts to true only for Done,
    // and only a failure shows a box.
    const Acting::Ran got = Acting::Run(
        QStringLiteral("CantObtainData"),
        [&] {
            if (ending == Ending::Failure)
                throw DatabaseError(QStringLiteral("connection lost"));
            for (int i = 0; ending == Ending::Stop && i < 1000; ++i) {
                LongOperation::step();
                QThread::msleep(5);
            }
        },
        Acting::AsLongWork{m_owner.get(), QStringLiteral("Working")});
    QCOMPARE(got.outcome, outcome);
    QCOMPARE(bool(got), outcome == Acting::Outcome::Done);
    QCOMPARE(m_boxes->shown.size(), outcome == Acting::Outcome::Failed ? 1 : 0);
}

void TestActing::tryHandsTheFailureBackUntold_data()
{
    QTest::addColumn<bool>("asLongWork");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("programError"); // the program's own error, or another one
    // "caption" is the caption passed to tell; when empty, tell is called without one.
    QTest::addColumn<QString>("caption");   // the caller's caption of the box; empty: the box's own
    QTest::newRow("window thread, the program's error") << false << Ending::Failure << true << QString();
    QTest::newRow("window thread, another error") << false << Ending::Failure << false << QString();
    QTest::newRow("long work, told under the caller's caption")
        << true << Ending::Failure << true << QStringLiteral("Vozlog - Warning");
    QTest::newRow("long work, to its end") << true << Ending::ToItsEnd << true << QString();
    QTest::newRow("long work, Cancel") << true << Ending::Stop << true << QString();
}

void TestActing::tryHandsTheFailureBackUntold()
{
    QFETCH(bool, asLongWork);
    QFETCH(Ending, ending);
    QFETCH(bool, programError);
    QFETCH(QString, caption);
    std::optional<Acting::AsLongWork> longWork;
    if (asLongWork)
        longWork = Acting::AsLongWork{m_owner.get(), QStringLiteral("Working"), LongWork::Attach::None};
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [&] {
        if (QWidget* progress = VisibleProgressWindow(); progress && ending == Ending::Stop)
            progress->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    });
    cancel.start(5);
    const QString reason = QStringLiteral("disk full");
    // FileError stands for the program's own error and std::runtime_error for another kind. Try
    // reports the failure without showing it.
    const Acting::Tried tried = Acting::Try(
        [&] {
            if (ending == Ending::Failure && programError)
                throw FileError(reason);
            if (ending == Ending::Failure)
                throw std::runtime_error(reason.toStdString());
            for (int i = 0; ending == Ending::Stop && i < 1000; ++i) {
                LongOperation::step();
                QThread::msleep(5);
            }
        },
        longWork);

    // Nothing is shown until the window tells it, and it is told once.
    QVERIFY2(m_boxes->shown.isEmpty(), qPrintable(m_boxes->texts().join('|')));
    // Failure gives Failed, Stop gives Stopped, anything else Done.
    const Acting::Outcome expected = ending == Ending::Failure ? Acting::Outcome::Failed
                                     : ending == Ending::Stop  ? Acting::Outcome::Stopped
                                                               : Acting::Outcome::Done;
    QCOMPARE(tried.outcome, expected);
    QCOMPARE(bool(tried.failure), ending == Ending::Failure);
    // Without a failure, both forms of tell show nothing, message is empty, and error returns an
    // object that is not a VozlogError.
    if (!tried.failure) {
        // Nothing failed: telling it shows nothing, and asking for its error is safe.
        tried.failure.tell(QStringLiteral("CantSaveData"));
        tried.failure.tell(QStringLiteral("CantSaveData"), QStringLiteral("Vozlog - Warning"));
        QVERIFY2(m_boxes->shown.isEmpty(), qPrintable(m_boxes->texts().join('|')));
        QCOMPARE(tried.failure.message(), QString());
        QVERIFY(!dynamic_cast<const VozlogError*>(&tried.failure.error()));
        return;
    }
    // The message is the reason for both kinds of error.
    QCOMPARE(tried.failure.message(), reason);
    // error keeps the thrown type, which is a FileError only for the program's own error.
    QCOMPARE(dynamic_cast<const FileError*>(&tried.failure.error()) != nullptr, programError);
    if (caption.isEmpty())
        tried.failure.tell(QStringLiteral("CantSaveData"));
    else
        tried.failure.tell(QStringLiteral("CantSaveData"), caption);
    // One box of class TfmError, with exactly the text StandardErrorText builds for the operation
    // and the kept error.
    QCOMPARE(m_boxes->shown.size(), 1);
    const ShownDialog& box = m_boxes->shown.first();
    QCOMPARE(box.className, QStringLiteral("TfmError"));
    QCOMPARE(box.text, StandardErrorText(QStringLiteral("CantSaveData"), tried.failure.error()));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    if (!caption.isEmpty())
        QCOMPARE(box.caption, caption);
}

void TestActing::quietFailureIsLoggedNotShown_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("failure") << true;
    QTest::newRow("to its end") << false;
}

void TestActing::quietFailureIsLoggedNotShown()
{
    QFETCH(bool, fails);
    const QString reason = QStringLiteral("folder is a file");
    // The expected log line is the same standard text a box would show.
    const QString logged = StandardErrorText(QStringLiteral("CantCreateFile"), FileError(reason));
    // ignoreMessage makes the test expect exactly this warning. Otherwise any warning at all fails
    // the test.
    if (fails)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    bool ran = false;
    const bool done = Acting::Quietly(QStringLiteral("CantCreateFile"), [&] {
        ran = true;
        if (fails)
            throw FileError(reason);
    });
    // The body runs in both cases, done is false only on failure, and no box is shown either way.
    QVERIFY(ran);
    QCOMPARE(done, !fails);
    QVERIFY2(m_boxes->shown.isEmpty(), qPrintable(m_boxes->texts().join('|')));
}

QTEST_MAIN(TestActing)
#include "test_acting.moc"
