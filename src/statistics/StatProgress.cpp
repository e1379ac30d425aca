/*
 * Stores the hundredth just reported, then hands the row to the part.
 */
#include "statistics/StatProgress.h"

namespace Statistics
{

void PercentRows::report(qint64 done, const QString& text)
{
    m_reported = percentOf(done);
    m_part.atRow(done, m_total, text);
}

} // namespace Statistics
