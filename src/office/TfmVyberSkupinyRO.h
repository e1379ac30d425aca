#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "office/Drivers.h"

class QTreeWidget;

namespace Ui
{
class TfmVyberSkupinyRO;
}

// The rows of a list of licence groups (the picker's and the driver dialog's): the name, the
// description and the group's id hidden in the row.
void FillGroupRows(QTreeWidget* list, const QList<Drivers::Group>& groups);
// The groups of the rows in list order, all of them or only the selected ones.
QList<Drivers::Group> GroupRows(const QTreeWidget* list, bool selectedOnly);

// The licence-group picker: every group in a list of which several rows can be chosen, OK
// (Enter) or Cancel (Esc). Each showing reloads the list with nothing selected and no row
// showing as current, so OK at once chooses none; after OK the caller reads the selected groups.
class TfmVyberSkupinyRO : public QDialog
{
    Q_OBJECT

public:
    explicit TfmVyberSkupinyRO(QWidget* parent = nullptr);
    ~TfmVyberSkupinyRO() override;

    // Reloads the groups in database order with nothing selected; the column widths stay when
    // SameColWidth, else they are set to their defaults.
    void AktualizujSeznam(bool SameColWidth);

    // The selected groups in list order.
    QList<Drivers::Group> selectedGroups() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The size that shows the groups' rows whole, within the screen.
    void fitToGroups();

    std::unique_ptr<Ui::TfmVyberSkupinyRO> m_ui;
};
