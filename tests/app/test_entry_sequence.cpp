// The program's start as it runs it, in this process: the splash window, the steps of the start,
// the silent update check against a local server and the main window, up to its close.

#include <memory>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "HttpsTestServer.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/EntrySequence.h"
#include "app/ProgramEnd.h"
#include "app/TfmMain.h"
#include "app/TfmSplash.h"
#include "app/update/UpdateClient.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MainWindowApi.h"
#include "gui/ProgramPhase.h"
#include "store/Database.h"

namespace
{

// What the user sees of the start, in order: each text the splash window's status line is
// painted with, and "main window" when the main window shows.
class StartWatcher : public QObject
{
public:
    StartWatcher() { qApp->installEventFilter(this); }
    ~StartWatcher() override { qApp->removeEventFilter(this); }

    QStringList seen;
    QString statusBar; // the main window's first status panel when it was closed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::Paint && widget->objectName() == QLatin1String("Label3") &&
            qobject_cast<TfmSplash*>(widget->window())) {
            const QString text = static_cast<QLabel*>(widget)->text();
            if (seen.isEmpty() || seen.last() != text)
                seen << text;
        } else if (event->type() == QEvent::Show && qobject_cast<TfmMain*>(widget)) {
            seen << QStringLiteral("main window");
        }
        return false;
    }
};

} // namespace

class TestEntrySequence : public QObject
{
    Q_OBJECT

private slots:
    void theSplashShowsEveryStepBeforeTheMainWindow();
};

void TestEntrySequence::theSplashShowsEveryStepBeforeTheMainWindow()
{
    QTemporaryDir home;
    UseHomeFolder(home.path());
    const QString dataFolder = home.path() + QStringLiteral("/data/Vozlog/");
    HttpsTestServer server;
    QVERIFY(server.listening());
    server.serve(QStringLiteral("/vozlog/upd/verze.txt"),
                 QByteArray("[PosledniVerze]\r\nverze=0.0.1\r\ndatum=1.2.2030\r\n"));
    Update::SetExtraCaCertificates({server.certificate()});
    QVERIFY(QDir().mkpath(dataFolder));
    {
        TestEnvironment env; // the database made by the program's own creation code
        InstallNewDatabase(dataFolder + QStringLiteral("vozlog.fdb"));
    }
    {
        Ini ini(dataFolder + QStringLiteral("vozlog.ini"));
        QVERIFY(ini.WriteString("lokalizace", "jazyk", "english"));
        QVERIFY(ini.WriteBool("obecne", "AktualizacePriStartu", true));
        QVERIFY(ini.WriteString("pripojeni", "ServerAktualizaci", server.baseUrl().toString()));
    }

    StartWatcher watcher;
    // Once the start is over, the user closes the main window.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* window = qobject_cast<TfmMain*>(mainWindow() ? mainWindow()->widget() : nullptr);
        if (!window || !window->isVisible() || ProgramPhase::starting() || splashWindow())
            return;
        poll.stop();
        watcher.statusBar = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text();
        window->close();
    });
    poll.start(50);

    const int code = RunProgram(*qApp);

    const auto splash = [](const char* key) {
        return Preloz(QStringLiteral("Splash"), QString::fromLatin1(key));
    };
    const auto dialogs = [](const char* key) {
        return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
    };
    const QStringList expected{splash("CheckAnotherInstances"), splash("CreatingForms"),
                               splash("UpdateCheck"),           dialogs("ConnToServer"),
                               dialogs("CheckingForUpdates"),   splash("Done"),
                               QStringLiteral("main window")};
    const QString upToDate = dialogs("NoUpdAvailable");
    Update::SetExtraCaCertificates({});
    ProgramEnd::resetForTesting();
    Commands::clearForTesting();
    Database::main().close();
    SetAppContext(AppContext{});

    QCOMPARE(code, 0);
    QCOMPARE(watcher.seen, expected);
    QCOMPARE(watcher.statusBar, upToDate);
    QCOMPARE(server.requests, QStringList{QStringLiteral("GET /vozlog/upd/verze.txt")});
}

QTEST_MAIN(TestEntrySequence)
#include "test_entry_sequence.moc"
