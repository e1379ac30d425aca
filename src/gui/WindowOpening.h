#pragma once

class QWidget;

// A window that reads its data as it opens does not open when that read fails: the failure is
// shown once, and the window closes before it can be used, instead of showing empty lists and
// offering to save over what it could not read. execModal() opens every dialog inside a
// WindowOpening (a window shown otherwise makes its own); the standard error of a failed read
// reports here (ShowStandardError).
class WindowOpening
{
public:
    explicit WindowOpening(QWidget* window);
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

    // Whether a read failed while the window opened.
    bool refused() const { return m_refused; }

    // A read failed: the window opening now (the innermost one) is refused. False when that
    // window's failure has been shown already, so this one is not shown again.
    static bool noteReadFailure();
    // The window opens on whatever it could read (the settings window keeps what it could not
    // read as it is stored).
    static void opensWithoutItsData(QWidget* window);

private:
    QWidget* m_window;
    WindowOpening* m_outer;
    bool m_refused = false;
};
