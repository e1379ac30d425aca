/*
 * Reads and writes the fidelity points table body, each action in one transaction of its own.
 * ReadList and ReadEntry share one column list, and entryOf turns a row into an Entry whose name
 * is empty only for a NULL column. NamesToOffer wraps ReadNames for fields that only suggest
 * names, so a failing read is logged instead of thrown. Save builds its row through RowValues and
 * passes the points as a 64-bit value cast in SQL. Total and NameBlankRows work on all the rows
 * that share a name.
 */
#include "refuelling/FidelityPoints.h"

#include <exception>

#include <QDebug>
#include <QSqlQuery>

#include "store/RowValues.h"

namespace FidelityPoints
{

namespace
{

// The column order matches the indexes 0 to 3 that entryOf reads.
constexpr const char* kColumns = "SELECT id, datum, nazev, body FROM body";

Entry entryOf(const QSqlQuery& query)
{
    // The name stays nullopt for a NULL column; an empty text still sets it.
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
    // TRIM(nazev) <> '' drops empty and space-only names, and NULL ones, since a comparison with
    // NULL is not true.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT DISTINCT nazev FROM body WHERE TRIM(nazev) <> ''"));
    while (query.next())
        names.append(query.value(0).toString());
    tx.commit();
    return names;
}

QStringList NamesToOffer(Database& db)
{
    try {
        return ReadNames(db);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The fidelity programme names could not be read:" << e.what();
        return {};
    }
}

qint64 SignedPoints(const QString& sign, const QString& digits)
{
    // Any sign other than "-" counts as plus; "-" with " 15 " gives -15, and digits that do not
    // parse give 0.
    const qint64 value = digits.trimmed().toLongLong();
    return sign == QLatin1String("-") ? -value : value;
}

void Save(Database& db, int id, const QDate& date, const QString& name, qint64 points)
{
    // The points go in as a 64-bit value, so a number beyond the column's range is the engine's
    // overflow error rather than a silently cut value.
    RowValues row;
    row.add(QStringLiteral("datum"), date);
    row.addText(QStringLiteral("nazev"), name);
    // The value is given with CAST(? AS BIGINT) as its placeholder text, so it reaches the column
    // as BIGINT.
    row.add(QStringLiteral("body"), points, QStringLiteral("CAST(? AS BIGINT)"));
    Transaction tx(db);
    // A positive id updates that row; 0 or less inserts a new one.
    if (id > 0)
        row.update(db, QStringLiteral("body"), {id});
    else
        row.insert(db, QStringLiteral("body"));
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
