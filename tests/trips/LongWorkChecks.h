#pragma once

// What the tests of long work look at: what its progress showed while it ran, and the records and
// files it might have left.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/LongOperation.h"
#include "store/Database.h"

// Read at each step of the work, on its thread: the texts of its progress, each once in the order
// they came, and whether it was stopped half-way.
class ProgressWatch
{
public:
    enum class Stop {
        Never,
        AtHalf, // the first step at which half of the work or more is done asks for the stop
    };

    explicit ProgressWatch(Stop stop = Stop::Never)
    {
        LongOperation::setStepObserverForTesting([this, stop] {
            const QString text = LongOperation::progressText();
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
            if (stop == Stop::AtHalf && !stopAsked && LongOperation::fraction() >= 0.5) {
                stopAsked = true;
                LongOperation::requestStop();
            }
        });
    }
    ~ProgressWatch() { LongOperation::setStepObserverForTesting({}); }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    QStringList texts;
    bool stopAsked = false;
};

// Every row of the tables, in one text, to compare before and after the work.
inline QString RecordsOf(const QStringList& tables)
{
    QString text;
    for (const QString& table : tables)
        for (const QVariantMap& row :
             Rows(Database::main(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)))
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
    return text;
}

// Everything in a folder, hidden files and folders too.
inline QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
