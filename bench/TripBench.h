#pragma once

#include "trips/TripBookModels.h"

namespace Bench
{

// The records under a book tree's months.
inline int TreeRecordCount(const Trips::TripBookTreeModel* tree)
{
    int records = 0;
    for (int y = 0; y < tree->rowCount(); ++y) {
        const QModelIndex year = tree->index(y, 0);
        for (int m = 0; m < tree->rowCount(year); ++m)
            records += tree->rowCount(tree->index(m, 0, year));
    }
    return records;
}

} // namespace Bench
