#include "maintenance/TemplateMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/Clock.h"
#include "core/Commands.h"
#include "core/FileNames.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "maintenance/EditTexts.h"
#include "maintenance/MaintenanceTemplate.h"
#include "store/Database.h"

namespace Maintenance
{

namespace
{

enum class Base { Bought, Made, Cancelled };

// Bought (Yes) or Made (No, also Esc); a box closed by its title bar was not answered.
Base AskBase(QWidget* parent, const VehicleBase& vehicle)
{
    const VehicleBaseTexts texts = BaseTexts(vehicle);
    TfmAnoNe box(parent);
    box.setWindowTitle(DialogText("dlgMntChooseInitData"));
    box.lblDotaz->setText(FillPlaceholders(
        DialogText("dlgMntTmplImportInitDataQuestion"),
        {ButtonText("Bought"), texts.koupeno, texts.tachometr, ButtonText("Made"), texts.vyrobeno}));
    box.btAno->setIcon(QIcon());
    box.btNe->setIcon(QIcon());
    box.btAno->setText(ButtonText("Bought"));
    box.btNe->setText(ButtonText("Made"));
    switch (execModal(&box)) {
    case ResultYes:
        return Base::Bought;
    case ResultNo:
        return Base::Made;
    default:
        return Base::Cancelled;
    }
}

// The latest refuelling's odometer of this vehicle, read again: the one the main window holds
// may belong to another vehicle after a check of all vehicles. Throws DatabaseError.
qint64 LastRefuelOdometerOf(int vehicleId)
{
    return ReadVehicleStatus(vehicleId).lastRefuelOdometer;
}

} // namespace

void ExportTemplate(int vehicleId, const QString& vehicleText)
{
    const QString path = TemplatePath(vehicleText);
    const QString failure = QStringLiteral("dlgMntCantCreateTmpl");
    QList<TemplateItem> items;
    if (!Acting::Run(failure, [&] {
            items = ReadVehicleItems(Database::main(), vehicleId);
            if (!EnsureFolder(TemplateFolder()))
                throw FileError(FillPlaceholders(Preloz("Settings", "CantCreateDir"),
                                                 {QDir::toNativeSeparators(TemplateFolder())}));
        }))
        return;
    if (QFileInfo::exists(path) &&
        AskYesNo(DialogText("dlgMntConfirmTmplOverwrite"),
                 FillPlaceholders(DialogText("dlgMntTmplOverwriteQuestion"), {vehicleText}), 13) != ResultYes)
        return;
    if (!Acting::Run(failure, [&] { WriteTemplate(path, items); }))
        return;
    ShowInfo(FillPlaceholders(DialogText("FileSavedAs"), {QDir::toNativeSeparators(path)}));
    OpenExportFolder(path);
}

ImportOutcome ImportTemplate(QWidget* parent, int vehicleId, const QString& vehicleText)
{
    const QString path = platform().getOpenFileName(parent, DialogText("dlgMntChooseMT"), TemplateFolder(),
                                                    DialogText("dlgMntVLMT") + QStringLiteral(" (*.vlu)"));
    if (path.isEmpty())
        return ImportOutcome::Nothing;
    if (AskYesNo(DialogText("dlgMntConfirmTmplImport"),
                 FillPlaceholders(DialogText("dlgMntTmplImportQuestion"), {vehicleText}), 13) != ResultYes)
        return ImportOutcome::Nothing;

    const QDate today = Today();
    const QString failure = QStringLiteral("dlgMntCantImportTmpl");
    QList<TemplateItem> items;
    VehicleBase vehicle;
    if (!Acting::Run(failure, [&] {
            items = ReadTemplate(path, today);
            vehicle = ReadVehicleBase(Database::main(), vehicleId);
        }))
        return ImportOutcome::Nothing;

    std::optional<RebaseStart> start;
    switch (AskBase(parent, vehicle)) {
    case Base::Bought:
        start = BoughtStart(vehicle);
        break;
    case Base::Made:
        start = MadeStart(vehicle, today);
        break;
    case Base::Cancelled:
        return ImportOutcome::Nothing;
    }
    if (!start) {
        ShowError(DialogText("dlgMntTmplImportDataMissing"));
        Commands::run(Commands::VehicleManagement);
        return ImportOutcome::CloseWindow;
    }

    // Every item is re-based and checked before the backup, so a refused file leaves no trace.
    if (!Acting::Run(failure, [&] {
            const qint64 lastRefuel = LastRefuelOdometerOf(vehicleId);
            for (TemplateItem& item : items)
                item = Rebase(item, *start, lastRefuel, today);
            CheckRebased(items);
        }))
        return ImportOutcome::Nothing;

    // The backup and the insert are the long work, on the work's own attachment. The backup reports
    // its own failure. A stop after the backup keeps it: a copy of the database as it still is.
    bool backedUp = false;
    const Acting::Ran ran = Acting::Run(
        failure,
        [&] {
            QString backup;
            backedUp = CreateDatabaseBackup(Preloz("Other", "BeforeImport"), false, &backup);
            if (!backedUp)
                return;
            LongWork::backupKeptAfterStop(backup);
            InsertTemplateItems(Database::main(), vehicleId, items);
        },
        Acting::AsLongWork{parent, Preloz("Dialogs", "SavingData")});
    if (ran.outcome == Acting::Outcome::Stopped)
        return ImportOutcome::Nothing;
    return backedUp ? ImportOutcome::Reload : ImportOutcome::Nothing;
}

void OpenTemplatesPage()
{
    OpenAddress(QUrl(WebAddresses::MaintenanceTemplatesPage()));
}

} // namespace Maintenance
