/*
 * Reads, saves and deletes the entries of one ledger's category table, whose name comes from the
 * LedgerKind, with the id and the name in popis. SaveCategory and DeleteCategory each run their
 * check and their write inside one Transaction. CategorySaveMessage and UsedCategory::text turn
 * the outcomes into the user's text.
 */
#include "finance/Categories.h"

#include <QSqlQuery>

#include "store/CodeListNames.h"
#include "store/RowValues.h"

namespace Finance
{

QList<Category> ReadCategories(Database& db, const LedgerKind& kind)
{
    QSqlQuery query = Exec(db, QStringLiteral("SELECT id, popis FROM %1").arg(kind.categoryTable));
    QList<Category> categories;
    while (query.next())
        categories.append({query.value(0).toInt(), ColumnText(query.value(1))});
    return categories;
}

std::optional<QString> ReadCategoryName(Database& db, const LedgerKind& kind, int id)
{
    QSqlQuery query =
        Exec(db, QStringLiteral("SELECT popis FROM %1 WHERE id = ?").arg(kind.categoryTable), {id});
    if (!query.next())
        return std::nullopt;
    return ColumnText(query.value(0));
}

CategorySave SaveCategory(Database& db, const LedgerKind& kind, int id, const QString& name)
{
    // The blank test comes before the length test, so a name of only spaces is Ignored whatever
    // its size. The length counts the untrimmed name, so 49 letters and two spaces make 51 and are
    // TooLong.
    if (name.trimmed().isEmpty())
        return CategorySave::Ignored;
    if (name.size() > kCategoryNameLength)
        return CategorySave::TooLong;
    Transaction tx(db);
    // The duplicate test shares the transaction with the write; a Duplicate returns before commit
    // is reached.
    if (NameTakenByAnotherRow(db, kind.categoryTable, QStringLiteral("popis"), name, id)) {
        return CategorySave::Duplicate;
    }
    // An id of 0 or less means a new row, whose id comes from the kind's generator, stepped by 1.
    if (id > 0) {
        Exec(db, QStringLiteral("UPDATE %1 SET popis = ? WHERE id = ?").arg(kind.categoryTable), {name, id});
    } else {
        Exec(db,
             QStringLiteral("INSERT INTO %1 (id, popis) VALUES (gen_id(%2, 1), ?)")
                 .arg(kind.categoryTable, kind.categoryGenerator),
             {name});
    }
    tx.commit();
    return CategorySave::Saved;
}

QString CategorySaveMessage(CategorySave outcome)
{
    switch (outcome) {
    case CategorySave::Duplicate:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgCATRecordExists"));
    case CategorySave::TooLong:
        return DelphiFormat(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgCATNameTooLong")),
                            {QVariant(kCategoryNameLength)});
    case CategorySave::Saved:
    case CategorySave::Ignored:
        break;
    }
    // Saved and Ignored give an empty message.
    return {};
}

QString UsedCategory::text() const
{
    return DelphiFormat(Preloz(message), QStringList{name});
}

std::optional<UsedCategory> DeleteCategory(Database& db, const LedgerKind& kind, int id)
{
    Transaction tx(db);
    // Any ledger row whose typ is this id keeps the category, and nothing is deleted. The reply
    // names the category, or is empty when the category row itself is gone.
    if (Scalar(db, QStringLiteral("SELECT FIRST 1 id FROM %1 WHERE typ = ?").arg(kind.table), {id})
            .isValid()) {
        UsedCategory used{kind.categoryUsedKey, ReadCategoryName(db, kind, id).value_or(QString())};
        tx.commit();
        return used;
    }
    // Having no reply covers both a deleted row and an id that did not exist, since a DELETE of a
    // missing id changes nothing.
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kind.categoryTable), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace Finance
