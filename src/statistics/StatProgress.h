#pragma once

#include <QString>
#include <QtGlobal>

namespace Statistics
{

// The share of long work that a build or an export reports its progress in: the whole work, or
// a part of it (each vehicle of the overall statistics, the layout before a PDF is written).
// Outside long work the reports go nowhere and nothing stops.
struct ProgressPart {
    double from = 0;
    double to = 1;

    // Reports `share` (0 to 1) of this part done, with a new progress text when one is given,
    // and then is a step of the work: a stopped work ends here (LongOperation::Cancelled).
    void at(double share, const QString& text = QString()) const;
    // at() for row `done` of `total` rows.
    void atRow(qint64 done, qint64 total, const QString& text = QString()) const;
    // The part `index` (from 0) of `count` equal parts of this one.
    ProgressPart part(qint64 index, qint64 count) const;
    // The share from `first` to `last` of this part.
    ProgressPart span(double first, double last) const;
};

// The rows of a part, reported (and each report a step) whenever the share done has grown by a
// hundredth: a list of any length costs at most a hundred steps, a short one a step per row.
class RowProgress
{
public:
    explicit RowProgress(qint64 total, const ProgressPart& part = {}) : m_total(total), m_part(part) {}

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
    ProgressPart m_part;
    int m_reported = -1;
};

} // namespace Statistics
