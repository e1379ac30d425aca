#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "finance/LedgerKind.h"
#include "store/Database.h"

// The category lists of both ledgers (typy_vydaju, typy_prijmu). Reads run in the running
// transaction, if any; each change runs in one transaction of its own. Everything throws
// DatabaseError and leaves nothing half written.
namespace Finance
{

struct Category {
    int id = 0;
    QString name;
};

constexpr int kCategoryNameLength = 50; // popis

// Every category, in the order the database returns them (the lists and combos do not sort).
QList<Category> ReadCategories(Database& db, const LedgerKind& kind);
// The name of one category; none when it does not exist.
std::optional<QString> ReadCategoryName(Database& db, const LedgerKind& kind, int id);

enum class CategorySave {
    Saved,
    Ignored,   // a blank name: nothing is written and nothing is said
    Duplicate, // another category of the same list has this name in any letter case
    TooLong,   // more than kCategoryNameLength characters
};

// Saves the name as typed (untrimmed): a new category when id is 0, else a rename of category
// id. New ids of both lists come from the expenditure categories' generator, as stored ids
// always have. The duplicate test runs on the engine and excludes the row itself, so a rename
// may change only the case of its own name.
CategorySave SaveCategory(Database& db, const LedgerKind& kind, int id, const QString& name);
// The message of a refused save ("dlgCATRecordExists", "dlgCATNameTooLong"); empty for the others.
QString CategorySaveMessage(CategorySave outcome);

// Why a category was not deleted: a row of any vehicle uses it.
struct UsedCategory {
    LangKey message; // the kind's categoryUsedKey
    QString name;
    QString text() const;
};

// Deletes the category unless a row of the ledger, of any vehicle, uses it.
std::optional<UsedCategory> DeleteCategory(Database& db, const LedgerKind& kind, int id);

} // namespace Finance
