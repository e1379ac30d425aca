#pragma once

#include <memory>

#include <QList>

#include "gui/EditDialog.h"
#include "maintenance/VehicleRecords.h"

class SortableList;

namespace Ui
{
class TfmPoznamky;
}

// The dated notes of the current vehicle, a record book: the list, and beneath it the date and the
// text of a new note, of the note being edited (Add reads "Update") or of a search (Search reads
// "Back" while the found notes show). Esc closes; Enter is the text's. One window for the run: its
// sort lasts until the program ends.
class TfmPoznamky : public EditDialog
{
    Q_OBJECT

public:
    explicit TfmPoznamky(QWidget* parent = nullptr);
    ~TfmPoznamky() override;

    // The Notes command: the caption names the current vehicle; shown modally.
    void showForCurrentVehicle();

    qint64 idupr() const { return m_idupr; }
    bool updating() const { return m_update; }         // btPridat reads "Update"
    bool searchShown() const { return m_searchShown; } // btHledat reads "Back"

    // Loads all notes of the vehicle and sorts them as the user last chose.
    void AktualizujPoznamky();

    void btPridatClick();
    void btUpravitClick();
    void btSmazatClick();
    void btHledatClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // The date column at least `date` wide and wide enough for a date, the note column `note`
    // wide as far as the list has room for it beside the date: the columns never run past the
    // list's right edge, so it never needs a horizontal scroll bar.
    void fitColumns(int date, int note);
    void moPoznamkaChange();
    void setUpdateMode(bool update);
    void setSearchMode(bool back);
    void setLabelBold(bool bold);
    void fillRows(const QList<Maintenance::VehicleNote>& notes);
    qint64 selectedId() const;

    std::unique_ptr<Ui::TfmPoznamky> m_ui;
    SortableList* m_list = nullptr;
    qint64 m_idupr = 0;
    bool m_update = false;
    bool m_searchShown = false;
};
