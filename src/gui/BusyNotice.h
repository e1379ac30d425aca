#pragma once

#include <QLabel>

class QString;
class QWidget;

// The busy notice: a framed text in the middle of a window, over its controls, while the window
// works on something the user waits for. Every window's notice, the main window's too, is one of
// these; what shows it goes through BusyPanel, ShowMainNotice or the scopes below.
class BusyPanel : public QLabel
{
    Q_OBJECT

public:
    enum class Look {
        Window,     // a dialog's notice, centred on the window's inside
        MainWindow, // the main window's, with a thicker frame, centred on the outer frame
    };

    // A hidden notice on `window`, named as its window's styles and tests know it.
    explicit BusyPanel(QWidget* window, const QString& objectName = QStringLiteral("Panel"),
                       Look look = Look::Window);

    // The window's notice: the one it has, else a new one (made at its first use).
    static BusyPanel* of(QWidget* window);

    // Shows the text, 300 × 40 in the middle of the window and above its controls, painted at once.
    void showText(const QString& text);
    // A new text for a notice that is showing, painted at once.
    void changeText(const QString& text);

private:
    Look m_look;
};

// A window's notice for one step: shown with the text, hidden however the step ends.
class BusyScope
{
public:
    BusyScope(BusyPanel* panel, const QString& text);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Hidden before the step ends (a box or preview is about to show).
    void hide() { m_panel->hide(); }

private:
    BusyPanel* m_panel;
};

// The running main window's busy notice: shown and painted at once (user input waits, so a click
// cannot start another command half-way), and hidden. Both do nothing without a main window.
void ShowMainNotice(const QString& text);
void HideMainNotice();

// The main window's notice for one long step, hidden whatever way the step ends; show() changes
// its text.
class MainBusyNotice
{
public:
    explicit MainBusyNotice(const QString& text) { show(text); }
    ~MainBusyNotice() { HideMainNotice(); }
    MainBusyNotice(const MainBusyNotice&) = delete;
    MainBusyNotice& operator=(const MainBusyNotice&) = delete;

    void show(const QString& text) { ShowMainNotice(text); }
};
