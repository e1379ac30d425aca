/*
 * Three entry points differ only in icon and caption; each builds a plain-text modal box through
 * one helper.
 */
#include "gui/SystemMessages.h"

#include <QMessageBox>

#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

namespace
{

// A notice: one that long work tells on its worker is shown after the work (LongWork).
void show(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // The caption and text are copied into the lambda because it may run after this call returns;
    // an empty caption becomes "Vozlog", and plain text keeps any markup in the message from being
    // rendered.
    LongWork::tell([icon, caption, text] {
        QMessageBox box(icon, caption.isEmpty() ? QStringLiteral("Vozlog") : caption, text, QMessageBox::Ok,
                        DialogOwner());
        box.setObjectName(QStringLiteral("SystemMessage"));
        box.setTextFormat(Qt::PlainText);
        execModal(&box);
    });
}

} // namespace

void ShowSystemError(const QString& text)
{
    show(QMessageBox::Critical, QString(), text);
}

void ShowSystemInformation(const QString& text, const QString& caption)
{
    show(QMessageBox::Information, caption, text);
}

void ShowSystemMessage(const QString& text)
{
    show(QMessageBox::NoIcon, QString(), text);
}
