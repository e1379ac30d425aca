/*
 * Runs the backup-management window: it reads the backup folder into m_rows, sorts them and
 * rebuilds the table from them. NactiZalohy is the reload path used by the show, Refresh and both
 * deletions; it refills m_rows, redraws and hands SortColumn and SortReverse to SortableList. The
 * list's sorter calls lvBkpColumnClick, which sorts m_rows and redraws while keeping the
 * selection. Choose and Delete act on the path from chosenBackup(); Choose accepts only after a
 * yes, and the caller does the restore.
 */
#include "app/TfmZaloha.h"

#include <algorithm>

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/DateFormat.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/ChosenRow.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "gui/StoredColor.h"
#include "store/Backup.h"
#include "ui_TfmZaloha.h"

namespace
{

constexpr qint32 kWindowColour = static_cast<qint32>(0xFF000005u); // the system's window colour
// Lower limits for the two columns; showRows widens them to fit the longest name and the long date
// format.
constexpr int kNameWidth = 320;
constexpr int kDateWidth = 130;

} // namespace

TfmZaloha::TfmZaloha(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmZaloha>())
{
    m_ui->setupUi(this);
    setWindowTitle(Preloz("Dialogs", "dlgBMCaption"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgBMChooseBkp"));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->btZvolit->setText(Preloz("Buttons", "Choose"));
    m_ui->btSmazat->setText(Preloz("Buttons", "Delete"));
    m_ui->btSmazatVse->setText(Preloz("Buttons", "DeleteAll"));
    m_ui->btZavrit->setText(Preloz("Buttons", "Close"));
    m_ui->btRefresh->setToolTip(Preloz("Hints", "RefreshBkpDir"));
    m_ui->btKAdr->setToolTip(Preloz("Hints", "BrowseBkpDir"));
    m_ui->btSmazat->setIcon(AppIcon(9));
    m_ui->btZvolit->setIcon(AppIcon(13));
    m_ui->btKAdr->setIcon(AppIcon(39));
    m_ui->btRefresh->setIcon(AppIcon(35));
    m_ui->btNapoveda->setIcon(AppIcon(54));

    // Newest first; the arrow shows while there are copies.
    m_sorting = new SortableList(m_ui->lvBkp, kHeaderIndicatorArrows);
    // The same call NactiZalohy makes for an empty list; setSort is used only once rows exist.
    m_sorting->presetSort(SortColumn, SortReverse);
    m_sorting->setSorter([this](int column, bool reversed) { lvBkpColumnClick(column, reversed); });
    connect(m_ui->lvBkp, &QTableWidget::cellDoubleClicked, this, [this] { btZvolitClick(); });
    // Choose and Delete take the selected copy: the one that shows as current.
    KeepCurrentRowChosen(m_ui->lvBkp);
    connect(m_ui->btZvolit, &QPushButton::clicked, this, &TfmZaloha::btZvolitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmZaloha::btSmazatClick);
    connect(m_ui->btSmazatVse, &QPushButton::clicked, this, &TfmZaloha::btSmazatVseClick);
    connect(m_ui->btRefresh, &QToolButton::clicked, this, &TfmZaloha::btRefreshClick);
    connect(m_ui->btKAdr, &QToolButton::clicked, this, &TfmZaloha::btKAdrClick);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmZaloha::btNapovedaClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::reject);
}

TfmZaloha::~TfmZaloha() = default;

void TfmZaloha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show caused by the window system, such as restoring a minimised window, keeps the list as
    // it is; only the program's own show reloads it.
    if (event->spontaneous())
        return;
    NactiZalohy(true);
    SeradDleData();
    m_ui->lvBkp->setFocus();
}

void TfmZaloha::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btZvolitClick();
        break;
    case Qt::Key_Delete:
        btSmazatClick();
        break;
    case Qt::Key_F5:
        btRefreshClick();
        break;
    case Qt::Key_F1:
        btNapovedaClick();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfmZaloha::NactiZalohy(bool UzivatelskeZalohy)
{
    m_folder = BackupFolder();
    m_rows.clear();
    // Rows are appended while the listing runs, so a failure part-way can leave a partial list in
    // m_rows.
    const Acting::Tried listing = Acting::Try([&] {
        for (const QFileInfo& file : ListBackups(UzivatelskeZalohy))
            m_rows.append(Row{file.fileName(), file.lastModified()});
    });
    if (listing.failure) {
        // The list empties before the failure is told.
        m_rows.clear();
        showRows(false);
        m_sorting->presetSort(SortColumn, SortReverse);
        listing.failure.tell(QStringLiteral("dlgCantObtainBkpData"));
        return;
    }
    showRows(false);
    if (m_rows.isEmpty())
        m_sorting->presetSort(SortColumn, SortReverse);
    else
        m_sorting->setSort(SortColumn, SortReverse);
}

void TfmZaloha::SeradDleData()
{
    if (m_rows.isEmpty())
        return;
    // With no rows, the order stays as NactiZalohy preset it.
    m_sorting->setSort(ColumnDate, true);
}

void TfmZaloha::lvBkpColumnClick(int column, bool reversed)
{
    SortColumn = column;
    SortReverse = reversed;
    // m_rows is sorted before the table is rebuilt; the selection is found again by full path,
    // because rows move.
    sortRows();
    showRows(true);
}

int TfmZaloha::lvBkpCompare(const Row& a, const Row& b) const
{
    int result = 0;
    if (SortColumn == ColumnDate)
        result = a.modified < b.modified ? -1 : (b.modified < a.modified ? 1 : 0);
    else
        result = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return SortReverse ? -result : result;
}

void TfmZaloha::sortRows()
{
    // stable_sort keeps rows with equal keys in the order they already had, so sorting again does
    // not shuffle ties.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const Row& a, const Row& b) { return lvBkpCompare(a, b) < 0; });
}

void TfmZaloha::showRows(bool keepSelection)
{
    QTableWidget* list = m_ui->lvBkp;
    // Read before clear(), which drops the items the selection refers to.
    const QString selected = keepSelection ? chosenBackup() : QString();
    list->clear();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({Preloz("Other", "ColName"), Preloz("Other", "ColDate")});
    list->setShowGrid(Settings::Mrizka.read());
    QFont font = list->font();
    // max(1, …) keeps a zero or negative stored size away from setPointSize.
    font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
    list->setFont(font);
    // The names and the dates show whole, in the list's font.
    int nameWidth = kNameWidth;
    for (const Row& row : std::as_const(m_rows))
        nameWidth = std::max(nameWidth, CellWidthFor(list, row.name));
    list->setColumnWidth(ColumnName, nameWidth);
    list->setColumnWidth(ColumnDate, std::max(kDateWidth, DateCellWidth(list, DateFormat::LongTimeFormat())));
    const bool coloured = Settings::BarevneRadky.read();
    const QColor oddColour = ColorFromStored(Settings::BarvaRadku.read());
    const QColor evenColour = ColorFromStored(kWindowColour);

    // Every call rebuilds all the items from m_rows; the table takes ownership of each item it is
    // given with setItem.
    list->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows.at(i);
        auto* name = new QTableWidgetItem(row.name);
        auto* date = new QTableWidgetItem(DateFormat::FormatDateTime(row.modified.toLocalTime()));
        if (coloured) {
            // Rows with odd numbers (the second, fourth, …) take the stored row colour, the others
            // the window colour.
            name->setBackground(i % 2 == 1 ? oddColour : evenColour);
            date->setBackground(i % 2 == 1 ? oddColour : evenColour);
        }
        list->setItem(i, ColumnName, name);
        list->setItem(i, ColumnDate, date);
        // An empty path (no earlier selection, or keepSelection false) selects nothing.
        if (!selected.isEmpty() && JoinPath(m_folder, row.name) == selected)
            list->selectRow(i);
    }
}

QString TfmZaloha::chosenBackup() const
{
    const QList<QTableWidgetItem*> items = m_ui->lvBkp->selectedItems();
    if (items.isEmpty())
        return QString();
    // The name comes from the row of the first selected item, whichever column that item is in.
    const QTableWidgetItem* name = m_ui->lvBkp->item(items.first()->row(), ColumnName);
    return name ? JoinPath(m_folder, name->text()) : QString();
}

void TfmZaloha::btZvolitClick()
{
    if (chosenBackup().isEmpty())
        return;
    if (AskYesNo(Preloz("Dialogs", "dlgBMConfirmBkpRestore"), Preloz("Dialogs", "dlgBMBkpRestoreQuestion"),
                 35) == ResultYes)
        accept();
}

void TfmZaloha::btSmazatClick()
{
    const QString path = chosenBackup();
    if (path.isEmpty())
        return;
    if (AskYesNo(Preloz("Dialogs", "dlgBMConfirmBkpDeletion"), Preloz("Dialogs", "dlgBMBkpDeletionQuestion"),
                 14) != ResultYes)
        return;
    // A failed removal is reported, but the list is reloaded in either case, so it shows what is
    // left.
    if (!QFile::remove(path))
        ShowWarning(Preloz("Dialogs", "dlgBMCantDelBkp"));
    NactiZalohy(true);
}

void TfmZaloha::btSmazatVseClick()
{
    if (AskYesNo(Preloz("Dialogs", "dlgBMConfirmBkpsDeletion"),
                 Preloz("Dialogs", "dlgBMBkpsDeletionQuestion"), 14) != ResultYes)
        return;
    // From the last row up, reading the folder again after each; a file that stays ends it.
    for (NactiZalohy(true); !m_rows.isEmpty(); NactiZalohy(true)) {
        // Each pass reloads before testing for emptiness, so files that disappeared by other means
        // drop out as well.
        if (!QFile::remove(JoinPath(m_folder, m_rows.last().name)))
            break;
    }
}

void TfmZaloha::btRefreshClick()
{
    NactiZalohy(true);
    // Refresh brings the date order, newest first, back over any column the user chose.
    SeradDleData();
}

void TfmZaloha::btKAdrClick()
{
    // Opens the folder BackupFolder() gives now, not m_folder from the last reload.
    OpenFolder(BackupFolder());
}

void TfmZaloha::btNapovedaClick()
{
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("sprava-zaloh"))));
}
