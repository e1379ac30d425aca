#include "gui/EditDialog.h"

#include <QAbstractButton>

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"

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

void EditDialog::setUpSaveClose(QAbstractButton* save, QAbstractButton* close,
                                const std::function<void()>& confirm, EnterKey enter, const KeyAnswer& other)
{
    connect(save, &QAbstractButton::clicked, this, confirm);
    const auto clickClose = [close] { close->click(); };
    if (enter == EnterKey::Saves) {
        PreviewEnterEsc(this, confirm, clickClose, other);
        return;
    }
    const KeyAnswer escape = AnswerKeyPress(this, Qt::Key_Escape, clickClose);
    PreviewKeys(this, [escape, other](QObject* watched, QEvent* event) {
        return escape(watched, event) || (other && other(watched, event));
    });
}

namespace
{

// Runs a save; a failure (a database or file error, any error of the program) is shown as the
// standard error of the operation `operationKey` names. False after a failure or a stop.
bool reportingFailure(const std::function<bool()>& save, const std::function<QString()>& operationKey)
{
    try {
        return save();
    } catch (const std::exception& e) {
        ShowStandardError(operationKey(), e);
        return false;
    }
}

} // namespace

bool EditDialog::trySave(const std::function<void()>& save, const QString& operationKey)
{
    return trySave(save, [&operationKey] { return operationKey; });
}

bool EditDialog::trySave(const std::function<void()>& save, const std::function<QString()>& operationKey)
{
    return reportingFailure(
        [&] {
            if (!m_longSave) {
                save();
                return true;
            }
            return LongWork::run(this, Preloz("Dialogs", "SavingData"), save);
        },
        operationKey);
}

bool EditDialog::tryStore(const std::function<void(Database&)>& store, const QString& operationKey)
{
    return reportingFailure(
        [&] {
            if (m_longSave)
                return LongWork::runInTransaction(this, Preloz("Dialogs", "SavingData"), store);
            Database& db = Database::main();
            Transaction tx(db);
            store(db);
            tx.commit();
            return true;
        },
        [&operationKey] { return operationKey; });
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
