#include "statistics/StatProgress.h"

#include "core/LongOperation.h"

namespace Statistics
{

void ProgressPart::at(double share, const QString& text) const
{
    LongOperation::progress(from + (to - from) * share, text);
    LongOperation::step();
}

void ProgressPart::atRow(qint64 done, qint64 total, const QString& text) const
{
    at(total > 0 ? double(done) / double(total) : 0, text);
}

void RowProgress::report(qint64 done, const QString& text)
{
    m_reported = percentOf(done);
    m_part.atRow(done, m_total, text);
}

ProgressPart ProgressPart::part(qint64 index, qint64 count) const
{
    if (count <= 0)
        return *this;
    return span(double(index) / double(count), double(index + 1) / double(count));
}

ProgressPart ProgressPart::span(double first, double last) const
{
    return {from + (to - from) * first, from + (to - from) * last};
}

} // namespace Statistics
