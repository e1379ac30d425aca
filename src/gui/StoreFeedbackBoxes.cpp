/*
 * Builds one StoreFeedback whose callbacks send each kind of store report to the matching message
 * box, busy notice or main-window action, then hands it to setStoreFeedback, after which the
 * store's reports take these paths.
 */
#include "gui/StoreFeedbackBoxes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/SystemMessages.h"
#include "store/StoreFeedback.h"

void InstallStoreFeedback()
{
    StoreFeedback feedback;
    feedback.error = [](const QString& text) { ShowError(text); };
    feedback.information = [](const QString& text) { ShowInfo(text); };
    feedback.standardError = [](const QString& operationKey, const std::exception& error) {
        ShowStandardError(operationKey, error);
    };
    feedback.systemError = [](const QString& text) { ShowSystemError(text); };
    feedback.systemInformation = [](const QString& text, const QString& caption) {
        ShowSystemInformation(text, caption);
    };
    feedback.systemMessage = [](const QString& text) { ShowSystemMessage(text); };
    // Long work runs with no owning widget and attached to nothing; its result goes back to the
    // store as is.
    feedback.runLong = [](const QString& text, const std::function<void()>& work) {
        return LongWork::run(nullptr, text, work, LongWork::Attach::None);
    };
    feedback.endProgram = [] {
        // Once the event loop runs: close the main window so that its shut-down saves as usual,
        // then leave the loop. Before it runs, the start-up acts on the false result instead.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (MainWindowApi* window = mainWindow())
                    window->widget()->close();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    };
    // Without a main window nothing is reloaded; with one, NactiVozidlaExecute runs before the
    // main list is reloaded in its normal mode.
    feedback.databaseReplaced = [] {
        if (MainWindowApi* window = mainWindow()) {
            window->NactiVozidlaExecute();
            ReloadMainList(MainListMode::Normal);
        }
    };
    setStoreFeedback(std::move(feedback));
}
