#pragma once

#include <functional>
#include <memory>

#include "gui/EditDialog.h"

class SortableList;

namespace Ui
{
class TfmPneu;
}

// The tyre changes of the current vehicle, a record book: the list of changes with the fields of a
// new change or of the one being edited beneath it. Enter saves and Esc closes wherever the focus
// is; Del deletes the selected change unless the focus is in a field the user types into.
class TfmPneu : public EditDialog
{
    Q_OBJECT

public:
    explicit TfmPneu(QWidget* parent = nullptr);
    ~TfmPneu() override;

    // The Tyre change command: shown modally on the current vehicle.
    void showForCurrentVehicle();

    // The change being edited, 0 while the fields describe a new one.
    qint64 idupr() const { return m_idupr; }

    // Reloads the list in the query's order; with SameColWidth the user's column widths stay,
    // else every column is 120 pixels wide.
    void AktualizujSeznam(bool SameColWidth);

    void btUpravitClick();
    void btUlozitClick();
    void btSmazatClick();
    void btSmazatVseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void deleteThen(const QString& question, const std::function<void()>& statement);
    qint64 selectedId() const; // 0 without a selected row

    std::unique_ptr<Ui::TfmPneu> m_ui;
    SortableList* m_list = nullptr;
    qint64 m_idupr = 0;
};
