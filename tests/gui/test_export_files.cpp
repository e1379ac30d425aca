#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "../output/FileSizeLimit.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "gui/ExportWriting.h"
#include "gui/MessageBoxes.h"
#include "output/ExportFiles.h"
#include "store/Database.h"

namespace
{

const QDateTime kStamp(QDate(2021, 3, 13), QTime(14, 5, 9));
const ExportOutcome kCsvOutcome{ExportOpens::Folder, LangKey{"Dialogs", "CSVCreatedSaved"},
                                LangKey{"Dialogs", "CantCreateCSVFile"}};

ExportName csvName(const QString& vehicle = QStringLiteral("Car [AB 123]"))
{
    return {QStringLiteral("Log of"), vehicle, QStringLiteral(" "), false, Now(), QStringLiteral("csv")};
}

std::function<void(QIODevice&)> writing(const QByteArray& bytes)
{
    return [bytes](QIODevice& device) { device.write(bytes); };
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestExportFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_desktop = std::make_unique<DesktopRecorder>();
        setNow(kStamp);
        m_folder = m_env->dataFolder() + QStringLiteral("out/export/");
        QVERIFY(Settings::AdresarExport.write(m_env->settings(), m_folder));
    }
    void cleanup()
    {
        m_desktop.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    // Whatever the vehicle text, the export is one file directly inside the export folder.
    void hostileTextsStayInTheFolder_data()
    {
        QTest::addColumn<QString>("vehicle");
        QTest::newRow("slash") << "a/b";
        QTest::newRow("climbing out") << "../x";
        QTest::newRow("leading dot") << ".x";
        QTest::newRow("very long") << QString(300, QChar(0x017D));
        QTest::newRow("absolute path") << "/etc/passwd";
    }
    void hostileTextsStayInTheFolder()
    {
        QFETCH(QString, vehicle);
        const QString path = WriteExport(nullptr, csvName(vehicle), writing("x"), kCsvOutcome);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).canonicalPath(), QFileInfo(m_folder).canonicalFilePath());
        QCOMPARE(EntriesOf(m_folder), QStringList{QFileInfo(path).fileName()});
        // Nothing landed beside the export folder either.
        QCOMPARE(QDir(m_folder + QStringLiteral("..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("export")});
    }

    // A folder that cannot hold the export is a clear error; nothing is written or opened.
    void unusableFolderIsAClearError_data()
    {
        QTest::addColumn<QString>("folder"); // under the data folder
        QTest::addColumn<QString>("message");
        QTest::newRow("folder is a file") << "blocker"
                                          << "The export folder %1 is a file, not a folder.";
        QTest::newRow("folder is a file, named with its slash")
            << "blocker/"
            << "The export folder %1 is a file, not a folder.";
        QTest::newRow("parent is a file") << "blocker/export/"
                                          << "The export folder %1 cannot be created.";
    }
    void unusableFolderIsAClearError()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFile blocker(m_env->dataFolder() + QStringLiteral("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = m_env->dataFolder() + folder;
        QVERIFY(Settings::AdresarExport.write(m_env->settings(), path));
        const QStringList before = EntriesOf(m_env->dataFolder());
        QCOMPARE(WriteExport(nullptr, csvName(), writing("x"), kCsvOutcome), QString());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmError"));
        QCOMPARE(m_dialogs->shown.at(0).text,
                 StandardErrorText(QStringLiteral("CantCreateCSVFile"), FileError(message.arg(path))));
        QVERIFY(m_desktop->openedUrls.isEmpty());
        QCOMPARE(QFileInfo(blocker).size(), 0);
        QCOMPARE(EntriesOf(m_env->dataFolder()), before);
    }

    // After a good write: the information box when the export has one, and only then the file or
    // the folder opened.
    void goodExportIsShownAndOpened_data()
    {
        QTest::addColumn<bool>("info");
        QTest::addColumn<bool>("opensFile");
        QTest::newRow("CSV: box, then the folder") << true << false;
        QTest::newRow("TXT: the file, no box") << false << true;
    }
    void goodExportIsShownAndOpened()
    {
        QFETCH(bool, info);
        QFETCH(bool, opensFile);
        ExportOutcome outcome = kCsvOutcome;
        outcome.opens = opensFile ? ExportOpens::File : ExportOpens::Folder;
        if (!info)
            outcome.createdInfo.reset();
        bool openedBeforeBox = false;
        m_dialogs->answer([&](QDialog*) {
            openedBeforeBox = !m_desktop->openedUrls.isEmpty();
            return int(ResultOk);
        });
        const QString path = WriteExport(nullptr, csvName(), writing("a;b\r\n"), outcome);
        QCOMPARE(path, m_folder + QStringLiteral("Log of Car [AB 123] (13-03-2021 14-05-09).csv"));
        QCOMPARE(contents(path), QByteArray("a;b\r\n"));
        if (info) {
            QCOMPARE(m_dialogs->shown.size(), 1);
            QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmInfo"));
            QCOMPARE(m_dialogs->shown.at(0).text, Preloz("Dialogs", "CSVCreatedSaved"));
            QVERIFY(!openedBeforeBox);
        } else {
            QVERIFY(m_dialogs->shown.isEmpty());
        }
        QCOMPARE(m_desktop->openedUrls,
                 QList<QUrl>{QUrl::fromLocalFile(opensFile ? path : QFileInfo(path).absolutePath())});
    }

    // A name may lead with the vehicle; without a vehicle the title stands alone.
    // An export that opens nothing shows its box and leaves the desktop alone.
    void exportThatOpensNothing()
    {
        ExportOutcome outcome = kCsvOutcome;
        outcome.opens = ExportOpens::Nothing;
        const QString path = WriteExport(nullptr, csvName(), writing(QByteArray()), outcome);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmInfo"));
        QVERIFY(m_desktop->openedUrls.isEmpty());
    }

    void twoExportsInOneSecondOverwrite()
    {
        const QString first = WriteExport(nullptr, csvName(), writing("first, and longer"), kCsvOutcome);
        const QString second = WriteExport(nullptr, csvName(), writing("second"), kCsvOutcome);
        QCOMPARE(second, first);
        QCOMPARE(EntriesOf(m_folder), QStringList{QFileInfo(first).fileName()});
        QCOMPARE(contents(first), QByteArray("second"));
    }

    // A write that fails part way leaves the older file of that name as it was and no other file;
    // the failure is shown, as the database's when the rows could not be read from it, and nothing
    // is opened.
    void failedWriteKeepsTheOlderFile_data()
    {
        QTest::addColumn<bool>("fileSystemRefuses");
        QTest::addColumn<bool>("databaseFails");
        QTest::newRow("the file system refuses") << true << false;
        QTest::newRow("the rows are gone") << false << false;
        QTest::newRow("the database fails") << false << true;
    }
    void failedWriteKeepsTheOlderFile()
    {
        QFETCH(bool, fileSystemRefuses);
        QFETCH(bool, databaseFails);
        const QString path = WriteExport(nullptr, csvName(), writing("older"), kCsvOutcome);
        QVERIFY(!path.isEmpty());
        m_dialogs->shown.clear();
        m_desktop->openedUrls.clear();
        QString shownError;
        if (fileSystemRefuses) {
            FileSizeLimit limit(4096);
            QCOMPARE(WriteExport(nullptr, csvName(), writing(QByteArray(64 * 1024, 'x')), kCsvOutcome),
                     QString());
        } else {
            const DatabaseError databaseError(QStringLiteral("connection lost"));
            const FileError fileError(QStringLiteral("the rows are gone"));
            auto failing = [&](QIODevice& device) {
                device.write(QByteArray(64 * 1024, 'x'));
                if (databaseFails)
                    throw databaseError;
                throw fileError;
            };
            QCOMPARE(WriteExport(nullptr, csvName(), failing, kCsvOutcome), QString());
            shownError = databaseFails ? StandardErrorText(QStringLiteral("CantObtainData"), databaseError)
                                       : StandardErrorText(QStringLiteral("CantCreateCSVFile"), fileError);
        }
        QCOMPARE(contents(path), QByteArray("older"));
        QCOMPARE(EntriesOf(m_folder), QStringList{QFileInfo(path).fileName()});
        QVERIFY(m_desktop->openedUrls.isEmpty());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).className, QStringLiteral("TfmError"));
        if (!shownError.isEmpty())
            QCOMPARE(m_dialogs->shown.at(0).text, shownError);
        else
            QVERIFY(m_dialogs->shown.at(0).text.startsWith(Preloz("Dialogs", "CantCreateCSVFile")));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    QString m_folder;
};

QTEST_MAIN(TestExportFiles)
#include "test_export_files.moc"
