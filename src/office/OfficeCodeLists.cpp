/*
 * Gives the three office code lists one set of functions by mapping each List value to a table,
 * its name and note columns, and the tables that refer to it. The SQL is built from those fixed
 * names with every value bound. Save refuses blank and duplicate names, and Delete refuses a row
 * still referred to. Each function works within one transaction.
 */
#include "office/OfficeCodeLists.h"

#include <QSqlQuery>

#include "store/CodeListNames.h"
#include "store/RowValues.h"

namespace OfficeCodeLists
{

namespace
{

// A table that refers to the list's rows, and the message that refuses a deletion.
struct Usage {
    QString table;
    QString column;
    LangKey message;
};

// Fixed names only: the SQL text is built from these, every value is bound.
struct ListInfo {
    QString table;
    QString nameColumn;
    QString noteColumn;
    QList<Usage> usages; // tested in this order
};

ListInfo infoOf(List list)
{
    // CompanyCategories breaks out of the switch to the return below, which also serves any value
    // the cases do not match.
    switch (list) {
    case List::LicenceGroups:
        return {QStringLiteral("ridicaky"),
                QStringLiteral("skupina"),
                QStringLiteral("popis"),
                {{QStringLiteral("ridici_ridicaky"), QStringLiteral("ridicak_id"),
                  LangKey{"Dialogs", "dlgDLGroupsCantDelUsedGroup"}}}};
    case List::Positions:
        // Contacts are tested before drivers, so a position used by both is refused with the
        // contacts message.
        return {QStringLiteral("pozice"),
                QStringLiteral("nazev"),
                QStringLiteral("poznamka"),
                {{QStringLiteral("kontakty"), QStringLiteral("pozice"),
                  LangKey{"Dialogs", "dlgCtgPosCantDelUsedPositionContacts"}},
                 {QStringLiteral("ridici"), QStringLiteral("pozice"),
                  LangKey{"Dialogs", "dlgCtgPosCantDelUsedPositionDrivers"}}}};
    case List::CompanyCategories:
        break;
    }
    return {QStringLiteral("kategorie_firem"),
            QStringLiteral("nazev"),
            QStringLiteral("poznamka"),
            {{QStringLiteral("firmy"), QStringLiteral("ktgid"),
              LangKey{"Dialogs", "dlgCtgPosCantDelUsedCategory"}}}};
}

QString selectOf(const ListInfo& t)
{
    // The columns come out in the order id, name, note, which is the order entryOf reads by index.
    return QStringLiteral("SELECT id, %1, %2 FROM %3").arg(t.nameColumn, t.noteColumn, t.table);
}

Entry entryOf(const QSqlQuery& query)
{
    return {query.value(0).toInt(), ColumnText(query.value(1)), ColumnText(query.value(2))};
}

} // namespace

int NameLength(List list)
{
    // The group name is limited to 3 characters and every other list's name to 50.
    return list == List::LicenceGroups ? 3 : 50;
}

QString UsedRow::text() const
{
    // The translated message is filled with the row's name as its one argument.
    return DelphiFormat(Preloz(message), QStringList{name});
}

QList<Entry> ReadList(Database& db, List list)
{
    Transaction tx(db);
    QList<Entry> entries;
    QSqlQuery query = Exec(db, selectOf(infoOf(list)));
    while (query.next())
        entries.append(entryOf(query));
    tx.commit();
    return entries;
}

std::optional<Entry> ReadEntry(Database& db, List list, int id)
{
    Transaction tx(db);
    QSqlQuery query = Exec(db, selectOf(infoOf(list)) + QStringLiteral(" WHERE id = ?"), {id});
    std::optional<Entry> entry;
    if (query.next())
        entry = entryOf(query);
    tx.commit();
    return entry;
}

SaveOutcome Save(Database& db, List list, int id, const QString& name, const QString& note)
{
    // A blank name returns before any transaction opens, so nothing is read or written.
    if (name.trimmed().isEmpty())
        return SaveOutcome::Ignored;
    const ListInfo t = infoOf(list);
    Transaction tx(db);
    // The duplicate test and the write share one transaction. Passing id excludes the row being
    // edited, and a new row passes 0.
    if (NameTakenByAnotherRow(db, t.table, t.nameColumn, name, id)) {
        return SaveOutcome::Duplicate;
    }
    RowValues row;
    // The name and note are stored untrimmed; the trim above only decides whether the name is
    // blank.
    row.addText(t.nameColumn, name);
    row.addText(t.noteColumn, note);
    if (id > 0)
        row.update(db, t.table, {id});
    else
        row.insert(db, t.table);
    tx.commit();
    return SaveOutcome::Saved;
}

std::optional<UsedRow> Delete(Database& db, List list, int id)
{
    const ListInfo t = infoOf(list);
    Transaction tx(db);
    std::optional<UsedRow> refusal;
    // The first usage that finds a referring row stops the loop. The row's own name is then read
    // from its table to fill the message.
    for (const Usage& usage : t.usages) {
        if (Scalar(db,
                   QStringLiteral("SELECT FIRST 1 id FROM %1 WHERE %2 = ?").arg(usage.table, usage.column),
                   {id})
                .isValid()) {
            const QString name = ColumnText(Scalar(
                db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(t.nameColumn, t.table), {id}));
            refusal = UsedRow{usage.message, name};
            break;
        }
    }
    // A refusal returns before the DELETE and before commit.
    if (refusal)
        return refusal;
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(t.table), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace OfficeCodeLists
