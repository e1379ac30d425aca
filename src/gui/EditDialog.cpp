/*
 * Gives record-editing dialogs their shared behaviour: it wires OK/Cancel or Save/Close to clicks
 * and to Enter and Esc, runs saves through Acting, and keeps the designed size grown to the texts.
 * setUpOkCancel must run before translateOkCancel, which uses the buttons it stores.
 * keepDesignedSize or keepOneSize must run before fitToTexts, which picks the fixed or least size
 * they kept. Both trySave forms and tryStore pass savingWork(), so m_longSave decides for every
 * save whether it runs under the dialog's progress.
 */
#include "gui/EditDialog.h"

#include <QAbstractButton>
#include <QEvent>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/WindowPlacement.h"

EditDialog::EditDialog(QWidget* parent) : QDialog(parent) {}

void EditDialog::setUpOkCancel(QAbstractButton* ok, QAbstractButton* cancel,
                               const std::function<void()>& confirm, const KeyAnswer& other)
{
    // These are kept for translateOkCancel, which uses them without a check.
    m_ok = ok;
    m_cancel = cancel;
    connect(ok, &QAbstractButton::clicked, this, confirm);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Esc calls reject() directly, the same as a click on Cancel.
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
    // Esc clicks Close rather than rejecting, so Close's own handler decides how the book closes.
    const auto clickClose = [close] { close->click(); };
    if (enter == EnterKey::Saves) {
        PreviewEnterEsc(this, confirm, clickClose, other);
        return;
    }
    // Without Enter set to save, only Esc is answered, and Enter stays with the focused control.
    const KeyAnswer escape = AnswerKeyPress(this, Qt::Key_Escape, clickClose);
    PreviewKeys(this, [escape, other](QObject* watched, QEvent* event) {
        // Esc is tried first; `other` is asked only when Esc did not take the event and only when
        // one was given.
        return escape(watched, event) || (other && other(watched, event));
    });
}

bool EditDialog::event(QEvent* event)
{
    // This runs at each showing of a long-save dialog, before the base class handles the Show.
    if (event->type() == QEvent::Show && m_longSave)
        LongWork::prepareWorker(m_warmUp);
    return QDialog::event(event);
}

bool EditDialog::trySave(const std::function<void()>& save, const QString& operationKey)
{
    // The fixed key becomes a function returning it, so both forms share one Acting::Run path.
    return trySave(save, [&operationKey] { return operationKey; });
}

bool EditDialog::trySave(const std::function<void()>& save, const std::function<QString()>& operationKey)
{
    return Acting::Run(operationKey, save, savingWork());
}

bool EditDialog::tryStore(const std::function<void(Database&)>& store, const QString& operationKey)
{
    return Acting::InTransaction(operationKey, store, savingWork());
}

std::optional<Acting::AsLongWork> EditDialog::savingWork()
{
    // Without saveAsLongWork, the save runs directly with no progress.
    if (!m_longSave)
        return std::nullopt;
    return Acting::AsLongWork{this, Preloz("Dialogs", "SavingData")};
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
    // Equal least and greatest sizes mean a form of one size, whose current size is kept fixed;
    // otherwise only the least size is kept and the dialog stays resizable above it.
    if (minimumSize() == maximumSize())
        m_fixedSize = size();
    else
        m_leastSize = minimumSize();
}

void EditDialog::keepOneSize()
{
    m_fixedSize = size();
}

// A valid fixed size wins; otherwise the kept least size is used, which is an invalid QSize when
// neither keep method ran.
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
    // The dialog is fitted first, so that centring uses its final size.
    fitToTexts();
    CenterOnScreen(this);
}
