#include "finance/TfmNaEuro.h"

#include <QKeyEvent>
#include <QLocale>
#include <QShowEvent>

#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/Money.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "ui_TfmNaEuro.h"

using Finance::ConversionScope;

namespace
{
constexpr int kWidth = 362;
constexpr int kHeight = 228;
constexpr int kConvertImage = 37;
} // namespace

TfmNaEuro::TfmNaEuro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::TfmNaEuro>())
{
    ui->setupUi(this);
    setFixedSize(kWidth, kHeight);
    connect(ui->ledKurz, &QLineEdit::textChanged, this, [this] { KeepDigitsOnly(ui->ledKurz, true); });
    connect(ui->btPrepocitat, &QPushButton::clicked, this, &TfmNaEuro::btPrepocitatClick);
    connect(ui->btZavrit, &QPushButton::clicked, this, &QDialog::reject);
    FilterTyping(ui->ledKurz, [](const QLineEdit* field, const QString& typed) {
        return Finance::AcceptsTypedCharacter(field->text(), typed, true);
    });
    PreviewEnterEsc(
        this, [this] { btPrepocitatClick(); }, [this] { reject(); });
}

TfmNaEuro::~TfmNaEuro() = default;

ConversionScope TfmNaEuro::scope() const
{
    return ui->cboRozsah->currentIndex() == 1 ? ConversionScope::AllVehicles
                                              : ConversionScope::CurrentVehicle;
}

QString TfmNaEuro::rate() const
{
    return ui->ledKurz->text();
}

void TfmNaEuro::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        CenterOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TfmNaEuro::FormShow()
{
    // The symbol the amounts are stored in now, as the settings name it.
    ui->lblMena->setText(Settings::CurrencySymbol(settings()));
    ui->btPrepocitat->setIcon(AppIcon(kConvertImage));
    setWindowTitle(Preloz("Dialogs", "dlgCCCaption"));
    ui->Label1->setText(Preloz("Dialogs", "dlgCCLabel1"));
    ui->Label2->setText(Preloz("Dialogs", "dlgCCLabel2"));
    ui->Label3->setText(Preloz("Dialogs", "dlgCCConversionScope"));
    ui->lblKurz->setText(Preloz("Dialogs", "dlgCCExchangeRate"));
    ui->btZavrit->setText(Preloz("Buttons", "Close"));
    ui->btPrepocitat->setText(Preloz("Buttons", "Convert"));
    ui->cboRozsah->clear();
    ui->cboRozsah->addItems({Preloz("Other", "CurrVehicle"), Preloz("Other", "AllVehicles")});
    ui->cboRozsah->setCurrentIndex(0);
    FitComboToItems(ui->cboRozsah);
}

void TfmNaEuro::btPrepocitatClick()
{
    // A rate the conversion would refuse keeps the dialog open before anything is backed up.
    if (ui->ledKurz->text().trimmed().isEmpty()) {
        ShowError(Preloz("Dialogs", "dlgCCEnterExchangeRate"));
        ui->ledKurz->setFocus();
        return;
    }
    if (!Finance::ReadExchangeRate(ui->ledKurz->text())) {
        ShowError(Preloz("Dialogs", "dlgCCInvalidExchangeRate"));
        ui->ledKurz->setFocus();
        return;
    }
    accept();
}

void mmPrepocetMenyClick()
{
    TfmNaEuro& dialog = ProgramWindow<TfmNaEuro>();
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    const LongOperation::Scope operation;
    // The backup reports its own failure; nothing is converted then.
    if (!CreateDatabaseBackup(Preloz("Other", "BeforeDBCurrConversion"), false))
        return;
    MainWindowApi* main = mainWindow();
    const ConversionScope scope = dialog.scope();
    try {
        if (!Finance::ConvertStoredAmounts(Database::main(), dialog.rate(), scope, main->currentVehicleId(),
                                           QLocale(), LongOperation::step)) {
            ShowError(Preloz("Dialogs", "dlgCCInvalidExchangeRate"));
            return;
        }
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantConvertCurr"), e);
        return;
    } catch (const LongOperation::Cancelled&) {
        return; // stopped for the end of the program: every amount stays as it was
    }
    main->AktualizujSeznamVST(false, false);
    if (scope != ConversionScope::AllVehicles)
        return;
    ShowInfo(Preloz("Dialogs", "SetNewCurrSymbol"));
    Commands::run(Commands::SettingsLocalization);
}
