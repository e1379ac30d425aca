#include "store/Connection.h"

#include <optional>

#include <QDir>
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
#include "store/VersionCheck.h"

namespace
{

bool g_versionCheck = true;
bool g_remoteDatabase = false;
// The opening attempt of this run: 1 after every successful opening, raised by each conversion
// of an old on-disk structure, so that at most one conversion runs before the database opens.
int g_openingAttempt = 1;

StoreNotice connectFailure(const VozlogError& error)
{
    return StoreNotice::of(StoreNotice::Kind::Error,
                           Preloz("Dialogs", "CantConnectToDBW") +
                               FillPlaceholders(Preloz("Dialogs", "ReasonErrorDescription"),
                                                {error.className(), error.message()}));
}

QString progressText(int step)
{
    return Preloz("Dialogs", "UpdateInProgressStandBy") + QStringLiteral("...%1/4").arg(step);
}

// The conversion's work, while no connection is open: the old engine's backup tool (a setting,
// not shipped) writes a portable backup, this engine restores it beside the file, and only a
// complete restore replaces the file. Not converted, with why, when it did not.
ConversionOutcome convertFile(const ConnectionParams& params)
{
    const BackupOutcome backup =
        BackupDatabase(Preloz("Other", "BeforeDBTransfer") + QStringLiteral("_v1"), false);
    ConversionOutcome outcome{false, backup.notices};
    if (!backup.made)
        return outcome;

    const QString oldTool = Settings::StaryGbak.read();
    if (oldTool.isEmpty() || !QFileInfo(oldTool).isExecutable()) {
        outcome.notices.append(
            StoreNotice::of(StoreNotice::Kind::Error, Preloz("Dialogs", "OldDBNeedsOldTool")));
        return outcome;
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
        outcome.notices.append(
            StoreNotice::of(StoreNotice::Kind::Error, StandardErrorText("CantConvertOldDB", e)));
        return outcome;
    }
    LongOperation::progress(-1, progressText(4));
    outcome.converted = true;
    return outcome;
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
    return FillPlaceholders(Preloz("Dialogs", "CantReadDBUserRights"), {params.user, params.databaseName}) +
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

bool IsFileHeldByAnotherProcessError(const QString& message)
{
    return message.contains(QStringLiteral("already opened with engine instance"), Qt::CaseInsensitive);
}

ConnectResult OpenConnection(UpgradeBackup backup)
{
    Database& db = Database::main();
    if (db.isOpen())
        return {ConnectOutcome::Connected, {}};
    const ConnectionParams params = CurrentConnectionParams();
    EngineWarmUp::settle();
    try {
        db.open(params);
    } catch (const DatabaseError& e) {
        EngineWarmUp::end();
        // A file of an older engine can be converted only where it lies: locally; and once a run,
        // so that a converted file that still cannot be read is told instead of converted again.
        if (IsOldOnDiskStructureError(e.message()) && !g_remoteDatabase && g_openingAttempt == 1)
            return {ConnectOutcome::NeedsConversion,
                    {StoreNotice::of(StoreNotice::Kind::SystemInformation,
                                     Preloz("Dialogs", "OldDBFoundMustUpdate"), QStringLiteral("Info"))}};
        // The engine's words ("I/O error during lock ...") say nothing a user can act on.
        if (!g_remoteDatabase && IsFileHeldByAnotherProcessError(e.message()))
            return {ConnectOutcome::Failed,
                    {StoreNotice::of(StoreNotice::Kind::Error,
                                     Preloz("Dialogs", "CantConnectToDBW") + QStringLiteral("\n\n") +
                                         FillPlaceholders(Preloz("Dialogs", "DBUsedByAnotherProgram"),
                                                          {QDir::toNativeSeparators(params.databaseName)}))}};
        return {ConnectOutcome::Failed, {connectFailure(e)}};
    }
    // The engine has started and the file is open: the warm-up's attachment is done with.
    EngineWarmUp::end();
    g_openingAttempt = 1;
    // A user the database lets in but not read would meet a refusal at every step, first of all
    // in the version check: told once for what it is, and nothing is tried on it.
    if (const std::optional<QString> refusal = readRefusal(db)) {
        db.close();
        return {ConnectOutcome::Unreadable,
                {StoreNotice::of(StoreNotice::Kind::Error, unreadableDatabaseText(params, *refusal))}};
    }
    if (!g_versionCheck)
        return {ConnectOutcome::Connected, {}}; // the database stays exactly as it is
    VersionCheckResult check = OverVerziDBExecute(backup);
    switch (check.outcome) {
    case VersionCheckOutcome::EndProgram:
        return {ConnectOutcome::Failed, check.notices};
    case VersionCheckOutcome::TooOld:
        return {ConnectOutcome::TooOld, check.notices};
    case VersionCheckOutcome::LeftAsItIs:
        break;
    case VersionCheckOutcome::Current:
        // Only a schema the program knows as its own gets them (on a large database in the
        // background).
        SearchIndexes::EnsureSearchIndexes(db);
        break;
    }
    return {ConnectOutcome::Connected, check.notices};
}

QString OldDatabaseConversionText()
{
    return progressText(1);
}

ConversionOutcome ConvertOldDatabaseFile()
{
    ConversionOutcome outcome = convertFile(CurrentConnectionParams());
    if (outcome.converted)
        ++g_openingAttempt;
    return outcome;
}

bool PripojDBExecute(UpgradeBackup backup)
{
    ConnectResult result = OpenConnection(backup);
    LogStoreNotices(result.notices);
    if (result.outcome == ConnectOutcome::NeedsConversion) {
        const ConversionOutcome conversion = ConvertOldDatabaseFile();
        LogStoreNotices(conversion.notices);
        if (!conversion.converted)
            return false;
        result = OpenConnection(backup);
        LogStoreNotices(result.notices);
    }
    return result.opened();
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
