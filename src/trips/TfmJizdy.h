#pragma once

#include <memory>

#include <QWidget>

#include "trips/BookWindow.h"

class QMenu;
class QTreeView;

namespace Ui
{
class TfmJizdy;
}

namespace Trips
{

// The trip book: the trips of one vehicle or of all vehicles in a flat list (page 0) and a
// year/month tree read as it is expanded (page 1). Not modal; one for the run. It saves its
// column layout and placement only when the user closes it, never when the program ends with it
// open, so that it opens again at the next start.
class TfmJizdy : public QWidget, public BookWindow
{
    Q_OBJECT

public:
    explicit TfmJizdy(QWidget* parent = nullptr);
    ~TfmJizdy() override;

    // Shows the book for the main window's current vehicle (all vehicles without one): builds and
    // restores the columns, fills the vehicle choice, writes [oknoJizd] zobrazit and loads the list.
    void showBook();

    void AktualizujJizdy() { loadList(); }
    void NactiVozidla();
    void btSmazatClick() override;
    // New trip: for the book's vehicle, its start odometer from the focused row; started from
    // the main window, for the main window's vehicle and nothing reloaded after it.
    void pmJednaJizdaClick(bool fromMainWindow = false);
    void btUpravitClick() override;
    void pmKopirovatClick() override;
    void pmVlozitClick() override;
    void pmCestaZpetClick();
    // The export pop-up: Excel only where a spreadsheet program is registered.
    void PopupMenu2Popup();
    // Print: the page on top previewed through the report; PDF: the same report as a file in
    // the export folder, then opened. Both do nothing on an empty page.
    void btTiskClick();
    void PDF1Click();

    QTreeView* VSTS() const;
    ColumnLayout& listLayout() { return *m_listLayout; }
    ColumnLayout& treeLayout() { return *m_treeLayout; }

protected:
    void newRecord() override { pmJednaJizdaClick(); }
    void addRecordItems(QMenu* menu, bool tree) override;
    TfmFiltrJizdy& filterDialog() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setOwnCaptions();
    // The focused row of the active page when it is a trip.
    const TJizda* focusedTrip() const;
    void popUpNewMenu();
    void saveOnClose();

    std::unique_ptr<Ui::TfmJizdy> m_ui;
    QMenu* m_newMenu = nullptr;
};

} // namespace Trips
