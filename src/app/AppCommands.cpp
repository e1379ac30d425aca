#include "app/AppCommands.h"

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
    return ShippedDataPath(QStringLiteral("documents/") + fileName);
}

void openFolder(const QString& folder)
{
    platform().openUrl(QUrl::fromLocalFile(folder));
}

// Opens the document with its program; a missing one is reported rather than left to the desktop,
// which would fail without a word.
void openProgramDocument(const QString& fileName)
{
    const QString path = programDocumentPath(fileName);
    if (QFileInfo::exists(path))
        platform().openUrl(QUrl::fromLocalFile(path));
    else
        ShowWarning(DelphiFormat(Preloz("Dialogs", "CantFindDocument"), QStringList{path}));
}

void openWebPage(const QString& url)
{
    platform().openUrl(QUrl(url));
}

void openAlcoholmeter()
{
    const QString path = programDocumentPath(QStringLiteral("Alkoholmetr-") + appContext().LanguageName +
                                             QStringLiteral(".xlsx"));
    if (QFileInfo::exists(path))
        platform().openUrl(QUrl::fromLocalFile(path));
    else
        ShowWarning(Preloz("Dialogs", "CantFindAlcoholMFile"));
}

void showAbout()
{
    MainWindowApi* window = mainWindow();
    TfmAbout::showAbout(window ? window->widget() : nullptr);
}

} // namespace

namespace AppCommands
{

void registerCommands()
{
    using namespace Commands;
    registerCommand(mmNastaveni, ShowSettingsWindow, DatabaseConnected);
    registerCommand(
        SettingsLocalization, [] { ShowSettingsPage(TfmNastaveni::Localization); }, DatabaseConnected);
    registerCommand(mmAlkoholmetrExcel, openAlcoholmeter);
    registerCommand(mmZaznamNehodyPDF, [] { openProgramDocument(QStringLiteral("zaznam-o-nehode.pdf")); });
    registerCommand(mmPrvniPomocPDF,
                    [] { openProgramDocument(QStringLiteral("prvni-pomoc-pri-nehode.pdf")); });
    registerCommand(mmFormZapujceniWord,
                    [] { openProgramDocument(QStringLiteral("formulare-zapujceni-vozidla.docx")); });
    registerCommand(mmSkupinyROpr, [] { openProgramDocument(QStringLiteral("skupiny-RO.docx")); });
    registerCommand(mmVyhledaniPojistiteleWeb, [] { openWebPage(WebAddresses::InsurerSearch); });
    registerCommand(mmProchazetExportDir, [] { openFolder(Settings::ExportFolder()); });
    registerCommand(
        mmProchazetZalohyDir, [] { openFolder(BackupFolder()); }, LocalDatabase);
    registerCommand(
        mmProchazetDBDir, [] { openFolder(LocalDatabaseFolder()); }, LocalDatabase);
    registerCommand(mmProchazetSablonyUDir,
                    [] { openFolder(appContext().DataFolder + QStringLiteral("templates/")); });
    registerCommand(mmOtevritNapovedu, [] { openWebPage(WebAddresses::HelpPage(appContext().WebLanguage)); });
    registerCommand(mmDomovskaStranka, [] { openWebPage(WebAddresses::HomePage(appContext().WebLanguage)); });
    registerCommand(mmPosledniVerzeStranka,
                    [] { openWebPage(WebAddresses::DownloadPage(appContext().WebLanguage)); });
    registerCommand(mmNapsatAutorovi,
                    [] { openWebPage(WebAddresses::ContactPage(appContext().WebLanguage)); });
    registerCommand(mmOProgramu, showAbout);
}

} // namespace AppCommands
