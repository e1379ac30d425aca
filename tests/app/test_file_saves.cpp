// Every kind of file the program writes, written by the functions its windows and commands call,
// on a real database: on a disk that fills part way (the whole-file save's test seam) the writer
// says why, once, and leaves the folder as it was; where a link stands under the file's name the
// link is replaced by the new file and the file it pointed to is left alone.
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeType>
#include <QTabWidget>
#include <QtTest>

#include "../refuelling/MainListWindow.h"
#include "../refuelling/RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/FileTypeNames.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "output/ReportTemplateFile.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/RefuellingReport.h"
#include "statistics/TfmStatistiky.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseArchive.h"
#include "store/DocumentSlots.h"
#include "store/LocalDatabase.h"

namespace
{

const QString kVehicle = QStringLiteral("Car [AB123]");
// The time suffix that matches the clock fixed in init: 13 March 2021 14:05:09 appears as
// "13-03-2021 14-05-09", so every dated target path can be known in advance.
const QString kStamp = QStringLiteral(" (13-03-2021 14-05-09)");

// Gives "<unreadable>" rather than nothing when the file can't be opened. A missing file then
// never compares equal to "older" or to the victim's text.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes the parent folder first. Any failure ends the whole run through qFatal, because a case
// whose setup file is missing would test nothing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The C library's text for ENOSPC, in the local 8-bit encoding. A full-disk row passes only if its
// single message contains this text.
QString noSpace()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

} // namespace

class TestFileSaves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWriter_data();
    void everyWriter();
    void exportThatDoesNotOpenIsExplained_data();
    void exportThatDoesNotOpenIsExplained();

private:
    // A writer: the file it writes, and the writing itself, which returns the failures the user
    // is told (the error boxes shown, or the error the caller gets).
    struct Writer {
        // Known before the run, so the test can put an older file or a link at this path first.
        QString target;
        std::function<QStringList()> run;
    };
    Writer writer(const QString& name);
    QStringList errorBoxes() const;
    TfmStatistiky& statistics(int page);

    // Most export targets land here, under the test environment's data folder.
    QString exportFolder() const { return m_world->env.dataFolder() + QStringLiteral("export/"); }

    // One test's world, taken down in the order it was built.
    struct World {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        DesktopRecorder desktop;
        std::unique_ptr<Fixture::MainListWindow> main;
        std::unique_ptr<TfmStatistiky> statistics;
        // The two windows go first, then the list world is closed. After that the members are
        // destroyed in reverse order of declaration, so desktop and dialogs go before env.
        ~World()
        {
            statistics.reset();
            main.reset();
            Fixture::CloseListWorld();
        }
    };
    // Made anew in init and dropped in cleanup, so each data row starts from a fresh environment
    // and database.
    std::unique_ptr<World> m_world;
};

void TestFileSaves::init()
{
    m_world = std::make_unique<World>();
    // The display units and default locale are fixed so that names and contents don't depend on
    // the host's settings.
    SetDisplayUnits(0);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The Excel and Word exports run where a program opens their files.
    setAssociatedPrograms({kSpreadsheetType, kWordProcessorType});
    setNow(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
    // The database is made and then connected before any vehicle or refuelling row is added to it.
    InstallNewDatabase(m_world->env.dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    const int car = Fixture::AddVehicle(QStringLiteral("Car"), 40);
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 38, 30});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10600, 45, 31});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 20), 11200, 30, 29.5});
    m_world->main = std::make_unique<Fixture::MainListWindow>();
    m_world->main->cboRok->addItem(QStringLiteral("2021"));
    m_world->main->vehicleIndex = 0;
    m_world->main->vehicleId = car;
    m_world->main->vehicleText = kVehicle;
    // The commands are registered so that Commands::run in the command writers finds them.
    Refuelling::registerCommands();
    QVERIFY(Fixture::ShowVehicleList(*m_world->main, car, kVehicle, 1, 3));
}

void TestFileSaves::cleanup()
{
    m_world.reset();
    // Puts the C locale back as the default for whatever runs after this test.
    QLocale::setDefault(QLocale::c());
}

// Only TfmError boxes count as failures. It covers every box shown since the World was made, so a
// writer's result includes any box raised during the whole run.
QStringList TestFileSaves::errorBoxes() const
{
    QStringList texts;
    for (const ShownDialog& shown : m_world->dialogs.shown)
        if (shown.className == QLatin1String("TfmError"))
            texts << shown.text;
    return texts;
}

// The window is made, sized and shown once per World, on first use. Later calls only switch the
// PageControl1 tab.
TfmStatistiky& TestFileSaves::statistics(int page)
{
    if (!m_world->statistics) {
        m_world->statistics = std::make_unique<TfmStatistiky>();
        m_world->statistics->resize(743, 572);
        m_world->statistics->show();
    }
    m_world->statistics->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
    return *m_world->statistics;
}

TestFileSaves::Writer TestFileSaves::writer(const QString& name)
{
    // For a registered command, the failures are the error boxes it raised.
    const auto command = [this](const QString& commandName) {
        return [this, commandName] {
            Commands::run(commandName);
            return errorBoxes();
        };
    };
    const auto statisticsAction = [this](int page, const char* action) {
        return [this, page, action] {
            statistics(page).findChild<QAction*>(QString::fromLatin1(action))->trigger();
            return errorBoxes();
        };
    };
    // For writers called as plain functions, a thrown VozlogError is the failure and its message
    // is the list's only entry. No exception gives an empty list.
    const auto caught = [](const std::function<void()>& write) {
        return [write] {
            try {
                write();
            } catch (const VozlogError& e) {
                return QStringList{e.message()};
            }
            return QStringList();
        };
    };
    // Shared by the four refuelling exports. The CSV target, for example, becomes
    // "export/Refuelling log of Car [AB123] (13-03-2021 14-05-09).csv".
    const QString refuellingLog = exportFolder() + QStringLiteral("Refuelling log of ");
    const QString plate = QStringLiteral("Car (AB123)");
    const QString overall = exportFolder() + QStringLiteral("Overall statistics ") + kVehicle;

    if (name == "refuelling CSV")
        return {refuellingLog + kVehicle + kStamp + ".csv", command(Commands::mmExportCSV)};
    if (name == "refuelling TXT")
        return {refuellingLog + kVehicle + kStamp + ".txt", command(Commands::mmExportTXT)};
    if (name == "refuelling Excel")
        return {refuellingLog + plate + kStamp + ".xlsx", command(Commands::mmExportExcel)};
    if (name == "refuelling PDF")
        return {refuellingLog + plate + kStamp + ".pdf", command(Commands::PDF1)};
    if (name == "statistics HTML")
        return {overall + ".htm", statisticsAction(TfmStatistiky::PageStatistics, "HTML1")};
    if (name == "statistics Word")
        return {overall + ".docx", statisticsAction(TfmStatistiky::PageStatistics, "Word1")};
    if (name == "chart image") {
        const QString target = exportFolder() + QStringLiteral("chart.jpg");
        return {target, [this, target] {
                    // The target is queued as the answer to the save-file dialog before the action
                    // asks for it.
                    m_world->desktop.saveFileAnswers << target;
                    TfmStatistiky& window = statistics(TfmStatistiky::PageCharts);
                    auto* chart = window.findChild<QComboBox*>(QStringLiteral("cboGraf"));
                    chart->setCurrentIndex(0);
                    // setCurrentIndex doesn't emit activated, so the signal is sent by hand to
                    // make the window draw chart 0.
                    emit chart->activated(0);
                    window.findChild<QAction*>(QStringLiteral("UlozitJako1"))->trigger();
                    return errorBoxes();
                }};
    }
    if (name == "report template") {
        const QString target = m_world->env.dataFolder() + QStringLiteral("reports/tankovani-mine.vrep");
        return {target, caught([target] {
                    ReportTemplateFile::save(Refuelling::RefuellingReportDefinition(), target);
                })};
    }
    if (name == "document export") {
        const QString target = exportFolder() + QStringLiteral("receipt.pdf");
        return {target, caught([target] { Documents::WriteDocumentFile(QByteArray(4096, 'd'), target); })};
    }
    if (name == "database backup") {
        // The expected name is computed from the fixed clock's Now(), so it equals the name the
        // backup call produces.
        return {JoinPath(BackupFolder(), LocalBackupFileName(Now(), QStringLiteral("mine"), true)), [this] {
                    CreateDatabaseBackup(QStringLiteral("mine"), true);
                    return errorBoxes();
                }};
    }
    if (name == "7z archive") {
        const QString target = exportFolder() + QStringLiteral("vozlog.7z");
        return {target, caught([target] {
                    WriteSevenZipArchive(LocalDatabasePath(), QStringLiteral("vozlog.fdb"), target);
                })};
    }
    if (name == "settings file") {
        return {m_world->env.settings().fileName(), [this] {
                    // WriteString returns false on failure. The settings object's lastError is
                    // then the only failure.
                    if (m_world->env.settings().WriteString(QStringLiteral("test"), QStringLiteral("key"),
                                                            QStringLiteral("value")))
                        return QStringList();
                    return QStringList{m_world->env.settings().lastError()};
                }};
    }
    qFatal("no writer %s", qPrintable(name));
}

void TestFileSaves::everyWriter_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("fullDisk"); // else a link stands under the file's name
    // Twelve writers, each run once on a full disk and once over a link: 24 rows.
    for (const char* name : {"refuelling CSV", "refuelling TXT", "refuelling Excel", "refuelling PDF",
                             "statistics HTML", "statistics Word", "chart image", "report template",
                             "document export", "database backup", "7z archive", "settings file"}) {
        QTest::addRow("%s, full disk", name) << QString::fromLatin1(name) << true;
        QTest::addRow("%s, link in the way", name) << QString::fromLatin1(name) << false;
    }
}

void TestFileSaves::everyWriter()
{
    QFETCH(QString, writer);
    QFETCH(bool, fullDisk);
    const Writer w = this->writer(writer);
    const QString folder = QFileInfo(w.target).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The victim lies outside every target folder, so the link case can check that nothing was
    // written through the link.
    const QString victim = m_world->env.dataFolder() + QStringLiteral("elsewhere/victim");
    writeFile(victim, "the file the link points to");
    // An older file is written only when none exists yet. A file already there keeps its contents
    // and becomes the "older" one.
    if (!QFileInfo::exists(w.target))
        writeFile(w.target, "older");
    const QByteArray older = contents(w.target);

    if (fullDisk) {
        // The folder listing taken beforehand shows that a failed write leaves no new or temporary
        // entry behind.
        const QStringList before = EntriesOf(folder);
        QStringList errors;
        {
            // The full disk lasts only for the run inside this block. The checks that follow read
            // files with it gone.
            const FullDisk disk(8);
            errors = w.run();
        }
        // One message, which says why.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(noSpace()), qPrintable(errors.first()));
        // At most one dialog of any kind, so the reason is never told twice.
        QVERIFY2(m_world->dialogs.shown.size() <= 1,
                 qPrintable(m_world->dialogs.texts().join(QStringLiteral(" | "))));
        // A failed export must not go on to open anything.
        QVERIFY(m_world->desktop.openedUrls.isEmpty());
        // The older file as it was, and nothing else: no new file, no temporary one.
        QCOMPARE(contents(w.target), older);
        QCOMPARE(EntriesOf(folder), before);
    } else {
        // The older file is replaced by a link to the victim. The writer must succeed and leave a
        // regular, non-empty file in the link's place, while the victim keeps its text.
        QVERIFY(QFile::remove(w.target));
        QVERIFY(QFile::link(victim, w.target));
        const QStringList errors = w.run();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral(" | "))));
        const QFileInfo written(w.target);
        QVERIFY(!written.isSymLink());
        QVERIFY(written.isFile());
        QVERIFY(written.size() > 0);
        QCOMPARE(contents(victim), QByteArray("the file the link points to"));
    }
}

void TestFileSaves::exportThatDoesNotOpenIsExplained_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("reason"); // the text the box shows
    // Only the CSV row is true.
    QTest::addColumn<bool>("folder");    // the export opens its folder rather than its file
    // No program for text, PDF or HTML files here; one for workbooks and documents, which does
    // not start.
    QTest::newRow("refuelling TXT") << "refuelling TXT"
                                    << "ExportNoProgram" << false;
    QTest::newRow("refuelling PDF") << "refuelling PDF"
                                    << "ExportNoProgram" << false;
    QTest::newRow("refuelling Excel") << "refuelling Excel"
                                      << "ExportNotOpened" << false;
    QTest::newRow("refuelling CSV") << "refuelling CSV"
                                    << "ExportFolderNoProgram" << true;
    QTest::newRow("statistics HTML") << "statistics HTML"
                                     << "ExportNoProgram" << false;
    QTest::newRow("statistics Word") << "statistics Word"
                                     << "ExportNotOpened" << false;
}

void TestFileSaves::exportThatDoesNotOpenIsExplained()
{
    // The file is written and kept; the user is told where it is and why it did not open.
    QFETCH(QString, writer);
    QFETCH(QString, reason);
    QFETCH(bool, folder);
    // Every attempt to open a file or folder now fails, while the writing itself goes on as usual.
    m_world->desktop.opens = false;
    const Writer w = this->writer(writer);
    const QStringList errors = w.run();
    QVERIFY(QFileInfo(w.target).isFile());
    const QString opened = folder ? QFileInfo(w.target).absolutePath() : w.target;
    // Exactly one open was asked for: the file itself, or its folder for CSV.
    QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(opened)});
    QStringList arguments{QDir::toNativeSeparators(w.target)};
    // A file open adds the file type text as a second placeholder value. The TXT row, for example,
    // fills ExportNoProgram with the native path and the type text of the .txt file.
    if (!folder)
        arguments << FileTypeText(w.target);
    QCOMPARE(errors, QStringList{FillPlaceholders(Preloz("Dialogs", reason), arguments)});
}

QTEST_MAIN(TestFileSaves)
#include "test_file_saves.moc"
