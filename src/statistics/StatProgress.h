#pragma once

#include <QString>
#include <QtGlobal>

#include "core/LongOperation.h"

namespace Statistics
{

// The rows of a part of long work, reported (and each report a step) whenever the share done has
// grown by a hundredth: a list of any length costs at most a hundred steps, a short one a step per
// row.
class PercentRows
{
public:
    explicit PercentRows(qint64 total, const LongOperation::Part& part = {}) : m_total(total), m_part(part) {}

    // Row `done` (from 0) begins: reported when it is due.
    void row(qint64 done)
    {
        if (due(done))
            report(done);
    }
    // Whether row `done` is a hundredth further than the row reported last.
    bool due(qint64 done) const { return percentOf(done) != m_reported; }
    // Reports row `done`, with a new progress text when one is given.
    void report(qint64 done, const QString& text = QString());
    // The whole hundredths done before row `done`.
    int percentOf(qint64 done) const { return m_total > 0 ? int(done * 100 / m_total) : 0; }

private:
    qint64 m_total;
    LongOperation::Part m_part;
    int m_reported = -1;
};

} // namespace Statistics
