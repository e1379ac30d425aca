#include "store/SearchIndexes.h"

#include "core/Errors.h"
#include "store/Database.h"

namespace SearchIndexes
{

QString Index::createSql() const
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(descending ? QStringLiteral("DESCENDING ") : QString(), name, table,
             columns.join(QStringLiteral(", ")));
}

const QList<Index>& All()
{
    static const QList<Index> indexes{
        {QStringLiteral("ix_tankovani_aid_datum"),
         QStringLiteral("tankovani"),
         {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"), QStringLiteral("id")},
         false},
        {QStringLiteral("ix_tankovani_aid_datum_d"),
         QStringLiteral("tankovani"),
         {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"), QStringLiteral("id")},
         true},
        {QStringLiteral("ix_jizdy_aid_odjezd_d"),
         QStringLiteral("jizdy"),
         {QStringLiteral("aid"), QStringLiteral("datum_odjezdu"), QStringLiteral("tachometr_cil")},
         true},
        {QStringLiteral("ix_jizdy_aid_prijezd"),
         QStringLiteral("jizdy"),
         {QStringLiteral("aid"), QStringLiteral("datum_prijezdu")},
         false},
    };
    return indexes;
}

void EnsureSearchIndexes(Database& db)
{
    // Which are there, in one read; each missing one is then created in a transaction of its own.
    QStringList present;
    try {
        QVariantList names;
        for (const Index& index : All())
            names << index.name.toUpper();
        Transaction tx(db);
        QSqlQuery query =
            Exec(db,
                 QStringLiteral("SELECT rdb$index_name FROM rdb$indices WHERE rdb$index_name IN (%1)")
                     .arg(Placeholders(names.size())),
                 names);
        while (query.next())
            present << query.value(0).toString().trimmed();
        throwIfFetchFailed(db, query);
        tx.commit();
    } catch (const DatabaseError&) {
        return; // slower without them, never wrong: the program goes on
    }
    for (const Index& index : All()) {
        if (present.contains(index.name.toUpper()))
            continue;
        try {
            Transaction tx(db);
            Exec(db, index.createSql());
            tx.commit();
        } catch (const DatabaseError&) {
            // Slower without it, never wrong: the program goes on.
        }
    }
}

} // namespace SearchIndexes
