/*
 * Offers the start-up choices when no usable database is found and records the one picked. The
 * constructor sets the texts and wires each button to choose() with its own keyword; for
 * Kind::Server it hides the three local choices and their descriptions and shows the connection
 * choice in their place. showEvent sets the icons, fits the window to its content and centres it
 * on every show. choose() stores the keyword and accepts, so choice() is meant to be read after
 * the dialog returns.
 */
#include "app/TfmNeniDB.h"

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmNeniDB.h"

TfmNeniDB::TfmNeniDB(QWidget* parent, Kind kind)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TfmNeniDB>())
{
    m_ui->setupUi(this);
    // This height floor is for the four choices with their descriptions; the server kind lowers it
    // again below.
    setMinimumSize(219, 329);
    // The heading spans the window and wraps only a text wider than it: held at its least width it
    // broke a short heading in two, off the window's centre.
    m_ui->lblNadpis->setMinimumWidth(176);
    m_ui->lblNadpis->setText(Preloz("Dialogs", "dlgNoDBNoDBFound"));
    m_ui->btNovaDB->setText(Preloz("Dialogs", "dlgNoDBNewDB"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgNoDBNewDBDescription"));
    m_ui->btPrevzitDB->setText(Preloz("Dialogs", "dlgNoDBGetDB"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgNoDBGetDBDescription"));
    m_ui->btPouzitDB->setText(Preloz("Dialogs", "dlgNoDBConnectDB"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgNoDBConnectDBDescription"));
    m_ui->btKonec->setText(Preloz("Dialogs", "dlgNoDBExit"));
    m_ui->Label4->setText(Preloz("Dialogs", "dlgNoDBExitDescription"));
    connect(m_ui->btNovaDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("nova")); });
    connect(m_ui->btPrevzitDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("prevzit")); });
    connect(m_ui->btPouzitDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("pouzit")); });
    connect(m_ui->btKonec, &QToolButton::clicked, this, [this] { choose(QStringLiteral("konec")); });

    // btKonec is not in the list below, so the exit choice shows for both kinds.
    const bool server = kind == Kind::Server;
    for (QWidget* local : {static_cast<QWidget*>(m_ui->btNovaDB), static_cast<QWidget*>(m_ui->Label1),
                           static_cast<QWidget*>(m_ui->btPrevzitDB), static_cast<QWidget*>(m_ui->Label2),
                           static_cast<QWidget*>(m_ui->btPouzitDB), static_cast<QWidget*>(m_ui->Label3)})
        local->setVisible(!server);
    m_ui->btPripojeniDB->setVisible(server);
    m_ui->Label5->setVisible(server);
    // The connection button gets its handler only for the server kind; in the local kind it stays
    // hidden and unconnected.
    if (server) {
        setMinimumSize(219, 0); // two choices need less than the four
        m_ui->lblNadpis->setText(Preloz("Dialogs", "dlgNoDBServerDBUnreadable"));
        m_ui->btPripojeniDB->setText(Preloz("Dialogs", "dlgNoDBServerConnection"));
        m_ui->Label5->setText(Preloz("Dialogs", "dlgNoDBServerConnectionDescription"));
        connect(m_ui->btPripojeniDB, &QToolButton::clicked, this,
                [this] { choose(QStringLiteral("pripojeni")); });
    }
}

TfmNeniDB::~TfmNeniDB() = default;

void TfmNeniDB::showEvent(QShowEvent* event)
{
    m_ui->btNovaDB->setIcon(AppIcon(60));
    m_ui->btPrevzitDB->setIcon(AppIcon(61));
    m_ui->btPouzitDB->setIcon(AppIcon(62));
    m_ui->btPripojeniDB->setIcon(AppIcon(15));
    m_ui->btKonec->setIcon(AppIcon(10));
    // The size is fitted to the texts and icons before centring, so the centre is taken from the
    // final size.
    adjustSize();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmNeniDB::choose(const QString& choice)
{
    m_choice = choice;
    accept();
}
