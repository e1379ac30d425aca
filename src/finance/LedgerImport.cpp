/*
 * Checks CSV rows as ledger entries and stores them through the CSV engine's rules. CheckImportRow
 * collects every problem a row has instead of stopping at the first. LedgerCsvRules wraps it:
 * checkRow binds each passing row's values in the order insertStatement lists its columns.
 * confirm, run in the storing transaction, makes sure the chosen category still exists and throws
 * CsvError otherwise.
 */
#include "finance/LedgerImport.h"

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "finance/Categories.h"
#include "finance/LedgerEntry.h"
#include "output/CsvReader.h"
#include "store/Database.h"
#include "store/RowValues.h"

namespace Finance
{

namespace
{

QString dialogText(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

} // namespace

// Amount breaks out to the return after the switch, so it and any value outside the enum get the
// amount caption.
QString ImportFieldCaption(ImportField field)
{
    switch (field) {
    case ImportField::Date:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColDate"));
    case ImportField::Description:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColDescription"));
    case ImportField::Amount:
        break;
    }
    return Preloz(QStringLiteral("Other"), QStringLiteral("ColAmount"));
}

QList<CsvField> LedgerImportFields()
{
    QList<CsvField> list;
    // The enum value serves as the field's id; the flag is true for the date and the amount and
    // false for the description.
    for (ImportField f : {ImportField::Date, ImportField::Description, ImportField::Amount})
        list.append({int(f), ImportFieldCaption(f), f != ImportField::Description});
    return list;
}

std::variant<ImportedEntry, QStringList> CheckImportRow(const QString& date, const QString& amount,
                                                        const QString& description, const QDate& today)
{
    QStringList problems;
    ImportedEntry entry;
    // The date and amount are trimmed before checking; the description is kept as given.
    const QString dateText = date.trimmed();
    const QString amountText = amount.trimmed();
    if (dateText.isEmpty()) {
        problems << dialogText("dlgICSVMissingDate");
    } else {
        // Parsed only when not blank; an unreadable date and a future date are separate problems,
        // and a date equal to `today` passes.
        entry.date = DateFormat::ParseShortDate(dateText);
        if (!entry.date.isValid())
            problems << CsvBadDateMessage(ImportFieldCaption(ImportField::Date), dateText);
        else if (entry.date > today)
            problems << dialogText("dlgICSVEntryFutureDate");
    }
    // The amount is read even when the date failed, so one pass reports both.
    const EntryAmount read = ReadEntryAmount(amountText);
    if (read.problem == EntryProblem::AmountMissing)
        problems << FillPlaceholders(dialogText("dlgICSVMissingAmount"), {EditableAmount(0)});
    else if (read.problem != EntryProblem::None)
        problems << AmountProblemMessage(read.problem, amountText);
    // The cents are stored even on a problem, but the entry is dropped whenever problems is not
    // empty.
    entry.amount = read.cents;
    // The untrimmed length is compared, so exactly kDescriptionLength characters pass and one more
    // fails.
    if (description.size() > kDescriptionLength)
        problems << FillPlaceholders(dialogText("dlgICSVDescriptionTooLong"), {kDescriptionLength});
    entry.description = description;
    if (!problems.isEmpty())
        return problems;
    return entry;
}

LangKey CategoryLookupFailedKey(const LedgerKind& kind)
{
    return kind.isExpenditures() ? LangKey{"Dialogs", "dlgICSVCantFindExpenditure"}
                                 : LangKey{"Dialogs", "dlgICSVCantFindIncome"};
}

LedgerCsvRules::LedgerCsvRules(const LedgerKind& kind, int vehicleId, int categoryId, const QDate& today)
    : m_kind(kind), m_vehicleId(vehicleId), m_categoryId(categoryId), m_today(today)
{
}

QList<CsvField> LedgerCsvRules::fields() const
{
    return LedgerImportFields();
}

void LedgerCsvRules::prepare(Database&)
{
    // A row depends on nothing stored; the category is confirmed when the rows are stored.
}

bool LedgerCsvRules::checkRow(int, const CsvRowValues& values, QVariantList* bound, QStringList* problems)
{
    const auto value = [&values](ImportField f) { return values.value(int(f)); };
    const auto result = CheckImportRow(value(ImportField::Date), value(ImportField::Amount),
                                       value(ImportField::Description), m_today);
    // The row's messages are added to the engine's list, and false marks the row as refused.
    if (const auto* found = std::get_if<QStringList>(&result)) {
        problems->append(*found);
        return false;
    }
    const auto& entry = std::get<ImportedEntry>(result);
    *bound = {m_vehicleId, entry.description, DecimalText(entry.amount), entry.date, m_categoryId};
    return true;
}

QString LedgerCsvRules::insertStatement() const
{
    // The values of each row are bound in this order.
    RowValues row;
    row.add(QStringLiteral("aid"), {});
    row.add(QStringLiteral("popis"), {});
    // The price column takes AmountParameter's placeholder, matching the decimal text bound for
    // the amount.
    row.add(QStringLiteral("cena"), {}, AmountParameter());
    row.add(QStringLiteral("datum"), {});
    row.add(QStringLiteral("typ"), {});
    return row.insertStatement(m_kind.table, m_kind.generator);
}

void LedgerCsvRules::confirm(Database& db)
{
    QString reason;
    try {
        // A found name ends the check; a missing category falls through to the throw with its own
        // reason.
        if (ReadCategoryName(db, m_kind, m_categoryId))
            return;
        reason = FillPlaceholders(
            dialogText("ReasonErrorDescription"),
            QStringList{QStringLiteral("ECategoryNotFound"), dialogText("dlgICSVCategoryGone")});
    } catch (const DatabaseError& error) {
        // A database error becomes the reason text, in the same placeholder form as a missing
        // category.
        reason = FillPlaceholders(dialogText("ReasonErrorDescription"),
                                  QStringList{error.className(), error.message()});
    }
    // Reached on both failure paths: the kind's look-up message, the reason, then the termination
    // notice.
    throw CsvError(Preloz(CategoryLookupFailedKey(m_kind)) + reason +
                   dialogText("dlgICSVImportWillBeTerminated"));
}

} // namespace Finance
