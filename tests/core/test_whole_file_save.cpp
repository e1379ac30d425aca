// The whole-file save on real files in a temporary folder: both kinds of writer (the program's
// device, a writer of its own given a path) on a disk that fills part way, a writer that fails,
// a link under the target's name, and the rights of the file written.
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

#include "TestEnvironment.h"
#include "core/WholeFileSave.h"

namespace
{

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

mode_t rightsOf(const QString& path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

const QByteArray kNew(1000, 'n');

// The save of kNew into `target` by the program (through the device) or by a writer of its own
// (a plain file of its own at the path it is given). `fail` throws from inside the writing.
void save(const QString& target, bool pathWriter, FileAccess access = FileAccess::Normal, bool fail = false)
{
    if (pathWriter) {
        SaveFileWholeAt(
            target,
            [fail](const QString& path) {
                writeFile(path, kNew);
                if (fail)
                    throw std::runtime_error("the writer failed");
            },
            access);
    } else {
        SaveFileWhole(
            target,
            [fail](QIODevice& device) {
                device.write(kNew.left(500));
                if (fail)
                    throw std::runtime_error("the writer failed");
                device.write(kNew.mid(500));
            },
            access);
    }
}

} // namespace

class TestWholeFileSave : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_target = m_dir->filePath(QStringLiteral("file.csv"));
    }
    void cleanup() { m_dir.reset(); }

    // A failure part way leaves the folder as it was: an older file unchanged, or no file at
    // all, and no temporary file or folder; the error gives the system's reason.
    void failureLeavesTheFolderAsItWas_data()
    {
        QTest::addColumn<bool>("pathWriter");
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("fullDisk"); // else the writer throws
        for (const bool pathWriter : {false, true})
            for (const bool older : {false, true})
                for (const bool fullDisk : {true, false})
                    QTest::addRow("%s, %s, %s", pathWriter ? "own writer" : "device",
                                  older ? "older file" : "new file", fullDisk ? "full disk" : "writer fails")
                        << pathWriter << older << fullDisk;
    }
    void failureLeavesTheFolderAsItWas()
    {
        QFETCH(bool, pathWriter);
        QFETCH(bool, older);
        QFETCH(bool, fullDisk);
        if (older)
            writeFile(m_target, "older");
        const QStringList before = entries();
        try {
            const FullDisk disk(fullDisk ? 100 : -1);
            save(m_target, pathWriter, FileAccess::Normal, !fullDisk);
            QFAIL("no failure");
        } catch (const FileSaveError& e) {
            QVERIFY(fullDisk);
            QCOMPARE(e.target(), m_target);
            QCOMPARE(e.reason(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
            QCOMPARE(e.message(), m_target + QStringLiteral(": ") + e.reason());
        } catch (const std::runtime_error&) {
            QVERIFY(!fullDisk);
        }
        QCOMPARE(entries(), before);
        if (older)
            QCOMPARE(contents(m_target), QByteArray("older"));
    }

    // The disk's room is taken up to the last byte: a file that fits is saved.
    void fileThatFitsIsSaved()
    {
        const FullDisk disk(kNew.size());
        save(m_target, false);
        QCOMPARE(contents(m_target), kNew);
        QCOMPARE(entries(), QStringList{QStringLiteral("file.csv")});
    }

    // A link under the target's name is replaced by the new file; the file it points to, even
    // one outside the folder, keeps its contents.
    void linkIsReplacedNotFollowed_data()
    {
        QTest::addColumn<bool>("pathWriter");
        QTest::newRow("device") << false;
        QTest::newRow("own writer") << true;
    }
    void linkIsReplacedNotFollowed()
    {
        QFETCH(bool, pathWriter);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        writeFile(victim, "victim");
        QVERIFY(QFile::link(victim, m_target));
        save(m_target, pathWriter);
        QVERIFY(!QFileInfo(m_target).isSymLink());
        QCOMPARE(contents(m_target), kNew);
        QCOMPARE(contents(victim), QByteArray("victim"));
        QCOMPARE(entries(), QStringList{QStringLiteral("file.csv")});
    }

    // A writer of its own that leaves no file, or a link, at its path has failed.
    void ownWriterMustLeaveAFile_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("nothing written") << false;
        QTest::newRow("a link written") << true;
    }
    void ownWriterMustLeaveAFile()
    {
        QFETCH(bool, link);
        writeFile(m_target, "older");
        const QString other = m_dir->filePath(QStringLiteral("other"));
        writeFile(other, "other");
        const QStringList before = entries();
        QVERIFY_THROWS_EXCEPTION(FileSaveError, SaveFileWholeAt(m_target, [&](const QString& path) {
                                     if (link)
                                         QFile::link(other, path);
                                 }));
        QCOMPARE(entries(), before);
        QCOMPARE(contents(m_target), QByteArray("older"));
    }

    // A new file gets the usual rights, a file replaced keeps its own; a file for the owner only
    // is that also when it replaces one that others could read.
    void rights_data()
    {
        QTest::addColumn<bool>("pathWriter");
        QTest::addColumn<int>("older"); // its rights; 0: no older file
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("expected");
        for (const bool pathWriter : {false, true}) {
            const char* kind = pathWriter ? "own writer" : "device";
            QTest::addRow("%s: new file", kind) << pathWriter << 0 << false << 0644;
            QTest::addRow("%s: replaced file keeps its rights", kind) << pathWriter << 0640 << false << 0640;
            QTest::addRow("%s: new private file", kind) << pathWriter << 0 << true << 0600;
            QTest::addRow("%s: private file over a readable one", kind) << pathWriter << 0755 << true << 0600;
        }
    }
    void rights()
    {
        QFETCH(bool, pathWriter);
        QFETCH(int, older);
        QFETCH(bool, ownerOnly);
        QFETCH(int, expected);
        const mode_t umaskBefore = ::umask(022);
        if (older) {
            writeFile(m_target, "older");
            QCOMPARE(::chmod(QFile::encodeName(m_target).constData(), mode_t(older)), 0);
        }
        save(m_target, pathWriter, ownerOnly ? FileAccess::OwnerOnly : FileAccess::Normal);
        ::umask(umaskBefore);
        QCOMPARE(int(rightsOf(m_target)), expected);
    }

    // A folder under the target's name is refused before anything is written.
    void folderAtTheTargetIsRefused()
    {
        QVERIFY(QDir().mkpath(m_target));
        QVERIFY_THROWS_EXCEPTION(FileSaveError, save(m_target, false));
        QVERIFY(QFileInfo(m_target).isDir());
        QCOMPARE(entries(), QStringList{QStringLiteral("file.csv")});
    }

    // What a save leaves while it runs is what the start-up takes for a leftover once its
    // program is gone: the name of its kind, and not of the other kind.
    void temporaryNamesAreKnown_data()
    {
        QTest::addColumn<bool>("pathWriter");
        QTest::newRow("device") << false;
        QTest::newRow("own writer") << true;
    }
    void temporaryNamesAreKnown()
    {
        QFETCH(bool, pathWriter);
        for (int i = 0; i < 20; ++i) {
            WholeFileSave running(m_target, FileAccess::Normal,
                                  pathWriter ? WholeFileSave::Writer::Path : WholeFileSave::Writer::Device);
            const QStringList names = entries();
            QCOMPARE(names.size(), 1);
            QVERIFY2(IsWholeFileSaveTemporaryName(names.first(), pathWriter), qPrintable(names.first()));
            QVERIFY(!IsWholeFileSaveTemporaryName(names.first(), !pathWriter));
        }
        QVERIFY(entries().isEmpty());
    }

private:
    QStringList entries() const { return EntriesOf(m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
};

QTEST_GUILESS_MAIN(TestWholeFileSave)
#include "test_whole_file_save.moc"
