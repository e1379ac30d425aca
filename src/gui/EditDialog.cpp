#include "gui/EditDialog.h"

#include <QAbstractButton>

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"

EditDialog::EditDialog(QWidget* parent) : QDialog(parent) {}

void EditDialog::setUpOkCancel(QAbstractButton* ok, QAbstractButton* cancel,
                               const std::function<void()>& confirm, const KeyAnswer& other)
{
    m_ok = ok;
    m_cancel = cancel;
    connect(ok, &QAbstractButton::clicked, this, confirm);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    PreviewEnterEsc(
        this, confirm, [this] { reject(); }, other);
}

void EditDialog::translateOkCancel()
{
    m_ok->setText(Preloz("Buttons", "OK"));
    m_cancel->setText(Preloz("Buttons", "Cancel"));
    m_ok->setIcon(AppIcon(13));
    m_cancel->setIcon(AppIcon(12));
}

bool EditDialog::trySave(const std::function<void()>& save, const QString& operationKey)
{
    try {
        if (!m_longSave) {
            save();
            return true;
        }
        return LongWork::run(this, Preloz("Dialogs", "SavingData"), save);
    } catch (const std::exception& e) {
        ShowStandardError(operationKey, e);
        return false;
    }
}

bool EditDialog::saveAndAccept(const std::function<void()>& save)
{
    if (!trySave(save))
        return false;
    accept();
    return true;
}

void EditDialog::keepDesignedSize()
{
    if (minimumSize() == maximumSize())
        m_fixedSize = size();
    else
        m_leastSize = minimumSize();
}

void EditDialog::keepOneSize()
{
    m_fixedSize = size();
}

void EditDialog::fitToTexts()
{
    // The language's captions and the records' names in the lists may be longer than the design
    // allowed for; the layout knows what they need.
    if (m_fixedSize.isValid())
        KeepFixedSize(this, m_fixedSize);
    else
        KeepMinimumSize(this, m_leastSize);
}

void EditDialog::fitAndCentre()
{
    fitToTexts();
    CenterOnScreen(this);
}
