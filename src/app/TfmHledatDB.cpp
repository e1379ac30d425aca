/*
 * Sets up FileFinderWindow to find database files. The setup gives the list's object name,
 * "dlgSDB" and five columns with their widths. masks adds the backup patterns only while cbZalohy
 * is checked, alsoSearched adds the program's own folders, and confirmChoice asks a yes/no
 * question worded by the purpose given at construction.
 */
#include "app/TfmHledatDB.h"

#include <QCheckBox>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "store/Backup.h"
#include "store/LocalDatabase.h"

namespace
{

FileFinderWindow::Setup databaseFinderSetup()
{
    using Column = FileFinderWindow::Column;
    return {QStringLiteral("lvSeznamDB"),
            QStringLiteral("dlgSDB"),
            {{Column::Name, 150},
             {Column::Date, 120},
             {Column::Type, 100},
             {Column::SizeKB, 80},
             {Column::Path, 200}}};
}

} // namespace

TfmHledatDB::TfmHledatDB(QWidget* parent, Purpose purpose)
    : FileFinderWindow(databaseFinderSetup(), parent), m_purpose(purpose)
{
    setObjectName(QStringLiteral("fmHledatDB"));
    cbZalohy = new QCheckBox(Preloz("Dialogs", "dlgSDBBackupsToo"), this);
    cbZalohy->setObjectName(QStringLiteral("cbZalohy"));
    // Handed to the base window, which lays it out with its other option controls.
    addOptionControl(cbZalohy);
}

QString TfmHledatDB::chooseDatabase(QWidget* owner, Purpose purpose)
{
    return ChooseWithFinder<TfmHledatDB>(owner, purpose);
}

QStringList TfmHledatDB::masks() const
{
    QStringList masks{QStringLiteral("*vozlog*.fdb")};
    // Read on each call, so the box's state at search time decides the patterns.
    if (cbZalohy->isChecked())
        masks << QStringLiteral("*vozlog*.bkp") << QStringLiteral("*vozlog*.bak");
    return masks;
}

QStringList TfmHledatDB::alsoSearched() const
{
    // The program keeps its database in ~/.local/share, behind a hidden folder of the home.
    return {appContext().DataFolder, QFileInfo(LocalDatabasePath()).absolutePath(), BackupFolder()};
}

bool TfmHledatDB::confirmChoice()
{
    const char* question =
        m_purpose == Purpose::Replacement ? "dlgSDBDBGetConfirmationBackup" : "dlgSDBDBGetConfirmation";
    // Only a Yes answer confirms the choice; any other answer keeps the finder open.
    return AskYesNo(Preloz("Dialogs", "dlgSDBConfirmDBGet"), Preloz("Dialogs", question), 35) == ResultYes;
}
