/*
 * A non-modal developer console on the main database. Each button's slot wraps its database work
 * in guarded, which shows any failure with the engine's own message and ends that action at the
 * point of failure. ListBox1 holds the table names and feeds selectedTable; the drop and column
 * buttons do nothing without a selected table. Query results go into m_rows, the model behind
 * DBGrid1, and most actions clear it first so no stale rows remain. ShowDiagnosticsConsole returns
 * the window it gets from ShowProgramWindowInFront.
 */
#include "app/TfmDiag.h"

#include <algorithm>

#include <QStandardItemModel>
#include <QStyle>

#include "app/DatabaseConnection.h"
#include "gui/Acting.h"
#include "gui/ChosenRow.h"
#include "gui/ProgramWindow.h"
#include "gui/SystemMessages.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Diagnostics.h"
#include "store/VersionCheck.h"
#include "ui_TfmDiag.h"

TfmDiag::TfmDiag(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmDiag>()), m_rows(new QStandardItemModel(this))
{
    m_ui->setupUi(this);
    setModal(false);
    m_ui->DBGrid1->setModel(m_rows);
    // The table buttons act on the selected table: the one that shows as current.
    KeepCurrentRowChosen(m_ui->ListBox1);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmDiag::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TfmDiag::BitBtn2Click);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TfmDiag::BitBtn3Click);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TfmDiag::BitBtn4Click);
    connect(m_ui->btExecSQL, &QPushButton::clicked, this, &TfmDiag::btExecSQLClick);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TfmDiag::Button1Click);
    connect(m_ui->btOpravVydaje, &QPushButton::clicked, this, &TfmDiag::btOpravVydajeClick);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TfmDiag::Button2Click);
}

// Defined here, where Ui::TfmDiag is complete, because unique_ptr needs the full type to delete
// it.
TfmDiag::~TfmDiag() = default;

template <typename F> void TfmDiag::guarded(F&& work)
{
    // The console tells the engine's own message in the platform's box, without the program's
    // wording around it.
    if (const Acting::Tried tried = Acting::Try(work); tried.failure)
        ShowSystemError(tried.failure.message());
}

QString TfmDiag::selectedTable() const
{
    const QListWidgetItem* item = m_ui->ListBox1->currentItem();
    // A current row that is no longer selected counts as no table, which makes both table buttons
    // return early.
    return item && item->isSelected() ? item->text() : QString();
}

void TfmDiag::BitBtn1Click()
{
    guarded([this] {
        // Read before the list is cleared, so a failed read leaves the previous names in place.
        const QStringList tables = Catalogue::UserTables(Database::main());
        m_ui->ListBox1->clear();
        m_ui->ListBox1->addItems(tables);
        // Every table's name shows whole, up to the list's designed greatest width.
        m_ui->ListBox1->setMinimumWidth(
            std::min(m_ui->ListBox1->maximumWidth(), m_ui->ListBox1->sizeHintForColumn(0) +
                                                         2 * m_ui->ListBox1->frameWidth() +
                                                         style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    });
}

void TfmDiag::BitBtn2Click()
{
    const QString table = selectedTable();
    if (table.isEmpty())
        return;
    // table is captured by reference, which holds because guarded runs the work before returning.
    guarded([this, &table] {
        // Cleared before the drop, so the grid is empty even when the drop fails.
        m_rows->clear();
        DropTable(Database::main(), table);
    });
}

void TfmDiag::BitBtn3Click()
{
    guarded([this] {
        m_rows->clear();
        const QueryResult result = RunQuery(Database::main(), m_ui->moSQL->toPlainText());
        // Columns and headers come before the rows; each row's values become text items in result
        // order.
        m_rows->setColumnCount(result.columns.size());
        m_rows->setHorizontalHeaderLabels(result.columns);
        for (const QVariantList& values : result.rows) {
            QList<QStandardItem*> row;
            for (const QVariant& value : values)
                row << new QStandardItem(value.toString());
            m_rows->appendRow(row);
        }
    });
}

void TfmDiag::BitBtn4Click()
{
    const QString table = selectedTable();
    if (table.isEmpty())
        return;
    guarded([this, &table] {
        // Fetched before ListBox2 is cleared, so a failure keeps the old column list.
        const QStringList columns = Catalogue::Columns(Database::main(), table);
        m_ui->ListBox2->clear();
        m_ui->ListBox2->addItems(columns);
    });
}

void TfmDiag::btExecSQLClick()
{
    guarded([this] {
        m_rows->clear();
        RunStatement(Database::main(), m_ui->moSQL->toPlainText());
    });
}

void TfmDiag::Button1Click()
{
    guarded([this] {
        m_rows->clear();
        // "ok" appears only when the delete returned without a failure, since a failure ends the
        // work before this line.
        DeleteFuelNames(Database::main(), 34, 107);
        ShowSystemMessage(QStringLiteral("ok"));
    });
}

void TfmDiag::btOpravVydajeClick()
{
    guarded([] { AddExpenditureDocumentSlot(Database::main()); });
}

void TfmDiag::Button2Click()
{
    // Not guarded: this action reports no failure in the console's own error box.
    m_rows->clear();
    OdpojDBExecute();
    ConnectDatabaseOrEnd();
}

TfmDiag* ShowDiagnosticsConsole(QWidget* parent)
{
    // The address of the window that ShowProgramWindowInFront returns by reference.
    return &ShowProgramWindowInFront<TfmDiag>(parent);
}
