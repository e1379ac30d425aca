#include "app/TfmNeniDB.h"

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmNeniDB.h"

TfmNeniDB::TfmNeniDB(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TfmNeniDB>())
{
    m_ui->setupUi(this);
    setMinimumSize(219, 329);
    m_ui->lblNadpis->setFixedWidth(176);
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
}

TfmNeniDB::~TfmNeniDB() = default;

void TfmNeniDB::showEvent(QShowEvent* event)
{
    m_ui->btNovaDB->setIcon(AppIcon(60));
    m_ui->btPrevzitDB->setIcon(AppIcon(61));
    m_ui->btPouzitDB->setIcon(AppIcon(62));
    m_ui->btKonec->setIcon(AppIcon(10));
    adjustSize();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmNeniDB::choose(const QString& choice)
{
    m_choice = choice;
    accept();
}
