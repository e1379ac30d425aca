#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "store/StoreFeedback.h"

// Records what the store has the user see (store/StoreFeedback.h) while it lives, in place of the
// program's boxes, so a test of the store reads what it reported without a window: each report
// as its kind and text (a standard error as its standard error text, core/Errors.h). Leaves the
// store's long work, the end of the program and the reload after a replaced database as they are,
// and puts back what it replaced when destroyed. How the program shows each kind is the window
// tests' part (tests/gui).
class StoreFeedbackRecord
{
public:
    enum class Kind {
        Error,             // the program's error box (standard errors too)
        Information,       // the program's information box
        SystemError,       // the desktop's plain boxes
        SystemInformation, // with `caption`
        SystemMessage,
    };
    struct Shown {
        Kind kind;
        QString text;
        QString caption; // SystemInformation only
    };

    StoreFeedbackRecord();
    ~StoreFeedbackRecord();
    StoreFeedbackRecord(const StoreFeedbackRecord&) = delete;
    StoreFeedbackRecord& operator=(const StoreFeedbackRecord&) = delete;

    QList<Shown> shown;
    QStringList texts() const;
    bool anyContains(const QString& text) const;

private:
    const StoreFeedback m_saved;
};
