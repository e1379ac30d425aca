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
    };
    return indexes;
}

void EnsureSearchIndexes(Database& db)
{
    for (const Index& index : All()) {
        try {
            Transaction tx(db);
            const bool present =
                Scalar(db, QStringLiteral("SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name = ?"),
                       {index.name.toUpper()})
                    .toInt() > 0;
            if (!present)
                Exec(db, index.createSql());
            tx.commit();
        } catch (const DatabaseError&) {
            // Slower without it, never wrong: the program goes on.
        }
    }
}

} // namespace SearchIndexes
