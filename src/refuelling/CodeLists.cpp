/*
 * Reads, saves and deletes the rows of the two name code lists (stations and fuel names) and of
 * the fidelity points table, all through the shared database helpers. For the name lists, infoOf
 * picks the table, the column of tankovani that refers to it and the message keys, and Save and
 * Delete build their SQL from these. Those two return a Refusal instead of writing when a rule
 * forbids the change. Each function that touches the database opens its own Transaction and
 * commits only on the path that finishes its work. The fidelity point functions read rows of body
 * through one column list and entryOf, which keeps a NULL name apart from an empty one.
 */
#include "refuelling/CodeLists.h"

#include <algorithm>

#include <QCollator>
#include <QSqlQuery>

#include "core/DateFormat.h"
#include "store/CodeListNames.h"
#include "store/RowValues.h"

namespace CodeLists
{

namespace
{

// Fixed names only: the SQL text is built from these, every value is bound.
struct TableInfo {
    // Put straight into the SQL text through %1 by Delete, so it must stay one of the fixed names
    // below.
    QString table;
    // Delete looks for a refuelling whose value in this column equals the row's id.
    QString usingColumn; // the column of tankovani that refers to a row
    LangKey exists;
    LangKey protectedRow;
    LangKey inUse;
};

// Any table other than PetrolStations gets the fuel-name values; with two enum values that is
// FuelNames.
TableInfo infoOf(Table table)
{
    if (table == Table::PetrolStations)
        return {QStringLiteral("pumpy"), QStringLiteral("pumpa"), LangKey{"Dialogs", "dlgPSPSExists"},
                LangKey{"Dialogs", "dlgPSCantDelDefPS"}, LangKey{"Dialogs", "dlgPSCantDelUsedPS"}};
    return {QStringLiteral("nazvy_paliv"), QStringLiteral("phm"), LangKey{"Dialogs", "dlgFlsFuelExists"},
            LangKey{"Dialogs", "dlgFlsCantDelDefFuel"}, LangKey{"Dialogs", "dlgFlsCantDelUsedFuel"}};
}

} // namespace

int ProtectedId(Table table)
{
    // Stations give 1, fuel names give 2; Delete refuses exactly this id.
    return table == Table::PetrolStations ? 1 : 2;
}

QString Refusal::text() const
{
    // Translates the message first, then fills its placeholders with args in their order.
    return DelphiFormat(Preloz(message), args);
}

QList<Entry> ReadList(Database& db, Table table)
{
    const bool stations = table == Table::PetrolStations;
    QList<Entry> entries;
    {
        // The block ends the transaction's scope after the commit, so the sort below runs with no
        // transaction open.
        Transaction tx(db);
        // Fuel names have no note column, so their entries get an empty note.
        QSqlQuery query = Exec(db, stations ? QStringLiteral("SELECT id, nazev, poznamky FROM pumpy")
                                            : QStringLiteral("SELECT id, nazev FROM nazvy_paliv"));
        while (query.next())
            entries.append({query.value(0).toInt(), query.value(1).toString(),
                            stations ? query.value(2).toString() : QString()});
        tx.commit();
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // A stable sort keeps rows whose names compare equal in the order the database returned them.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

std::optional<Entry> ReadEntry(Database& db, Table table, int id)
{
    Transaction tx(db);
    QSqlQuery query =
        Exec(db,
             table == Table::PetrolStations ? QStringLiteral("SELECT nazev, poznamky FROM pumpy WHERE id = ?")
                                            : QStringLiteral("SELECT nazev FROM nazvy_paliv WHERE id = ?"),
             {id});
    std::optional<Entry> entry;
    // No matching row leaves the result empty; the transaction is still committed.
    if (query.next())
        entry = Entry{id, query.value(0).toString(),
                      table == Table::PetrolStations ? query.value(1).toString() : QString()};
    tx.commit();
    return entry;
}

std::optional<Refusal> Save(Database& db, Table table, int id, const QString& name, const QString& note)
{
    const TableInfo t = infoOf(table);
    const bool stations = table == Table::PetrolStations;
    Transaction tx(db);
    // Checked before anything is written; a refusal returns without reaching the commit.
    if (NameTakenByAnotherRow(db, t.table, QStringLiteral("nazev"), name, id)) {
        return Refusal{t.exists, {}};
    }

    RowValues row;
    row.addText(QStringLiteral("nazev"), name);
    // Only stations get a note column; for fuel names the note argument is ignored.
    if (stations)
        row.addText(QStringLiteral("poznamky"), note);
    if (id > 0)
        row.update(db, t.table, {id});
    else
        row.insert(db, t.table);
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> Delete(Database& db, Table table, int id)
{
    const TableInfo t = infoOf(table);
    Transaction tx(db);
    // Read first so that every refusal message can show the row's name.
    const QString name =
        Scalar(db, QStringLiteral("SELECT nazev FROM %1 WHERE id = ?").arg(t.table), {id}).toString();
    std::optional<Refusal> refusal;
    // The protected row is refused without running the usage query.
    if (id == ProtectedId(table))
        refusal = Refusal{t.protectedRow, {name}};

    if (!refusal) {
        // One referring refuelling is enough to refuse; datum is read only for the fuel-name
        // message, so stations get args {name} and fuel names {name, date}.
        QSqlQuery used = Exec(
            db, QStringLiteral("SELECT FIRST 1 id, datum FROM tankovani WHERE %1 = ?").arg(t.usingColumn),
            {id});
        if (used.next()) {
            QStringList args{name};
            if (table == Table::FuelNames)
                args << DateFormat::FormatShortDate(used.value(1).toDate());
            refusal = Refusal{t.inUse, args};
        }
    }
    if (refusal)
        return refusal;
    // Reached only when nothing refused the deletion.
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(t.table), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace CodeLists

namespace FidelityPoints
{

namespace
{

// The column order matches the indexes 0 to 3 that entryOf reads.
constexpr const char* kColumns = "SELECT id, datum, nazev, body FROM body";

Entry entryOf(const QSqlQuery& query)
{
    // The name stays empty (nullopt) when the column is NULL; only a non-NULL value, even an empty
    // one, sets it.
    Entry entry{query.value(0).toInt(), query.value(1).toDate(), std::nullopt, query.value(3).toInt()};
    if (!query.value(2).isNull())
        entry.name = query.value(2).toString();
    return entry;
}

} // namespace

QList<Entry> ReadList(Database& db)
{
    Transaction tx(db);
    QList<Entry> entries;
    QSqlQuery query = Exec(db, QLatin1String(kColumns));
    while (query.next())
        entries.append(entryOf(query));
    tx.commit();
    return entries;
}

std::optional<Entry> ReadEntry(Database& db, int id)
{
    Transaction tx(db);
    QSqlQuery query = Exec(db, QLatin1String(kColumns) + QStringLiteral(" WHERE id = ?"), {id});
    std::optional<Entry> entry;
    if (query.next())
        entry = entryOf(query);
    tx.commit();
    return entry;
}

QStringList ReadNames(Database& db)
{
    Transaction tx(db);
    QStringList names;
    // Both empty and space-only names fail the TRIM test; a NULL name fails it too, since the
    // comparison is not true.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT DISTINCT nazev FROM body WHERE TRIM(nazev) <> ''"));
    while (query.next())
        names.append(query.value(0).toString());
    tx.commit();
    return names;
}

qint64 SignedPoints(const QString& sign, const QString& digits)
{
    const qint64 value = digits.trimmed().toLongLong();
    // Any sign other than "-" counts as plus; for example "-" with " 15 " gives -15, and digits
    // that do not parse give 0.
    return sign == QLatin1String("-") ? -value : value;
}

void Save(Database& db, int id, const QDate& date, const QString& name, qint64 points)
{
    // The points go in as a 64-bit value, so a number beyond the column's range is the engine's
    // overflow error rather than a silently cut value.
    const QString nameValue = name.isNull() ? QStringLiteral("") : name;
    Transaction tx(db);
    // The new row's id comes from the gid_body generator inside the INSERT itself.
    if (id > 0)
        Exec(db,
             QStringLiteral("UPDATE body SET datum = ?, nazev = ?, body = CAST(? AS BIGINT) WHERE id = ?"),
             {date, nameValue, points, id});
    else
        Exec(db,
             QStringLiteral("INSERT INTO body (id, datum, nazev, body) "
                            "VALUES (gen_id(gid_body,1), ?, ?, CAST(? AS BIGINT))"),
             {date, nameValue, points});
    tx.commit();
}

void Delete(Database& db, int id)
{
    Transaction tx(db);
    Exec(db, QStringLiteral("DELETE FROM body WHERE id = ?"), {id});
    tx.commit();
}

QVariant Total(Database& db, int id)
{
    Transaction tx(db);
    // A NULL name matches nothing, so its total is NULL as well.
    const QVariant total = Scalar(
        db, QStringLiteral("SELECT SUM(body) FROM body WHERE nazev = (SELECT nazev FROM body WHERE id = ?)"),
        {id});
    tx.commit();
    // A NULL sum (no name, or no such row) comes back as an invalid QVariant.
    return total.isNull() ? QVariant() : total;
}

int NameBlankRows(Database& db, const QString& name)
{
    // A blank name returns 0 before any transaction is opened.
    if (name.trimmed().isEmpty())
        return 0;
    Transaction tx(db);
    QSqlQuery query =
        Exec(db, QStringLiteral("UPDATE body SET nazev = ? WHERE nazev IS NULL OR nazev = ''"), {name});
    // The count of rows whose empty or NULL name was replaced.
    const int named = query.numRowsAffected();
    tx.commit();
    return named;
}

} // namespace FidelityPoints
