/*
 * Drives Update::UpdateCheck end to end against a local HTTPS test server whose certificate is
 * added as an extra CA in init and removed in cleanup. Each test serves a version file and a
 * package under fixed paths, scripts the answers of the real message boxes through
 * ScriptedDialogs, and records what the desktop is asked to open through DesktopRecorder. check()
 * runs one check and returns its Outcome once finished is emitted. RecordingUi stands in for the
 * main window, and the assertions compare the boxes shown, the requests the server saw, the files
 * left in the temporary folder and whether the program was told to end.
 */
#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <QLabel>

#include "HttpsTestServer.h"
#include "TestSupport.h"
#include "app/StartupSwitches.h"
#include "app/TfmMain.h"
#include "app/update/UpdateCheck.h"
#include "app/update/UpdateClient.h"
#include "app/update/UpdateCommands.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/Version.h"
#include "core/WebAddresses.h"
#include "gui/MessageBoxes.h"

using Behaviour = HttpsTestServer::Behaviour;
using Update::Outcome;

// Needed so Outcome and Response can be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Update::Outcome)
Q_DECLARE_METATYPE(HttpsTestServer::Response)

namespace
{

const QString kVersionPath = QStringLiteral("/vozlog/upd/verze.txt");
const QString kPackagePath = QStringLiteral("/vozlog/upd/vozlog_9.0.0_amd64.deb");
// 300 * 1024 = 307200 bytes; the hand-over test expects the question to show this as "0.29 MB",
// that is 307200 / 1048576 ≈ 0.293.
const QByteArray kPackage = QByteArray(300 * 1024, 'p');

QString dialogs(const char* key)
{
    // Expected texts go through the same Preloz lookup as the texts shown, so they match whatever
    // language the environment loads.
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

QByteArray sha256(const QByteArray& data)
{
    // Lowercase hex, the form written into the version file's sha256 line.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The checksum line is always that of kPackage, so any other package body served must fail
// verification. `rest` is appended after the last CRLF line and carries the optional instalace
// line.
QByteArray versionFile(const QByteArray& verze, const QByteArray& rest = {})
{
    return "[PosledniVerze]\r\nverze=" + verze +
           "\r\ndatum=1.2.2030\r\nbalicek=vozlog_9.0.0_amd64.deb\r\nsha256=" + sha256(kPackage) + "\r\n" +
           rest;
}

// cutAfter only matters with CloseAfter or StallAfter; with the default Complete it stays 0.
HttpsTestServer::Response response(const QByteArray& body, int status = 200,
                                   Behaviour behaviour = Behaviour::Complete, qsizetype cutAfter = 0)
{
    HttpsTestServer::Response r;
    r.body = body;
    r.status = status;
    r.behaviour = behaviour;
    r.cutAfter = cutAfter;
    return r;
}

// The main window's outputs, recorded; the boxes are the real ones (scripted and recorded by
// ScriptedDialogs).
struct RecordingUi : Update::UpdateUi {
    QStringList panel, status, splashTexts, progressTexts;
    QList<int> pauses;
    // Set by endProgram, which the tests expect only after the package has been handed over.
    bool ended = false;
    void showPanel(const QString& text) override { panel.append(text); }
    void hidePanel() override {}
    void statusBar(const QString& text) override { status.append(text); }
    void splash(const QString& text) override { splashTexts.append(text); }
    void progress(const QString& text) override { progressTexts.append(text); }
    // info, warning and ask reach the real box functions, so ScriptedDialogs records and answers
    // them; ask counts only ResultYes as a yes.
    void info(const QString& text) override { ShowInfo(text); }
    void warning(const QString& text) override { ShowWarning(text); }
    bool ask(const QString& caption, const QString& question) override
    {
        return AskYesNo(caption, question) == ResultYes;
    }
    // Records the delay and queues `then` for the next event loop turn, so the 1500 and 2000 ms
    // pauses cost no time while the continuation still runs after pause returns.
    void pause(int ms, const std::function<void()>& then) override
    {
        pauses.append(ms);
        QTimer::singleShot(0, then);
    }
    void endProgram() override { ended = true; }
};

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Recreated in init for every test, so recorded boxes, opened addresses and served paths never
    // carry over.
    std::unique_ptr<ScriptedDialogs> dialogsShown;
    std::unique_ptr<DesktopRecorder> desktop;
    std::unique_ptr<HttpsTestServer> server;
    // A plain value; init clears it by assigning a fresh RecordingUi.
    RecordingUi ui;

    // Uses a 1 s watchdog so stalls fail quickly, and by default reports being online. finished is
    // connected before start so an outcome emitted during start is not lost. If no outcome arrives
    // within 30 s, qFatal aborts the whole run instead of returning without one.
    Outcome check(const std::function<bool()>& online = [] { return true; })
    {
        Update::CheckOptions options;
        options.server = server->baseUrl();
        options.watchdogMs = 1000;
        options.online = online;
        Update::UpdateCheck running(ui, options);
        std::optional<Outcome> outcome;
        connect(&running, &Update::UpdateCheck::finished, this, [&](Outcome ended) { outcome = ended; });
        running.start();
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 30000))
            qFatal("the check never ended");
        return *outcome;
    }
    // Every file the check left in the private temporary folder.
    QStringList leftInTemp() const
    {
        // Hidden files are listed too, so a hidden leftover of a download would also fail the
        // "nothing left" checks.
        return QDir(appContext().TempFolder).entryList(QDir::Files | QDir::Hidden);
    }
    // The page that every failing check is expected to open, built for the current web language.
    QUrl latestVersionPage() const { return QUrl(WebAddresses::DownloadPage(WebLanguage())); }

private slots:
    void init()
    {
        // The environment comes first because the data and temporary folders the check uses belong
        // to it.
        env = std::make_unique<TestEnvironment>();
        dialogsShown = std::make_unique<ScriptedDialogs>();
        desktop = std::make_unique<DesktopRecorder>();
        server = std::make_unique<HttpsTestServer>();
        QVERIFY(server->listening());
        // Without this the client would refuse the test server's certificate, as
        // aServerTheSystemDoesNotTrustIsRefused in the client tests shows.
        Update::SetExtraCaCertificates({server->certificate()});
        ui = RecordingUi();
    }
    void cleanup()
    {
        // Extra CAs, the silent flag and portable mode are global, so they are put back before the
        // objects go, in reverse order of creation.
        Update::SetExtraCaCertificates({});
        Update::SetSilentCheckRequested(false);
        SetPortableMode(false);
        server.reset();
        desktop.reset();
        dialogsShown.reset();
        env.reset();
    }

    void aNewerVersionIsVerifiedAndHandedOver_data()
    {
        QTest::addColumn<QByteArray>("instalace");
        QTest::addColumn<QString>("note");
        // The row with no instalace line expects the same note as the full-installation row.
        QTest::newRow("full installation")
            << QByteArray("instalace=ano\r\n") << dialogs("UpdInstallationNeeded");
        QTest::newRow("missing: full installation") << QByteArray() << dialogs("UpdInstallationNeeded");
        QTest::newRow("update package")
            << QByteArray("instalace=ne\r\n") << dialogs("UpdInstallationNotNeeded");
    }
    // The flow traced: GET of the version file, HEAD of the package (the question already shows
    // its size), one question, GET of the package, then the pauses of 1500 and 2000 ms and the end
    // of the program. The package is opened from the temporary folder, and a copy of the version
    // file stays in the data folder.
    void aNewerVersionIsVerifiedAndHandedOver()
    {
        QFETCH(QByteArray, instalace);
        QFETCH(QString, note);
        server->serve(kVersionPath, versionFile("9.0.0", instalace));
        server->serve(kPackagePath, kPackage);
        dialogsShown->answer(ResultYes);

        QCOMPARE(check(), Outcome::HandedOver);

        QCOMPARE(dialogsShown->shown.size(), 1);
        const ShownDialog question = dialogsShown->shown.first();
        QCOMPARE(question.caption, dialogs("NewVerAvailable"));
        QCOMPARE(question.text, FillPlaceholders(dialogs("NewVerAvailableDetailed"),
                                                 QStringList{"9.0.0", "1.2.2030", "0.29 MB", note}));
        // TempFolder is joined without a separator, so it must end with one.
        const QString path = appContext().TempFolder + QStringLiteral("vozlog_9.0.0_amd64.deb");
        QCOMPARE(desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(ui.ended);
        QFile handed(path);
        QVERIFY(handed.open(QIODevice::ReadOnly));
        QCOMPARE(handed.readAll(), kPackage);
        // Only the handed-over package remains; nothing else from the download is left.
        QCOMPARE(leftInTemp(), QStringList{QStringLiteral("vozlog_9.0.0_amd64.deb")});
        // The last progress text shows the full download as "(100%)" after the GettingUpdate text.
        QCOMPARE(ui.progressTexts.last(), dialogs("GettingUpdate") + QStringLiteral("(100%)"));
        QCOMPARE(ui.panel, QStringList({dialogs("ConnToServer"), dialogs("CheckingForUpdates"),
                                        dialogs("GettingUpdate"), dialogs("Done"),
                                        dialogs("InstallationWillBeStarted")}));
        QCOMPARE(server->requests,
                 QStringList({"GET " + kVersionPath, "HEAD " + kPackagePath, "GET " + kPackagePath}));
        QCOMPARE(ui.pauses, QList<int>({1500, 2000}));
        QFile copy(env->dataFolder() + QStringLiteral("upd/a_verze.txt"));
        QVERIFY(copy.exists());
    }

    // The download is still made and verified, but with an instalace value the check does not know
    // it ends as Downloaded, opens nothing and leaves the program running.
    void anUnknownInstallationKindKeepsTheVerifiedDownloadOnly()
    {
        server->serve(kVersionPath, versionFile("9.0.0", "instalace=snad\r\n"));
        server->serve(kPackagePath, kPackage);
        dialogsShown->answer(ResultYes);
        QCOMPARE(check(), Outcome::Downloaded);
        QVERIFY(desktop->openedUrls.isEmpty());
        QVERIFY(!ui.ended);
        QCOMPARE(leftInTemp(), QStringList{QStringLiteral("vozlog_9.0.0_amd64.deb")});
    }

    void upToDateAsksNothingOfThePackage()
    {
        // The version file names exactly the running version, built from kVersionMajor,
        // kVersionMinor and kVersionRelease.
        server->serve(kVersionPath, versionFile(QByteArray::number(kVersionMajor) + '.' +
                                                QByteArray::number(kVersionMinor) + '.' +
                                                QByteArray::number(kVersionRelease)));
        QCOMPARE(check(), Outcome::UpToDate);
        QCOMPARE(dialogsShown->texts(), QStringList{dialogs("NoUpdAvailable")});
        // Up to date means the package is never asked for, not even with HEAD.
        QCOMPARE(server->requests, QStringList{"GET " + kVersionPath});
        QVERIFY(desktop->openedUrls.isEmpty());
    }

    void declinedDownloadsNothing()
    {
        server->serve(kVersionPath, versionFile("9.0.0"));
        server->serve(kPackagePath, kPackage);
        dialogsShown->answer(ResultNo);
        QCOMPARE(check(), Outcome::Declined);
        // The no comes after the HEAD and before any GET of the package, so nothing is downloaded
        // and the temporary folder stays empty.
        QCOMPARE(server->requests, QStringList({"GET " + kVersionPath, "HEAD " + kPackagePath}));
        QVERIFY(leftInTemp().isEmpty());
        QVERIFY(!ui.ended);
    }

    void failuresAreReportedAndLeaveNothing_data()
    {
        QTest::addColumn<HttpsTestServer::Response>("version");
        QTest::addColumn<HttpsTestServer::Response>("package");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message"); // the warning's start
        // section keeps only the text before the first '(', so the warning is compared by that
        // prefix and whatever the box adds from there on is ignored.
        const QString server = dialogs("CantConToServerCheckPage").section(QLatin1Char('('), 0, 0);
        const QString obtain = dialogs("CantObtainUpdInfoPageCheck");
        const auto good = response(kPackage);
        // A redirect from HTTPS to plain http must be refused, which the table expects as
        // ServerFailed.
        HttpsTestServer::Response toHttp = response({}, 302);
        toHttp.headers.append(
            qMakePair(QByteArray("Location"), QByteArray("http://127.0.0.1:1/vozlog/upd/verze.txt")));

        // Problems getting the version file give ServerFailed; bad content in it or problems
        // getting the package give Failed; a package that does not match its checksum gives
        // Unverified.
        QTest::newRow("version file 404") << response("gone", 404) << good << Outcome::ServerFailed << server;
        QTest::newRow("version file closed mid-answer")
            << response(versionFile("9.0.0"), 200, Behaviour::CloseAfter, 20) << good << Outcome::ServerFailed
            << server;
        QTest::newRow("version file stalls") << response(versionFile("9.0.0"), 200, Behaviour::StallAfter, 20)
                                             << good << Outcome::ServerFailed << server;
        QTest::newRow("redirect to plain http") << toHttp << good << Outcome::ServerFailed << server;
        QTest::newRow("malformed version")
            << response(versionFile("2.x.1")) << good << Outcome::Failed << obtain;
        QTest::newRow("two-part version")
            << response(versionFile("9.1")) << good << Outcome::Failed << obtain;
        // No sha256 line, so nothing could verify the package and the check fails before getting
        // it.
        QTest::newRow("no checksum")
            << response("[PosledniVerze]\r\nverze=9.0.0\r\nbalicek=vozlog_9.0.0_amd64.deb\r\n") << good
            << Outcome::Failed << obtain;
        QTest::newRow("package 404") << response(versionFile("9.0.0")) << response("gone", 404)
                                     << Outcome::Failed << obtain;
        QTest::newRow("package stalls after its first bytes")
            << response(versionFile("9.0.0")) << response(kPackage, 200, Behaviour::StallAfter, 4096)
            << Outcome::Failed << obtain;
        QTest::newRow("package closed mid-answer")
            << response(versionFile("9.0.0")) << response(kPackage, 200, Behaviour::CloseAfter, 4096)
            << Outcome::Failed << obtain;
        QByteArray tampered = kPackage;
        // Same length, one byte changed at offset 1000, so only the checksum tells it apart.
        tampered[1000] = 'X';
        QTest::newRow("wrong checksum")
            << response(versionFile("9.0.0")) << response(tampered) << Outcome::Unverified << obtain;
        // 1000 bytes with no announced length, so the size cannot be compared in advance and only
        // the checksum catches it; the lambda is called at once to build the row's response.
        QTest::newRow("shorter package without a length, wrong checksum") << response(versionFile("9.0.0")) <<
            [&] {
                HttpsTestServer::Response r = response(kPackage.left(1000));
                r.announceLength = false;
                return r;
            }() << Outcome::Unverified << obtain;
    }
    void failuresAreReportedAndLeaveNothing()
    {
        QFETCH(HttpsTestServer::Response, version);
        QFETCH(HttpsTestServer::Response, package);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        server->serve(kVersionPath, version);
        server->serve(kPackagePath, package);
        // The question is answered yes, so rows that fail on the package get as far as downloading
        // it.
        dialogsShown->answer(ResultYes);

        QCOMPARE(check(), outcome);

        // Earlier boxes such as the question may come first; the failure is the last one, a
        // TfmWarn.
        const QString warning = dialogsShown->shown.last().text;
        QVERIFY2(warning.startsWith(message), qPrintable(warning));
        QCOMPARE(dialogsShown->shown.last().className, QStringLiteral("TfmWarn"));
        QCOMPARE(desktop->openedUrls, QList<QUrl>{latestVersionPage()});
        QVERIFY(!ui.ended);
        // Nothing may stay behind, so partial and unverified downloads must be deleted.
        QCOMPARE(leftInTemp(), QStringList());
    }

    // The page with the latest version that no browser opens is told, as any address is.
    void latestVersionPageThatDoesNotOpenIsTold()
    {
        server->serve(kVersionPath, response("gone", 404));
        // Makes opening the page fail, so after the warning an error box gives the address in its
        // display form.
        desktop->opens = false;
        QCOMPARE(check(), Outcome::ServerFailed);
        QCOMPARE(desktop->openedUrls, QList<QUrl>{latestVersionPage()});
        QCOMPARE(dialogsShown->shown.size(), 2);
        QCOMPARE(dialogsShown->shown[0].className, QStringLiteral("TfmWarn"));
        QCOMPARE(dialogsShown->shown[1].className, QStringLiteral("TfmError"));
        QVERIFY2(dialogsShown->shown[1].text.contains(latestVersionPage().toDisplayString()),
                 qPrintable(dialogsShown->shown[1].text));
    }

    void theSilentRunWritesToTheSplashAndStatusBarOnly_data()
    {
        QTest::addColumn<HttpsTestServer::Response>("version");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("status");
        // "0.0.1" is expected to count as older than the running version, so the check ends
        // UpToDate.
        QTest::newRow("up to date") << response(versionFile("0.0.1")) << Outcome::UpToDate
                                    << dialogs("NoUpdAvailable");
        QTest::newRow("404") << response("gone", 404) << Outcome::ServerFailed << dialogs("CantConToServer");
        QTest::newRow("malformed") << response(versionFile("x")) << Outcome::Failed
                                   << dialogs("CantObtainUpdInfoPageCheck");
    }
    void theSilentRunWritesToTheSplashAndStatusBarOnly()
    {
        QFETCH(HttpsTestServer::Response, version);
        QFETCH(Outcome, outcome);
        QFETCH(QString, status);
        server->serve(kVersionPath, version);
        // Only the flag set here makes the run silent; check() itself is unchanged.
        Update::SetSilentCheckRequested(true);

        QCOMPARE(check(), outcome);

        // Exactly one status bar text per silent run, the one matching its outcome.
        QCOMPARE(ui.status, QStringList{status});
        QVERIFY(ui.splashTexts.contains(dialogs("ConnToServer")));
        QVERIFY(ui.panel.isEmpty());
        QVERIFY(dialogsShown->shown.isEmpty());
        QVERIFY(desktop->openedUrls.isEmpty());
        // The check clears the flag itself, so the second check below shows its failure in a box
        // again.
        QVERIFY(!Update::SilentCheckRequested()); // the run ended with the check

        // The next check, from the menu, speaks in boxes again.
        server->serve(kVersionPath, response("gone", 404));
        QCOMPARE(check(), Outcome::ServerFailed);
        QCOMPARE(dialogsShown->shown.size(), 1);
    }

    // Even a silent run asks before downloading, and then reports the download's progress on the
    // splash instead of the panel.
    void theSilentRunStillAsksAndShowsProgressOnTheSplash()
    {
        server->serve(kVersionPath, versionFile("9.0.0"));
        server->serve(kPackagePath, kPackage);
        Update::SetSilentCheckRequested(true);
        dialogsShown->answer(ResultYes);
        QCOMPARE(check(), Outcome::HandedOver);
        QCOMPARE(dialogsShown->shown.size(), 1);
        QVERIFY(ui.splashTexts.contains(dialogs("GettingUpdate")));
        QVERIFY(ui.panel.isEmpty());
        QVERIFY(ui.ended);
    }

    void noConnectionIsToldEvenInTheSilentRun()
    {
        Update::SetSilentCheckRequested(true);
        // online answers false, so no request is made, yet the box is shown and the silent flag is
        // still cleared.
        QCOMPARE(check([] { return false; }), Outcome::NoConnection);
        QCOMPARE(dialogsShown->texts(), QStringList{dialogs("NoInternetConnection")});
        QVERIFY(!Update::SilentCheckRequested());
        QVERIFY(server->requests.isEmpty());
    }

    void portableModeAsksNothing()
    {
        SetPortableMode(true);
        // In portable mode the check returns NotRun before asking the server anything or showing
        // anything.
        QCOMPARE(check(), Outcome::NotRun);
        QVERIFY(server->requests.isEmpty());
        QVERIFY(dialogsShown->shown.isEmpty());
    }

    // The end of the program asked for while the check waits for the server: the transfer is
    // broken off and the check ends without a word, neither a warning nor the web page.
    void anEndOfTheProgramEndsTheCheckQuietly()
    {
        HttpsTestServer::Response silent;
        silent.behaviour = Behaviour::NeverAnswer;
        server->serve(kVersionPath, silent);
        Update::CheckOptions options;
        options.server = server->baseUrl();
        // The 60 s watchdog lies well past the 10 s wait below, so only the stop can end the
        // check.
        options.watchdogMs = 60000; // the stop, not the watchdog, ends it
        options.online = [] { return true; };
        Update::UpdateCheck running(ui, options);
        std::optional<Outcome> outcome;
        connect(&running, &Update::UpdateCheck::finished, this, [&](Outcome ended) { outcome = ended; });
        running.start();
        // Waiting for the request first makes sure the stop hits a transfer already waiting for
        // the server.
        QTRY_VERIFY(!server->requests.isEmpty());
        QVERIFY(!outcome);
        LongOperation::requestStop();
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);

        QCOMPARE(*outcome, Outcome::Stopped);
        QVERIFY(dialogsShown->shown.isEmpty());
        QVERIFY(desktop->openedUrls.isEmpty());
        QVERIFY(ui.status.isEmpty());
        // The stopped check no longer counts as long work, so an end waiting on it can go on.
        QVERIFY(!LongOperation::running());
    }

    // The Help menu's check goes on while the window does: the command returns at once, is off
    // while the check runs, and the outcome comes when the server has answered.
    void theMenuCheckLetsTheWindowGoOn()
    {
        server->serve(kVersionPath, versionFile("0.0.1"));
        // The menu command builds its own options, so the test server's address has to come from
        // this setting.
        QVERIFY(Settings::ServerAktualizaci.write(server->baseUrl().toString()));
        // The registry starts clear for this test and is cleared again at its end, so later tests
        // never see the registered commands.
        Commands::clearForTesting();
        UpdateCommands::registerCommands();
        TfmMain window;
        auto* panel = window.findChild<QLabel*>(QStringLiteral("InfoPanel"));
        QVERIFY(panel);

        // run returns at once; the answer box only appears later, from the event loop, while the
        // command stays disabled and the panel shows ConnToServer.
        QVERIFY(Commands::run(Commands::mmAktualizace));

        QVERIFY(dialogsShown->shown.isEmpty());
        QVERIFY(!Commands::enabled(Commands::mmAktualizace));
        QCOMPARE(panel->text(), dialogs("ConnToServer"));
        QVERIFY(!panel->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(dialogsShown->texts(), QStringList{dialogs("NoUpdAvailable")}, 10000);
        QTRY_VERIFY(Commands::enabled(Commands::mmAktualizace));
        QVERIFY(panel->isHidden());
        QCOMPARE(server->requests, QStringList{"GET " + kVersionPath});
        Commands::clearForTesting();
    }

    // "-flash": the Help menu's check is off, and so is the start-up's (nothing asked above).
    void theCommandIsOffInPortableMode()
    {
        Commands::clearForTesting();
        UpdateCommands::registerCommands();
        // Whether the command is enabled is read from portable mode each time it is asked, so
        // switching the mode after registering turns it off.
        QVERIFY(Commands::enabled(Commands::mmAktualizace));
        SetPortableMode(true);
        QVERIFY(!Commands::enabled(Commands::mmAktualizace));
        Commands::clearForTesting();
    }

    void oldDownloadsGoOnlyFromTheUpdateFolder()
    {
        // Both files are created empty; the one in the upd folder must go on any check, even one
        // that finds no update, while the one elsewhere in the data folder must stay.
        QDir().mkpath(env->dataFolder() + QStringLiteral("upd"));
        const QString old = env->dataFolder() + QStringLiteral("upd/vozlog 2 setup.exe");
        const QString users = env->dataFolder() + QStringLiteral("setup.exe");
        for (const QString& path : {old, users}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        server->serve(kVersionPath, versionFile("0.0.1"));
        QCOMPARE(check(), Outcome::UpToDate);
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(users));
    }
};

// QTEST_MAIN builds a QApplication, which the real boxes and TfmMain need.
QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
