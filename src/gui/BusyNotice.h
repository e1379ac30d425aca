#pragma once

#include <QLabel>

class QString;
class QWidget;

// The main window's notice: a framed text in the middle of the window, over its controls, for
// what the program tells in passing (the update check's steps, a brief "done"). Long work shows
// its progress instead (gui/LongWork.h).
class BusyPanel : public QLabel
{
    Q_OBJECT

public:
    // A hidden notice on `window`, named as its window's styles and tests know it.
    explicit BusyPanel(QWidget* window, const QString& objectName);

    // Shows the text, 300 × 40 in the middle of the window's outer frame and above its controls; a
    // longer text widens the panel up to the window's width and wraps within it.
    void showText(const QString& text);
};
