#include "store/Connection.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include "core/AppContext.h"
#include "core/CryptAid.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/RunAndWait.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "store/Backup.h"
#include "store/DatabaseFile.h"
#include "store/EngineWarmUp.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"
#include "store/SearchIndexes.h"
#include "store/StoreFeedback.h"
#include "store/VersionCheck.h"

namespace
{

bool g_versionCheck = true;
bool g_remoteDatabase = false;
// The opening attempt of this run: 1 after every successful opening, raised by each conversion
// of an old on-disk structure, so that at most one conversion runs before the database opens.
int g_openingAttempt = 1;

void showConnectFailure(const VozlogError& error)
{
    storeFeedback().error(
        Preloz("Dialogs", "CantConnectToDBW") +
        DelphiFormat(Preloz("Dialogs", "ReasonErrorDescription"), {error.className(), error.message()}));
}

// Asks for the program's end after a failure that has been reported; false for the caller to
// return.
bool endProgram()
{
    EndProgramAfterFailure();
    return false;
}

QString progressText(int step)
{
    return Preloz("Dialogs", "UpdateInProgressStandBy") + QStringLiteral("...%1/4").arg(step);
}

// The conversion's work, on the worker of the progress while no connection is open: the old
// engine's backup tool (a setting, not shipped) writes a portable backup, this engine restores it
// beside the file, and only a complete restore replaces the file. False after telling why.
bool convertFile(const ConnectionParams& params)
{
    if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBTransfer") + QStringLiteral("_v1"), false))
        return false;

    const QString oldTool = Settings::StaryGbak.read();
    if (oldTool.isEmpty() || !QFileInfo(oldTool).isExecutable()) {
        storeFeedback().error(Preloz("Dialogs", "OldDBNeedsOldTool"));
        return false;
    }

    const QString portable = JoinPath(appContext().DataFolder, QStringLiteral("vl_v1.fbk"));
    QFile::remove(portable);
    // Whatever way the conversion ends, the portable backup goes: the file is converted or not.
    const auto removePortable = qScopeGuard([&portable] { QFile::remove(portable); });
    try {
        LongOperation::progress(-1, progressText(2));
        // The credentials go to the tool through its environment, never on its command line.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ISC_USER"), params.user);
        environment.insert(QStringLiteral("ISC_PASSWORD"), params.password);
        const int exitCode =
            RunAndWait(oldTool, {QStringLiteral("-b"), QStringLiteral("-v"), params.databaseName, portable},
                       environment);
        if (exitCode != 0)
            throw FileError(QStringLiteral("%1 ended with exit code %2.").arg(oldTool).arg(exitCode));
        if (QFileInfo(portable).size() <= 0)
            throw FileError(QStringLiteral("%1 wrote no backup.").arg(oldTool));
        // The last moment at which stopping leaves the file as it was.
        LongOperation::step();

        LongOperation::progress(-1, progressText(3));
        SaveFileWholeAt(
            params.databaseName,
            [&](const QString& restored) {
                RestoreDatabase(ServiceTarget{QString(), params.user, params.password}, portable, restored);
            },
            FileAccess::OwnerOnly);
    } catch (const VozlogError& e) {
        storeFeedback().error(StandardErrorText("CantConvertOldDB", e));
        return false;
    }
    LongOperation::progress(-1, progressText(4));
    return true;
}

// Converts a local database file of an old on-disk structure with the progress, then opens it.
// EndProgram (its end asked for) when the conversion failed, or was stopped and the program cannot
// go on without its database.
ConnectOutcome convertOldOnDiskStructure(const ConnectionParams& params, const DatabaseError& cause,
                                         UpgradeBackup backup)
{
    if (g_openingAttempt > 1) {
        // The converted file still cannot be read: say so instead of going on without a database.
        showConnectFailure(cause);
        endProgram();
        return ConnectOutcome::EndProgram;
    }
    storeFeedback().systemInformation(Preloz("Dialogs", "OldDBFoundMustUpdate"), QStringLiteral("Info"));
    bool converted = false;
    if (!storeFeedback().runLong(progressText(1), [&] { converted = convertFile(params); }) || !converted) {
        endProgram();
        return ConnectOutcome::EndProgram;
    }
    ++g_openingAttempt;
    return OpenConnection(backup);
}

// The engine's SQL code of a missing right ("no permission for SELECT access to TABLE …").
const QString kNoPermission = QStringLiteral("-551");

// The engine's refusal when the user may not read what every start reads first, the version and
// the vehicles; nothing when it may. The engine checks the right on the columns a statement reads
// (a constant alone reads none). A table that is not there is not a refusal: the version check and
// the list tell about a database that lacks it.
std::optional<QString> readRefusal(Database& db)
{
    try {
        Transaction look(db);
        for (const char* table : {"verinfo", "auta"}) {
            QSqlQuery query(db.handle());
            query.setForwardOnly(true);
            if (query.prepare(QStringLiteral("SELECT id FROM %1 WHERE 1 = 0").arg(QLatin1String(table))) &&
                query.exec())
                continue;
            if (query.lastError().nativeErrorCode() == kNoPermission)
                return query.lastError().databaseText().trimmed();
        }
    } catch (const DatabaseError&) {
        // Not even a transaction: the steps that follow meet it and tell it.
    }
    return std::nullopt;
}

// Says what it is, then the engine's own words.
QString unreadableDatabaseText(const ConnectionParams& params, const QString& refusal)
{
    return DelphiFormat(Preloz("Dialogs", "CantReadDBUserRights"), {params.user, params.databaseName}) +
           QStringLiteral("\n\n") + refusal;
}

} // namespace

bool HasNoDbCheckSwitch(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (argument.compare(QLatin1String("-nodbcheck"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SetVersionCheckEnabled(bool enabled)
{
    g_versionCheck = enabled;
}

bool RemoteDatabaseChosen()
{
    return g_remoteDatabase;
}

void SetRemoteDatabaseChosen(bool remote)
{
    g_remoteDatabase = remote;
}

ConnectionParams RemoteConnectionParams()
{
    const Ini& ini = settings();
    ConnectionParams params;
    params.databaseName = Settings::RemDBLocation.read(ini);
    params.user = Settings::RemDBUser.read(ini);
    // A value that cannot be deciphered gives no password; the server then refuses the login.
    Decrypt(Settings::RemDBPwd.read(ini), &params.password);
    return params;
}

ConnectionParams CurrentConnectionParams()
{
    return g_remoteDatabase ? RemoteConnectionParams() : LocalConnectionParams();
}

bool IsOldOnDiskStructureError(const QString& message)
{
    return message.toUpper().contains(QStringLiteral("UNSUPPORTED ON-DISK STRUCTURE"));
}

ConnectOutcome OpenConnection(UpgradeBackup backup)
{
    Database& db = Database::main();
    if (db.isOpen())
        return ConnectOutcome::Connected;
    const ConnectionParams params = CurrentConnectionParams();
    EngineWarmUp::settle();
    try {
        db.open(params);
    } catch (const DatabaseError& e) {
        EngineWarmUp::end();
        // A file of an older engine can be converted only where it lies: locally.
        if (IsOldOnDiskStructureError(e.message()) && !g_remoteDatabase)
            return convertOldOnDiskStructure(params, e, backup);
        showConnectFailure(e);
        endProgram();
        return ConnectOutcome::EndProgram;
    }
    // The engine has started and the file is open: the warm-up's attachment is done with.
    EngineWarmUp::end();
    g_openingAttempt = 1;
    // A user the database lets in but not read would meet a refusal at every step, first of all
    // in the version check: told once for what it is, and nothing is tried on it.
    if (const std::optional<QString> refusal = readRefusal(db)) {
        db.close();
        storeFeedback().error(unreadableDatabaseText(params, *refusal));
        return ConnectOutcome::Unreadable;
    }
    if (!g_versionCheck)
        return ConnectOutcome::Connected; // the database stays exactly as it is
    switch (OverVerziDBExecute(backup)) {
    case VersionCheckOutcome::EndProgram:
        endProgram();
        return ConnectOutcome::EndProgram;
    case VersionCheckOutcome::LeftAsItIs:
        break;
    case VersionCheckOutcome::Current:
        // Only a schema the program knows as its own gets them (on a large database in the
        // background).
        SearchIndexes::EnsureSearchIndexes(db);
        break;
    }
    return ConnectOutcome::Connected;
}

bool PripojDBExecute(UpgradeBackup backup)
{
    switch (OpenConnection(backup)) {
    case ConnectOutcome::Connected:
        return true;
    case ConnectOutcome::Unreadable:
        return endProgram(); // told; without its data the program cannot go on
    case ConnectOutcome::EndProgram:
        break;
    }
    return false;
}

void OdpojDBExecute()
{
    // Nothing else holds the file once the connection has closed: it may be copied, replaced or
    // left at the program's end. An index still being built is rolled back and built again at the
    // next connection.
    SearchIndexes::StopBackgroundBuild();
    Database& db = Database::main();
    if (!db.isOpen())
        return;
    // Work still running when the connection ends is half-done work: it is rolled back, never
    // committed (its scopes learn of it and cannot commit afterwards).
    db.abandonTransaction();
    db.close();
}

void EndProgramAfterFailure()
{
    storeFeedback().endProgram();
}
