#include "gui/BusyNotice.h"

#include <QCoreApplication>
#include <QWidget>

#include "gui/MainWindowApi.h"
#include "gui/WindowPlacement.h"

BusyPanel::BusyPanel(QWidget* window, const QString& objectName, Look look) : QLabel(window), m_look(look)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (look == Look::MainWindow)
        setLineWidth(2);
    setAutoFillBackground(true);
    hide();
}

BusyPanel* BusyPanel::of(QWidget* window)
{
    if (auto* panel = window->findChild<BusyPanel*>(QString(), Qt::FindDirectChildrenOnly))
        return panel;
    return new BusyPanel(window);
}

void BusyPanel::showText(const QString& text)
{
    const QWidget* window = parentWidget();
    setGeometry(WindowPlacement::InfoPanelRect(m_look == Look::MainWindow ? window->frameGeometry().size()
                                                                          : window->size()));
    setText(text);
    show();
    raise();
    repaint();
}

void BusyPanel::changeText(const QString& text)
{
    setText(text);
    repaint();
}

BusyScope::BusyScope(BusyPanel* panel, const QString& text) : m_panel(panel)
{
    m_panel->showText(text);
}

BusyScope::~BusyScope()
{
    m_panel->hide();
}

void ShowMainNotice(const QString& text)
{
    MainWindowApi* window = mainWindow();
    if (!window)
        return;
    window->ZobrazPanel(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideMainNotice()
{
    if (MainWindowApi* window = mainWindow())
        window->SkryjPanel();
}
