// The folder walk behind the two finders, on real folder trees in a temporary folder.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pwd.h>
#include <thread>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "FolderTrees.h"
#include "core/FileFinder.h"

namespace
{

const QStringList kDatabaseMasks = {"*vozlog*.fdb", "*vozlog*.bkp", "*vozlog*.bak"};

// The found files as paths below root, in the order found.
QStringList walk(const QString& root, const QStringList& masks, WalkResult* result = nullptr,
                 const QStringList& alsoWalked = {})
{
    const QString prefix = QDir(root).absolutePath() + '/';
    QStringList paths;
    std::atomic<bool> cancelled{false};
    const WalkResult done = WalkFolderTree(
        root, masks, cancelled,
        [&](const FoundFile& file) {
            QVERIFY(file.folder.startsWith(prefix));
            QVERIFY(file.folder.endsWith('/'));
            paths << (file.folder + file.name).mid(prefix.size());
        },
        alsoWalked);
    if (result)
        *result = done;
    return paths;
}

// Takes the program's rights away for a while when it runs as root (root reads every folder
// whatever its mode), so that a folder without rights is unreadable for the walk too.
class WithoutRootRights
{
public:
    WithoutRootRights()
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        m_dropped = nobody && ::seteuid(nobody->pw_uid) == 0;
    }
    ~WithoutRootRights()
    {
        if (m_dropped && ::seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    bool ok() const { return ::geteuid() != 0; }

private:
    bool m_dropped = false;
};

} // namespace

class TestFileFinder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void findsAndSkips_data();
    void findsAndSkips();
    void eachMaskWalksTheWholeTree();
    void aHiddenRootIsWalked();
    void foldersWalkedToo();
    void unreadableFolderIsSkipped();
    void rowCarriesTheFileFacts();
    void cancellationEndsTheWalk();
    void cancellationFromAnotherThread();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // A large tree, made once: 20,022 folders, a database in the root and one in each "d*/e0".
    QTemporaryDir m_bigDir;
    QString m_big;
    int m_bigFolders = 0;
};

void TestFileFinder::initTestCase()
{
    m_big = m_bigDir.path() + "/big";
    m_bigFolders = FolderTrees::makeWideTree(m_big, 141);
    QVERIFY(m_bigFolders > 20000);
    for (int i = 0; i < 141; ++i)
        FolderTrees::makeFile(m_big, QStringLiteral("d%1/e0/vozlog.fdb").arg(i));
}

void TestFileFinder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + "/r";
    using FolderTrees::makeFile;
    makeFile(m_root, "VOZLOG.FDB");
    makeFile(m_root, ".vozlog-hidden-file.fdb");
    makeFile(m_root, "a/vozlog.fdb");
    makeFile(m_root, "a/z.fdb");
    makeFile(m_root, "a/b/Vozlog (01-01-2024 10-00-00) -x-.bkp");
    makeFile(m_root, "a/b/old-vozlog.fdb");
    makeFile(m_root, ".hid/vozlog.fdb");
    makeFile(m_root, "c/my_VOZLOG.bak");
    makeFile(m_root, "c/vozlog.ini");
    makeFile(m_root, "c/vozlog.ini.old");
    makeFile(m_root, "c/d/.e/vozlog.ini");
    QVERIFY(QDir().mkpath(m_root + "/c/vozlog.fdb")); // a folder named like a database
    FolderTrees::makeLink(m_root, "a/loop", m_root);
    FolderTrees::makeLink(m_root, "c/link-vozlog.fdb", m_root + "/a/vozlog.fdb");
    FolderTrees::makeLink(m_root, "c/dangling-vozlog.fdb", m_root + "/gone.fdb");
}

void TestFileFinder::findsAndSkips_data()
{
    QTest::addColumn<QStringList>("masks");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("databases") << QStringList{"*vozlog*.fdb"}
                               << QStringList{".vozlog-hidden-file.fdb", "VOZLOG.FDB", "a/b/old-vozlog.fdb",
                                              "a/vozlog.fdb", "c/link-vozlog.fdb"};
    QTest::newRow("with backups") << kDatabaseMasks << QStringList{".vozlog-hidden-file.fdb",
                                                                   "VOZLOG.FDB",
                                                                   "a/b/Vozlog (01-01-2024 10-00-00) -x-.bkp",
                                                                   "a/b/old-vozlog.fdb",
                                                                   "a/vozlog.fdb",
                                                                   "c/link-vozlog.fdb",
                                                                   "c/my_VOZLOG.bak"};
    QTest::newRow("settings") << QStringList{"*vozlog*.ini"} << QStringList{"c/vozlog.ini"};
}

void TestFileFinder::findsAndSkips()
{
    QFETCH(QStringList, masks);
    QFETCH(QStringList, expected);
    WalkResult result;
    QStringList found = walk(m_root, masks, &result);
    // Ended by itself although a link leads back to the root.
    QVERIFY(!result.cancelled);
    found.sort();
    QCOMPARE(found, expected);
}

void TestFileFinder::eachMaskWalksTheWholeTree()
{
    const QStringList found = walk(m_root, kDatabaseMasks);
    QCOMPARE(found.size(), 7);
    // Every .fdb of the tree first, then the .bkp, then the .bak.
    QStringList extensions;
    for (const QString& path : found)
        extensions << QFileInfo(path).suffix().toLower();
    QCOMPARE(extensions, (QStringList{"fdb", "fdb", "fdb", "fdb", "fdb", "bkp", "bak"}));
    // Within a mask a folder's files come before those of its subfolders, and a subfolder is
    // walked to its end before the next one.
    const QStringList databases = found.mid(0, 5);
    QCOMPARE(QFileInfo(databases.at(0)).path(), QString("."));
    QCOMPARE(QFileInfo(databases.at(1)).path(), QString("."));
    const qsizetype inA = databases.indexOf("a/vozlog.fdb");
    QCOMPARE(databases.at(inA + 1), QString("a/b/old-vozlog.fdb"));
}

void TestFileFinder::aHiddenRootIsWalked()
{
    QCOMPARE(walk(m_root + "/.hid", kDatabaseMasks), QStringList{"vozlog.fdb"});
    // Chosen as the root, a dot-named folder is walked, its dot-named subfolders are not.
    QCOMPARE(walk(m_root + "/c/d", {"*vozlog*.ini"}), QStringList());
    QCOMPARE(walk(m_root + "/c/d/.e", {"*vozlog*.ini"}), QStringList{"vozlog.ini"});
}

void TestFileFinder::foldersWalkedToo()
{
    FolderTrees::makeFile(m_root, ".hid/backup/vozlog-1.bkp");
    FolderTrees::makeFile(m_root, ".hid/.deeper/vozlog.fdb");
    FolderTrees::makeFile(m_dir->path(), "outside/vozlog.fdb");
    // A hidden folder named to be walked too is walked after the root's tree, for each mask
    // (its own hidden subfolders not); one outside the root or walked already adds nothing.
    const QStringList found =
        walk(m_root, kDatabaseMasks, nullptr, {m_root + "/.hid", m_dir->path() + "/outside", m_root + "/a"});
    QStringList rootDatabases = found.mid(0, 5);
    rootDatabases.sort();
    QCOMPARE(rootDatabases, (QStringList{".vozlog-hidden-file.fdb", "VOZLOG.FDB", "a/b/old-vozlog.fdb",
                                         "a/vozlog.fdb", "c/link-vozlog.fdb"}));
    QCOMPARE(found.mid(5), (QStringList{".hid/vozlog.fdb", "a/b/Vozlog (01-01-2024 10-00-00) -x-.bkp",
                                        ".hid/backup/vozlog-1.bkp", "c/my_VOZLOG.bak"}));
}

void TestFileFinder::unreadableFolderIsSkipped()
{
    FolderTrees::makeFile(m_root, "locked/vozlog.fdb");
    FolderTrees::makeFile(m_root, "locked/inner/vozlog.fdb");
    FolderTrees::makeFile(m_root, "zz/vozlog.fdb");
    // The temporary folder is its owner's alone; the folders below it are open to all.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7555)));
    QVERIFY(QFile::setPermissions(m_root + "/locked", {}));
    QStringList found;
    {
        WithoutRootRights rights;
        if (!rights.ok())
            QSKIP("no user to walk as without root's rights");
        WalkResult result;
        found = walk(m_root, {"*vozlog*.fdb"}, &result);
        QVERIFY(!result.cancelled);
    }
    QVERIFY(QFile::setPermissions(m_root + "/locked", QFileDevice::Permissions(0x7700)));
    found.sort();
    QCOMPARE(found, (QStringList{".vozlog-hidden-file.fdb", "VOZLOG.FDB", "a/b/old-vozlog.fdb",
                                 "a/vozlog.fdb", "c/link-vozlog.fdb", "zz/vozlog.fdb"}));
}

void TestFileFinder::rowCarriesTheFileFacts()
{
    FolderTrees::makeFile(m_root, "s/vozlog-size.fdb", 1535);
    const QDateTime modified = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    {
        QFile file(m_root + "/s/vozlog-size.fdb");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QList<FoundFile> found;
    std::atomic<bool> cancelled{false};
    WalkFolderTree(m_root + "/s/", {"*VOZLOG*.FDB"}, cancelled,
                   [&](const FoundFile& file) { found << file; });
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().name, QString("vozlog-size.fdb"));
    QCOMPARE(found.first().size, 1535);
    QCOMPARE(found.first().folder, QDir(m_root).absolutePath() + "/s/");
    QCOMPARE(found.first().modified, modified);
}

void TestFileFinder::cancellationEndsTheWalk()
{
    std::atomic<bool> cancelled{false};
    int rows = 0;
    // The root's database is found while the root is listed: cancelled there, the walk goes into
    // no subfolder at all.
    const WalkResult result = WalkFolderTree(m_big, kDatabaseMasks, cancelled, [&](const FoundFile&) {
        ++rows;
        cancelled = true;
    });
    QVERIFY(result.cancelled);
    QCOMPARE(rows, 1);
    QVERIFY2(result.entries <= 142, qPrintable(QString::number(result.entries)));

    // Left alone the same walk sees every entry once per mask.
    cancelled = false;
    rows = 0;
    const WalkResult whole =
        WalkFolderTree(m_big, kDatabaseMasks, cancelled, [&](const FoundFile&) { ++rows; });
    QVERIFY(!whole.cancelled);
    QCOMPARE(rows, 142);
    QCOMPARE(whole.entries, 3 * qint64(m_bigFolders + 1 + 141));
}

void TestFileFinder::cancellationFromAnotherThread()
{
    // The walk holds at its first row until the other thread has cancelled it.
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool rowSeen = false;
    int rows = 0;
    WalkResult result;
    std::thread walker([&] {
        result = WalkFolderTree(m_big, kDatabaseMasks, cancelled, [&](const FoundFile&) {
            ++rows;
            std::unique_lock lock(mutex);
            rowSeen = true;
            changed.notify_all();
            changed.wait(lock, [&] { return cancelled.load(); });
        });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return rowSeen; });
        cancelled = true;
        changed.notify_all();
    }
    walker.join();
    QVERIFY(result.cancelled);
    QCOMPARE(rows, 1);
    QVERIFY2(result.entries < m_bigFolders / 10, qPrintable(QString::number(result.entries)));
}

QTEST_GUILESS_MAIN(TestFileFinder)
#include "test_file_finder.moc"
