#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>

class QWindow;

// What the X server knows of the keyboard and Qt does not. Nothing on other window systems.
namespace XKeyboard
{

// The program's shown window that has the X server's keyboard focus; none when the program does
// not run on X or none of its windows has it.
QWindow* WindowWithFocus();

// A pop-up holds the keyboard while it shows, so the X server reports the keys typed then to the
// pop-up's own window, also those typed after the key that closed it until the hold has ended. Qt
// destroys a closed menu's window and drops every key still on its way to it (the keys typed right
// after a menu's command was chosen): these go to the window the pop-up belonged to, where the
// keyboard goes back, and on from there as every key does. Watches the application's windows from
// construction until destruction.
class ClosedPopupKeys : public QObject, public QAbstractNativeEventFilter
{
public:
    ClosedPopupKeys();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The X windows of closed pop-ups, each with the window it belonged to.
    QHash<quint32, QPointer<QWindow>> m_closedPopups;
};

} // namespace XKeyboard
