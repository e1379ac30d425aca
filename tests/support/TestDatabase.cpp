#include "TestDatabase.h"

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
