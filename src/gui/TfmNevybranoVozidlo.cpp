/*
 * The notice a command shows when it needs a selected vehicle and there is none. The constructor
 * builds the form once: a white panel with the information icon, and Label4 drawn as an underlined
 * blue link whose clicks come through the dialog's own event filter. Each showing then sets the
 * texts in the current language, enables the link only while the vehicle-management command is
 * available, and fixes the size to the set width and the height the new texts need. RequireVehicle
 * opens the notice modally when the main window has no vehicle selected.
 */
#include "gui/TfmNevybranoVozidlo.h"
#include "gui/WindowPlacement.h"

#include <algorithm>

#include <QLayout>
#include <QMouseEvent>
#include <QStyle>

#include "core/Commands.h"
#include "core/TextAid.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "ui_TfmNevybranoVozidlo.h"

namespace
{
constexpr int kWidth = 376;
constexpr int kMinHeight = 158;
} // namespace

TfmNevybranoVozidlo::TfmNevybranoVozidlo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::TfmNevybranoVozidlo>())
{
    // setupUi must run first: every line below reaches the form's widgets through m_ui.
    m_ui->setupUi(this);
    QPalette palette = m_ui->Panel1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_ui->Panel1->setPalette(palette);
    m_ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    QFont linkFont = m_ui->Label4->font();
    linkFont.setUnderline(true);
    m_ui->Label4->setFont(linkFont);
    QPalette linkPalette = m_ui->Label4->palette();
    // Both the Active and Inactive groups are set so the link stays blue when the dialog loses
    // focus; the Disabled group keeps the style's colour, so a disabled link looks like plain
    // text.
    linkPalette.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    linkPalette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    m_ui->Label4->setPalette(linkPalette);
    // A label gives no click signal, so its mouse events go through eventFilter below.
    m_ui->Label4->installEventFilter(this);
    connect(m_ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfmNevybranoVozidlo::~TfmNevybranoVozidlo() = default;

void TfmNevybranoVozidlo::showEvent(QShowEvent* event)
{
    // Set at each showing, not in the constructor, so the texts follow the language chosen since
    // the dialog was built.
    setWindowTitle(Preloz("Dialogs", "dlgNVSCaption"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgNVSCantPerformAction"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgNVSWhereToChooseVehicle"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgNVSCreateNewVehicle"));
    m_ui->Label4->setText(Preloz("Dialogs", "dlgNVSVehicleManagementLink"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));

    // The vehicle management belongs to another part of the program; until it is there, the
    // link is plain disabled text.
    const bool linkWorks = Commands::available(Commands::VehicleManagement);
    m_ui->Label4->setEnabled(linkWorks);
    if (linkWorks)
        m_ui->Label4->setCursor(Qt::PointingHandCursor);
    else
        m_ui->Label4->unsetCursor();

    // The labels' new texts reach the inner layouts only when these are renewed; until then
    // they answer with the heights of the texts before.
    RenewLayouts(this);
    // The height fits the texts at the fixed width but never drops below the least height: a
    // layout needing 140 at width 376 gives 158, one needing 200 gives 200.
    const int height = std::max(kMinHeight, layout()->totalHeightForWidth(kWidth));
    setFixedSize(kWidth, height);
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

bool TfmNevybranoVozidlo::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release over the enabled link counts; presses and other buttons go on as
    // usual.
    if (watched == m_ui->Label4 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_ui->Label4->isEnabled()) {
        Label4Click();
        // True keeps the release from the label, since the click has been answered.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmNevybranoVozidlo::Label4Click()
{
    // The notice stays behind the vehicle management and closes with OK once that closes.
    Commands::run(Commands::VehicleManagement);
    // Reached only when the command returns, so the notice closes after the vehicle management
    // does.
    accept();
}

bool RequireVehicle()
{
    // A missing main window, or a vehicle index below 0, means no vehicle is selected.
    if (MainWindowApi* main = mainWindow(); main && main->currentVehicleIndex() >= 0)
        return true;
    TfmNevybranoVozidlo notice(DialogOwner());
    execModal(&notice);
    // False even when a vehicle was chosen through the link meanwhile, so the caller does not go
    // on with its action.
    return false;
}
