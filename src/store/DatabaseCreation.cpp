#include "store/DatabaseCreation.h"

#include <ibase.h>

#include <QFile>
#include <QRegularExpression>

#include "core/TextAid.h"
#include "store/DefaultRows.h"
#include "store/FirebirdStatus.h"

namespace
{

// A character set is a plain name (UTF8, WIN1250, ISO8859_2 …).
bool isCharsetName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return pattern.match(name).hasMatch();
}

constexpr quint32 kPageSize = 8192;

} // namespace

DatabaseCreationError::DatabaseCreationError(QString notice, QString causeClass, QString causeMessage)
    : VozlogError(std::move(causeClass), std::move(causeMessage)), m_notice(std::move(notice))
{
}

QStringList DatabaseCreationError::messages() const
{
    QStringList texts{m_notice};
    if (!className().isEmpty() || !message().isEmpty())
        texts << className() + QLatin1Char('\n') + message();
    return texts;
}

void CreateDatabaseFile(Database& db, const ConnectionParams& params, const QString& charset)
{
    // An empty name would silently give a database without a character set.
    if (!isCharsetName(charset))
        throw DatabaseError(FillPlaceholders(Preloz("Dialogs", "InvalidDatabaseCharset"), {charset}));

    // Everything goes in the parameter block, so no name, user or password is spliced into a
    // statement; the embedded engine alone creates the file.
    QByteArray dpb = AttachmentParameterBlock(params);
    AppendParameterNumber(dpb, isc_dpb_page_size, kPageSize);
    AppendParameterNumber(dpb, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    AppendParameterText(dpb, isc_dpb_set_db_charset, charset);

    const QByteArray name = params.databaseName.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_create_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData(), 0);
    if (FirebirdCallFailed(status))
        throw DatabaseError(FirebirdStatusText(status));
    isc_detach_database(status, &handle);

    try {
        db.open(params);
    } catch (const DatabaseError&) {
        // A file that cannot be used is not left behind as if it were a database.
        try {
            DropDatabase(params);
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

void DropDatabase(const ConnectionParams& params)
{
    const QByteArray dpb = AttachmentParameterBlock(params);

    const QByteArray name = params.databaseName.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    if (FirebirdCallFailed(status))
        throw DatabaseError(FirebirdStatusText(status));
    isc_drop_database(status, &handle);
    if (FirebirdCallFailed(status)) {
        const QString text = FirebirdStatusText(status);
        ISC_STATUS_ARRAY ignored{};
        isc_detach_database(ignored, &handle);
        throw DatabaseError(text);
    }
}

// Closes the connection, removes the half-made database and reports what failed.
[[noreturn]] void AbandonNewDatabase(Database& db, const QString& notice, const VozlogError* cause)
{
    const ConnectionParams params = db.params();
    db.close();
    try {
        DropDatabase(params);
    } catch (const DatabaseError&) {
        // Nothing else holds a new local file, so removing it has the same effect.
        if (IsLocalDatabaseName(params.databaseName))
            QFile::remove(params.databaseName);
    }
    throw DatabaseCreationError(notice + QLatin1Char('\n') + Preloz("Dialogs", "ProgWillBeTerminated"),
                                cause ? cause->className() : QString(), cause ? cause->message() : QString());
}

void CreateTables(Database& db)
{
    CreateTables(db, Schema::Tables());
}

void CreateTables(Database& db, const QList<Schema::Table>& tables)
{
    for (const Schema::Table& table : tables) {
        try {
            // Each table with its generators is committed before the next one refers to it.
            Transaction transaction(db);
            Exec(db, table.createSql());
            for (const QString& generator : table.generators)
                Exec(db, QStringLiteral("CREATE GENERATOR ") + generator);
            transaction.commit();
        } catch (const DatabaseError& e) {
            AbandonNewDatabase(db, FillPlaceholders(Preloz("Dialogs", "CantCreateTable"), {table.label}), &e);
        }
    }
}

void CreateDatabase(Database& db, const ConnectionParams& params, const QString& charset)
{
    CreateDatabaseFile(db, params, charset);
    CreateTables(db);
    FillDefaultRows(db);
}

namespace
{
QString g_databaseCharset = QStringLiteral("UTF8");
} // namespace

QString DatabaseCharsetInForce()
{
    return g_databaseCharset;
}

void SetDatabaseCharsetInForce(const QString& charset)
{
    g_databaseCharset = charset;
}
