/*
 * Checks and stores ledger rows. Amount text is turned into cents by ReadEntryAmount, and
 * CheckEntry applies the rules that need no database. InsertEntry and UpdateEntry run CheckEntry
 * before opening their transaction and recheck the category inside it. They then write the columns
 * built by entryRow, plus a series number, points rows and document columns where the ledger has
 * them. ReadEntry loads a row back in the same LedgerEntry shape, and ReadNewEntryStart uses it to
 * seed a new entry.
 */
#include "finance/LedgerEntry.h"

#include <limits>
#include <utility>

#include <QSqlQuery>

#include "core/FieldText.h"
#include "core/TextAid.h"
#include "finance/Categories.h"
#include "store/RowValues.h"

namespace Finance
{

namespace
{

// The columns every save writes besides the id, the series number and the document; the amount is
// passed as decimal text. Without a date each row keeps its own.
RowValues entryRow(const LedgerKind& kind, const LedgerEntry& e, const std::optional<QDate>& date)
{
    RowValues row;
    row.add(QStringLiteral("aid"), e.vehicleId);
    row.addText(QStringLiteral("popis"), e.description);
    row.add(QStringLiteral("cena"), DecimalText(e.amount), AmountParameter());
    if (date)
        row.add(QStringLiteral("datum"), *date);
    row.add(QStringLiteral("typ"), e.categoryId);
    if (kind.hasLifetime) {
        row.add(QStringLiteral("zivotnost"), e.lifetime);
        row.add(QStringLiteral("zivotnost_jednotky"), e.lifetimeUnit);
    }
    return row;
}

bool categoryExists(Database& db, const LedgerKind& kind, int id)
{
    // Ids of 0 or below are refused without a query; any other category must still be readable by
    // name in the running transaction.
    return id > 0 && ReadCategoryName(db, kind, id).has_value();
}

Documents::DocumentSlots slotOne(const Documents::DocumentSlot& document)
{
    // Only the first slot is filled; the others keep their default values.
    Documents::DocumentSlots all;
    all[0] = document;
    return all;
}

// The document columns of slot 1 for a change (the table has no other slot).
RowValues updatedDocument(const Documents::DocumentSlot& document)
{
    RowValues row;
    // An empty name means the document was removed, so all three slot-1 columns are set to NULL.
    if (document.name.isEmpty()) {
        for (const char* column : {"dokument1", "dokument1_nazev", "dokument1_popis"})
            row.add(QLatin1String(column), QVariant());
    } else if (document.changed) {
        // A changed document goes through the same slot writer as an insert, so its file is stored
        // again as well.
        Documents::AppendInsertedSlots(slotOne(document), row);
    } else {
        // For an unchanged document the file column is left alone, and an empty description is
        // replaced with one derived from the name.
        row.addText(QStringLiteral("dokument1_nazev"), document.name);
        row.addText(QStringLiteral("dokument1_popis"), document.description.isEmpty()
                                                           ? Documents::DescriptionOf(document.name)
                                                           : document.description);
    }
    return row;
}

} // namespace

QString EntryProblemMessage(EntryProblem problem)
{
    // The three cases listed at the end give an empty string; each of the others has a dialog
    // text, and two of them have a value filled in.
    switch (problem) {
    case EntryProblem::AmountInvalid:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerAmountInvalid"));
    case EntryProblem::AmountTooLarge:
        return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerAmountTooLarge")),
                                {FormatAmount(kMaxAmount)});
    case EntryProblem::CategoryMissing:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerCategoryMissing"));
    case EntryProblem::BadUntilDate:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgEEBadRecurrentUntilDate"));
    case EntryProblem::ProgrammeTooLong:
        return FillPlaceholders(
            Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerProgrammeTooLong")),
            {QVariant(kProgrammeLength)});
    case EntryProblem::PointsTooLarge:
        return Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerPointsTooLarge"));
    case EntryProblem::None:
    case EntryProblem::AmountMissing:
    case EntryProblem::AmountDecimals: // only a text has decimals: AmountProblemMessage names it
        break;
    }
    return {};
}

EntryAmount ReadEntryAmount(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    // Only the literal "0" counts as missing: "0,00" goes on and yields an amount of zero cents.
    if (t.isEmpty() || t == QLatin1String("0"))
        return {EntryProblem::AmountMissing, 0};
    QString digits; // the number with a point, as decimal text
    // TypedSign::Refused makes the plain parse fail for a signed number. The grouped form is tried
    // only when the text starts with a digit, so "-5" and "+5" are invalid either way.
    if (const std::optional<TypedNumber> typed = ParseTypedNumber(t, TypedSign::Refused, locale)) {
        digits = typed->decimalText();
    } else if (t.front().isDigit()) {
        // Grouped as the lists write it; no sign, which the locale's form would take.
        const std::optional<TypedNumber> grouped = ParseShownNumber(t, locale);
        if (!grouped)
            return {EntryProblem::AmountInvalid, 0};
        digits = grouped->decimalText();
    } else {
        return {EntryProblem::AmountInvalid, 0};
    }
    // For example, "12.345" has its point at index 2 and three digits after it, which is over
    // kAmountDecimals, so it is refused; "12.3" passes.
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0 && digits.size() - point - 1 > kAmountDecimals)
        return {EntryProblem::AmountDecimals, 0};
    // Leading zeros say nothing; more whole digits than the column holds are too large, whatever
    // their number.
    QStringView whole = QStringView(digits).left(point < 0 ? digits.size() : point);
    // For example, "0001234567.5" strips to the whole part "1234567". That is compared by its
    // digit count alone, so an overlong run of digits never reaches CentsFromDecimalText.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    if (whole.size() > kAmountWholeDigits)
        return {EntryProblem::AmountTooLarge, 0};
    const std::optional<Cents> cents =
        CentsFromDecimalText(whole.toString() + (point < 0 ? QString() : digits.mid(point)));
    if (!cents)
        return {EntryProblem::AmountInvalid, 0};
    if (*cents > kMaxAmount)
        return {EntryProblem::AmountTooLarge, 0};
    return {EntryProblem::None, *cents};
}

QString AmountProblemMessage(EntryProblem problem, const QString& written, const QLocale& locale)
{
    const QString amount = written.trimmed();
    switch (problem) {
    case EntryProblem::AmountInvalid:
        return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerAmountNotNumber")),
                                {amount, EditableAmount(123456, locale), FormatAmount(123456, locale)});
    case EntryProblem::AmountDecimals:
        return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerAmountDecimals")),
                                {amount, kAmountDecimals});
    case EntryProblem::AmountTooLarge:
        return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgLedgerAmountOverLimit")),
                                {amount, FormatAmount(kMaxAmount, locale)});
    default:
        break;
    }
    return {};
}

NumberRule AmountFieldRule()
{
    // The total digit count is the whole and decimal digits together, with kAmountDecimals of them
    // after the point.
    return NumberRule::decimal(kAmountWholeDigits + kAmountDecimals, kAmountDecimals);
}

EntryProblem CheckEntry(const LedgerKind& kind, const LedgerEntry& entry, const Recurrence& recurrence)
{
    // Only ledgers with series check the end date. An end equal to the first date is refused too,
    // because no occurrence may fall on or after until.
    if (kind.hasSeries && recurrence.on && !(entry.date < recurrence.until))
        return EntryProblem::BadUntilDate;
    if (entry.amount < 0)
        return EntryProblem::AmountInvalid;
    if (entry.amount > kMaxAmount)
        return EntryProblem::AmountTooLarge;
    if (entry.categoryId <= 0)
        return EntryProblem::CategoryMissing;
    // Points are checked only when there are some to store, so a programme name of any length
    // passes with zero points.
    if (kind.hasPoints && entry.points > 0) {
        // points is 64-bit, but the body row binds it as int, hence the qint32 bound.
        if (entry.points > std::numeric_limits<qint32>::max())
            return EntryProblem::PointsTooLarge;
        if (entry.programme.size() > kProgrammeLength)
            return EntryProblem::ProgrammeTooLong;
    }
    return EntryProblem::None;
}

SaveResult InsertEntry(Database& db, const LedgerKind& kind, const LedgerEntry& entry,
                       const Recurrence& recurrence)
{
    // CheckEntry runs before the transaction opens, so a rejected entry touches no database.
    SaveResult result{CheckEntry(kind, entry, recurrence), {}};
    if (result.problem != EntryProblem::None)
        return result;
    const bool series = kind.hasSeries && recurrence.on;
    // Without a recurrence, or for a ledger with no series, the list holds the entry's date alone.
    const QList<QDate> dates =
        series ? SeriesDates(entry.date, recurrence.repeat, recurrence.until) : QList<QDate>{entry.date};
    Transaction tx(db);
    if (!categoryExists(db, kind, entry.categoryId)) {
        // This returns before commit(), before any row is written.
        return {EntryProblem::CategoryMissing, {}};
    }
    // One number for the whole series, taken once and bound to every row.
    const QVariant seriesNumber =
        series
            ? Scalar(db, QStringLiteral("SELECT gen_id(%1, 1) FROM rdb$database").arg(kind.seriesGenerator))
                  .toInt()
            : QVariant(QMetaType::fromType<int>());
    const bool points = kind.hasPoints && entry.points > 0;
    for (const QDate& date : dates) {
        RowValues row = entryRow(kind, entry, date);
        // Every row of a ledger with series binds the column, and a single row binds a typed null
        // int.
        if (kind.hasSeries)
            row.add(kind.seriesColumn, seriesNumber);
        // The ids are collected in the order of the dates.
        result.ids << row.insert(db, kind.table, kind.generator);
        // One body row is written per occurrence, dated like it; its id is not kept.
        if (points) {
            RowValues earned;
            earned.add(QStringLiteral("datum"), date);
            earned.addText(QStringLiteral("nazev"), entry.programme);
            earned.add(QStringLiteral("body"), int(entry.points));
            earned.insert(db, QStringLiteral("body"));
        }
    }
    // A series stores no document. For a single row, the document is attached after the insert by
    // updating the new row through result.ids.
    if (kind.hasDocument && !series && !entry.document.name.isEmpty()) {
        RowValues document;
        Documents::AppendInsertedSlots(slotOne(entry.document), document);
        document.update(db, kind.table, result.ids);
    }
    tx.commit();
    return result;
}

SaveResult UpdateEntry(Database& db, const LedgerKind& kind, int id, const LedgerEntry& entry,
                       SeriesScope scope)
{
    // No recurrence is passed, so the end-date check never applies to a change.
    SaveResult result{CheckEntry(kind, entry), {}};
    if (result.problem != EntryProblem::None)
        return result;
    Transaction tx(db);
    if (!categoryExists(db, kind, entry.categoryId)) {
        return {EntryProblem::CategoryMissing, {}};
    }
    const std::optional<int> series =
        scope == SeriesScope::WholeSeries ? SeriesOf(db, kind, id) : std::optional<int>();
    QString condition = QStringLiteral("id = ?");
    QVariant key = id;
    if (series) {
        condition = kind.seriesColumn + QStringLiteral(" = ?");
        key = *series;
    }
    QSqlQuery query =
        Exec(db, QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY datum, id").arg(kind.table, condition),
             {key});
    while (query.next())
        result.ids << query.value(0).toInt();
    // Every row of a series keeps its own date.
    entryRow(kind, entry, series ? std::nullopt : std::optional<QDate>(entry.date))
        .update(db, kind.table, result.ids);
    if (kind.hasDocument)
        updatedDocument(entry.document).update(db, kind.table, result.ids);
    tx.commit();
    return result;
}

std::optional<StoredEntry> ReadEntry(Database& db, const LedgerKind& kind, int id)
{
    // The reads below consume these columns in this fixed order through i, so a column added here
    // must be read at the same position.
    QStringList columns{QStringLiteral("r.aid"), QStringLiteral("r.datum"),
                        AmountAsText(QStringLiteral("r.cena")), QStringLiteral("c.id"),
                        QStringLiteral("r.popis")};
    if (kind.hasLifetime)
        columns << QStringLiteral("r.zivotnost") << QStringLiteral("r.zivotnost_jednotky");
    if (kind.hasSeries)
        columns << QStringLiteral("r.") + kind.seriesColumn;
    if (kind.hasDocument)
        columns << QStringLiteral("r.dokument1_nazev") << QStringLiteral("r.dokument1_popis");
    // The join drops the id of a deleted category.
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT %1 FROM %2 r LEFT JOIN %3 c ON c.id = r.typ WHERE r.id = ?")
                               .arg(columns.join(QStringLiteral(", ")), kind.table, kind.categoryTable),
                           {id});
    if (!query.next())
        return std::nullopt;
    StoredEntry stored;
    LedgerEntry& e = stored.entry;
    int i = 0;
    e.vehicleId = query.value(i++).toInt();
    e.date = query.value(i++).toDate();
    e.amount = CentsFromColumn(query.value(i++));
    // A category deleted since the row was stored leaves c.id NULL, which reads as 0.
    e.categoryId = query.value(i++).toInt();
    e.description = query.value(i++).toString();
    if (kind.hasLifetime) {
        e.lifetime = query.value(i++).toInt();
        e.lifetimeUnit = query.value(i++).toInt();
    }
    if (kind.hasSeries) {
        const QVariant series = query.value(i++);
        // A NULL series number leaves series empty.
        if (!series.isNull())
            stored.series = series.toInt();
    }
    if (kind.hasDocument) {
        const QString name = query.value(i++).toString();
        const QString description = query.value(i++).toString();
        // A slot whose name counts as empty keeps the default document. Otherwise the name and
        // description load with the changed flag off, so a later UpdateEntry does not rewrite the
        // file.
        if (!Documents::IsEmptySlotName(name))
            e.document = {name, description, false};
    }
    return stored;
}

NewEntryStart ReadNewEntryStart(Database& db, const LedgerKind& kind, int entryId, int categoryId)
{
    NewEntryStart start;
    // A row id wins over a category: with both above 0 only the row is read, and a row that is
    // gone gives an empty start even when the category exists.
    if (entryId > 0) {
        if (std::optional<StoredEntry> stored = ReadEntry(db, kind, entryId))
            start.copied = std::move(stored->entry);
    } else if (categoryId > 0 && ReadCategoryName(db, kind, categoryId)) {
        start.categoryId = categoryId;
    }
    return start;
}

} // namespace Finance
