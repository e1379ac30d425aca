#pragma once

#include <memory>

#include <QDialog>

#include "trips/BookWindow.h"

class QTreeView;

namespace Ui
{
class TfmDokladyJizdy;
}

namespace Trips
{

// The book of trip documents, modal: the documents of one vehicle or of all vehicles in a flat
// list (page 0) sorted by the column the user chose, and a year/month tree (page 1) read as it
// is expanded, months ascending. It stores only the tree's column layout, when it closes.
class TfmDokladyJizdy : public QDialog, public BookWindow
{
    Q_OBJECT

public:
    explicit TfmDokladyJizdy(QWidget* parent = nullptr);
    ~TfmDokladyJizdy() override;

    // Prepares the window for the main window's current vehicle (all vehicles without one):
    // captions, columns, the tree's stored layout, the vehicle choice and the list.
    void FormShow();

    void NactiVozidla();
    void btPridatClick();
    void btUpravitClick() override;
    void btSmazatClick() override;
    void pmKopirovatClick() override;
    void pmVlozitClick() override;

    QTreeView* lvDokladyJizdy() const;

protected:
    void newRecord() override { btPridatClick(); }
    TfmFiltrJizdy& filterDialog() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);
    const TDokladJizdy* focusedDocument() const;
    void saveOnClose();

    std::unique_ptr<Ui::TfmDokladyJizdy> m_ui;
};

// The main window's Trip evidence command: the book of trip documents for the main window's
// vehicle, modal.
void mmDokladyJizdClick();

} // namespace Trips
