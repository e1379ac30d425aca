/*
 * Builds the command table for the program's own small commands: the settings window and its
 * localization page, the shipped documents, the export, backup, local database and template
 * folders, web pages and the about box. Each entry pairs a command name with its caption, picture
 * number, shortcut, flags, enabling rule and the function it runs. The helpers above the namespace
 * do the work of those run functions: shipped documents are looked up in the documents folder and
 * opened as copies, and a missing one gets a warning. registerCommands hands the table to the
 * command registry.
 */
#include "app/AppCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/TfmAbout.h"
#include "app/TfmNastaveni.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/CommandRules.h"
#include "gui/FileOpening.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Backup.h"
#include "store/LocalDatabase.h"

namespace
{

// A document shipped with the program (accident forms, the alcoholmeter workbook), in the
// documents folder of the shipped data.
QString programDocumentPath(const QString& fileName)
{
    // For "skupiny-RO.docx" this asks for the shipped path of "documents/skupiny-RO.docx".
    return ShippedDataPath(QStringLiteral("documents/") + fileName);
}

void openFolder(const QString& folder)
{
    OpenFolder(folder);
}

// Opens a copy of the document with its program; a missing one, or one that does not open, is reported
// rather than left to the desktop, which would fail without a word.
void openProgramDocument(const QString& fileName)
{
    const QString path = programDocumentPath(fileName);
    // Both arguments name the same file; the second has native separators.
    if (QFileInfo::exists(path))
        OpenDocumentCopy(path, QDir::toNativeSeparators(path));
    else
        ShowWarning(FillPlaceholders(Preloz("Dialogs", "CantFindDocument"), QStringList{path}));
}

void openWebPage(const QString& url)
{
    OpenAddress(QUrl(url));
}

void openAlcoholmeter()
{
    // The workbook name follows the language in force: "Alkoholmetr-", that language, then
    // ".xlsx". A missing workbook gets its own warning, without the path.
    const QString path =
        programDocumentPath(QStringLiteral("Alkoholmetr-") + LanguageInForce() + QStringLiteral(".xlsx"));
    if (QFileInfo::exists(path))
        OpenDocumentCopy(path, QDir::toNativeSeparators(path));
    else
        ShowWarning(Preloz("Dialogs", "CantFindAlcoholMFile"));
}

void showAbout()
{
    // The about box gets the main window as its parent when there is one, and none otherwise.
    MainWindowApi* window = mainWindow();
    TfmAbout::showAbout(window ? window->widget() : nullptr);
}

} // namespace

namespace AppCommands
{

Commands::Table commandTable()
{
    using namespace Commands;
    // document() returns a run function that keeps the pointer to a string literal, which lives
    // for the whole program. It makes a QString only when the command runs.
    const auto document = [](const char* fileName) {
        return [fileName] { openProgramDocument(QLatin1String(fileName)); };
    };
    // webPage() takes a function that builds an address from a language. It calls that function
    // with WebLanguage() on each run, so the address always uses the language of that moment.
    const auto webPage = [](QString (*address)(const QString&)) {
        return [address] { openWebPage(address(WebLanguage())); };
    };
    // Entries name their fields, so fields left out keep the defaults of the entry type.
    return {{
        {.name = mmNastaveni,
         .caption = LangKey{"MenuTools", "Settings"},
         .icon = 15,
         .enabled = DatabaseConnected,
         .run = ShowSettingsWindow},
        {.name = SettingsLocalization,
         .enabled = DatabaseConnected,
         .run = [] { ShowSettingsPage(TfmNastaveni::Localization); }},
        {.name = mmAlkoholmetrExcel,
         .caption = LangKey{"MenuUtilities", "AlcoholmeterExcel"},
         .icon = 25,
         .run = openAlcoholmeter},
        {.name = mmZaznamNehodyPDF,
         .fixedCaption = "Záznam o nehodě (PDF)",
         .icon = 56,
         .run = document("zaznam-o-nehode.pdf")},
        {.name = mmPrvniPomocPDF,
         .fixedCaption = "První pomoc (PDF)",
         .icon = 56,
         .run = document("prvni-pomoc-pri-nehode.pdf")},
        {.name = mmFormZapujceniWord,
         .fixedCaption = "Formuláře zapůjčení vozidla (Word)",
         .icon = 27,
         .flags = CzechOnly,
         .run = document("formulare-zapujceni-vozidla.docx")},
        {.name = mmVyhledaniPojistiteleWeb,
         .fixedCaption = "Vyhledání pojistitele dle SPZ (www)",
         .icon = 57,
         .flags = CzechOnly,
         .run = [] { openWebPage(WebAddresses::InsurerSearch); }},
        {.name = mmSkupinyROpr,
         .fixedCaption = "Skupiny řidičských oprávnění (Word)",
         .icon = 27,
         .flags = CzechOnly,
         .run = document("skupiny-RO.docx")},
        {.name = mmProchazetExportDir,
         .caption = LangKey{"MenuUtilities", "BrowseExportDir"},
         .run = [] { openFolder(Settings::ExportFolder()); }},
        {.name = mmProchazetZalohyDir,
         .caption = LangKey{"MenuUtilities", "BrowseBackupDir"},
         .enabled = LocalDatabase,
         .run = [] { openFolder(BackupFolder()); }},
        {.name = mmProchazetDBDir,
         .caption = LangKey{"MenuUtilities", "BrowseDBDir"},
         .enabled = LocalDatabase,
         .run = [] { openFolder(LocalDatabaseFolder()); }},
        {.name = mmProchazetSablonyUDir,
         .caption = LangKey{"MenuUtilities", "BrowseMaintTemplatesDir"},
         .run = [] { openFolder(appContext().DataFolder + QStringLiteral("templates/")); }},
        {.name = mmOtevritNapovedu,
         .caption = LangKey{"MenuHelp", "Help"},
         .icon = 54,
         .shortcut = "F1",
         .run = webPage(WebAddresses::HelpPage)},
        {.name = mmDomovskaStranka,
         .caption = LangKey{"MenuHelp", "HomePage"},
         .icon = 63,
         .run = webPage(WebAddresses::HomePage)},
        {.name = mmPosledniVerzeStranka,
         .caption = LangKey{"MenuHelp", "PageLatestVersion"},
         .run = webPage(WebAddresses::DownloadPage)},
        {.name = mmNapsatAutorovi,
         .caption = LangKey{"MenuHelp", "WriteToAuthor"},
         .icon = 36,
         .run = webPage(WebAddresses::ContactPage)},
        {.name = mmOProgramu, .caption = LangKey{"MenuHelp", "About"}, .icon = 33, .run = showAbout},
    }};
}

void registerCommands()
{
    // The table is built anew on each call, so the registered table and one from commandTable()
    // are equal.
    Commands::registerTable(commandTable());
}

} // namespace AppCommands
