#pragma once

#include <memory>

#include <QDialog>

class QStandardItemModel;
namespace Ui
{
class TfmDiag;
}

// The developer console ("Diagnostika"): lists tables and columns, drops a table, runs the
// developer's own SQL on the program's connection, clears a range of fuel names, repairs the
// expenditures' document columns and reconnects. Fixed Czech captions; not modal. The program
// offers it only when started with "-diag".
class TfmDiag : public QDialog
{
    Q_OBJECT

public:
    explicit TfmDiag(QWidget* parent = nullptr);
    ~TfmDiag() override;

public slots:
    void BitBtn1Click();       // list the user tables
    void BitBtn2Click();       // drop the selected table
    void BitBtn3Click();       // run moSQL as a query into the grid
    void BitBtn4Click();       // list the selected table's columns
    void btExecSQLClick();     // run moSQL as a statement
    void Button1Click();       // delete fuel names 34 to 107
    void btOpravVydajeClick(); // add the expenditures' document slot where it is missing
    void Button2Click();       // reconnect

private:
    // Runs a handler; a failure is shown in the platform's error box.
    template <typename F> void guarded(F&& work);
    QString selectedTable() const;

    std::unique_ptr<Ui::TfmDiag> m_ui;
    QStandardItemModel* m_rows;
};

// The console of the run: created on first use, shown non-modally and raised.
TfmDiag* ShowDiagnosticsConsole(QWidget* parent = nullptr);
