#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include "core/MainListMode.h"
#include "refuelling/MainList.h"

namespace Refuelling
{

class VehicleLogState;

// The rows of the main list for its view: the nine columns' texts, the colours and bold cells of
// the marks, and the sort by a column.
class MainListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Odometer,
        Date,
        Volume,
        PricePerVolume,
        Price,
        Consumption,
        Distance,
        Note,
        Driver,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;
    ~MainListModel() override;

    // Shows the rows of this vehicle log: each load or filtered list takes its rows, each applied
    // change updates them; the log tells the others what the list shows through these rows.
    void observe(VehicleLogState& log);

    // The rows of a load and the list's mode, which decides the bold cells.
    void setRows(std::vector<TTankovani> rows, MainListMode mode);
    void clear();
    // Each row replaces the row of its refuelling, or is added at the end when the list has none;
    // the removed refuellings' rows go. The other rows, the selection and the order stay.
    void updateRows(const std::vector<TTankovani>& rows, const QList<int>& removed);
    const std::vector<TTankovani>& rows() const { return m_rows; }
    void setCaptions(const QStringList& captions);
    // Decimals of the price per volume unit ([lokalizace] DesMistaCenaL).
    void setPriceDecimals(int decimals);

    // Numbers compare by value (smaller first), the note and the driver as text in the
    // language's order without regard to case. Stable, and the selection follows its rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the list shows it.
    QString cellText(const TTankovani& row, int column) const;

private:
    QPointer<VehicleLogState> m_log;
    std::vector<TTankovani> m_rows;
    MainListMode m_mode = MainListMode::Normal;
    QStringList m_captions;
    int m_priceDecimals = 2;
    // The order sort() last left the rows in, while nothing but updateRows() changed them since,
    // and the rows that updateRows() replaced or added meanwhile: only their neighbours can be out
    // of that order, so a long list need not be compared row by row again.
    std::optional<std::pair<int, Qt::SortOrder>> m_sortedBy;
    std::vector<size_t> m_changedSinceSort;
};

} // namespace Refuelling
