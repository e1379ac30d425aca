/*
 * Asks for an e-mail address. The caller sets the prompt and a starting address and reads
 * address() after the dialog is accepted. accept() refuses to close while the trimmed entry is
 * empty or only "@", and shows an error instead.
 */
#include "app/update/TfmNovinkyMailem.h"

#include <QPushButton>

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "ui_TfmNovinkyMailem.h"

TfmNovinkyMailem::TfmNovinkyMailem(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmNovinkyMailem>())
{
    m_ui->setupUi(this);
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    // This connects to the overriding accept(), so OK runs the check.
    connect(m_ui->btOk, &QPushButton::clicked, this, &TfmNovinkyMailem::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &TfmNovinkyMailem::reject);
}

TfmNovinkyMailem::~TfmNovinkyMailem() = default;

void TfmNovinkyMailem::setPrompt(const QString& text)
{
    m_ui->lblAdresa->setText(text);
}

void TfmNovinkyMailem::setAddress(const QString& address)
{
    m_ui->ledAdresa->setText(address);
}

QString TfmNovinkyMailem::address() const
{
    return m_ui->ledAdresa->text();
}

void TfmNovinkyMailem::showEvent(QShowEvent* event)
{
    // The texts are set on every show, in the language in force at that moment.
    setWindowTitle(Preloz("Dialogs", "dlgMNCaption"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->ledAdresa->setFocus();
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
