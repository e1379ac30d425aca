/*
 * Backs the import window's grid with a CsvTable and a field list: row 0 shows the caption of the
 * field each column carries, the rows below it show the file's cells. load and setRows reset the
 * whole model but keep the assignments, while assign and setFields change only row 0 and signal
 * just that row. m_loaded tells the empty grid left by clear apart from a loaded file that has no
 * data rows.
 */
#include "output/CsvImportModel.h"

#include <QFont>

CsvImportModel::CsvImportModel(QObject* parent) : QAbstractTableModel(parent) {}

void CsvImportModel::setFields(const QList<CsvField>& fields)
{
    m_fields = fields;
    // Ids missing from the new field list become -1, so row 0 never names a field that is gone;
    // kept assignments past columnCount are pruned as well.
    for (int& fieldId : m_table.assignments)
        if (fieldId >= 0 && !field(fieldId))
            fieldId = -1;
    // Only row 0 can change; before a load data() shows no captions, so nothing is signalled.
    if (m_loaded && m_table.columnCount > 0)
        emit dataChanged(index(0, 0), index(0, m_table.columnCount - 1));
}

void CsvImportModel::load(const QString& path, const CsvReadOptions& options)
{
    setRows(ReadCsvFile(path, options));
}

void CsvImportModel::setRows(QList<CsvRow> rows)
{
    beginResetModel();
    m_table.setRows(std::move(rows));
    m_loaded = true;
    endResetModel();
}

void CsvImportModel::clear()
{
    beginResetModel();
    m_table = CsvTable();
    m_loaded = false;
    endResetModel();
}

void CsvImportModel::assign(int column, int fieldId)
{
    if (column < 0)
        return;
    if (m_table.assignments.size() <= column)
        m_table.assignments.resize(column + 1, -1);
    // A field stands above one column at most: assigning field 2 to column 3 while column 1 holds
    // 2 first sets column 1 to -1. A fieldId of -1 clears no other column.
    for (int& other : m_table.assignments)
        if (fieldId >= 0 && other == fieldId)
            other = -1;
    m_table.assignments[column] = fieldId;
    if (m_loaded && m_table.columnCount > 0)
        emit dataChanged(index(0, 0), index(0, m_table.columnCount - 1));
}

int CsvImportModel::assignment(int column) const
{
    // Assignments kept past columnCount from a wider earlier load read as -1 here, so they show in
    // no column.
    return column >= 0 && column < m_table.columnCount && column < m_table.assignments.size()
               ? m_table.assignments.at(column)
               : -1;
}

int CsvImportModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Row 0 and at least one data row, empty when the file has none.
    return m_loaded ? 1 + std::max(1, int(m_table.rows.size())) : 1;
}

int CsvImportModel::columnCount(const QModelIndex& parent) const
{
    // At least one column, so a grid with no rows still shows one empty cell.
    return parent.isValid() ? 0 : std::max(1, m_table.columnCount);
}

QVariant CsvImportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_loaded)
        return {};
    if (index.row() == 0) {
        const int fieldId = assignment(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return field(fieldId) ? field(fieldId)->caption : QString();
        case FieldIdRole:
            return fieldId;
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    const int row = index.row() - 1;
    // rowCount reports one data row even for a file with none; that row reads as empty here.
    if (row >= m_table.rows.size())
        return QString();
    const QStringList& cells = m_table.rows.at(row).cells;
    // A row shorter than the first one shows empty cells past its end.
    return index.column() < cells.size() ? cells.at(index.column()) : QString();
}

const CsvField* CsvImportModel::field(int fieldId) const
{
    for (const CsvField& f : m_fields)
        if (f.id == fieldId)
            return &f;
    return nullptr;
}

bool IsColumnAssigned(const CsvImportModel& model, int fieldId)
{
    return model.table().assignedColumn(fieldId) >= 0;
}
