#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "finance/LedgerKind.h"
#include "store/CodeLists.h"

// The category lists of both ledgers (typy_vydaju, typy_prijmu), kept as code lists: a save
// refuses a name of another category of the same list in any letter case and a name longer than
// kCategoryNameLength; a deletion is refused while a row of the ledger, of any vehicle, uses the
// category. New ids of both lists come from the expenditure categories' generator, as stored ids
// always have.
namespace Finance
{

using Category = CodeListEntry; // without a note

constexpr int kCategoryNameLength = 50; // popis

const CodeListDescription& CategoryList(const LedgerKind& kind);

// Every category, in the order the database returns them (the lists and combos do not sort).
QList<Category> ReadCategories(Database& db, const LedgerKind& kind);
// The name of one category; none when it does not exist.
std::optional<QString> ReadCategoryName(Database& db, const LedgerKind& kind, int id);

} // namespace Finance
