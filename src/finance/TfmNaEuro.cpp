/*
 * Implements the currency conversion dialog and the menu action that drives it. The dialog
 * collects a scope and an exchange rate, and closes with OK only for a rate that ReadExchangeRate
 * accepts. mmPrepocetMenyClick then reads the scope and the rate from the dialog and runs the
 * backup and ConvertStoredAmounts as long work. The enum Outcome tracks how far that work got, and
 * only a completed conversion leads to the main list's reload. A conversion of all vehicles also
 * ends with the notice to set the new symbol and the settings' localisation page.
 */
#include "finance/TfmNaEuro.h"

#include <QKeyEvent>
#include <QLocale>
#include <QShowEvent>

#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/FieldText.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/Money.h"
#include "gui/Acting.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/StoreNoticeBoxes.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"
#include "ui_TfmNaEuro.h"

using Finance::ConversionScope;

namespace
{
constexpr int kWidth = 362;
constexpr int kHeight = 228;
// The icon index passed to AppIcon for the Convert button.
constexpr int kConvertImage = 37;
} // namespace

TfmNaEuro::TfmNaEuro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_ui(std::make_unique<Ui::TfmNaEuro>())
{
    m_ui->setupUi(this);
    setFixedSize(kWidth, kHeight);
    HoldNumber(m_ui->ledKurz, NumberRule::decimal(12, 6));
    connect(m_ui->btPrepocitat, &QPushButton::clicked, this, &TfmNaEuro::btPrepocitatClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter runs the same rate check as the Convert button; Esc rejects.
    PreviewEnterEsc(
        this, [this] { btPrepocitatClick(); }, [this] { reject(); });
}

TfmNaEuro::~TfmNaEuro() = default;

ConversionScope TfmNaEuro::scope() const
{
    // Index 1 means all vehicles. Index 0, and -1 for an empty combo, mean the current vehicle.
    return m_ui->cboRozsah->currentIndex() == 1 ? ConversionScope::AllVehicles
                                                : ConversionScope::CurrentVehicle;
}

QString TfmNaEuro::rate() const
{
    return m_ui->ledKurz->text();
}

void TfmNaEuro::showEvent(QShowEvent* event)
{
    // FormShow runs only for programmatic shows. It refills the scope list and so returns it to
    // the current vehicle, while the rate field is left as it was.
    if (!event->spontaneous()) {
        FormShow();
        CenterOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TfmNaEuro::FormShow()
{
    // The symbol the amounts are stored in now, as the settings name it.
    m_ui->lblMena->setText(Settings::CurrencySymbol(settings()));
    m_ui->btPrepocitat->setIcon(AppIcon(kConvertImage));
    setWindowTitle(Preloz("Dialogs", "dlgCCCaption"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgCCLabel1"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgCCLabel2"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgCCConversionScope"));
    m_ui->lblKurz->setText(Preloz("Dialogs", "dlgCCExchangeRate"));
    m_ui->btZavrit->setText(Preloz("Buttons", "Close"));
    m_ui->btPrepocitat->setText(Preloz("Buttons", "Convert"));
    m_ui->cboRozsah->clear();
    m_ui->cboRozsah->addItems({Preloz("Other", "CurrVehicle"), Preloz("Other", "AllVehicles")});
    m_ui->cboRozsah->setCurrentIndex(0);
    FitComboToItems(m_ui->cboRozsah);
}

void TfmNaEuro::btPrepocitatClick()
{
    // A rate the conversion would refuse keeps the dialog open before anything is backed up.
    if (m_ui->ledKurz->text().trimmed().isEmpty()) {
        ShowError(Preloz("Dialogs", "dlgCCEnterExchangeRate"));
        m_ui->ledKurz->setFocus();
        return;
    }
    if (!Finance::ReadExchangeRate(m_ui->ledKurz->text())) {
        ShowError(Preloz("Dialogs", "dlgCCInvalidExchangeRate"));
        m_ui->ledKurz->setFocus();
        return;
    }
    accept();
}

void mmPrepocetMenyClick()
{
    TfmNaEuro& dialog = ProgramWindow<TfmNaEuro>();
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    const ConversionScope scope = dialog.scope();
    const QString rate = dialog.rate();
    const int vehicleId = CurrentVehicleId();
    // A default QLocale is the application's default locale, which the conversion receives for
    // reading the rate.
    const QLocale locale;
    // The backup reports its own failure; nothing is converted then.
    enum class Outcome { BackupFailed, RateRefused, Converted } outcome = Outcome::BackupFailed;
    // Stopped (Cancel, the end of the program): every amount stays as it was.
    if (!Acting::Run(
            QStringLiteral("CantConvertCurr"),
            [&] {
                QString backup;
                if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBCurrConversion"), false, &backup))
                    return;
                // A stop from here on changes no amount, but the backup stays in its folder.
                LongWork::backupKeptAfterStop(backup);
                LongOperation::step();
                const bool converted = Finance::ConvertStoredAmounts(Database::main(), rate, scope, vehicleId,
                                                                     locale, LongOperation::rowSteps());
                // The dialog checked the rate already, but the conversion can still refuse it;
                // that case gets the same error message as the dialog's.
                outcome = converted ? Outcome::Converted : Outcome::RateRefused;
            },
            Acting::AsLongWork{nullptr, Preloz("Dialogs", "SavingData")}))
        return;
    if (outcome == Outcome::BackupFailed)
        return;
    if (outcome == Outcome::RateRefused) {
        ShowError(Preloz("Dialogs", "dlgCCInvalidExchangeRate"));
        return;
    }
    // The reload follows every completed conversion. A conversion of one vehicle leaves the others
    // in the old currency, so the new symbol is asked for only after a conversion of all vehicles.
    ReloadMainList(MainListMode::Normal);
    if (scope != ConversionScope::AllVehicles)
        return;
    ShowInfo(Preloz("Dialogs", "SetNewCurrSymbol"));
    Commands::run(Commands::SettingsLocalization);
}
