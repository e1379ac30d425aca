#pragma once

#include <exception>
#include <functional>

#include <QString>

// While the program has installed nothing: a message goes to the log, and an end of the program
// leaves the event loop once it runs.
void LogStoreMessage(const QString& text);
void QuitAfterStoreFailure();

// What the store has the user see while it connects, upgrades, backs up and replaces the
// database, and what it asks of the program: the store links no windows, so the program installs
// how each is shown (gui: InstallStoreFeedback()). What an installer leaves as it is logs.
struct StoreFeedback {
    // The program's own error and information boxes.
    std::function<void(const QString& text)> error = LogStoreMessage;
    std::function<void(const QString& text)> information = LogStoreMessage;
    // The standard error box of an operation (its key in section "Dialogs") for this error.
    std::function<void(const QString& operationKey, const std::exception& error)> standardError =
        [](const QString& operationKey, const std::exception& error) {
            LogStoreMessage(operationKey + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        };
    // The plain boxes of the desktop: error, information under a caption, and a message.
    std::function<void(const QString& text)> systemError = LogStoreMessage;
    std::function<void(const QString& text, const QString& caption)> systemInformation =
        [](const QString& text, const QString&) { LogStoreMessage(text); };
    std::function<void(const QString& text)> systemMessage = LogStoreMessage;
    // The main window's busy notice during a long step, and its end.
    std::function<void(const QString& text)> showBusy = [](const QString&) {};
    std::function<void()> hideBusy = [] {};
    // The program must end after a failure that has been shown (Connection.h's end handler,
    // when none is set).
    std::function<void()> endProgram = QuitAfterStoreFailure;
    // Another database file has been put in place and connected: what shows its data reloads.
    std::function<void()> databaseReplaced = [] {};
};

StoreFeedback& storeFeedback();
void setStoreFeedback(StoreFeedback feedback);
