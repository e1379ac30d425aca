#pragma once

#include <memory>

#include <QDialog>

#include "output/CsvImport.h"

class CsvImportModel;
class QAction;
class QMenu;

namespace Ui
{
class TfmImportCSV;
}

namespace Refuelling
{
class RefuellingCsvRules;
}

// Adds refuellings of the current vehicle from a CSV file: the file and its separator, a preview
// whose columns the pop-up menu PopupMenu1 assigns to the fields of a refuelling, one fuel and one
// payment for every row. "Check it" and "Start import" check every row alike and list all bad
// rows; the import stores all rows or none and closes the window with OK. One instance for the
// run: the separator and the skip box stay from one showing to the next, the grid does not.
class TfmImportCSV : public QDialog
{
    Q_OBJECT

public:
    explicit TfmImportCSV(QWidget* parent = nullptr);
    ~TfmImportCSV() override;

    Ui::TfmImportCSV* ui() const { return m_ui.get(); }
    CsvImportModel& model() const { return *m_model; }
    QMenu* PopupMenu1() const { return m_popup; }
    QString fileName() const { return m_fileName; }

    void BitBtn1Click();
    void cboOddelovacChange();
    void cbBez1RadkuClick();
    void PopupMenu1Popup();
    void btTestClick();
    void btImportClick();
    void btNapovedaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void translateCaptions();
    void fillCodeLists();
    void LoadPreview();
    // Reads every row of the chosen file into the grid; false (the failure shown) without a file
    // or when it cannot be read.
    bool readWholeFile();
    std::unique_ptr<Refuelling::RefuellingCsvRules> makeRules();
    // Lists the problems in one error box and selects the first bad row.
    void showProblems(const CsvProblems& problems);
    void assignSelectedColumn(int fieldId);

    std::unique_ptr<Ui::TfmImportCSV> m_ui;
    CsvImportModel* m_model;
    QMenu* m_popup;
    QList<QAction*> m_fieldItems; // Datum1 to Poznamka1, in the order of the fields
    QAction* m_unusedItem;
    QString m_fileName;
};

// Registers mmImportCSV: with a vehicle chosen, the window modally; the main list reloaded
// after OK.
void registerImportCommand();
