#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

#include "finance/LedgerList.h"

namespace Finance
{

// The list page of a ledger for a QTreeView: the rows as the reader gave them, each cell's text
// made only when the view asks for it, so that a list of a hundred thousand rows costs what its
// reading does and the few rows in view. Columns: the date (with the row's picture), the
// description, the amount and, with a fourth caption, the category. A cell's sort value
// (SortableList::SortValueRole) is the date or the amount, the row's id (SortableList::IdRole)
// sits in the first column; the header keeps what is set on it (the sort arrows).
class LedgerListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Date, Description, Amount, Category };

    // Recurring rows show the series picture while marked.
    LedgerListModel(const QIcon& rowIcon, const QIcon& seriesIcon, QObject* parent = nullptr);

    // New columns, and no rows.
    void setCaptions(const QStringList& captions);
    // The rows, in this order.
    void setRows(QList<LedgerRow> rows, bool markSeries);
    const QList<LedgerRow>& rows() const { return m_rows; }
    const LedgerRow& row(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // Stable both ways: the dates and amounts by value (an empty date first), the texts with only
    // a-z and A-Z folded together. A list already in that order is left as it is; the selection
    // and the current row follow their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QString text(const LedgerRow& row, int column) const;

    QIcon m_rowIcon;
    QIcon m_seriesIcon;
    QStringList m_captions;
    QList<QIcon> m_headerIcons;
    QList<LedgerRow> m_rows;
    bool m_markSeries = false;
};

} // namespace Finance
