#include "gui/SystemMessages.h"

#include <QMessageBox>

#include "core/WindowThread.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

namespace
{

void show(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    OnWindowThread([&] {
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
