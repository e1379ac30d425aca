#include "store/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>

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
// The opening attempt of this run: 1 after every successful opening, raised by each conversion
// of an old on-disk structure, so that at most one conversion runs before the database opens.
int g_openingAttempt = 1;

void showConnectFailure(const VozlogError& error)
{
    storeFeedback().error(
        Preloz("Dialogs", "CantConnectToDBW") +
        DelphiFormat(Preloz("Dialogs", "ReasonErrorDescription"), {error.className(), error.message()}));
}

// Ends the program after a failure that has been reported; false for the caller to return.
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

// Converts a local database file of an old on-disk structure with the progress. Returns false
// when the program must end (and has asked for its end): the conversion failed, or it was stopped
// and the program cannot go on without its database.
bool convertOldOnDiskStructure(const ConnectionParams& params, const DatabaseError& cause,
                               UpgradeBackup backup)
{
    if (g_openingAttempt > 1) {
        // The converted file still cannot be read: say so instead of going on without a database.
        showConnectFailure(cause);
        return endProgram();
    }
    storeFeedback().systemInformation(Preloz("Dialogs", "OldDBFoundMustUpdate"), QStringLiteral("Info"));
    bool converted = false;
    if (!storeFeedback().runLong(progressText(1), [&] { converted = convertFile(params); }) || !converted)
        return endProgram();
    ++g_openingAttempt;
    return PripojDBExecute(backup);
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
    return appContext().RemoteDatabase ? RemoteConnectionParams() : LocalConnectionParams();
}

bool IsOldOnDiskStructureError(const QString& message)
{
    return message.toUpper().contains(QStringLiteral("UNSUPPORTED ON-DISK STRUCTURE"));
}

bool PripojDBExecute(UpgradeBackup backup)
{
    Database& db = Database::main();
    if (db.isOpen())
        return true;
    const ConnectionParams params = CurrentConnectionParams();
    EngineWarmUp::settle();
    try {
        db.open(params);
    } catch (const DatabaseError& e) {
        EngineWarmUp::end();
        // A file of an older engine can be converted only where it lies: locally.
        if (IsOldOnDiskStructureError(e.message()) && !appContext().RemoteDatabase)
            return convertOldOnDiskStructure(params, e, backup);
        showConnectFailure(e);
        return endProgram();
    }
    // The engine has started and the file is open: the warm-up's attachment is done with.
    EngineWarmUp::end();
    g_openingAttempt = 1;
    if (!g_versionCheck)
        return true; // the database stays exactly as it is
    switch (OverVerziDBExecute(backup)) {
    case VersionCheckOutcome::EndProgram:
        return endProgram();
    case VersionCheckOutcome::LeftAsItIs:
        break;
    case VersionCheckOutcome::Current:
        // Only a schema the program knows as its own gets them.
        SearchIndexes::EnsureSearchIndexes(db);
        break;
    }
    return true;
}

void OdpojDBExecute()
{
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
