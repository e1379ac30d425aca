/*
 * Checks and stores the rows of a parsed CSV table against import rules. CsvTable maps each column
 * to a field id (-1 for none), and CheckAll turns every row into field values for the rules. It
 * collects problems, the bound values of good rows and cells past the first row's columns.
 * RunImport runs the check, then the backup, then StoreCheckedRows, which inserts the bound rows
 * in one transaction. It stops at the first stage that fails. The remaining functions build the
 * message texts, each problem being prefixed by its file line or row number.
 */
#include "output/CsvImport.h"

#include <utility>

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "store/Database.h"

namespace
{

// Rows between two reports of progress: each may stop the work, so few.
constexpr int kProgressRows = 20;

// An assigned column with its field and the caption used in messages.
struct AssignedColumn {
    int fieldId;
    int column;
    QString caption;
};

// The problems of a row's shape: an assigned column the row does not reach. Missing cells of
// unassigned columns are fine.
void checkShape(int rowNumber, int line, const QStringList& cells, const QList<AssignedColumn>& columns,
                CsvProblems* problems, bool* bad)
{
    // The message counts columns from one: index 4 in a row of 3 cells reads as column 5.
    for (const AssignedColumn& a : columns) {
        if (a.column >= cells.size()) {
            problems->append(
                {rowNumber, FillPlaceholders(Preloz("Dialogs", "dlgICSVShortRow"), {a.column + 1, a.caption}),
                 line});
            *bad = true;
        }
    }
}

// Lines of the rows in a list, cut between rows after the first `shown` rows, each row's lines
// kept together; then the text of `moreKey` with the number of rows left out.
QString rowListText(const CsvProblems& list, int shown, const char* moreKey)
{
    // Problems of row 0 are always kept. Once `shown` distinct rows have lines, each later new row
    // is only counted: with shown 2 and problems of rows 1, 1, 2, 3, 0 the lines are those of 1,
    // 1, 2 and 0, then the more-text with 1.
    QStringList lines;
    QSet<int> rows;
    QSet<int> cutRows;
    for (const CsvProblem& problem : list) {
        if (problem.row > 0 && !rows.contains(problem.row)) {
            if (rows.size() >= shown) {
                cutRows.insert(problem.row);
                continue;
            }
            rows.insert(problem.row);
        } else if (problem.row > 0 && cutRows.contains(problem.row)) {
            continue;
        }
        lines.append(CsvProblemLine(problem));
    }
    if (!cutRows.isEmpty())
        lines.append(
            FillPlaceholders(Preloz("Dialogs", QString::fromLatin1(moreKey)), {int(cutRows.size())}));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void CsvTable::setRows(QList<CsvRow> newRows)
{
    rows = std::move(newRows);
    // The first row sets the column count and an empty table counts one column. The assignments
    // are padded with -1 but never shrink, so earlier choices past a narrower table are kept.
    columnCount = rows.isEmpty() ? 1 : int(rows.first().cells.size());
    if (assignments.size() < columnCount)
        assignments.resize(columnCount, -1);
}

int CsvTable::assignedColumn(int fieldId) const
{
    if (fieldId < 0)
        return -1;
    // Assignments past the table's columns count as unassigned; the first column with the field
    // wins.
    const qsizetype end = std::min<qsizetype>(columnCount, assignments.size());
    for (qsizetype c = 0; c < end; ++c)
        if (assignments.at(c) == fieldId)
            return int(c);
    return -1;
}

QString CsvRowValues::value(int fieldId) const
{
    // An unknown or negative field reads as an empty string.
    return fieldId >= 0 && fieldId < m_values.size() ? m_values.at(fieldId) : QString();
}

void CsvRowValues::set(int fieldId, const QString& value)
{
    if (fieldId < 0)
        return;
    // Fields between the last set one and this one are filled with empty strings.
    if (m_values.size() <= fieldId)
        m_values.resize(fieldId + 1);
    m_values[fieldId] = value;
}

CsvProblems CheckAll(Database& db, const CsvTable& table, CsvImportRules& rules, const CsvProgress& progress,
                     QList<QVariantList>* bound, CsvProblems* ignored)
{
    CsvProblems problems;
    QList<AssignedColumn> columns;
    bool requiredMissing = false;
    // A required field without a column is one row-0 problem, reported only when the table has
    // rows.
    for (const CsvField& field : rules.fields()) {
        const int column = table.assignedColumn(field.id);
        if (column >= 0) {
            columns.append({field.id, column, field.caption});
        } else if (field.required && !table.rows.isEmpty()) {
            problems.append(
                {0, FillPlaceholders(Preloz("Dialogs", "dlgICSVFieldNotAssigned"), {field.caption})});
            requiredMissing = true;
        }
    }
    // Without all required fields the rules are not prepared, and no row is checked below.
    if (!requiredMissing)
        rules.prepare(db);

    // A file without data rows is one empty row, so that the rules name its missing values
    // (its grid has one column, so the assignments are not reported).
    const qsizetype rowCount = std::max<qsizetype>(1, table.rows.size());
    QStringList rowProblems;
    for (qsizetype r = 0; r < rowCount; ++r) {
        const int rowNumber = int(r) + 1;
        const QStringList cells = r < table.rows.size() ? table.rows.at(r).cells : QStringList();
        const int line = r < table.rows.size() ? table.rows.at(r).line : 0;
        bool badShape = false;
        if (r < table.rows.size()) {
            // Only rows of the file have a shape to check.
            checkShape(rowNumber, line, cells, columns, &problems, &badShape);
            // A separator inside an unquoted value splits it; what lies past the first row's
            // columns is left out and named, the rest of the row is imported.
            if (ignored && cells.size() > table.columnCount) {
                const QString message = CsvIgnoredCellsMessage(cells, table.columnCount);
                if (!message.isEmpty())
                    ignored->append({rowNumber, message, line});
            }
        }
        // Rows with a short shape reach no rules, so they bring only their shape problems.
        if (!requiredMissing && !badShape) {
            CsvRowValues values;
            for (const AssignedColumn& a : columns)
                values.set(a.fieldId, a.column < cells.size() ? cells.at(a.column) : QString());
            QVariantList rowBound;
            rowProblems.clear();
            // The run binds the good rows in file order, so a row refused in silence must not
            // pass as good.
            const bool good = rules.checkRow(line > 0 ? line : rowNumber, values, &rowBound, &rowProblems);
            if (good && rowProblems.isEmpty()) {
                if (bound)
                    bound->append(rowBound);
            } else {
                // A refused row without a message gets a general one, so it still counts as a
                // problem.
                if (rowProblems.isEmpty())
                    rowProblems.append(Preloz("Dialogs", "dlgICSVCantCheckData"));
                for (const QString& message : std::as_const(rowProblems))
                    problems.append({rowNumber, message, line});
            }
        }
        // Reports every 20 rows: 45 rows report at 20 and 40, but not at 45.
        if (progress && rowNumber % kProgressRows == 0)
            progress(rowNumber, rowCount);
    }
    return problems;
}

CsvImportResult RunImport(Database& db, const CsvTable& table, CsvImportRules& rules,
                          const std::function<bool()>& backUp, const CsvProgress& progress)
{
    CsvImportResult result;
    QList<QVariantList> bound;
    // One progress over both passes: the check is its first half, the storing its second.
    const auto half = [&progress](qint64 offset) -> CsvProgress {
        if (!progress)
            return {};
        return [&progress, offset](qint64 done, qint64 total) { progress(offset * total + done, 2 * total); };
    };
    result.problems = CheckAll(db, table, rules, half(0), &bound, &result.ignored);
    // Any problem, even one only of file shape, stops before the backup.
    if (!result.problems.isEmpty()) {
        result.outcome = CsvImportResult::Outcome::Problems;
        return result;
    }
    // The backup is asked for only after a clean check; its failure stops the import with nothing
    // stored.
    if (!backUp()) {
        result.outcome = CsvImportResult::Outcome::BackupFailed;
        return result;
    }

    // A row number from the storing counts bound rows; since all rows were good, it maps to the
    // same row of the table.
    CsvImportResult stored = StoreCheckedRows(db, rules.insertStatement(), bound, half(1), &rules);
    // Every row passed the check, so the n-th row stored is the n-th row of the file.
    for (CsvProblem& problem : stored.problems)
        if (problem.row > 0 && problem.row <= table.rows.size())
            problem.line = table.rows.at(problem.row - 1).line;
    // The ignored cells found by the check stay with the result of the storing.
    stored.ignored = std::move(result.ignored);
    return stored;
}

CsvImportResult StoreCheckedRows(Database& db, const QString& insertStatement,
                                 const QList<QVariantList>& rows, const CsvProgress& progress,
                                 CsvImportRules* confirm)
{
    CsvImportResult result;
    // Counts the rows bound, so a database error names the row that failed.
    int rowNumber = 0;
    try {
        // All rows are inserted under one transaction object, and commit comes only after the last
        // row.
        Transaction transaction(db);
        db.checkUsable();
        // The rules get their confirm call inside the transaction, before any row goes in.
        if (confirm)
            confirm->confirm(db);
        QSqlQuery query(db.handle());
        query.setForwardOnly(true);
        if (!query.prepare(insertStatement))
            throw db.failure(query.lastError());
        for (const QVariantList& values : rows) {
            ++rowNumber;
            // Values are bound by position, in the order the rules produced them.
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            db.run(query, insertStatement, values);
            if (progress && rowNumber % kProgressRows == 0)
                progress(rowNumber, rows.size());
        }
        rowNumber = 0; // a failed commit concerns no single row
        transaction.commit();
    } catch (const DatabaseError& error) {
        result.outcome = CsvImportResult::Outcome::Failed;
        result.problems.append({rowNumber, CsvFailureText(CsvFailure::Save, error)});
        return result;
    } catch (const CsvError& refusal) {
        result.outcome = CsvImportResult::Outcome::Failed;
        result.problems.append({0, refusal.message()});
        return result;
    }
    result.outcome = CsvImportResult::Outcome::Imported;
    // Success counts every bound row as imported.
    result.imported = int(rows.size());
    return result;
}

QString CsvProblemLine(const CsvProblem& problem)
{
    // The file line is preferred over the row number; with neither, the message stands alone.
    if (problem.line > 0)
        return FillPlaceholders(Preloz("Dialogs", "dlgICSVLine"), {problem.line}) + QLatin1Char(' ') +
               problem.message;
    if (problem.row > 0)
        return FillPlaceholders(Preloz("Dialogs", "dlgICSVRow"), {problem.row}) + QLatin1Char(' ') +
               problem.message;
    return problem.message;
}

QString CsvProblemsText(const CsvProblems& problems, int shown)
{
    return rowListText(problems, shown, "dlgICSVMoreRows");
}

QString CsvIgnoredCellsMessage(const QStringList& cells, int columnCount)
{
    QStringList named;
    // Empty extra cells are skipped and the rest are named with 1-based column numbers. When all
    // are empty the result is empty, and CheckAll then adds nothing.
    for (qsizetype c = columnCount; c < cells.size(); ++c)
        if (!cells.at(c).isEmpty())
            named << FillPlaceholders(Preloz("Dialogs", "dlgICSVIgnoredCell"), {int(c) + 1, cells.at(c)});
    if (named.isEmpty())
        return {};
    return FillPlaceholders(Preloz("Dialogs", "dlgICSVIgnoredCells"),
                            {named.join(QStringLiteral(", ")), columnCount});
}

QString CsvIgnoredText(const CsvProblems& ignored, bool imported, int shown)
{
    // The heading tells whether the cells were left out by an import or by a check.
    return Preloz("Dialogs", imported ? "dlgICSVIgnoredOnImport" : "dlgICSVIgnoredOnCheck") +
           QLatin1Char('\n') + rowListText(ignored, shown, "dlgICSVMoreIgnoredRows");
}

QString CsvFailureText(CsvFailure kind, const VozlogError& error)
{
    const QString reason =
        FillPlaceholders(Preloz("Dialogs", "ReasonErrorDescription"), {error.className(), error.message()});
    // Save falls through to the text after the switch, as any other value would.
    switch (kind) {
    case CsvFailure::Preview:
        return Preloz("Dialogs", "dlgICSVCantCreatePreview") + reason +
               Preloz("Dialogs", "dlgICSVCheckSettings");
    case CsvFailure::ReadFile:
        return Preloz("Dialogs", "dlgICSVCantObtainCSVData") + reason +
               Preloz("Dialogs", "dlgICSVCheckSettings");
    case CsvFailure::Convert:
        return Preloz("Dialogs", "dlgICSVCantCheckData") + reason + Preloz("Dialogs", "dlgICSVCheckSettings");
    case CsvFailure::Save:
        break;
    }
    return Preloz("Dialogs", "CantSaveData") + reason + Preloz("Dialogs", "dlgICSVImportWillBeTerminated");
}

QString CsvBadNumberMessage(const QString& fieldCaption, const QString& cell)
{
    // The number example is the third placeholder, beside the cell and the field's caption.
    return FillPlaceholders(Preloz("Dialogs", "dlgICSVBadNumber"),
                            {cell, fieldCaption, LocaleNumberExample()});
}

QString CsvBadDateMessage(const QString& fieldCaption, const QString& cell)
{
    // A fixed date is formatted in the short date format to show the user the form expected.
    return FillPlaceholders(Preloz("Dialogs", "dlgICSVBadDate"),
                            {cell, fieldCaption, DateFormat::FormatShortDate(QDate(2022, 12, 31))});
}
