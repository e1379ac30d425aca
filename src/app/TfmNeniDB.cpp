#include "app/TfmNeniDB.h"

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmNeniDB.h"

TfmNeniDB::TfmNeniDB(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfmNeniDB>())
{
    ui->setupUi(this);
    setMinimumSize(219, 329);
    ui->lblNadpis->setFixedWidth(176);
    ui->lblNadpis->setText(Preloz("Dialogs", "dlgNoDBNoDBFound"));
    ui->btNovaDB->setText(Preloz("Dialogs", "dlgNoDBNewDB"));
    ui->Label1->setText(Preloz("Dialogs", "dlgNoDBNewDBDescription"));
    ui->btPrevzitDB->setText(Preloz("Dialogs", "dlgNoDBGetDB"));
    ui->Label2->setText(Preloz("Dialogs", "dlgNoDBGetDBDescription"));
    ui->btPouzitDB->setText(Preloz("Dialogs", "dlgNoDBConnectDB"));
    ui->Label3->setText(Preloz("Dialogs", "dlgNoDBConnectDBDescription"));
    ui->btKonec->setText(Preloz("Dialogs", "dlgNoDBExit"));
    ui->Label4->setText(Preloz("Dialogs", "dlgNoDBExitDescription"));
    connect(ui->btNovaDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("nova")); });
    connect(ui->btPrevzitDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("prevzit")); });
    connect(ui->btPouzitDB, &QToolButton::clicked, this, [this] { choose(QStringLiteral("pouzit")); });
    connect(ui->btKonec, &QToolButton::clicked, this, [this] { choose(QStringLiteral("konec")); });
}

TfmNeniDB::~TfmNeniDB() = default;

void TfmNeniDB::showEvent(QShowEvent* event)
{
    ui->btNovaDB->setIcon(AppIcon(60));
    ui->btPrevzitDB->setIcon(AppIcon(61));
    ui->btPouzitDB->setIcon(AppIcon(62));
    ui->btKonec->setIcon(AppIcon(10));
    adjustSize();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TfmNeniDB::choose(const QString& choice)
{
    m_choice = choice;
    accept();
}
