/*
 * Drives a non-modal console on the main database. It lists user tables and a chosen table's
 * columns, drops the chosen table, and runs the memo's statement with or without showing its rows.
 * It can also delete a fixed range of nazvy_paliv rows, add a document slot to vydaje, and call
 * OdpojDBExecute then PripojDBExecute. Each database handler runs inside guarded, so a VozlogError
 * becomes a system error box. Each handler opens its own Transaction and reaches its commit only
 * after every statement has succeeded.
 */
#include "store/TfmDiag.h"

#include <QPointer>
#include <QSqlRecord>
#include <QStandardItemModel>

#include "core/SystemMessages.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/VersionCheck.h"
#include "ui_TfmDiag.h"

TfmDiag::TfmDiag(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmDiag>()), m_rows(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setModal(false);
    ui->DBGrid1->setModel(m_rows);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfmDiag::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfmDiag::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TfmDiag::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TfmDiag::BitBtn4Click);
    connect(ui->btExecSQL, &QPushButton::clicked, this, &TfmDiag::btExecSQLClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmDiag::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmDiag::Button2Click);
    connect(ui->btOpravVydaje, &QPushButton::clicked, this,
            [this] { guarded([] { btOpravVydajeClick(); }); });
}

TfmDiag::~TfmDiag() = default;

// Only VozlogError is caught and shown; any other exception leaves the handler.
template <typename F> void TfmDiag::guarded(F&& work)
{
    try {
        work();
    } catch (const VozlogError& e) {
        ShowSystemError(e.message());
    }
}

QString TfmDiag::selectedTable() const
{
    const QListWidgetItem* item = ui->ListBox1->currentItem();
    // The list can have a current item that is not selected; that counts as no choice, and the
    // caller then does nothing.
    return item && item->isSelected() ? item->text() : QString();
}

void TfmDiag::btOpravVydajeClick()
{
    AddDocumentSlot(Database::main(), QStringLiteral("vydaje"), 1);
}

void TfmDiag::BitBtn1Click()
{
    guarded([this] {
        const QStringList tables = Catalogue::UserTables(Database::main());
        ui->ListBox1->clear();
        ui->ListBox1->addItems(tables);
    });
}

void TfmDiag::BitBtn2Click()
{
    const QString table = selectedTable();
    if (table.isEmpty())
        return;
    guarded([this, &table] {
        m_rows->clear();
        Database& db = Database::main();
        Transaction tx(db);
        // The name comes from the catalogue; quoted, it cannot be read as anything but a name.
        Exec(db, QStringLiteral("DROP TABLE \"%1\"")
                     .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
        tx.commit();
    });
}

void TfmDiag::BitBtn3Click()
{
    guarded([this] {
        m_rows->clear();
        Database& db = Database::main();
        Transaction tx(db);
        QSqlQuery query = Exec(db, ui->moSQL->toPlainText());
        // The record is read from the executed query, so a statement that returns no columns
        // leaves an empty grid.
        const QSqlRecord record = query.record();
        QStringList headers;
        for (int i = 0; i < record.count(); ++i)
            headers << record.fieldName(i);
        m_rows->setColumnCount(record.count());
        m_rows->setHorizontalHeaderLabels(headers);
        while (query.next()) {
            QList<QStandardItem*> row;
            for (int i = 0; i < record.count(); ++i)
                row << new QStandardItem(query.value(i).toString());
            m_rows->appendRow(row);
        }
        // The result is released before the transaction commits.
        query.finish();
        tx.commit();
    });
}

void TfmDiag::BitBtn4Click()
{
    const QString table = selectedTable();
    if (table.isEmpty())
        return;
    guarded([this, &table] {
        const QStringList columns = Catalogue::Columns(Database::main(), table);
        ui->ListBox2->clear();
        ui->ListBox2->addItems(columns);
    });
}

void TfmDiag::btExecSQLClick()
{
    guarded([this] {
        m_rows->clear();
        Database& db = Database::main();
        Transaction tx(db);
        Exec(db, ui->moSQL->toPlainText());
        tx.commit();
    });
}

void TfmDiag::Button1Click()
{
    guarded([this] {
        m_rows->clear();
        Database& db = Database::main();
        Transaction tx(db);
        // Rows with ids 34 through 107 are deleted one statement at a time, each committed as it
        // runs, so a failure leaves the earlier deletions in place.
        for (int id = 34; id <= 107; ++id) {
            Exec(db, QStringLiteral("DELETE FROM nazvy_paliv WHERE id = ?"), {id});
            tx.commitRetaining();
        }
        tx.commit();
        ShowSystemMessage(QStringLiteral("ok"));
    });
}

void TfmDiag::Button2Click()
{
    // This handler is not wrapped in guarded, so an exception from either call is not shown here.
    m_rows->clear();
    OdpojDBExecute();
    PripojDBExecute();
}

TfmDiag* ShowDiagnosticsConsole(QWidget* parent)
{
    // There is one console per program: the QPointer turns null once the dialog is destroyed, and
    // only then is a new one made, with the parent given on that call.
    static QPointer<TfmDiag> console;
    if (!console) {
        console = new TfmDiag(parent);
        // Closing only hides the console, so the typed statement and the grid remain for the next
        // showing.
        console->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    console->show();
    console->raise();
    console->activateWindow();
    return console;
}
