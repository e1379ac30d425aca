/*
 * Builds the main window's hidden notice label and, on showText, sizes it around its text before
 * showing it above the window's controls.
 */
#include "gui/BusyNotice.h"

#include <algorithm>

#include <QWidget>

#include "gui/WindowPlacement.h"

BusyPanel::BusyPanel(QWidget* window, const QString& objectName) : QLabel(window)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    hide();
}

void BusyPanel::showText(const QString& text)
{
    // A text longer than the panel (a line that names a file) widens it, up to the window's width,
    // and wraps within it: all of it shows.
    constexpr int kPadding = 16;
    const QWidget* window = parentWidget();
    QRect rect = WindowPlacement::InfoPanelRect(window->frameGeometry().size());
    setText(text);
    // Wrapping is turned off first so sizeHint measures the text as one line, whatever an earlier
    // call left.
    setWordWrap(false);
    int width = std::max(rect.width(), sizeHint().width() + kPadding);
    const int widest = std::max(rect.width(), window->width());
    // Example: a 300-wide panel in an 800-wide window with text hinting 1000 gives 1016, above
    // 800, so it wraps at 800 and grows in height instead.
    if (width > widest) {
        setWordWrap(true);
        width = widest;
    }
    const int height =
        std::max(rect.height(), (wordWrap() ? heightForWidth(width) : sizeHint().height()) + kPadding);
    if (width != rect.width() || height != rect.height()) {
        rect = QRect(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height);
        // The upper bound is kept at 0 or more, as std::clamp requires, when the panel is wider
        // than the window.
        rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, window->width() - width)));
        rect.moveTop(std::clamp(rect.top(), 0, std::max(0, window->height() - height)));
    }
    setGeometry(rect);
    show();
    raise();
}
