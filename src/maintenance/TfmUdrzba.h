#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "maintenance/MaintenanceData.h"

class QAction;
class QMenu;
class QTreeWidgetItem;
class SortableList;
class TfmOprLekEdit;
class TfmProhlidkyEdit;
class TfmUdrzbaEdit;

namespace Ui
{
class TfmUdrzba;
}

// The maintenance window of the current vehicle: one category's records at a time, all of them
// (browse mode) or only those due (due mode, each with a check box that records it as done).
// One window for the run: its category, mode, sort and search state last until the program ends.
class TfmUdrzba : public QDialog
{
    Q_OBJECT

public:
    explicit TfmUdrzba(QWidget* parent = nullptr);
    ~TfmUdrzba() override;

    // The Vehicle maintenance command: browse mode on the maintenance category, shown modally.
    void showBrowse();
    // The due check's hit: due mode on that category, shown modally.
    void showDue(Maintenance::Category category);

    // What the dialogs, templates and print work with.
    Maintenance::Category category() const { return m_category; }
    bool dueMode() const { return m_dueMode; }
    bool updating() const { return m_updating; }
    bool searchShown() const { return m_searchShown; } // the Search button reads "Back"
    qint64 selectedId() const;                         // 0 without a selected row
    QList<QTreeWidgetItem*> rowsInViewOrder() const;
    // Loads the current category again (in the current mode), as after a save.
    void reload();

    // The reactions, as the buttons and keys run them.
    void btUdrzbaClick();
    void btProhlidkyClick();
    void btOpravyClick();
    void btLekarnickaClick();
    void btPridatClick();
    void btUpravitClick();
    void btSmazatClick();
    void btSplnenoClick();
    void btHledatClick();
    void btNapovedaClick();
    void btZavritClick();
    // Writes the documents of the selected repair's expenditures into a folder the user picks.
    void pmExportRepairRelatedDocumentsClick();
    QMenu* repairMenu() const { return m_repairMenu; }
    QMenu* exportMenu() const { return PopupMenu2; }

    // Templates, print and PDF (MaintenanceTemplate.h, MaintenanceReport.h).
    QMenu* PopupMenu1 = nullptr; // Templates
    QAction* NacistSablU = nullptr;
    QAction* VytvoritSablU = nullptr;
    QAction* PrejitNaWebSablon = nullptr;
    QMenu* PopupMenu2 = nullptr; // Export
    QAction* PDF1 = nullptr;
    void NacistSablUClick();
    void VytvoritSablUClick();
    void PrejitNaWebSablonClick();
    void btTiskClick();
    void PDF1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void load(Maintenance::Category category);
    void buildColumns();
    void fillRows(const QList<Maintenance::ListRow>& rows, bool plainOdometer);
    // The room a due row's check box takes in the first column; 0 where rows have none.
    int checkBoxRoom() const;
    void setSearchCaption(bool back);
    // The least size that shows every text and button of the shown category and mode whole.
    void fitSize();
    void lvSeznamUdrItemChecked(QTreeWidgetItem* item);
    // Clears the tick of the selected row when Done did not record it.
    void untickSelected();
    void setUpOutputMenus();
    void translateOutputMenus();
    void setUpRepairDocuments();
    // The New or Edit dialog of the category; true when the list is to be loaded again.
    bool runEditDialog(Maintenance::EditMode mode, qint64 id);

    std::unique_ptr<Ui::TfmUdrzba> m_ui;
    SortableList* m_list = nullptr;
    TfmUdrzbaEdit* m_itemEdit = nullptr;
    TfmProhlidkyEdit* m_inspectionEdit = nullptr;
    TfmOprLekEdit* m_repairEdit = nullptr;
    QMenu* m_repairMenu = nullptr; // the repairs list's pop-up menu
    QAction* m_listDocuments = nullptr;
    QAction* m_exportDocuments = nullptr;
    Maintenance::Category m_category = Maintenance::Category::Udrzba;
    bool m_dueMode = false;
    bool m_updating = false;
    bool m_searchShown = false;
};

// The window of the run, made at its first use.
TfmUdrzba& fmUdrzba();
