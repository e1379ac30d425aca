/*
 * Reads and looks up entries of the code lists. Each list is a table with an id column and a name
 * column, picked by tableOf. Only those fixed names are spliced into the SQL text, and every value
 * is bound. RequireCodeListId turns a missing entry into a DatabaseError.
 */
#include "store/CodeListNames.h"

#include "core/TextAid.h"

namespace
{

struct ListTable {
    QString table;
    QString nameColumn;
};

// Fixed names only: the SQL text is built from these, every value is bound.
ListTable tableOf(CodeList list)
{
    switch (list) {
    case CodeList::PaymentTypes:
        return {QStringLiteral("typy_plateb"), QStringLiteral("typ_platby")};
    case CodeList::FuelNames:
        return {QStringLiteral("nazvy_paliv"), QStringLiteral("nazev")};
    case CodeList::VehicleTypes:
        return {QStringLiteral("typy_vozidel"), QStringLiteral("typ_vozidla")};
    case CodeList::Owners:
        return {QStringLiteral("majitele"), QStringLiteral("majitel")};
    case CodeList::Fuels:
        return {QStringLiteral("paliva"), QStringLiteral("palivo")};
    case CodeList::PetrolStations:
        break;
    }
    // PetrolStations breaks out of the switch, so this return also serves any value outside the
    // enumeration.
    return {QStringLiteral("pumpy"), QStringLiteral("nazev")};
}

} // namespace

QStringList ReadCodeListNames(Database& db, CodeList list)
{
    const ListTable t = tableOf(list);
    QStringList names;
    // There is no ORDER BY, so the names come in whatever order the engine returns them.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT %1 FROM %2").arg(t.nameColumn, t.table));
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QString ReadCodeListName(Database& db, CodeList list, int id)
{
    const ListTable t = tableOf(list);
    // An id with no row gives an invalid variant, and so an empty string.
    return Scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(t.nameColumn, t.table), {id})
        .toString();
}

int FindCodeListId(Database& db, CodeList list, const QString& name)
{
    const ListTable t = tableOf(list);
    // The match is exact and case-sensitive. A name with no row gives 0 through toInt, and
    // RequireCodeListId takes 0 to mean none.
    return Scalar(db, QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {name})
        .toInt();
}

int RequireCodeListId(Database& db, CodeList list, const QString& name)
{
    const int id = FindCodeListId(db, list, name);
    if (id == 0)
        throw DatabaseError(DelphiFormat(Preloz("Dialogs", "NoSuchCodeListEntry"), {name}),
                            QStringLiteral("EDatabaseError"));
    return id;
}

bool NameTakenByAnotherRow(Database& db, const QString& table, const QString& column, const QString& name,
                           int ownId)
{
    // The match ignores case, so "Shell" and "SHELL" collide. FIRST 1 stops at the first hit, and
    // a valid result means some row already has the name.
    QString sql = QStringLiteral("SELECT FIRST 1 id FROM %1 WHERE UPPER(%2) = UPPER(?)").arg(table, column);
    QVariantList values{name};
    // A positive ownId leaves out the row being edited, so keeping a row's own name is no clash; 0
    // or less checks every row.
    if (ownId > 0) {
        sql += QStringLiteral(" AND id <> ?");
        values << ownId;
    }
    return Scalar(db, sql, values).isValid();
}
