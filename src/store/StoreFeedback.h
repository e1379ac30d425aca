#pragma once

#include <exception>
#include <functional>

#include <QString>

// What the store has the user see while it connects, upgrades, backs up and replaces the
// database, and what it asks of the program: the store links no windows, so the program installs
// how each is shown (gui: InstallStoreFeedback()). What an installer leaves as it is goes to the
// log, and an end of the program leaves the event loop once it runs.
struct StoreFeedback {
    StoreFeedback();

    // The program's own error and information boxes.
    std::function<void(const QString& text)> error;
    std::function<void(const QString& text)> information;
    // The standard error box of an operation (its key in section "Dialogs") for this error.
    std::function<void(const QString& operationKey, const std::exception& error)> standardError;
    // The plain boxes of the desktop: error, information under a caption, and a message.
    std::function<void(const QString& text)> systemError;
    std::function<void(const QString& text, const QString& caption)> systemInformation;
    std::function<void(const QString& text)> systemMessage;
    // Runs long work of the store (the conversion of a database file while no connection is
    // open) with the program's progress and Cancel, the work on a worker thread; `text` is its
    // first text. False when it was stopped (LongOperation::Cancelled came out of it).
    std::function<bool(const QString& text, const std::function<void()>& work)> runLong;
    // The program must end after a failure that has been shown (Connection.h's
    // EndProgramAfterFailure).
    std::function<void()> endProgram;
    // Another database file has been put in place and connected: what shows its data reloads.
    std::function<void()> databaseReplaced;
};

StoreFeedback& storeFeedback();
void setStoreFeedback(StoreFeedback feedback);
