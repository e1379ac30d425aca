// The refuelling window and the vehicle window on a database server that goes away mid-session:
// the test server reached through a forwarder of the test's own, which the test cuts as a
// stopped server would and restores. A failed save says once what happened and keeps what was
// typed; the next save once the server is back stores it; a window opened while the server is
// away does not open. Skipped without the server of tools/fbserver-for-tests.sh.

#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/TfmVozidla.h"
#include "store/Connection.h"

namespace
{

QLineEdit* field(QDialog* dialog, const char* name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        qFatal("no %s", name);
    return edit;
}

void clickSave(QDialog* dialog)
{
    dialog->findChild<QPushButton*>(QStringLiteral("btUlozit"))->click();
}

} // namespace

class TestServerConnectionLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveFailsOnceAndSucceedsWhenTheServerIsBack();
    void windowOpenedWhileTheServerIsAwayDoesNotOpen();

private:
    Database& db() { return Database::main(); }

    TestServer m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ForwardedServerDatabase> m_remote;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeMainWindow> m_main;
};

void TestServerConnectionLoss::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER(m_server);
}

void TestServerConnectionLoss::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_remote = std::make_unique<ForwardedServerDatabase>(m_server);
    QVERIFY2(m_remote->failure().isEmpty(), qPrintable(m_remote->failure()));
    m_remote->useIn(m_env->settings());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetDisplayUnits(0);
    setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
    SetRemoteDatabaseChosen(true);
    QVERIFY(PripojDBExecute());

    m_main = std::make_unique<FakeMainWindow>();
    m_main->connected = true;
    m_main->vehicleIndex = 0;
    m_main->vehicleId = Scalar(db(), QStringLiteral("SELECT id FROM auta")).toInt();
    m_main->status.tankVolume = 50;
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestServerConnectionLoss::cleanup()
{
    m_dialogs.reset();
    m_main.reset();
    db().close();
    SetRemoteDatabaseChosen(false);
    m_remote.reset();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

void TestServerConnectionLoss::saveFailsOnceAndSucceedsWhenTheServerIsBack()
{
    bool stayedOpen = false;
    QString kept;
    bool restored = false;
    m_dialogs->answer([&](QDialog* dialog) {
        field(dialog, "ledTachometr")->setText("10200");
        field(dialog, "ledCena")->setText("60");
        field(dialog, "ledLitru")->setText("40");
        field(dialog, "ledCenaZaLitr")->setText("1.5");
        field(dialog, "moPoznamky")->setText("typed while away");
        m_remote->proxy().cut();
        clickSave(dialog);
        stayedOpen = dialog->isVisible();
        kept = field(dialog, "moPoznamky")->text();
        restored = m_remote->proxy().restore();
        clickSave(dialog);
        return dialog->result();
    });
    Refuelling::mmNovyZaznamClick();

    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("typed while away"));
    QVERIFY(restored);
    // The window, then one box that says what happened and what to do.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[1].objectName, QStringLiteral("TfmError"));
    // A save that failed says so, whichever of its steps met the lost server first.
    QVERIFY2(m_dialogs->shown[1].text.startsWith(Preloz("Dialogs", "CantSaveData")),
             qPrintable(m_dialogs->shown[1].text));
    QVERIFY(m_dialogs->shown[1].text.endsWith(Preloz("Dialogs", "DatabaseConnectionLost")));
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tankovani")).toInt(), 1);
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT poznamky FROM tankovani")).toString(),
             QStringLiteral("typed while away"));
    QCOMPARE(m_main->listReloads, 1);
}

void TestServerConnectionLoss::windowOpenedWhileTheServerIsAwayDoesNotOpen()
{
    m_remote->proxy().cut();
    ShowVehicleWindow();
    // Its lists could not be read: one box, and no window that would offer to save.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("TfmError"));
    QCOMPARE(m_dialogs->shown[0].text,
             StandardErrorText(QStringLiteral("CantObtainData"), DatabaseError::lostConnection()));
    QVERIFY(!ExistingProgramWindow<TfmVozidla>()->isVisible());

    QVERIFY(m_remote->proxy().restore());
    QStringList listed;
    m_dialogs->answer([&listed](QDialog* dialog) {
        const QTreeWidget* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lvVozidla"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0);
        return int(QDialog::Rejected);
    });
    ShowVehicleWindow();
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[1].className, QStringLiteral("TfmVozidla"));
    QCOMPARE(listed, QStringList{"Remote car"});
}

QTEST_MAIN(TestServerConnectionLoss)
#include "test_server_connection_loss.moc"
