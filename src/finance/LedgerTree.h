#pragma once

#include <QHash>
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
// The rows of every category at once, as expanding each category would read them, by category
// id: one read where expanding them one by one reads the vehicle's rows once per category.
QHash<int, QList<LedgerRow>> LoadAllTreeChildren(Database& db, const LedgerKind& kind, int vehicleId,
                                                 const LedgerPeriod& period);

// The tree's columns.
enum TreeColumn { TreeDate = 0, TreeDescription = 1, TreeAmount = 2, TreeColumnCount = 3 };

// The key (section "Other") of the word after a category's count: "1_Item" for one row,
// "2_4_Items" for two to four, "5_More_Items" for any other count, none included.
QString TreeCountWordKey(qint64 count);

// Orders one category's rows by a tree column, stably: the date, the description in the locale's
// order without regard to case, or the exact amount; reversed, equal rows keep their order too.
// A column that is none of them leaves the rows as they are.
void SortTreeRows(QList<LedgerRow>& rows, int column, bool reverse);

} // namespace Finance
