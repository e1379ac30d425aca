#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

#include "../output/FileSizeLimit.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "gui/ExportWriting.h"
#include "gui/FileOpening.h"
#include "gui/FileTypeNames.h"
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

// A desktop of shell scripts first on PATH: xdg-open records its arguments, waits while the file
// "hold" exists, then ends with the status written in "status"; xdg-mime answers from
// "programs" ("type desktop-id" lines). Every outcome of an opening is recorded as it comes.
class ScriptedOpener
{
public:
    explicit ScriptedOpener(const QString& folder) : m_folder(folder), m_path(qgetenv("PATH"))
    {
        QDir().mkpath(m_folder);
        // Its output, and the opener left running, go nowhere the test runner waits on.
        script(QStringLiteral("xdg-open"), "exec >/dev/null 2>&1 </dev/null\n"
                                           "echo $$ >\"$D/pid\"\n"
                                           "echo \"$1\" >>\"$D/arguments\"\n"
                                           "while [ -e \"$D/hold\" ]; do sleep 0.02; done\n"
                                           "exit \"$(cat \"$D/status\")\"\n");
        script(QStringLiteral("xdg-mime"),
               "[ -e \"$D/programs\" ] && grep \"^$3 \" \"$D/programs\" | cut -d' ' -f2\n"
               "exit 0\n");
        setStatus(0);
        qputenv("PATH", QFile::encodeName(m_folder) + ':' + m_path);
        const UrlOpening real = platform().openUrl;
        platform().openUrl = [this, real](const QUrl& url, const OpeningDone& done) {
            real(url, [this, done](const OpeningOutcome& outcome) {
                outcomes.append(outcome);
                done(outcome);
            });
        };
    }
    ~ScriptedOpener() { qputenv("PATH", m_path); }

    void setStatus(int status) { write(QStringLiteral("status"), QByteArray::number(status)); }
    void hold() { write(QStringLiteral("hold"), QByteArray()); }
    void release() { QFile::remove(m_folder + QStringLiteral("hold")); }
    void setPrograms(const QByteArray& lines) { write(QStringLiteral("programs"), lines); }
    // Whether the last opener started has ended and the program has seen it end.
    bool ended() const
    {
        QFile file(m_folder + QStringLiteral("pid"));
        return file.open(QIODevice::ReadOnly) &&
               !QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(file.readAll().trimmed()));
    }
    QStringList arguments() const
    {
        QFile file(m_folder + QStringLiteral("arguments"));
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }

    QList<OpeningOutcome> outcomes;

private:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    void script(const QString& name, const QByteArray& body)
    {
        write(name, "#!/bin/sh\nD='" + QFile::encodeName(m_folder) + "'\n" + body);
        QFile::setPermissions(m_folder + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString m_folder;
    QByteArray m_path;
};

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

    // The desktop's opener runs beside the window: the window takes input while it runs, and its
    // exit status within the bound tells the outcome; a failure names the file written and why
    // it did not open; an opener still running after the bound has opened the file.
    void openerOutcomeIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<bool>("told");
        QTest::newRow("the opener succeeds") << 0 << 10000 << false;
        QTest::newRow("the opener fails") << 4 << 10000 << true;
        QTest::newRow("the opener runs past the bound") << 4 << 100 << false;
    }
    void openerOutcomeIsTold()
    {
        QFETCH(int, status);
        QFETCH(int, boundMs);
        QFETCH(bool, told);
        m_desktop.reset(); // the desktop's own opening, with the scripted opener
        setAssociatedPrograms({QStringLiteral("text/csv")});
        platform().openerBoundMs = boundMs;
        ScriptedOpener opener(m_env->dataFolder() + QStringLiteral("bin/"));
        opener.setStatus(status);
        opener.hold();
        QLineEdit window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ExportOutcome outcome = kCsvOutcome;
        outcome.opens = ExportOpens::File;
        outcome.createdInfo.reset();
        const QString path = WriteExport(nullptr, csvName(), writing("a;b\r\n"), outcome);
        QVERIFY(!path.isEmpty());
        QTRY_COMPARE(opener.arguments(), QStringList{path});
        if (boundMs < 1000) {
            // Still running after the bound: opened.
            QTRY_COMPARE(opener.outcomes.size(), 1);
            QVERIFY(opener.outcomes[0].opened());
        } else {
            QVERIFY(opener.outcomes.isEmpty());
        }
        // The window takes what is typed while the opener runs.
        QTest::keyClick(window.windowHandle(), 'x');
        QTest::keyClick(window.windowHandle(), 'y');
        QCOMPARE(window.text(), QStringLiteral("xy"));
        QVERIFY(m_dialogs->shown.isEmpty());

        opener.release();
        QTRY_VERIFY(opener.ended()); // a late end changes nothing
        QTest::qWait(20);
        QCOMPARE(opener.outcomes.size(), 1);
        QCOMPARE(opener.outcomes[0].opened(), !told);
        if (!told) {
            QVERIFY(m_dialogs->shown.isEmpty());
            return;
        }
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmError"));
        const QString text = m_dialogs->shown[0].text;
        QVERIFY2(text.startsWith(FillPlaceholders(Preloz("Dialogs", "ExportNotOpened"),
                                                  {QDir::toNativeSeparators(path), FileTypeText(path)})),
                 qPrintable(text));
        QVERIFY2(text.contains(
                     FillPlaceholders(Preloz("Dialogs", "OpenerExit"), {QStringLiteral("xdg-open"), "4"})),
                 qPrintable(text));
    }

    // A program the desktop has for a type is remembered for the run, but not trusted when an
    // opening fails: the desktop is asked again, so a program the user removed is told as missing,
    // and one registered afterwards is found at the next opening.
    void programRemovedOrAddedMeanwhileIsSeen()
    {
        m_desktop.reset();
        m_dialogs.reset();
        resetPlatform(); // the desktop's own answers about programs, through the scripted xdg-mime
        m_dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedOpener opener(m_env->dataFolder() + QStringLiteral("bin/"));
        const QString path = m_env->dataFolder() + QStringLiteral("list.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a;b\r\n") == 5);
        file.close();
        const QStringList noProgram{FillPlaceholders(Preloz("Dialogs", "ExportNoProgram"),
                                                     {QDir::toNativeSeparators(path), FileTypeText(path)})};

        opener.setPrograms("text/csv calc.desktop\n");
        QVERIFY(OpenExportedFile(path));
        QTRY_COMPARE(opener.outcomes.size(), 1);
        QVERIFY(opener.outcomes[0].opened());

        // Removed: the opener fails for want of it.
        opener.setPrograms(QByteArray());
        opener.setStatus(3);
        QVERIFY(OpenExportedFile(path));
        QTRY_COMPARE(opener.outcomes.size(), 2);
        QCOMPARE(opener.outcomes[1].result, OpeningOutcome::Result::NoProgram);
        QCOMPARE(m_dialogs->texts(), noProgram);

        // Still none: told at once, the opener not run.
        QVERIFY(!OpenExportedFile(path));
        QCOMPARE(opener.outcomes.size(), 3);
        QCOMPARE(m_dialogs->texts(), noProgram + noProgram);
        QCOMPARE(opener.arguments().size(), 2);

        // Registered again: found and opened.
        opener.setPrograms("text/csv calc.desktop\n");
        opener.setStatus(0);
        QVERIFY(OpenExportedFile(path));
        QTRY_COMPARE(opener.outcomes.size(), 4);
        QVERIFY(opener.outcomes[3].opened());
        QCOMPARE(m_dialogs->shown.size(), 2);
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    QString m_folder;
};

QTEST_MAIN(TestExportFiles)
#include "test_export_files.moc"
