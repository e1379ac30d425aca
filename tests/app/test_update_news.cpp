/*
 * Tests the commands that open the news-list web page for a mail address. It checks the URL that
 * WebAddresses::NewsListPage builds, the address window each command shows and the address kept in
 * the settings. Each test scripts the window's answer through ScriptedDialogs with typeAndConfirm,
 * runs a command with Commands::run, and then inspects the URLs that DesktopRecorder caught, the
 * windows shown and the settings key. Every test starts from a registry holding only the update
 * commands and with the web language fixed to "cz", so every expected URL is the cz page.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "app/update/UpdateCommands.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"

namespace
{

// Works the address window: checks what it offers, types the address and presses OK; the window
// is taken as cancelled when OK left it open.
std::function<int(QDialog*)> typeAndConfirm(const QString& address, QString* offered = nullptr,
                                            QString* prompt = nullptr)
{
    // The pointers are captured by value, so the caller's strings must still exist when the
    // scripted window runs. Null pointers skip the recording.
    return [=](QDialog* dialog) {
        // The lookups go by the window's object names ledAdresa, lblAdresa and btOk. Renaming any
        // of them in the window breaks these tests.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("ledAdresa"));
        // Read before the text is replaced, so this is what the window offered and not what the
        // script typed.
        if (offered)
            *offered = edit->text();
        if (prompt)
            *prompt = dialog->findChild<QLabel*>(QStringLiteral("lblAdresa"))->text();
        edit->setText(address);
        dialog->findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        // The window's own result decides. When OK's check refuses the address, the window stays
        // open and is not Accepted, so the script reports Rejected, exactly as a cancel would.
        return dialog->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

} // namespace

class TestUpdateNews : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Answers the windows that the commands open and records each window shown, in order.
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Catches the URLs that the commands hand to the desktop instead of opening them.
    std::unique_ptr<DesktopRecorder> desktop;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        dialogs = std::make_unique<ScriptedDialogs>();
        desktop = std::make_unique<DesktopRecorder>();
        // Clearing before registering gives each test a registry with just the update commands,
        // whatever an earlier test left behind.
        Commands::clearForTesting();
        UpdateCommands::registerCommands();
        // Every expected URL below contains "/cz/" because of this language.
        SetWebLanguage(QStringLiteral("cz"));
    }
    void cleanup()
    {
        // The fakes are dropped in the reverse order of their creation in init.
        Commands::clearForTesting();
        desktop.reset();
        dialogs.reset();
        env.reset();
    }

    // Each row pairs an address with how it must appear in the mail parameter. Characters that
    // would split or end the query (+, &, =, #), blanks and a percent sign are all escaped. Blanks
    // are kept rather than trimmed. In "a#b%20" the existing "%20" becomes "%2520", because '%'
    // turns into "%25" and is not read as an escape.
    void theAddressIsEncodedWhole_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plus") << "a+b@x.cz"
                              << "a%2Bb%40x.cz";
        QTest::newRow("ampersand and equals") << "a&akce=unsub@x.cz"
                                              << "a%26akce%3Dunsub%40x.cz";
        QTest::newRow("blanks") << " jan novak@x.cz "
                                << "%20jan%20novak%40x.cz%20";
        // Non-ASCII letters go as their UTF-8 bytes, so "ž" becomes "%C5%BE".
        QTest::newRow("non-ASCII") << "žofie@kůň.cz"
                                   << "%C5%BEofie%40k%C5%AF%C5%88.cz";
        QTest::newRow("hash and percent") << "a#b%20@x.cz"
                                          << "a%23b%2520%40x.cz";
    }
    void theAddressIsEncodedWhole()
    {
        QFETCH(QString, address);
        QFETCH(QString, encoded);
        // The part shared by both addresses. The bool passed to NewsListPage picks "sub" (true) or
        // "unsub" (false) after "akce=".
        const QString page = WebAddresses::Host + QStringLiteral("/vozlog/cz/index.php?co=vl-mlist&akce=");
        const QUrl sub = WebAddresses::NewsListPage(QStringLiteral("cz"), true, address);
        QCOMPARE(sub.toString(QUrl::FullyEncoded), page + QStringLiteral("sub&mail=") + encoded);
        QCOMPARE(
            WebAddresses::NewsListPage(QStringLiteral("cz"), false, address).toString(QUrl::FullyEncoded),
            page + QStringLiteral("unsub&mail=") + encoded);
        // The page is reached over https.
        QCOMPARE(sub.scheme(), QStringLiteral("https"));
    }

    // Subscribing stores the typed address. Unsubscribing later offers that stored address but
    // does not overwrite it with the one typed there.
    void subscribingStoresTheAddressAndUnsubscribingOffersIt()
    {
        QString offered, prompt;
        dialogs->answer(typeAndConfirm(QStringLiteral("a+b@x.cz"), &offered, &prompt));
        QVERIFY(Commands::run(Commands::mmPrihlasitNovinky));
        // Nothing is stored yet, so the window offers the bare "@".
        QCOMPARE(offered, QStringLiteral("@"));
        // The prompt is the translated text followed by a colon.
        QCOMPARE(prompt, Preloz("Dialogs", "EnterMailToSub") + QLatin1Char(':'));
        QCOMPARE(Settings::NovinkyMail.read(), QStringLiteral("a+b@x.cz"));
        QCOMPARE(desktop->openedUrls.size(), 1);
        QVERIFY(desktop->openedUrls[0]
                    .toString(QUrl::FullyEncoded)
                    .endsWith(QLatin1String("akce=sub&mail=a%2Bb%40x.cz")));

        dialogs->answer(typeAndConfirm(QStringLiteral("jiny@x.cz"), &offered, &prompt));
        QVERIFY(Commands::run(Commands::mmOdhlasitNovinky));
        QCOMPARE(offered, QStringLiteral("a+b@x.cz"));
        QCOMPARE(prompt, Preloz("Dialogs", "EnterMailToUnsub") + QLatin1Char(':'));
        QCOMPARE(Settings::NovinkyMail.read(), QStringLiteral("a+b@x.cz")); // unchanged
        QCOMPARE(desktop->openedUrls.size(), 2);
        QVERIFY(desktop->openedUrls[1]
                    .toString(QUrl::FullyEncoded)
                    .endsWith(QLatin1String("akce=unsub&mail=jiny%40x.cz")));
    }

    // Without a stored address, unsubscribing offers "@" and, as the last check shows, writes
    // nothing under ostatni/novinky-mail.
    void unsubscribingWithoutAStoredAddressOffersTheBareSign()
    {
        QString offered;
        dialogs->answer(typeAndConfirm(QStringLiteral("x@y.cz"), &offered));
        QVERIFY(Commands::run(Commands::mmOdhlasitNovinky));
        QCOMPARE(offered, QStringLiteral("@"));
        QVERIFY(!env->settings().ValueExists(QStringLiteral("ostatni"), QStringLiteral("novinky-mail")));
    }

    // Each row counts as no address at all: nothing, blanks only, or a lone "@" with or without
    // blanks around it.
    void anEmptyAddressIsRefusedAndTheWindowStays_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("bare sign") << "@";
        QTest::newRow("sign among blanks") << " @ ";
        QTest::newRow("blanks only") << "   ";
    }
    void anEmptyAddressIsRefusedAndTheWindowStays()
    {
        QFETCH(QString, address);
        dialogs->answer(typeAndConfirm(address));
        QVERIFY(Commands::run(Commands::mmPrihlasitNovinky));
        // Two windows are shown: the address window, then a TfmError with the dlgMNEnterEmail
        // text. Commands::run still reports true, although nothing is opened or stored.
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown[0].objectName, QStringLiteral("TfmNovinkyMailem"));
        QCOMPARE(dialogs->shown[1].className, QStringLiteral("TfmError"));
        QCOMPARE(dialogs->shown[1].text, Preloz("Dialogs", "dlgMNEnterEmail"));
        QVERIFY(desktop->openedUrls.isEmpty());
        QVERIFY(!env->settings().ValueExists(QStringLiteral("ostatni"), QStringLiteral("novinky-mail")));
    }

    void cancelOpensNothing()
    {
        // The window is answered with Rejected without touching its fields. The command still
        // reports true but opens no page and stores no address.
        dialogs->answer(int(QDialog::Rejected));
        QVERIFY(Commands::run(Commands::mmPrihlasitNovinky));
        QVERIFY(desktop->openedUrls.isEmpty());
        QVERIFY(!env->settings().ValueExists(QStringLiteral("ostatni"), QStringLiteral("novinky-mail")));
    }
};

// A full application object is needed because the test shows real dialogs.
QTEST_MAIN(TestUpdateNews)
#include "test_update_news.moc"
