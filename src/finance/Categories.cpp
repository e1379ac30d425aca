#include "finance/Categories.h"

namespace Finance
{

namespace
{

CodeListDescription describe(const LedgerKind& kind)
{
    CodeListDescription d;
    d.table = kind.categoryTable;
    d.nameColumn = QStringLiteral("popis");
    d.generator = kind.categoryGenerator;
    d.nameLength = kCategoryNameLength;
    d.refusesLongNames = true;
    d.tooLong = {"Dialogs", "dlgCATNameTooLong"};
    d.duplicate = {"Dialogs", "dlgCATRecordExists"};
    d.uses = {{kind.table, QStringLiteral("typ"), kind.categoryUsedKey}};
    return d;
}

} // namespace

const CodeListDescription& CategoryList(const LedgerKind& kind)
{
    static const CodeListDescription expenditures = describe(Kind(Ledger::Expenditures));
    static const CodeListDescription incomes = describe(Kind(Ledger::Incomes));
    return kind.isExpenditures() ? expenditures : incomes;
}

QList<Category> ReadCategories(Database& db, const LedgerKind& kind)
{
    return ReadCodeList(db, CategoryList(kind));
}

std::optional<QString> ReadCategoryName(Database& db, const LedgerKind& kind, int id)
{
    if (const std::optional<CodeListEntry> entry = ReadCodeListEntry(db, CategoryList(kind), id))
        return entry->name;
    return std::nullopt;
}

} // namespace Finance
