#include "gui/BusyNotice.h"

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
    setGeometry(WindowPlacement::InfoPanelRect(parentWidget()->frameGeometry().size()));
    setText(text);
    show();
    raise();
}
