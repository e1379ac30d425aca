// The database file packed into a 7z archive, read back with the 7-Zip program itself.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include "SevenZipReader.h"
#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/Errors.h"
#include "store/DatabaseArchive.h"

namespace
{

// A failure to open or a short write ends the whole test program through qFatal, since every later
// check would read wrong content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Each test runs in a fresh TestEnvironment whose data folder holds the sources and archives;
// results are checked with the 7-Zip program through the SevenZipReader helpers.
class TestDatabaseArchive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void archiveHoldsTheDatabase();
    void progressCountsUpToTheSize();
    void olderArchiveReplaced();
    void failureLeavesNoArchive_data();
    void failureLeavesNoArchive();
    void sizeForProgress();

private:
    // Paths below are joined to this without a separator, so the data folder is taken to end in
    // one.
    QString folder() const { return m_env->dataFolder(); }
    QStringList filesIn(const QString& path) const
    {
        // Hidden and system files are listed too, so no leftover temporary file escapes the
        // checks; sorting by name makes the lists comparable.
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    std::unique_ptr<TestEnvironment> m_env;
};

void TestDatabaseArchive::initTestCase()
{
    // Without 7zz no archive can be checked, so the whole case fails rather than skips.
    if (!HasSevenZip())
        QFAIL("7zz is missing: install the Debian package 7zip (tools/packages.txt)");
}

void TestDatabaseArchive::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestDatabaseArchive::cleanup()
{
    m_env.reset();
}

void TestDatabaseArchive::archiveHoldsTheDatabase()
{
    const QString database = folder() + QStringLiteral("vozlog.fdb");
    // InstallNewDatabase puts a fresh database file at that path to pack.
    InstallNewDatabase(database);
    const QString archive = folder() + QStringLiteral("out/packed.7z");
    QVERIFY(QDir().mkpath(folder() + QStringLiteral("out")));

    // The item name inside the archive is given apart from the source path.
    WriteSevenZipArchive(database, QStringLiteral("vozlog.fdb"), archive);

    // The t command tests the archive's integrity; exit code 0 means it found no error.
    QCOMPARE(SevenZip({QStringLiteral("t"), archive}).exitCode, 0);
    QCOMPARE(SevenZipItems(archive), QStringList{"vozlog.fdb"});
    // With -slt the listing gives each item's technical fields, among them the compression method.
    const SevenZipRun listing = SevenZip({QStringLiteral("l"), QStringLiteral("-slt"), archive});
    QVERIFY2(listing.output.contains("Method = LZMA2"), listing.output.constData());
    QVERIFY(SevenZipExtract(archive, QStringLiteral("vozlog.fdb")) == FileContent(database));
    // Only the archive is left in its folder.
    QCOMPARE(filesIn(folder() + QStringLiteral("out")), QStringList{"packed.7z"});
}

void TestDatabaseArchive::progressCountsUpToTheSize()
{
    // Several chunks, part of them hard to compress.
    QByteArray content = QByteArray("refuelling ").repeated(200000);
    // One MiB of random words from a generator seeded with 7: the same bytes on every run, and
    // random data barely compresses.
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // fillRange counts 32-bit words, so the byte size is divided by 4: 1048576 bytes are 262144
    // words.
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    content += noise;
    const QString source = folder() + QStringLiteral("data.bin");
    writeFile(source, content);
    QList<qint64> reports;

    WriteSevenZipArchive(source, QStringLiteral("vozlog.fdb"), folder() + QStringLiteral("a.7z"),
                         [&](qint64 done) { reports << done; });

    // At least three reports show progress came in steps; the last must equal the whole size, 11 ×
    // 200000 + 1048576 = 3248576 bytes.
    QVERIFY(reports.size() >= 3);
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    QCOMPARE(reports.last(), qint64(content.size()));
    QVERIFY(SevenZipExtract(folder() + QStringLiteral("a.7z"), QStringLiteral("vozlog.fdb")) == content);
}

void TestDatabaseArchive::olderArchiveReplaced()
{
    const QString source = folder() + QStringLiteral("data.bin");
    writeFile(source, QByteArray("new content\n").repeated(100));
    const QString archive = folder() + QStringLiteral("a.7z");
    // A file that is no archive sits at the target name; writing must replace it, not fail or add
    // to it.
    writeFile(archive, QByteArray("an older file of that name"));

    WriteSevenZipArchive(source, QStringLiteral("vozlog.fdb"), archive);

    QVERIFY(SevenZipExtract(archive, QStringLiteral("vozlog.fdb")) == FileContent(source));
    // Only the source and the archive remain, so the replacement left no temporary file.
    QCOMPARE(filesIn(folder()), QStringList({"a.7z", "data.bin"}));
}

void TestDatabaseArchive::failureLeavesNoArchive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("target folder cannot exist") << "blocked";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("source missing") << "missing";
    QTest::newRow("source fails half-way") << "unreadable";
    QTest::newRow("target is the source") << "itself";
}

void TestDatabaseArchive::failureLeavesNoArchive()
{
    QFETCH(QString, kind);
    QString source = folder() + QStringLiteral("data.bin");
    writeFile(source, QByteArray("content\n").repeated(1000));
    QString target = folder() + QStringLiteral("a.7z");
    if (kind == QLatin1String("blocked")) {
        // Below a regular file no folder can be made, not even by root.
        target = folder() + QStringLiteral("data.bin/a.7z");
    } else if (kind == QLatin1String("folder")) {
        // A folder stands at the target path, where no archive file can be written.
        QVERIFY(QDir().mkpath(target));
    } else if (kind == QLatin1String("missing")) {
        source = folder() + QStringLiteral("none.fdb");
    } else if (kind == QLatin1String("itself")) {
        // Writing the archive onto its own source must fail without destroying the source.
        target = source;
    } else {
        // The unreadable kind: a link to /proc/self/mem, which opens but whose reading fails.
        source = folder() + QStringLiteral("mem");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), source));
    }

    bool thrown = false;
    try {
        WriteSevenZipArchive(source, QStringLiteral("vozlog.fdb"), target);
    } catch (const FileError& e) {
        thrown = true;
        QVERIFY(!e.message().isEmpty());
    }

    // Each kind must throw FileError; any other exception leaves the function and fails the test.
    QVERIFY(thrown);
    // The folder may hold only the source and, for the unreadable kind, its link: no partial
    // archive or temporary file.
    QStringList expected{"data.bin"};
    if (kind == QLatin1String("unreadable"))
        expected.append("mem");
    QCOMPARE(filesIn(folder()), expected);
    // For itself the source must still hold all 8000 bytes; for the other kinds no regular file
    // may stand at the target, while the folder of the folder kind stays.
    if (kind == QLatin1String("itself"))
        QCOMPARE(FileContent(source), QByteArray("content\n").repeated(1000));
    else
        QCOMPARE(QFileInfo(target).isFile(), false);
}

void TestDatabaseArchive::sizeForProgress()
{
    const QString file = folder() + QStringLiteral("data.bin");
    writeFile(file, QByteArray(12345, 'x'));
    QCOMPARE(SizeForProgress(file), qint64(12345));
    writeFile(file, QByteArray());
    // An empty file and a missing one both count as 1 byte rather than 0.
    QCOMPARE(SizeForProgress(file), qint64(1));
    QCOMPARE(SizeForProgress(folder() + QStringLiteral("none")), qint64(1));
}

QTEST_GUILESS_MAIN(TestDatabaseArchive)
#include "test_database_archive.moc"
