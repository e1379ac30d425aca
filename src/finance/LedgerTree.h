#pragma once

#include <QList>
#include <QString>

#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "store/Database.h"

// The data of a ledger's category tree without widgets: the categories with their counts and sums
// in one grouped statement, and the rows of one category read when it is expanded. Reads in the
// running transaction, if any, and throws DatabaseError.
namespace Finance
{

struct TreeCategory {
    int id = 0;
    QString name;
    qint64 count = 0; // the vehicle's rows of the category in the period
    Cents sum = 0;
    // Rows can be shown whenever there are any, also when their amounts add up to zero.
    bool expandable() const { return count > 0; }
};

// With neither a category nor a year chosen, every category of the list, also those without
// rows (expenditure categories by name, income categories in table order); otherwise the
// categories with rows in the selection, by name.
QList<TreeCategory> LoadTreeCategories(Database& db, const LedgerKind& kind, int vehicleId,
                                       const ListSelection& selection);

// The vehicle's rows of one category in the period, newest first.
QList<LedgerRow> LoadTreeChildren(Database& db, const LedgerKind& kind, int vehicleId, int categoryId,
                                  const LedgerPeriod& period);

} // namespace Finance
