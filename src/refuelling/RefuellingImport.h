#pragma once

#include <map>
#include <optional>
#include <variant>

#include <QDate>
#include <QString>

#include "core/VehicleStatus.h"
#include "output/CsvImport.h"
#include "store/Database.h"

// The rules a refuelling read from an import file passes before it is stored, without widgets.
// The vehicle's stored readings (date and odometer of each refuelling) and its tank are read once;
// the rows of the file that passed count as stored refuellings for the rows after them, so a whole
// file is checked without a query per row.
namespace Refuelling
{

// The fields a file column can be assigned to.
enum class ImportField { Date, Odometer, TotalPrice, PricePerUnit, Volume, Note };
// The text that marks a column as holding the field (language section "Other"); the price per
// unit's names the volume unit: "Price/l".
QString AssignmentText(ImportField field, const QString& volumeUnit);
// The fields for the CSV engine (ids are ImportField values), captioned by AssignmentText.
QList<CsvField> ImportFields(const QString& volumeUnit);

// The cell texts of one row as the file gives them (empty: no cell or no column assigned).
struct ImportCells {
    QString date;
    QString odometer;
    QString totalPrice;
    QString pricePerUnit;
    QString volume;
    QString note;
};

// A row that passed: the values to store.
struct ImportedRefuelling {
    QDate date;
    int odometer = 0;
    double totalPrice = 0;
    double pricePerUnit = 0; // per litre
    double volume = 0;       // litres; the file gives both in the shown unit
    QString note;
};

// What the rules depend on besides the stored refuellings.
struct ImportOptions {
    int vehicleId = 0;
    QDate today;
    int tankVolume = 0;    // litres; 0: unknown, not checked
    bool checkTank = true; // [obecne] OverovatNadrz
    int priceDecimals = 2; // [lokalizace] DesMistaCenaL
    QString volumeUnit;    // [lokalizace] Objem, for the messages
    // The program's current values: Today(), the vehicle's tank from its status and the settings.
    static ImportOptions current(int vehicleId, const VehicleStatus& status);
};

class RefuellingImportRules
{
public:
    // Reads the vehicle's refuellings; throws DatabaseError.
    RefuellingImportRules(Database& db, const ImportOptions& options);

    // The refuelling of the row beginning on file line `line` (from 1), or the message of the
    // first rule it breaks. A row that passes counts as stored for the rows checked after it.
    std::variant<ImportedRefuelling, QString> check(int line, const ImportCells& cells);

    const ImportOptions& options() const { return m_options; }

private:
    struct Reading {
        QDate date;
        int fileLine = 0; // 0: a stored refuelling
    };
    QString caption(ImportField field) const { return AssignmentText(field, m_options.volumeUnit); }
    std::optional<QString> checkNeighbours(const ImportedRefuelling& r, const QString& dateText,
                                           const QString& odometerText) const;

    ImportOptions m_options;
    std::map<int, Reading> m_readings; // by odometer: the stored refuellings and the good rows
};

// The refuelling import as the CSV engine runs it: the fields above the file's columns (ids are
// ImportField values), the rules above, and one INSERT of a partial refuelling of the vehicle
// (petrol station 1, combined driving, no driver) with the chosen fuel and payment.
class RefuellingCsvRules : public CsvImportRules
{
public:
    RefuellingCsvRules(const ImportOptions& options, int fuelId, int paymentId);
    ~RefuellingCsvRules() override;

    QList<CsvField> fields() const override;
    void prepare(Database& db) override;
    bool checkRow(int line, const CsvRowValues& values, QVariantList* bound, QStringList* problems) override;
    QString insertStatement() const override;

private:
    ImportOptions m_options;
    int m_fuelId;
    int m_paymentId;
    std::optional<RefuellingImportRules> m_rules;
};

} // namespace Refuelling
