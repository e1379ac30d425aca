#pragma once

#include <variant>

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "finance/LedgerKind.h"
#include "finance/Money.h"
#include "output/CsvImport.h"

// The rows of a CSV file as entries of a ledger, without widgets: every line becomes one entry of
// the current vehicle in one chosen category. The CSV engine reads, checks and stores; these are
// the ledger's fields, its row rules and its INSERT.
namespace Finance
{

// The fields a file column can carry; the date and the amount are needed.
enum class ImportField { Date, Description, Amount };
// The text above a column carrying the field (section "Other").
QString ImportFieldCaption(ImportField field);
QList<CsvField> LedgerImportFields();

// A row that passed: the values it stores.
struct ImportedEntry {
    QDate date;
    Cents amount = 0;
    QString description;
};

// The row of the file's cells, or every problem it has (messages without the row). The date is
// read in the program's short form and may not lie after `today`; the amount follows the rule of
// the edit dialog (ReadEntryAmount), so every row stored is one the dialog saves unchanged; the
// description may be empty and fit its column.
std::variant<ImportedEntry, QStringList> CheckImportRow(const QString& date, const QString& amount,
                                                        const QString& description, const QDate& today);

// The ledger's import as the CSV engine runs it, for one vehicle and one category. The category is
// confirmed in the storing transaction; the amount is bound as exact decimal text.
class LedgerCsvRules : public CsvImportRules
{
public:
    LedgerCsvRules(const LedgerKind& kind, int vehicleId, int categoryId, const QDate& today);

    QList<CsvField> fields() const override;
    void prepare(Database& db) override;
    bool checkRow(int line, const CsvRowValues& values, QVariantList* bound, QStringList* problems) override;
    QString insertStatement() const override;
    // Throws CsvError "dlgICSVCantFindExpenditure" / "dlgICSVCantFindIncome" with the reason and
    // "dlgICSVImportWillBeTerminated" when the category is gone or cannot be read.
    void confirm(Database& db) override;

private:
    const LedgerKind& m_kind;
    int m_vehicleId;
    int m_categoryId;
    QDate m_today;
};

// The key of the failed category look-up: "dlgICSVCantFindExpenditure", "dlgICSVCantFindIncome".
LangKey CategoryLookupFailedKey(const LedgerKind& kind);

} // namespace Finance
