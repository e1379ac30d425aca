#include "TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <ibase.h>

#include "core/TextAid.h"
#include "store/DatabaseCreation.h"
#include "store/DefaultRows.h"
#include "store/FirebirdStatus.h"
#include "store/LocalDatabase.h"

namespace
{

QString sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The current language's file, by path, size and time: the default rows are its texts.
QString languageIdentity()
{
    const QFileInfo languageFile(LanguageFilePath(CurrentLanguage()));
    return QStringLiteral("%1-%2-%3")
        .arg(languageFile.absoluteFilePath())
        .arg(languageFile.size())
        .arg(languageFile.lastModified().toMSecsSinceEpoch());
}

// The test databases hold a few hundred pages, and the tests open and close them some thousand
// times: the engine allocates a database's whole page cache when it opens it and unmaps it when its
// last attachment goes, which at the default of 2,048 pages took a quarter of the tests' time, and
// at 256 pages still about a seventh of the CPU time of the tests that open one per case. A built
// database gets the least cache the engine takes in its header, and every copy of it has it too; a
// test that fills thousands of rows reads its pages again from the memory file system instead.
// Only the owner or SYSDBA may set it, and a database of another owner is built too: the embedded
// engine takes SYSDBA's name without a password.
constexpr int kTestCachePages = 50;

void limitPageCache(const QString& path)
{
    ConnectionParams params = ParamsFor(path);
    params.user = QStringLiteral("SYSDBA");
    QByteArray dpb = AttachmentParameterBlock(params);
    AppendParameterNumber(dpb, isc_dpb_set_page_buffers, kTestCachePages);
    const QByteArray name = path.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    if (FirebirdCallFailed(status))
        qFatal("The page cache of the test database %s cannot be set: %s", qPrintable(path),
               qPrintable(FirebirdStatusText(status)));
    isc_detach_database(status, &handle);
}

void copyDatabase(const QString& kind, const QString& source, const QString& target)
{
    QFile::remove(target);
    if (!QFile::copy(source, target))
        qFatal("The fixture %s cannot be copied to %s", qPrintable(kind), qPrintable(target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// A program started on its own (no VOZLOG_TEST_DATABASES) makes each kind once, in a temporary
// folder of its own.
void installProgramDatabase(const QString& kind, const QString& target,
                            const std::function<void(const QString&)>& build)
{
    static QTemporaryDir cache;
    static QMap<QString, QString> built;
    if (!built.contains(kind)) {
        const QString path = cache.filePath(sha1(kind) + QStringLiteral(".fdb"));
        build(path);
        limitPageCache(path);
        built.insert(kind, path);
    }
    copyDatabase(kind, built.value(kind), target);
}

// The databases of every kind, those this file makes itself and the test programs' own
// (InstallDatabase), are shared by all test programs of a CTest run, in the folder
// VOZLOG_TEST_DATABASES that CTest makes empty before the run's first test: each kind is then
// made once per run instead of once in each of a hundred programs, which took about a sixth of
// the suite's time. A program started on its own makes its own. A program that finds a kind
// missing makes it under a name of its own and renames it into place, so the others only ever
// copy a whole database; two that make it at once each make one, and the first renamed stays.
void installSupportDatabase(const QString& kind, const QString& target,
                            const std::function<void(const QString&)>& build)
{
    const QString folder = qEnvironmentVariable("VOZLOG_TEST_DATABASES");
    if (folder.isEmpty()) {
        installProgramDatabase(kind, target, build);
        return;
    }
    // Within a program a kind stays the file it first got.
    static QMap<QString, QString> chosen;
    if (!chosen.contains(kind)) {
        const QDir dir(folder);
        const QString name = sha1(kind + QLatin1Char('-') + languageIdentity());
        const QString path = dir.filePath(name + QStringLiteral(".fdb"));
        if (!QFileInfo::exists(path)) {
            if (!dir.mkpath(QStringLiteral(".")))
                qFatal("The folder %s for the test databases cannot be made", qPrintable(folder));
            const QString own =
                dir.filePath(QStringLiteral("%1.%2.fdb").arg(name).arg(QCoreApplication::applicationPid()));
            build(own);
            limitPageCache(own);
            if (!QFile::rename(own, path)) // another program was first
                QFile::remove(own);
        }
        chosen.insert(kind, path);
    }
    copyDatabase(kind, chosen.value(kind), target);
}

} // namespace

TestDatabase::TestDatabase(Fill fill, const QString& charset) : m_db(&Database::main())
{
    m_params = ConnectionParams{m_dir.filePath(QStringLiteral("vozlog.fdb")), LocalDatabaseCredentials().user,
                                LocalDatabaseCredentials().password};
    create(fill, charset);
}

TestDatabase::TestDatabase(const QString& connectionName, const QString& path, Fill fill,
                           const QString& charset)
    : m_own(std::make_unique<Database>(connectionName)), m_db(m_own.get())
{
    const LocalCredentials credentials = LocalDatabaseCredentials();
    m_params = ConnectionParams{path.isEmpty() ? m_dir.filePath(QStringLiteral("vozlog.fdb")) : path,
                                credentials.user, credentials.password};
    create(fill, charset);
}

// Each kind of database is made once per test program and copied for every test that wants one.
// The default rows are texts of the current language, so its file is part of the kind.
void TestDatabase::create(Fill fill, const QString& charset)
{
    const QString kind =
        sha1(QStringLiteral("testdb-%1-%2-%3").arg(static_cast<int>(fill)).arg(charset, languageIdentity()));
    installSupportDatabase(kind, m_params.databaseName, [&](const QString& path) {
        Database db(QStringLiteral("fixture"));
        ConnectionParams params = m_params;
        params.databaseName = path;
        try {
            CreateDatabaseFile(db, params, charset);
            if (fill != Fill::Nothing)
                CreateTables(db);
            if (fill == Fill::DefaultRows)
                FillDefaultRows(db);
        } catch (const VozlogError& e) {
            qFatal("The test database %s could not be created: %s", qPrintable(path),
                   qPrintable(e.message()));
        }
        db.close();
    });
    try {
        m_db->open(m_params);
    } catch (const VozlogError& e) {
        qFatal("The test database %s could not be opened: %s", qPrintable(m_params.databaseName),
               qPrintable(e.message()));
    }
}

TestDatabase::~TestDatabase()
{
    // Closed, the file is only a file: removing it spares the engine an attach to drop it.
    m_db->close();
    QFile::remove(m_params.databaseName);
}

ConnectionParams ParamsFor(const QString& path)
{
    ConnectionParams params = LocalConnectionParams();
    params.databaseName = path;
    return params;
}

void InstallDatabase(const QString& kind, const QString& target,
                     const std::function<void(const QString&)>& build)
{
    installSupportDatabase(QStringLiteral("fixture-") + kind, target, build);
}

void InstallNewDatabase(const QString& target)
{
    installSupportDatabase(QStringLiteral("new"), target, [](const QString& path) {
        Database db(QStringLiteral("fixture"));
        CreateDatabase(db, ParamsFor(path), QStringLiteral("UTF8"));
        db.close();
    });
}

void InstallDatabaseOf(const QString& owner, const QString& target)
{
    installSupportDatabase(QStringLiteral("owned-by-") + owner, target, [&owner](const QString& path) {
        Database db(QStringLiteral("fixture"));
        CreateDatabase(db, ConnectionParams{path, owner, QString()}, QStringLiteral("UTF8"));
        db.close();
    });
}

void InstallForeignDatabase(const QString& target)
{
    installSupportDatabase(QStringLiteral("foreign"), target, [](const QString& path) {
        Database db(QStringLiteral("fixture"));
        CreateDatabaseFile(db, ParamsFor(path), QStringLiteral("UTF8"));
        Exec(db,
             QStringLiteral("CREATE TABLE customers (id integer NOT NULL PRIMARY KEY, name varchar(50))"));
        Exec(db, QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'Novak')"));
        db.close();
    });
}

QString RecordsOf(const QStringList& tables)
{
    QString text;
    for (const QString& table : tables)
        for (const QVariantMap& row :
             Rows(Database::main(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)))
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
    return text;
}
