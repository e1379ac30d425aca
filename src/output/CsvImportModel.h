#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "output/CsvImport.h"

// The import window's grid: row 0 holds the column assignments (the captions of the fields the
// columns carry), rows 1 and on the file's data rows. The column count comes from the first
// data row (at least one column). Assignments are kept as field ids across reloads, also when
// the column count changes; a field stands above one column at most.
class CsvImportModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int FieldIdRole = Qt::UserRole + 1; // row 0: the field id, or -1

    explicit CsvImportModel(QObject* parent = nullptr);

    // The import's fields (captions for row 0). Keeps the assignments of ids still known.
    void setFields(const QList<CsvField>& fields);
    const QList<CsvField>& fields() const { return m_fields; }

    // Reads the file (ReadCsvFile; maxRows -1 = all rows, 1 = the preview). Throws what that
    // throws; the model is then unchanged.
    void load(const QString& path, const CsvReadOptions& options);
    // Shows rows read elsewhere (by long work on its worker), the assignments kept.
    void setRows(QList<CsvRow> rows);
    // Empties the grid and forgets the assignments: one empty cell, no row 0 (a new showing).
    void clear();

    // Puts the field above the column (taking it from any other column); -1 clears the column.
    void assign(int column, int fieldId);
    int assignment(int column) const; // -1 when none

    const CsvTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const CsvField* field(int fieldId) const;

    QList<CsvField> m_fields;
    CsvTable m_table;
    bool m_loaded = false;
};

// Whether a column shown in row 0 carries the field.
bool IsColumnAssigned(const CsvImportModel& model, int fieldId);
