#pragma once

#include <exception>

#include <QList>
#include <QString>
#include <QStringList>

// A box that a step of the store has come to while it connects, upgrades, converts or backs up
// the database. The store links no windows and decides nothing about them: its steps return
// what they came to with these notices, in the order the user is to see them, and the program
// shows them (gui: ShowStoreNotices) and decides whether it goes on.
struct StoreNotice {
    enum class Kind {
        Error,             // the program's error box
        Information,       // the program's information box
        StandardError,     // the program's standard error box of `operationKey` for `error`
        SystemError,       // the desktop's plain boxes
        SystemInformation, // with `caption`
        SystemMessage,
    };
    Kind kind = Kind::Error;
    // What the box says; a standard error's standard error text (core/Errors.h).
    QString text;
    QString caption;          // SystemInformation only
    QString operationKey;     // StandardError only: its key in section "Dialogs"
    std::exception_ptr error; // StandardError only

    static StoreNotice of(Kind kind, const QString& text, const QString& caption = {});
    // Keeps a copy of the error caught, for the box to tell how it failed (a lost connection).
    static StoreNotice standardError(const QString& operationKey, const std::exception& caught);
};
using StoreNotices = QList<StoreNotice>;

QStringList NoticeTexts(const StoreNotices& notices);

// For a caller with no user to show them to (a tool, a benchmark): each notice to the log.
void LogStoreNotices(const StoreNotices& notices);
