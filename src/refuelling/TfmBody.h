#pragma once

#include <memory>

#include <QList>

#include "gui/RecordListDialog.h"
#include "refuelling/FidelityPoints.h"

namespace Ui
{
class TfmBody;
}

// The fidelity points (body): dated points earned (+) or spent (-) under a programme's name, the
// total of the clicked row's programme, and the naming of the rows without a programme.
class TfmBody : public RecordListDialog
{
    Q_OBJECT

public:
    enum Column { ColumnDate = 0, ColumnName = 1, ColumnPoints = 2 };

    explicit TfmBody(QWidget* parent = nullptr);
    ~TfmBody() override;

    // Reloads the list in the current order; with SameColWidth false the columns get their first
    // widths again.
    void AktualizujSeznam(bool SameColWidth);

    // The row loaded by Edit; 0 while Save adds a new row.
    int idupr = 0;
    int SortColumn = ColumnDate;
    bool SortReverse = false;

public slots:
    void btUpravitClick();
    void btUlozitClick() override;
    void btSmazatClick() override;
    void btPojmenujPrazdneClick();
    void lvBodyClick();
    // A header click chose the sort (SortableList turns it).
    void lvBodyColumnClick(int column, bool reversed);

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool refusesKey(QObject* watched, const QKeyEvent* key) override;

private:
    void fillNames();
    // Below 0 when a comes before b in the current order.
    int lvBodyCompare(const FidelityPoints::Entry& a, const FidelityPoints::Entry& b) const;
    void sortRows();
    void showItems(int selectId);

    std::unique_ptr<Ui::TfmBody> m_ui;
    QList<FidelityPoints::Entry> m_rows;
};

// Shows the program's one fidelity points window modally.
void ShowFidelityPointsWindow();
