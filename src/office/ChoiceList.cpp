/*
 * Turns code lists and company names from the main database into NamedId choice lists, copying
 * each entry's id and name in the order read.
 */
#include "office/ChoiceList.h"

QList<NamedId> NamedIds(const QList<CodeListEntry>& entries)
{
    QList<NamedId> ids;
    ids.reserve(entries.size());
    for (const CodeListEntry& entry : entries)
        ids.append({entry.id, entry.name});
    return ids;
}

QList<NamedId> PositionChoices()
{
    return NamedIds(ReadCodeList(Database::main(), CodeList::Positions));
}

QList<NamedId> CategoryChoices()
{
    return NamedIds(ReadCodeList(Database::main(), CodeList::CompanyCategories));
}

QList<NamedId> CompanyChoices()
{
    return Companies::ReadNames(Database::main());
}
