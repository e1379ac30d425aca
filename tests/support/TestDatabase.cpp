#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QtTest>

#include "core/TextAid.h"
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

// Each kind of database is made once per test program and copied for every test that wants one.
// The default rows are texts of the current language, so its file is part of the kind.
void TestDatabase::create(Fill fill, const QString& charset)
{
    const QFileInfo languageFile(LanguageFilePath(CurrentLanguage()));
    const QString kind = QStringLiteral("testdb-%1-%2-%3-%4-%5")
                             .arg(static_cast<int>(fill))
                             .arg(charset, languageFile.absoluteFilePath())
                             .arg(languageFile.size())
                             .arg(languageFile.lastModified().toMSecsSinceEpoch());
    InstallDatabase(
        QString::fromLatin1(QCryptographicHash::hash(kind.toUtf8(), QCryptographicHash::Sha1).toHex()),
        m_params.databaseName, [&](const QString& path) {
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

void InstallForeignDatabase(const QString& target)
{
    InstallDatabase(QStringLiteral("foreign"), target, [](const QString& path) {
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
