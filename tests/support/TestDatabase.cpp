#include "TestDatabase.h"

#include <QMap>
#include <QtTest>

#include "store/DatabaseCreation.h"
#include "store/DefaultRows.h"
#include "store/LocalDatabase.h"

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

void TestDatabase::create(Fill fill, const QString& charset)
{
    try {
        CreateDatabaseFile(*m_db, m_params, charset);
        if (fill != Fill::Nothing)
            CreateTables(*m_db);
        if (fill == Fill::DefaultRows)
            FillDefaultRows(*m_db);
    } catch (const VozlogError& e) {
        qFatal("The test database %s could not be created: %s", qPrintable(m_params.databaseName),
               qPrintable(e.message()));
    }
}

TestDatabase::~TestDatabase()
{
    m_db->close();
    if (QFile::exists(m_params.databaseName)) {
        try {
            DropDatabase(m_params);
        } catch (const DatabaseError&) {
            QFile::remove(m_params.databaseName); // something still holds it; the file goes anyway
        }
    }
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
    static QTemporaryDir cache;
    static QMap<QString, QString> built;
    if (!built.contains(kind)) {
        const QString path = cache.filePath(kind + QStringLiteral(".fdb"));
        build(path);
        built.insert(kind, path);
    }
    QFile::remove(target);
    if (!QFile::copy(built.value(kind), target))
        qFatal("The fixture %s cannot be copied to %s", qPrintable(kind), qPrintable(target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void InstallNewDatabase(const QString& target)
{
    InstallDatabase(QStringLiteral("new"), target, [](const QString& path) {
        Database db(QStringLiteral("fixture"));
        CreateDatabase(db, ParamsFor(path), QStringLiteral("UTF8"));
        db.close();
    });
}
