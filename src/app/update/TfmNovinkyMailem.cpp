#include "app/update/TfmNovinkyMailem.h"

#include <QPushButton>

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "ui_TfmNovinkyMailem.h"

TfmNovinkyMailem::TfmNovinkyMailem(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmNovinkyMailem>())
{
    ui->setupUi(this);
    ui->btOk->setIcon(AppIcon(13));
    ui->btStorno->setIcon(AppIcon(12));
    connect(ui->btOk, &QPushButton::clicked, this, &TfmNovinkyMailem::accept);
    connect(ui->btStorno, &QPushButton::clicked, this, &TfmNovinkyMailem::reject);
}

TfmNovinkyMailem::~TfmNovinkyMailem() = default;

void TfmNovinkyMailem::setPrompt(const QString& text)
{
    ui->lblAdresa->setText(text);
}

void TfmNovinkyMailem::setAddress(const QString& address)
{
    ui->ledAdresa->setText(address);
}

QString TfmNovinkyMailem::address() const
{
    return ui->ledAdresa->text();
}

void TfmNovinkyMailem::showEvent(QShowEvent* event)
{
    setWindowTitle(Preloz("Dialogs", "dlgMNCaption"));
    ui->btOk->setText(Preloz("Buttons", "OK"));
    ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    ui->ledAdresa->setFocus();
    QDialog::showEvent(event);
}

void TfmNovinkyMailem::accept()
{
    const QString trimmed = address().trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("@")) {
        ShowError(Preloz("Dialogs", "dlgMNEnterEmail"));
        return;
    }
    QDialog::accept();
}
