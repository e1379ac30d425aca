// The maintenance window's long work, stopped once half of it is done through the window's own
// commands: the print and PDF of the maintenance items and of the repairs, and the import of a
// template. Each ends quietly (no box, no preview, nothing opened, the list as it was), leaves no
// file in the export and templates folders and the records as they were; the import keeps only the
// backup it made before its inserts, a copy of the unchanged database.
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QTreeWidget>
#include <QtTest>

#include "LongWorkRecord.h"
#include "MaintenanceFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "maintenance/MaintenanceTemplate.h"
#include "maintenance/TfmUdrzba.h"
#include "store/Backup.h"
#include "store/Connection.h"

using namespace Maintenance;
using namespace Mnt;

constexpr int kRows = 36;

class TestMaintenanceLongWorkStopped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void stoppedHalfWayLeavesNothing_data();
    void stoppedHalfWayLeavesNothing();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<VehicleMainWindow> m_main;
    std::unique_ptr<TfmUdrzba> m_window;
    QTemporaryDir m_files;
    QString m_template; // kRows sections of repeating items
    int m_car = 0;
};

void TestMaintenanceLongWorkStopped::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_main = std::make_unique<VehicleMainWindow>();
    m_main->connected = true;
    m_car = AddVehicle(QStringLiteral("Car"));
    m_main->names << QStringLiteral("Car");
    m_main->ids << m_car;
    m_main->vehicleIndex = 0;
    Exec(Database::main(), QStringLiteral("UPDATE auta SET koupeno=?, tachometr=? WHERE id=?"),
         {QDate(2020, 5, 10), 60000, m_car});
    QByteArray sections;
    for (int i = 0; i < kRows; ++i) {
        AddItem(m_car, 0, 1000 * (i + 1), QDate(2026, 5, 1), QStringLiteral("Item %1").arg(i));
        AddRepair(m_car, QDate(2026, 1, 1).addDays(i), QStringLiteral("Repair %1").arg(i));
        sections +=
            QStringLiteral("[%1]\ntachometr=15000\nhlidat=0\nopakovat=1\nopakovat-km=15000\npopis=New %1\n")
                .arg(i)
                .toUtf8();
    }
    m_template = m_files.filePath(QStringLiteral("plan.vlu"));
    QFile file(m_template);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sections);
    file.close();
    m_window = std::make_unique<TfmUdrzba>();
}

void TestMaintenanceLongWorkStopped::cleanup()
{
    QDir(BackupFolder()).removeRecursively();
}

void TestMaintenanceLongWorkStopped::cleanupTestCase()
{
    m_window.reset();
    m_main.reset();
    OdpojDBExecute();
    m_env.reset();
}

void TestMaintenanceLongWorkStopped::stoppedHalfWayLeavesNothing_data()
{
    QTest::addColumn<bool>("repairs");
    QTest::addColumn<QString>("command"); // the Print button or an item of a menu
    QTest::newRow("maintenance items: print") << false << "btTisk";
    QTest::newRow("maintenance items: PDF") << false << "PDF1";
    QTest::newRow("repairs: print") << true << "btTisk";
    QTest::newRow("repairs: PDF") << true << "PDF1";
    QTest::newRow("template import") << false << "NacistSablU";
}

void TestMaintenanceLongWorkStopped::stoppedHalfWayLeavesNothing()
{
    QFETCH(bool, repairs);
    QFETCH(QString, command);
    const bool import = command == QLatin1String("NacistSablU");
    const QString exportFolder = m_env->dataFolder() + QStringLiteral("export");
    QVERIFY(QDir().mkpath(exportFolder));
    QVERIFY(QDir().mkpath(TemplateFolder()));
    const QString records = RecordsOf({QStringLiteral("udrzba"), QStringLiteral("opravy")});
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    if (import)
        desktop.openFileAnswers << m_template;

    int rowsBefore = -1;
    int rowsAfter = -1;
    qsizetype boxesBefore = -1;
    bool stopAsked = false;
    dialogs.answer([&](QDialog* dialog) {
        auto& window = *qobject_cast<TfmUdrzba*>(dialog);
        if (repairs)
            window.findChild<QAbstractButton*>(QStringLiteral("btOpravy"))->click();
        rowsBefore = int(window.rowsInViewOrder().size());
        if (import) {
            dialogs.answer(ResultYes); // import into this vehicle
            dialogs.answer(ResultYes); // counted from the purchase
        }
        boxesBefore = dialogs.shown.size();
        const LongWorkRecord watch(StopAtHalf);
        if (command == QLatin1String("btTisk"))
            window.findChild<QAbstractButton*>(command)->click();
        else
            window.findChild<QAction*>(command)->trigger();
        stopAsked = watch.stopped();
        rowsAfter = int(window.rowsInViewOrder().size());
        return int(QDialog::Accepted);
    });
    m_window->showBrowse();

    QVERIFY(stopAsked);
    QCOMPARE(rowsBefore, kRows);
    QCOMPARE(rowsAfter, kRows);
    // No box after the command's own questions: no error, no preview, and no note of the backup
    // that the stopped work made.
    QCOMPARE(dialogs.shown.size(), boxesBefore + (import ? 2 : 0));
    for (const ShownDialog& shown : std::as_const(dialogs.shown))
        QVERIFY2(shown.text != Preloz("Dialogs", "DBBackupCreated"), qPrintable(shown.text));
    QCOMPARE(desktop.openedUrls, QList<QUrl>());
    QCOMPARE(RecordsOf({QStringLiteral("udrzba"), QStringLiteral("opravy")}), records);
    QCOMPARE(EntriesOf(exportFolder), QStringList());
    QCOMPARE(EntriesOf(TemplateFolder()), QStringList());
    const QStringList backups = EntriesOf(BackupFolder());
    // The main window's line: nothing was changed, and the import's backup, made before the stop,
    // stays where the line says.
    if (import) {
        QCOMPARE(backups.size(), 1);
        QVERIFY2(backups.first().endsWith(QStringLiteral(".bkp")), qPrintable(backups.first()));
        QCOMPARE(
            m_main->notices.last(),
            FillPlaceholders(Preloz("Dialogs", "WorkStoppedBackupKept"),
                             {QDir::toNativeSeparators(QDir(BackupFolder()).filePath(backups.first()))}));
    } else {
        QCOMPARE(backups, QStringList());
        QCOMPARE(m_main->notices.last(), Preloz("Dialogs", "WorkStoppedNothingChanged"));
    }
    QVERIFY(!LongOperation::running());
}

QTEST_MAIN(TestMaintenanceLongWorkStopped)
#include "test_maintenance_long_work_stopped.moc"
