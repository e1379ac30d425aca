#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QList>

#include "output/CsvImport.h"

class CsvImportModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// What every CSV import window does alike, whatever it imports: the file field (a click on it
// or on BitBtn1 opens the file dialog), the skip box cbBez1Radku and the separator box
// cboOddelovac (both kept between showings, each change reloading the preview), the preview grid
// SG1 whose columns the pop-up menu PopupMenu1 assigns to the fields (Neprevzit1 clears a column;
// an item is disabled while its field stands above a column), Check (every row checked, every
// bad row listed by its file line, the first selected; values past the first row's columns named
// as left out), Import (the engine's check, backup and storing; the values left out named after
// it), Enter =
// Import (also in the separator box), Esc = Cancel, F1 = help. A window adds its own controls,
// its captions, its fields and its rules.
class CsvImportDialog : public QDialog
{
    Q_OBJECT

public:
    ~CsvImportDialog() override;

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
    // The window's controls, made by its form.
    struct Controls {
        QLineEdit* file;      // ledSouborCSV
        QPushButton* browse;  // BitBtn1
        QCheckBox* skipFirst; // cbBez1Radku
        QComboBox* separator; // cboOddelovac, items ";", ",", "TAB"
        QTableView* grid;     // SG1
        QPushButton* check;   // btTest
        QPushButton* import;  // btImport
        QPushButton* cancel;  // btStorno
        QPushButton* help;    // btNapoveda
    };
    // A pop-up item: its object name and the id of the field it assigns.
    struct FieldItem {
        const char* objectName;
        int fieldId;
    };

    explicit CsvImportDialog(QWidget* parent = nullptr);
    // Connects the controls (after the form is set up), makes the pop-up menu with Neprevzit1
    // and the items in this order, and lets the window see the keys of its controls first.
    void setUpImport(const Controls& controls, const QList<FieldItem>& items);

    // Each showing: the captions and lists of the window (its own controls too).
    virtual void prepareShowing() = 0;
    // The fields above the columns and the rules of the rows, read when they are needed.
    virtual QList<CsvField> importFields() const = 0;
    virtual std::unique_ptr<CsvImportRules> makeRules() = 0;
    // Whether the import may start (after the file has been chosen); false after saying why.
    virtual bool mayImport() { return true; }
    // The window's result when the backup failed (it told so itself and nothing was stored).
    virtual int resultAfterFailedBackup() const { return Rejected; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPreview();
    CsvReadOptions readOptions() const; // throws CsvError for a bad separator
    // What the reading of the whole file needs from the window: the file, the options and the
    // grid's assignments; none (the failure shown) for a bad separator.
    struct Reading {
        QString file;
        CsvReadOptions options;
        CsvTable table;
    };
    std::optional<Reading> prepareReading() const;
    // On the worker of the check or the import: every row of the file with the assignments, its
    // reading the first `share` of the progress; none (the failure shown) when it cannot be read.
    // A quote that the file never closes goes to `unclosedQuote` as the problem of its row, and the
    // table holds the rows before it.
    static std::optional<CsvTable> readWholeFile(Reading reading, double share,
                                                 std::optional<CsvProblem>* unclosedQuote);
    // The check of the rows read (CheckAll), with the unclosed quote, if any, after the problems of
    // the rows before it: the file's faults in their order.
    static CsvProblems checkRead(const CsvTable& table, const std::optional<CsvProblem>& unclosedQuote,
                                 CsvImportRules& rules, const CsvProgress& progress, CsvProblems* ignored);
    // Lists the problems in one error box and selects the first bad row.
    void showProblems(const CsvProblems& problems);
    void assignSelectedColumn(int fieldId);
    // Each column of the grid as wide as its widest cell, the field above it included.
    void fitColumns();

    Controls m_controls{};
    CsvImportModel* m_model;
    QMenu* m_popup;
    QAction* m_unusedItem = nullptr;
    QList<QAction*> m_fieldItems;
    QString m_fileName;
};
