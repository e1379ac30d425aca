#include "app/NoDatabaseStartup.h"

#include <QDir>
#include <QFileInfo>

#include "app/DatabaseConnection.h"
#include "app/ServerConnectionDialog.h"
#include "app/TfmNeniDB.h"
#include "app/TfmVyberJazyka.h"
#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SystemMessages.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/LocalDatabase.h"

NoDatabaseStartup::NoDatabaseStartup(QWidget* owner, MainWindowApi& window) : m_owner(owner), m_window(window)
{
}

std::function<QString(QWidget*)>& NoDatabaseStartup::databaseFinder()
{
    static std::function<QString(QWidget*)> finder;
    return finder;
}

NoDatabaseStartup::Outcome NoDatabaseStartup::endProgram(int code)
{
    m_exitCode = code;
    return Outcome::EndProgram;
}

NoDatabaseStartup::Outcome NoDatabaseStartup::run()
{
    ChooseLanguage(m_owner);
    return choose();
}

NoDatabaseStartup::Outcome NoDatabaseStartup::choose()
{
    // A way that put no database in place (a refused file, a stopped copy) leads back to the
    // four choices: a main window without a database has nothing to show or do.
    for (;;) {
        {
            TfmNeniDB dialog(m_owner);
            execModal(&dialog);
            m_choice = dialog.choice();
        }
        std::optional<Outcome> outcome;
        if (m_choice == QLatin1String("nova"))
            outcome = createNewDatabase();
        else if (m_choice == QLatin1String("prevzit"))
            outcome = takeOverDatabase();
        else if (m_choice == QLatin1String("pouzit"))
            outcome = useDatabaseInFolder();
        else {
            m_choice = QStringLiteral("konec");
            return endProgram(0);
        }
        if (outcome)
            return *outcome;
    }
}

NoDatabaseStartup::Outcome NoDatabaseStartup::chooseForServer()
{
    // A connection dialog left without a change leads back to the choices.
    for (;;) {
        {
            TfmNeniDB dialog(m_owner, TfmNeniDB::Kind::Server);
            execModal(&dialog);
            m_choice = dialog.choice();
        }
        if (m_choice != QLatin1String("pripojeni")) {
            m_choice = QStringLiteral("konec");
            return endProgram(0);
        }
        ServerConnectionDialog connection(m_owner);
        if (execModal(&connection) == QDialog::Accepted) {
            m_choice.clear();
            return Outcome::Connect;
        }
    }
}

std::optional<NoDatabaseStartup::Outcome> NoDatabaseStartup::createNewDatabase()
{
    const Acting::Tried creating = Acting::Try(
        [] { CreateDatabase(Database::main(), LocalConnectionParams(), DatabaseCharsetInForce()); });
    if (creating.failure) {
        if (const auto* e = dynamic_cast<const DatabaseCreationError*>(&creating.failure.error())) {
            // The half-made database is gone; the boxes tell what failed, then the program ends.
            for (const QString& text : e->messages())
                ShowSystemError(text);
        } else {
            // The file itself could not be made (an unwritable folder, a bad character set name).
            creating.failure.tell(QStringLiteral("CantCreateDB"));
        }
        return endProgram(1);
    }
    m_choice.clear();
    return Outcome::Connect;
}

std::optional<NoDatabaseStartup::Outcome> NoDatabaseStartup::takeOverDatabase()
{
    // The user either names the file or, when the finder is there, lets it search.
    bool search = false;
    if (databaseFinder())
        search = AskYesNo(Preloz("Dialogs", "ChooseDBGet"),
                          Preloz("Dialogs", "dlgNoDBDBBackupDirQuestion")) != ResultYes;
    QString source;
    if (search) {
        source = databaseFinder()(m_owner);
    } else {
        const QString filter =
            Preloz("Dialogs", "VLDBFiles") + QStringLiteral(" (vozlog*.fdb VOZLOG*.FDB);;") +
            Preloz("Dialogs", "VLBackupFiles") + QStringLiteral(" (vozlog*.bkp VOZLOG*.BKP)");
        source = platform().getOpenFileName(m_owner, Preloz("Dialogs", "ChooseDBBackupFile"),
                                            QDir::homePath(), filter);
    }
    if (source.isEmpty())
        return endProgram(0);
    bool copied = false;
    bool putInPlace = false;
    const Acting::Tried taking = Acting::Try([&] {
        // The copy is long work; a stop leaves no copy, and the choices show again.
        std::optional<DatabaseReplacement> replacement;
        copied = LongWork::run(
            m_owner, Preloz("Dialogs", "SavingData"),
            [&] { replacement.emplace(source, CopySteps(source, 0, 1)); }, LongWork::Attach::None);
        putInPlace = copied && PutInPlaceAndReload(*replacement);
    });
    if (taking.failure) {
        // Nothing was put in place, and no success is told: the choices show again.
        if (search)
            taking.failure.tell(QStringLiteral("CantGetDB"));
        else
            taking.failure.tell(QStringLiteral("CantGetDB"),
                                QStringLiteral("Vozlog - ") + Preloz("Other", "Warning"));
        return std::nullopt;
    }
    if (!copied)
        return std::nullopt;
    if (!putInPlace)
        return endProgram(1);
    ShowInfo(Preloz("Dialogs", "DBCopiedSet"));
    m_choice.clear();
    return Outcome::Connect;
}

std::optional<NoDatabaseStartup::Outcome> NoDatabaseStartup::useDatabaseInFolder()
{
    const QString filter = Preloz("Dialogs", "VLDBFiles") + QStringLiteral(" (vozlog.fdb VOZLOG.FDB)");
    const QString chosen =
        platform().getOpenFileName(m_owner, Preloz("Dialogs", "ChooseDBFile"), QDir::homePath(), filter);
    if (chosen.isEmpty())
        return endProgram(0);

    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    const QString savedDataFolder = appContext().DataFolder;
    // The folders are settled only once the chosen file has opened as the program's database:
    // a file that is no database must not leave settings that point every later start at it.
    SettingsBatch folders;
    bool connected = false;
    const Acting::Tried opening = Acting::Try([&] {
        CheckIsProgramDatabase(chosen);
        const QString exportFolder = Settings::DefaultExportFolder(folder);
        const QString backupFolder = Settings::DefaultBackupFolder(folder);
        for (const QString& sub : {exportFolder, backupFolder})
            if (!EnsureFolder(sub))
                throw FileError(FillPlaceholders(Preloz("Dialogs", "CantCreateDataFolder"), {sub}));
        folders.set(Settings::AdresarExport, exportFolder)
            .set(Settings::AdresarDatabaze, folder)
            .set(Settings::AdresarZalohy, backupFolder);
        SetDataFolder(folder);
        connected = ConnectDatabaseOrEnd(UpgradeBackup::Skip);
        if (connected && !folders.commit())
            throw SettingsSaveError(folders.ini());
    });
    if (opening.failure) {
        SetDataFolder(savedDataFolder);
        OdpojDBExecute();
        opening.failure.tell(QStringLiteral("CantOpenDB"));
        return std::nullopt;
    }
    if (!connected) {
        // Reported by the connection; the settings stay as they were.
        SetDataFolder(savedDataFolder);
        return endProgram(1);
    }
    m_window.NactiVozidlaExecute();
    ReloadMainList(MainListMode::Normal);
    ShowInfo(Preloz("Dialogs", "DBOpenedSetAndChangedDirs"));
    m_choice.clear();
    return Outcome::Connect;
}
