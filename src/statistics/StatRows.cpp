/*
 * Picks a row's highlight from its unit, testing "! ! !" before "!", because the first also
 * contains the second.
 */
#include "statistics/StatRows.h"

namespace Statistics
{

Highlight HighlightOf(const StatRow& row)
{
    if (row.unit.contains(QStringLiteral("! ! !")))
        return Highlight::Strong;
    if (row.unit.contains(QLatin1Char('!')))
        return Highlight::Bold;
    return Highlight::None;
}

} // namespace Statistics
