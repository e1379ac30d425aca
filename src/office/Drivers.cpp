/*
 * Reads, checks, saves and deletes drivers (ridici) together with their licence-group links
 * (ridici_ridicaky). Read returns a driver with his groups, MergeGroups adds chosen groups to that
 * list, Check tests the result and Save writes the row and then rebuilds all of his links. Each
 * database function runs its statements in one Transaction and commits at the end.
 */
#include "office/Drivers.h"

#include <algorithm>

#include <QSqlQuery>

#include "office/RecordFields.h"

namespace Drivers
{

namespace
{

// A date column's value; a NULL date is none.
QDate dateOf(const QVariant& value)
{
    // A NULL becomes an invalid QDate, which is how Driver and ListRow mark "none".
    return value.isNull() ? QDate() : value.toDate();
}

} // namespace

QList<ListRow> ReadList(Database& db)
{
    // The groups are gathered by the engine within the same read, not by one query per driver.
    static const QString sql =
        QStringLiteral("SELECT r.id, r.jmeno, r.prijmeni, r.narozen, "
                       "(SELECT CAST(LIST(g.skupina, ', ') AS VARCHAR(8191)) FROM ridici_ridicaky rr "
                       "JOIN ridicaky g ON g.id = rr.ridicak_id WHERE rr.ridic_id = r.id) "
                       "FROM ridici r");
    Transaction tx(db);
    QList<ListRow> rows;
    QSqlQuery query = Exec(db, sql);
    // ListRow's fields run id, names, groups and then birth date, so value(4) (the groups) is
    // taken before value(3) (narozen).
    while (query.next())
        rows.append({query.value(0).toInt(), ColumnText(query.value(1)), ColumnText(query.value(2)),
                     ColumnText(query.value(4)), dateOf(query.value(3))});
    tx.commit();
    return rows;
}

std::optional<Driver> Read(Database& db, int id)
{
    Transaction tx(db);
    QSqlQuery query =
        Exec(db, QStringLiteral("SELECT jmeno, prijmeni, pozice, narozen, poznamka FROM ridici WHERE id = ?"),
             {id});
    std::optional<Driver> driver;
    if (query.next()) {
        // The aggregate follows Driver's field order; the groups start empty and are filled by the
        // second query.
        driver = Driver{id,
                        ColumnText(query.value(0)),
                        ColumnText(query.value(1)),
                        IdOf(query.value(2)),
                        dateOf(query.value(3)),
                        ColumnText(query.value(4)),
                        {}};
        // This runs only when the driver row exists, and inside the same transaction as the row's
        // read.
        QSqlQuery groups =
            Exec(db,
                 QStringLiteral("SELECT g.id, g.skupina, g.popis FROM ridici_ridicaky rr "
                                "JOIN ridicaky g ON g.id = rr.ridicak_id WHERE rr.ridic_id = ?"),
                 {id});
        while (groups.next())
            driver->groups.append(
                {groups.value(0).toInt(), ColumnText(groups.value(1)), ColumnText(groups.value(2))});
    }
    tx.commit();
    return driver;
}

// Only the first failing test is reported. For example, a birth date of tomorrow together with a
// blank surname gives "dlgDrvEditFutureDate". An invalid birth date passes the date test.
std::optional<LangKey> Check(const Driver& driver, const QDate& today)
{
    if (driver.birthDate.isValid() && driver.birthDate > today)
        return LangKey{"Dialogs", "dlgDrvEditFutureDate"};
    if (driver.firstName.trimmed().isEmpty() || driver.surname.trimmed().isEmpty())
        return LangKey{"Dialogs", "dlgDrvEditEnterNameSurname"};
    if (driver.groups.isEmpty())
        return LangKey{"Dialogs", "dlgDrvEditChooseDLGroups"};
    return std::nullopt;
}

void MergeGroups(QList<Group>& groups, const QList<Group>& added)
{
    // Each name is compared with the list as it grows, so a repeat within `added` is also skipped.
    // For example, groups {B} plus added {b, C, c} gives {B, C}. Ids are not compared.
    for (const Group& group : added) {
        const bool present = std::any_of(groups.cbegin(), groups.cend(), [&group](const Group& held) {
            return held.name.compare(group.name, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            groups.append(group);
    }
}

// The values are gathered before the transaction opens. An existing driver is updated and his
// links deleted, a new one is inserted, and then one link row is written per group.
int Save(Database& db, const Driver& driver)
{
    RowValues row;
    row.addText(QStringLiteral("jmeno"), driver.firstName);
    row.addText(QStringLiteral("prijmeni"), driver.surname);
    row.add(QStringLiteral("pozice"), NullableId(driver.position));
    row.add(QStringLiteral("narozen"),
            driver.birthDate.isValid() ? QVariant(driver.birthDate) : QVariant(QMetaType::fromType<QDate>()));
    row.addText(QStringLiteral("poznamka"), driver.note);

    Transaction tx(db);
    int id = driver.id;
    if (id > 0) {
        row.update(db, QStringLiteral("ridici"), {id});
        // All old links go first, so a group taken out in the dialog loses its link when the new
        // set is inserted.
        Exec(db, QStringLiteral("DELETE FROM ridici_ridicaky WHERE ridic_id = ?"), {id});
    } else {
        id = row.insert(db, QStringLiteral("ridici"));
    }
    for (const Group& group : driver.groups) {
        RowValues link;
        link.add(QStringLiteral("ridic_id"), id);
        link.add(QStringLiteral("ridicak_id"), group.id);
        link.insert(db, QStringLiteral("ridici_ridicaky"));
    }
    tx.commit();
    return id;
}

std::optional<LangKey> Delete(Database& db, int id)
{
    Transaction tx(db);
    std::optional<LangKey> refusal;
    // Trips are tested before refuellings, so a driver named by both is refused with the trips
    // message.
    if (Scalar(db, QStringLiteral("SELECT FIRST 1 id FROM jizdy WHERE rid = ?"), {id}).isValid())
        refusal = LangKey{"Dialogs", "dlgOfcCantDelUsedDriverTrips"};
    else if (Scalar(db, QStringLiteral("SELECT FIRST 1 id FROM tankovani WHERE rid = ?"), {id}).isValid())
        refusal = LangKey{"Dialogs", "dlgOfcCantDelUsedDriverRefuelings"};
    if (refusal)
        return refusal;
    // Upgraded databases have no foreign keys: the dependants are cleared here.
    Exec(db, QStringLiteral("DELETE FROM ridici_ridicaky WHERE ridic_id = ?"), {id});
    Exec(db, QStringLiteral("UPDATE doklady_jizdy SET rid = NULL WHERE rid = ?"), {id});
    // The driver row is deleted last, after his links and the document references are gone.
    Exec(db, QStringLiteral("DELETE FROM ridici WHERE id = ?"), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace Drivers
