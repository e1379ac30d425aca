#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "output/CsvReader.h"

class Database;
class VozlogError;

// The check and the run of an import from a CSV file, shared by the refuelling, expenditure and
// income imports. The caller says what a row means through CsvImportRules; the engine reads the
// file's rows by the column assignments, checks every row before anything is written, and then
// stores all rows in one transaction behind one prepared statement.

// A field of the import: the caller's id (small, >= 0), its caption (the text shown above its
// column) and whether a column must carry it.
struct CsvField {
    int id = -1;
    QString caption;
    bool required = false;
};

// The data rows of a file and which field each column carries.
struct CsvTable {
    QList<CsvRow> rows;                    // data rows, numbered from 1 in messages
    int columnCount = 0;                   // from the first data row
    QVector<int> assignments;              // per column: a field id, or -1; may be longer than columnCount
                                           // (assignments of columns a reload hid are kept), never read there
    int assignedColumn(int fieldId) const; // -1 when no column below columnCount carries it
    // Takes rows read anew: the column count from the first, the assignments kept (unassigned for
    // columns that had none).
    void setRows(QList<CsvRow> newRows);
};

// One row's values by field id, as the file has them (not trimmed further, not converted).
class CsvRowValues
{
public:
    QString value(int fieldId) const; // empty when the field is unassigned or the cell empty
    void set(int fieldId, const QString& value);

private:
    QVector<QString> m_values;
};

// A problem found by the check, or the failure of the run: the data row (from 1; 0 for one
// that concerns the whole file), the finished message without the row, and the file line the
// row begins on (from 1; 0 when there is none), by which the messages name it.
struct CsvProblem {
    int row = 0;
    QString message;
    int line = 0;
};
using CsvProblems = QList<CsvProblem>;

// What an import adds to the engine: its fields, its row check and its INSERT.
class CsvImportRules
{
public:
    virtual ~CsvImportRules() = default;

    virtual QList<CsvField> fields() const = 0;
    // Reads once what the checks need (the vehicle's readings, ids of chosen items) before the
    // first row is checked, and before the backup when the import runs. May throw DatabaseError,
    // which the check and the run pass on (nothing written).
    virtual void prepare(Database& db) = 0;
    // Checks one row, which begins on file line `line` (from 1). Appends its problems (messages
    // without the row; the texts below build the shared ones) and returns false; or, when the row
    // is good, sets `bound` to the INSERT's values in placeholder order, returns true and counts
    // the row as stored for the checks of later rows. Rows come in file order. A required field with no
    // column has been reported once already and the rows are then not checked. (A row refused without a
    // problem gets "dlgICSVCantCheckData"; one accepted with problems counts as refused.)
    virtual bool checkRow(int line, const CsvRowValues& values, QVariantList* bound,
                          QStringList* problems) = 0;
    // The fixed statement with "?" placeholders, prepared once for all rows.
    virtual QString insertStatement() const = 0;
    // Runs in the storing transaction before the first row: confirms that what every row refers
    // to (a chosen category) is still there. Throws CsvError with a finished message to stop the
    // run (Failed, the message as it is); a DatabaseError stops it as a failed save.
    virtual void confirm(Database& db) { Q_UNUSED(db); }
};

// Checks every row (the file's structure first: a row too short for an assigned column),
// collecting every problem; writes nothing. A required field on no column is reported once
// (row 0) and the rows are then not checked; a file without data rows is checked as one empty
// row 1 instead. Calls rules.prepare(db) first. `bound`, when given, receives each good row's
// values (the run uses them). Cells past the first row's columns are not read: `ignored`, when
// given, receives one entry per row with such non-empty cells, its message naming them
// (CsvIgnoredCellsMessage), whether the row is good or not.
CsvProblems CheckAll(Database& db, const CsvTable& table, CsvImportRules& rules,
                     const CsvProgress& progress = {}, QList<QVariantList>* bound = nullptr,
                     CsvProblems* ignored = nullptr);

struct CsvImportResult {
    enum class Outcome {
        Imported,     // every row stored
        Problems,     // the check found problems: nothing written, no backup made
        BackupFailed, // the backup showed its own message: the window closes silently
        Failed,       // an insert (or the commit) failed: everything rolled back; `problems` names the
                      // row (0 for the commit) with the "CantSaveData" text
    };
    Outcome outcome = Outcome::Problems;
    CsvProblems problems;
    int imported = 0;
    CsvProblems ignored; // the cells past the first row's columns, as CheckAll gives them
};

// The import: CheckAll; when it passes, `backUp` (the caller's backup of the database, such as
// CreateImportBackup; false when it failed and has told why: BackupFailed); then one transaction,
// one prepared INSERT, every good row's values bound and executed, commit. Any failure rolls
// everything back. `db` is the program's connection (the one the backup copies), with no
// transaction running (one running would be joined, and abandoned by a failure).
// `progress` runs over both passes (the check, then the storing) as one: done of total.
// Throws what rules.prepare throws.
CsvImportResult RunImport(Database& db, const CsvTable& table, CsvImportRules& rules,
                          const std::function<bool()>& backUp, const CsvProgress& progress = {});

// The storing step of RunImport, after its check and backup: one transaction, `confirm` (the
// rules' confirm, when given), `insertStatement` prepared once, each row's values bound and
// executed, commit; a failure rolls everything back and names the row (Failed), else Imported.
// The same rule on a running transaction applies.
CsvImportResult StoreCheckedRows(Database& db, const QString& insertStatement,
                                 const QList<QVariantList>& rows, const CsvProgress& progress = {},
                                 CsvImportRules* confirm = nullptr);

// Texts, built in one place so every import speaks alike (section "Dialogs"):
// - "Line N: " + message, N the file line the row begins on ("Row N: " for a row without one);
QString CsvProblemLine(const CsvProblem& problem);
// - the problems one per line: those of the whole file and of the first `shown` rows with
//   problems (a row is never cut), then a line telling how many more rows have problems;
QString CsvProblemsText(const CsvProblems& problems, int shown = 20);
// - the cells of one row past the first row's `columnCount` columns, as the check ignores them:
//   each by its column (from 1) and value;
QString CsvIgnoredCellsMessage(const QStringList& cells, int columnCount);
// - the rows with ignored cells, listed as CsvProblemsText lists problems, after a heading: what
//   the check will leave out, or (`imported`) what the import has left out.
QString CsvIgnoredText(const CsvProblems& ignored, bool imported, int shown = 20);
// - a failure with its reason: the key's text + "ReasonErrorDescription" filled with the error's
//   class and message + the closing key's text.
enum class CsvFailure {
    Preview,  // "dlgICSVCantCreatePreview" ... "dlgICSVCheckSettings"
    ReadFile, // "dlgICSVCantObtainCSVData" ... "dlgICSVCheckSettings"
    Convert,  // "dlgICSVCantCheckData" ... "dlgICSVCheckSettings"
    Save,     // "CantSaveData" ... "dlgICSVImportWillBeTerminated"
};
QString CsvFailureText(CsvFailure kind, const VozlogError& error);
// - a cell that is not a number of the locale's form: names the column and the expected form;
QString CsvBadNumberMessage(const QString& fieldCaption, const QString& cell);
// - a cell that is not a date in the program's short form (without a time): the same.
QString CsvBadDateMessage(const QString& fieldCaption, const QString& cell);
