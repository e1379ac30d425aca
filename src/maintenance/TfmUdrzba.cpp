/*
 * Shows the current vehicle's records of one category at a time (maintenance, inspections, repairs
 * or first-aid kit) in one sortable list, in browse mode or due mode. showBrowse and showDue set
 * the mode and vehicle label, load a category and run the window modally, and showEvent then
 * translates the captions and shows or hides buttons by mode. load is the central path: it sets
 * the buttons, rebuilds the columns, clears the list and reads rows from the main database while
 * m_updating keeps check-box signals from acting. Add, Edit, Delete and Done act on the selected
 * row's id through the category's edit dialog or record functions, and then call reload. Search,
 * print, PDF, templates and repair documents work from the list as shown and from the shared
 * category, mode and search flags.
 */
#include "maintenance/TfmUdrzba.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/ButtonMenu.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/InputDialogs.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "maintenance/EditTexts.h"
#include "maintenance/ListPrint.h"
#include "maintenance/RepairRecords.h"
#include "maintenance/TemplateMenu.h"
#include "maintenance/TfmOprLekEdit.h"
#include "maintenance/TfmProhlidkyEdit.h"
#include "maintenance/TfmUdrzbaEdit.h"
#include "store/Database.h"
#include "ui_TfmUdrzba.h"

using namespace Maintenance;

namespace
{

// The designed sizes: the window's least size and the category buttons'.
constexpr QSize kMaintenanceMinimumSize(600, 400);
constexpr QSize kCategoryButtonSize(90, 60);

// Looks up a caption under the "Other" group of Preloz; the column headers use it.
QString other(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

// Widens a column of numbers to its widest cell; `extra` is room its cells take besides the text.
void fitNumberColumn(QTreeWidget* list, int column, int extra)
{
    // The width never shrinks: it is the larger of the current width and the widest cell plus
    // extra. For example, a current width of 100, a widest cell of 120 and extra 20 give 140.
    list->setColumnWidth(column, std::max(list->columnWidth(column), WidestCellWidth(list, column) + extra));
}

} // namespace

TfmUdrzba::TfmUdrzba(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmUdrzba>())
{
    m_ui->setupUi(this);
    setModal(true);
    m_list = new SortableList(m_ui->lvSeznamUdr, kOfficeSortArrows);
    // Sorted by the odometer from the first load, so the first click on it reverses the order.
    m_list->setSort(0, false);
    FollowListLook(m_ui->lvSeznamUdr, true);
    // The keys act on their press: a dialog closed by Enter must not let its release open Edit.
    PreviewKeyPresses(this, [this](QObject*, int key) {
        switch (key) {
        case Qt::Key_F1:
            btNapovedaClick();
            return true;
        case Qt::Key_Escape:
            btZavritClick();
            return true;
        case Qt::Key_Delete:
            btSmazatClick();
            return true;
        case Qt::Key_Insert:
            btPridatClick();
            return true;
        // Enter, Return and F2 all run Edit, which does nothing without a selected row.
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            btUpravitClick();
            return true;
        default:
            return false;
        }
    });

    // Each button runs the same method as its key above, so clicks and keys share one path.
    connect(m_ui->btUdrzba, &QToolButton::clicked, this, &TfmUdrzba::btUdrzbaClick);
    connect(m_ui->btProhlidky, &QToolButton::clicked, this, &TfmUdrzba::btProhlidkyClick);
    connect(m_ui->btOpravy, &QToolButton::clicked, this, &TfmUdrzba::btOpravyClick);
    connect(m_ui->btLekarnicka, &QToolButton::clicked, this, &TfmUdrzba::btLekarnickaClick);
    connect(m_ui->btPridat, &QPushButton::clicked, this, &TfmUdrzba::btPridatClick);
    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmUdrzba::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmUdrzba::btSmazatClick);
    connect(m_ui->btSplneno, &QPushButton::clicked, this, &TfmUdrzba::btSplnenoClick);
    connect(m_ui->btHledat, &QPushButton::clicked, this, &TfmUdrzba::btHledatClick);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmUdrzba::btNapovedaClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &TfmUdrzba::btZavritClick);
    // Only the user's click writes the setting; ticking it while showing does not.
    // A setting that could not be saved shows again as it stays.
    connect(m_ui->cbUpozornitPriStartu, &QCheckBox::clicked, this, [this](bool checked) {
        if (Settings::UpozornitPriStartu.write(checked))
            return;
        ShowSettingsNotSaved(settings());
        m_ui->cbUpozornitPriStartu->setChecked(Settings::UpozornitPriStartu.read());
    });
    // itemChanged fires for any change to an item, including the check states set while filling;
    // lvSeznamUdrItemChecked filters those out through m_updating.
    connect(m_ui->lvSeznamUdr, &QTreeWidget::itemChanged, this, &TfmUdrzba::lvSeznamUdrItemChecked);
    // A double-click edits the row, like Enter.
    connect(m_ui->lvSeznamUdr, &QTreeWidget::itemDoubleClicked, this, &TfmUdrzba::btUpravitClick);

    setUpOutputMenus();

    // The three edit dialogs are made once, with this window as parent, and runEditDialog reuses
    // them for every New and Edit.
    m_itemEdit = new TfmUdrzbaEdit(this);
    m_inspectionEdit = new TfmProhlidkyEdit(this);
    m_repairEdit = new TfmOprLekEdit(this);
    // Must run after setUpOutputMenus, because it adds an item to PopupMenu2, which that call
    // creates.
    setUpRepairDocuments();
}

void TfmUdrzba::setUpRepairDocuments()
{
    // The repairs list's pop-up menu and the Export button's menu both carry the item.
    m_repairMenu = new QMenu(this);
    m_repairMenu->setObjectName(QStringLiteral("PopupMenu3"));
    // Both items start without text; FormShow sets their translated caption each time the window
    // shows.
    m_listDocuments = m_repairMenu->addAction(AppIcon(96), QString());
    m_listDocuments->setObjectName(QStringLiteral("pmExportRepairRelatedDocuments"));
    m_exportDocuments = PopupMenu2->addAction(AppIcon(96), QString());
    m_exportDocuments->setObjectName(QStringLiteral("pmExportRepairRelatedDocuments2"));
    for (QAction* item : {m_listDocuments, m_exportDocuments})
        connect(item, &QAction::triggered, this, &TfmUdrzba::pmExportRepairRelatedDocumentsClick);
    // The request fires only where load has set CustomContextMenu, which is for repairs alone.
    connect(m_ui->lvSeznamUdr, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area the position comes in viewport coordinates, so it is mapped from the
        // viewport to the screen.
        m_repairMenu->popup(m_ui->lvSeznamUdr->viewport()->mapToGlobal(at));
    });
}

TfmUdrzba::~TfmUdrzba() = default;

void TfmUdrzba::showBrowse()
{
    const MainWindowApi* window = mainWindow();
    // Without a main window or a current vehicle (index below 0), nothing is shown.
    if (!window || window->currentVehicleIndex() < 0)
        return;
    // The mode is set before the load, because load and fillRows read it to choose the buttons and
    // the check boxes.
    m_dueMode = false;
    m_ui->lblVozidlo->setText(window->currentVehicleText());
    // Browse mode always opens on the maintenance category.
    btUdrzbaClick();
    execModal(this);
}

void TfmUdrzba::showDue(Category category)
{
    const MainWindowApi* window = mainWindow();
    if (!window || window->currentVehicleIndex() < 0)
        return;
    // Due mode is set before load, so LoadCategory reads only due rows and fillRows gives them
    // check boxes.
    m_dueMode = true;
    m_ui->lblVozidlo->setText(window->currentVehicleText());
    load(category);
    execModal(this);
}

void TfmUdrzba::showEvent(QShowEvent* event)
{
    // Runs on every show, after showBrowse or showDue has set the mode and label, so the captions
    // and button visibility follow the current language and mode.
    FormShow();
    QDialog::showEvent(event);
}

void TfmUdrzba::FormShow()
{
    // Each button is paired with its AppIcon index.
    const std::pair<QAbstractButton*, int> images[] = {
        {m_ui->btUdrzba, 21},   {m_ui->btProhlidky, 22}, {m_ui->btOpravy, 19}, {m_ui->btLekarnicka, 23},
        {m_ui->btPridat, 7},    {m_ui->btUpravit, 8},    {m_ui->btSmazat, 9},  {m_ui->btSplneno, 13},
        {m_ui->btNapoveda, 54}, {m_ui->btSablony, 5},    {m_ui->btHledat, 32}, {m_ui->btTisk, 30},
        {m_ui->btExport, 66}};
    for (const auto& [button, image] : images)
        button->setIcon(AppIcon(image));
    // The title carries the vehicle label that showBrowse or showDue set.
    setWindowTitle(DialogText("VehicleMaintenance") + QStringLiteral(" - ") + m_ui->lblVozidlo->text());
    m_ui->btUdrzba->setText(ButtonText("Maintenance"));
    m_ui->btProhlidky->setText(ButtonText("Inspections"));
    m_ui->btOpravy->setText(ButtonText("Repairs"));
    m_ui->btLekarnicka->setText(ButtonText("FirstAidKit"));
    m_ui->btSplneno->setText(ButtonText("Done"));
    m_ui->btPridat->setText(ButtonText("Add"));
    m_ui->btUpravit->setText(ButtonText("Edit"));
    m_ui->btSmazat->setText(ButtonText("Delete"));
    m_ui->btNapoveda->setText(ButtonText("Help"));
    m_ui->btSablony->setText(ButtonText("Templates"));
    m_ui->btTisk->setText(ButtonText("Print"));
    m_ui->btExport->setText(ButtonText("Export"));
    m_ui->btZavrit->setText(ButtonText("Close"));
    translateOutputMenus();
    // The search state resets on each show; showBrowse or showDue reloaded the list just before.
    setSearchCaption(false);
    m_listDocuments->setText(DialogText("dlgMntExportRepairRelatedDocuments"));
    m_exportDocuments->setText(DialogText("dlgMntExportRepairRelatedDocuments"));
    m_ui->cbUpozornitPriStartu->setText(Preloz(QStringLiteral("Settings"), QStringLiteral("AlertMeStartup")));
    m_ui->cbUpozornitPriStartu->setChecked(Settings::UpozornitPriStartu.read());
    ApplyListLook(m_ui->lvSeznamUdr, true);
    // Due mode: only Done and the categories that can be due.
    m_ui->btPridat->setVisible(!m_dueMode);
    m_ui->btUpravit->setVisible(!m_dueMode);
    m_ui->btSmazat->setVisible(!m_dueMode);
    m_ui->btOpravy->setVisible(!m_dueMode);
    m_ui->btSplneno->setVisible(m_dueMode);
    // In browse mode, Templates and Search are left to load, which shows them only for the
    // maintenance category.
    if (m_dueMode) {
        m_ui->btSablony->setVisible(false);
        m_ui->btHledat->setVisible(false);
    }
    // The size is refitted after the visibility changes, so it accounts only for the buttons that
    // are shown.
    fitSize();
}

void TfmUdrzba::fitSize()
{
    for (QToolButton* button : {m_ui->btUdrzba, m_ui->btProhlidky, m_ui->btOpravy, m_ui->btLekarnicka})
        button->setMinimumSize(kCategoryButtonSize.expandedTo(button->sizeHint()));
    KeepMinimumSize(this, kMaintenanceMinimumSize);
}

void TfmUdrzba::setSearchCaption(bool back)
{
    // printSnapshot and btHledatClick read this flag.
    m_searchShown = back;
    m_ui->btHledat->setText(ButtonText(back ? "Back" : "Search"));
    // "Back" and "Search" differ in length, so the size is refitted.
    fitSize();
}

qint64 TfmUdrzba::selectedId() const
{
    const QList<QTreeWidgetItem*> selected = m_ui->lvSeznamUdr->selectedItems();
    // The id comes from SortableList::rowId, which makeRow stored; with several rows selected, the
    // first one counts, and callers treat 0 as no selection.
    return selected.isEmpty() ? 0 : SortableList::rowId(selected.first()).toLongLong();
}

QList<QTreeWidgetItem*> TfmUdrzba::rowsInViewOrder() const
{
    QList<QTreeWidgetItem*> rows;
    // Walks the top-level items by index; print and PDF take their rows in this order.
    for (int i = 0; i < m_ui->lvSeznamUdr->topLevelItemCount(); ++i)
        rows << m_ui->lvSeznamUdr->topLevelItem(i);
    return rows;
}

void TfmUdrzba::reload()
{
    // Keeps the current category and mode, so a due list stays a due list.
    load(m_category);
}

void TfmUdrzba::btUdrzbaClick()
{
    load(Category::Udrzba);
}

void TfmUdrzba::btProhlidkyClick()
{
    load(Category::Prohlidky);
}

void TfmUdrzba::btOpravyClick()
{
    // Repairs have no due rows: in due mode the button is hidden, and this guard also ignores a
    // call.
    if (!m_dueMode)
        load(Category::Opravy);
}

void TfmUdrzba::btLekarnickaClick()
{
    load(Category::Lekarnicka);
}

void TfmUdrzba::buildColumns()
{
    QTreeWidget* list = m_ui->lvSeznamUdr;
    QStringList captions;
    QList<int> widths;
    // Each category sets its captions, default widths and sort kinds, one per column; the default
    // widths add up to 575 or 585 pixels.
    switch (m_category) {
    case Category::Udrzba:
        captions = {other("ColOdometer"), other("ColDate"), other("ColDescription")};
        widths = {100, 90, 385};
        m_list->setColumnKinds({SortKind::Number, SortKind::Date, SortKind::Text});
        break;
    case Category::Prohlidky:
    case Category::Lekarnicka:
        captions = {other("ColDate"), other("ColDescription")};
        widths = {100, 485};
        m_list->setColumnKinds({SortKind::Date, SortKind::Text});
        break;
    case Category::Opravy:
        captions = {other("ColDate"), other("ColDescription"),
                    CaptionWithUnit(other("Price"), Settings::CurrencySymbol(settings()))};
        widths = {90, 370, 115};
        m_list->setColumnKinds({SortKind::Date, SortKind::Text, SortKind::Number});
        break;
    }
    // A date column is at least as wide as the widest date (and a due row's check box).
    const int dateColumn = m_category == Category::Udrzba ? 1 : 0;
    // For example, maintenance's default of 90 becomes 95 if DateCellWidth returns 95.
    widths[dateColumn] =
        std::max(widths.at(dateColumn), DateCellWidth(list) + (dateColumn == 0 ? checkBoxRoom() : 0));
    // The column count is set on every load, because the categories have two or three columns.
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
}

void TfmUdrzba::fillRows(const QList<ListRow>& rows, bool plainOdometer)
{
    // The default locale supplies the group separators for the odometer.
    const QLocale locale;
    // Repair rows never get check boxes; only due-mode rows of the other categories do.
    const bool checkable = m_dueMode && m_category != Category::Opravy;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const ListRow& row : rows) {
        QTreeWidgetItem* item = nullptr;
        switch (m_category) {
        case Category::Udrzba:
            // An item watched by its date alone has no odometer to reach: its column stays blank
            // rather than showing the 0 it stores (here and in the print, which takes the list).
            item = m_list->makeRow({row.watch == 1  ? QString()
                                    : plainOdometer ? QString::number(row.odometer)
                                                    : locale.toString(row.odometer),
                                    DateFormat::FormatShortDate(row.date), row.description},
                                   row.id);
            // Sort values hold the raw number and date, so 9 sorts before 10, which a text sort of
            // "9" and "10" would reverse.
            SortableList::setSortValue(item, 0, row.odometer);
            SortableList::setSortValue(item, 1, row.date);
            break;
        case Category::Prohlidky:
        case Category::Lekarnicka:
            item = m_list->makeRow({DateFormat::FormatShortDate(row.date), row.description}, row.id);
            SortableList::setSortValue(item, 0, row.date);
            break;
        case Category::Opravy:
            item = m_list->makeRow(
                {DateFormat::FormatShortDate(row.date), row.description, FormatNumber(row.price, 2)}, row.id);
            SortableList::setSortValue(item, 0, row.date);
            SortableList::setSortValue(item, 2, row.price);
            break;
        }
        if (checkable)
            item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    // The rows are added in one batch after all are built.
    m_list->addRows(items);
    // The odometers and prices show whole, the due rows' check boxes beside them.
    if (m_category == Category::Udrzba)
        fitNumberColumn(m_ui->lvSeznamUdr, 0, checkBoxRoom());
    else if (m_category == Category::Opravy)
        fitNumberColumn(m_ui->lvSeznamUdr, 2, 0);
}

int TfmUdrzba::checkBoxRoom() const
{
    // Rows have no check box outside due mode or for repairs.
    if (!m_dueMode || m_category == Category::Opravy)
        return 0;
    const QStyle* style = m_ui->lvSeznamUdr->style();
    // The room is the style's indicator width plus its label spacing; for example, 16 and 6 give
    // 22 pixels.
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_ui->lvSeznamUdr) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_ui->lvSeznamUdr);
}

void TfmUdrzba::load(Category category)
{
    m_category = category;
    const bool maintenance = category == Category::Udrzba;
    // Templates and Search appear only for browse-mode maintenance; Print and Export appear for
    // maintenance and repairs in either mode.
    m_ui->btSablony->setVisible(maintenance && !m_dueMode);
    m_ui->btHledat->setVisible(maintenance && !m_dueMode);
    m_ui->btTisk->setVisible(maintenance || category == Category::Opravy);
    m_ui->btExport->setVisible(maintenance || category == Category::Opravy);
    // Only a repair has documents to export.
    const bool repairs = category == Category::Opravy;
    m_ui->lvSeznamUdr->setContextMenuPolicy(repairs ? Qt::CustomContextMenu : Qt::NoContextMenu);
    // The Export menu is shared by the maintenance and repair lists, so its documents item is
    // enabled only for repairs.
    m_exportDocuments->setEnabled(repairs);
    // A browse-mode switch to maintenance reloads the whole list, so any search caption is
    // dropped.
    if (maintenance && !m_dueMode)
        setSearchCaption(false);
    fitSize();

    // While m_updating is set, the check states set during the fill do not trigger Done.
    m_updating = true;
    buildColumns();
    m_ui->lvSeznamUdr->clear();
    QList<ListRow> rows;
    const bool loaded = Acting::Run(QStringLiteral("CantObtainData"), [&] {
        // The rows read before a failure are in the list when its message shows.
        const auto showRows = qScopeGuard([&] { fillRows(rows, false); });
        // The due limits come from today, the months and km settings and the current odometer.
        // LoadCategory receives the due flag only in due mode and never for repairs.
        const DueLimits limits =
            dueLimitsFor(Today(), Settings::UdrzbaMesice.read(), CurrentVehicleStatus().currentOdometer,
                         Settings::UdrzbaKm.read());
        LoadCategory(Database::main(), category, CurrentVehicleId(),
                     m_dueMode && category != Category::Opravy, limits, rows);
    });
    // Only the browse-mode maintenance list is sorted, by the column set in the constructor or the
    // user's last choice; the others keep the order LoadCategory returned.
    if (loaded && maintenance && !m_dueMode)
        m_list->sort();
    // The flag clears on failure as well, so later ticks act again.
    m_updating = false;
    // The category caption changes only after a successful load.
    if (!loaded)
        return;
    switch (category) {
    case Category::Udrzba:
        m_ui->lblKategorie->setText(DialogText("dlgMntMaintenance"));
        break;
    case Category::Prohlidky:
        m_ui->lblKategorie->setText(DialogText("dlgMntInspections"));
        break;
    case Category::Opravy:
        m_ui->lblKategorie->setText(DialogText("dlgMntRepairs"));
        break;
    case Category::Lekarnicka:
        m_ui->lblKategorie->setText(DialogText("dlgMntFAKit"));
        break;
    }
}

bool TfmUdrzba::runEditDialog(EditMode mode, qint64 id)
{
    switch (m_category) {
    case Category::Udrzba:
        // A false prepare skips the dialog, and false tells the caller not to reload.
        return m_itemEdit->prepare(mode, id) && execModal(m_itemEdit) == QDialog::Accepted;
    case Category::Prohlidky:
        return m_inspectionEdit->prepare(mode, id) && execModal(m_inspectionEdit) == QDialog::Accepted;
    case Category::Opravy:
    case Category::Lekarnicka:
        if (!m_repairEdit->prepare(m_category, mode, id))
            return false;
        // A Disconnect is stored at once, so a cancelled dialog may have changed the repair too.
        return execModal(m_repairEdit) == QDialog::Accepted || m_repairEdit->storedChanged();
    }
    return false;
}

void TfmUdrzba::btPridatClick()
{
    // The list reloads only when the dialog reports a change.
    if (runEditDialog(EditMode::New, 0))
        reload();
}

void TfmUdrzba::btUpravitClick()
{
    const qint64 id = selectedId();
    // Without a selection nothing opens.
    if (id != 0 && runEditDialog(EditMode::Edit, id))
        reload();
}

void TfmUdrzba::btSmazatClick()
{
    const qint64 id = selectedId();
    // Without a selection, or with the question declined, nothing is deleted.
    if (id == 0 || !ConfirmDeletion())
        return;
    bool deleted = false;
    // A failure reported by Acting::Run leaves the list as it is.
    if (!Acting::Run(QStringLiteral("CantDelRecord"),
                     [&] { deleted = DeleteRecord(Database::main(), m_category, id); }))
        return;
    // A false result without a failure shows the connected-record message and leaves the list
    // unchanged.
    if (!deleted) {
        ShowError(DialogText("dlgMntCantDelConnRecord"));
        return;
    }
    reload();
}

void TfmUdrzba::btSplnenoClick()
{
    const qint64 id = selectedId();
    // Repairs cannot be marked done.
    if (id == 0 || m_category == Category::Opravy)
        return;
    DonePlan plan;
    // PlanDone decides, from the last refuel odometer and today, whether the record is rescheduled
    // or deleted.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            plan = PlanDone(Database::main(), m_category, id, CurrentVehicleStatus().lastRefuelOdometer,
                            Today());
        })) {
        // Any failure clears the tick the user set, because the row was not recorded.
        untickSelected();
        return;
    }
    // This question is asked whatever the settings say about deletions.
    if (plan.kind == DonePlan::AskThenDelete &&
        AskYesNo(DialogText("ConfirmRecordDeletion"), DialogText("dlgMntDeleteRecordQuestionRecurrent"),
                 14) != ResultYes) {
        untickSelected();
        return;
    }
    // The message key follows the plan: rescheduling runs under "CantObtainData", and every other
    // plan runs under "CantDelRecord".
    if (!Acting::Run(plan.kind == DonePlan::Reschedule ? QStringLiteral("CantObtainData")
                                                       : QStringLiteral("CantDelRecord"),
                     [&] { ApplyDone(Database::main(), m_category, id, plan); })) {
        untickSelected();
        return;
    }
    // The reload reads the rows again and rebuilds the list, without the tick.
    reload();
}

void TfmUdrzba::untickSelected()
{
    // The row was not recorded as done, so its box does not say it was; the row stays selected.
    const QSignalBlocker blocker(m_ui->lvSeznamUdr);
    for (QTreeWidgetItem* item : m_ui->lvSeznamUdr->selectedItems())
        if (item->checkState(0) == Qt::Checked)
            item->setCheckState(0, Qt::Unchecked);
}

void TfmUdrzba::lvSeznamUdrItemChecked(QTreeWidgetItem* item)
{
    // Changes made during a load or search fill, and any change outside due mode, are ignored.
    if (m_updating || !m_dueMode)
        return;
    if (item->checkState(0) == Qt::Checked) {
        // The ticked row becomes current and selected, so selectedId in btSplnenoClick finds it.
        m_ui->lvSeznamUdr->setCurrentItem(item);
        item->setSelected(true);
        // Done reloads the list, which must not happen inside the item's own change.
        QMetaObject::invokeMethod(this, &TfmUdrzba::btSplnenoClick, Qt::QueuedConnection);
    } else {
        // Unticking a row only deselects it; nothing is written.
        item->setSelected(false);
    }
}

void TfmUdrzba::btHledatClick()
{
    if (m_category != Category::Udrzba)
        return;
    // The second click, reading "Back", restores the full maintenance list.
    if (m_searchShown) {
        load(Category::Udrzba);
        setSearchCaption(false);
        return;
    }
    QString text;
    // A cancelled or blank query leaves the list as it was.
    if (!InputQueryTranslated(DialogText("dlgMntMaintSearching"), DialogText("dlgMntEnterTextToSearch"),
                              text) ||
        text.trimmed().isEmpty())
        return;
    // Set while clearing and filling, as in load.
    m_updating = true;
    m_ui->lvSeznamUdr->clear();
    QList<ListRow> rows;
    // The search covers the current vehicle's maintenance items only.
    const bool found = Acting::Run(QStringLiteral("CantFindData"), [&] {
        SearchMaintenance(Database::main(), CurrentVehicleId(), text, rows);
    });
    if (found)
        fillRows(rows, true);
    m_updating = false;
    // After a failed search the full list loads again and the caption returns to Search.
    if (!found) {
        load(Category::Udrzba);
        setSearchCaption(false);
        return;
    }
    setSearchCaption(true);
}

void TfmUdrzba::btNapovedaClick()
{
    // The help page follows the program's web language.
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("udrzba-vozidla"))));
}

void TfmUdrzba::pmExportRepairRelatedDocumentsClick()
{
    const qint64 id = selectedId();
    if (id == 0 || m_category != Category::Opravy)
        return;
    // Returns an empty string when the user cancels the folder choice.
    const auto chooseFolder = [] {
        QString folder;
        return SelectFolderDialog(Preloz(QStringLiteral("Settings"), QStringLiteral("ChooseExportDir")),
                                  &folder)
                   ? folder
                   : QString();
    };
    // ExportRepairDocuments updates step through the reference, and the message lambda reads it
    // only when a failure occurs: "CantObtainData" while reading, "CantCreateFile" at any later
    // step.
    DocumentExportStep step = DocumentExportStep::Reading;
    Acting::Run(
        [&step] {
            return step == DocumentExportStep::Reading ? QStringLiteral("CantObtainData")
                                                       : QStringLiteral("CantCreateFile");
        },
        [&] { ExportRepairDocuments(Database::main(), id, chooseFolder, step); });
}

void TfmUdrzba::btZavritClick()
{
    // Escape also runs this, so dueMode() reads false after every close made through this method.
    m_dueMode = false;
    accept();
}

void TfmUdrzba::setUpOutputMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is created through the member's address, so the public pointers hold the menu's
    // items.
    const std::pair<QAction**, const char*> templateItems[] = {{&NacistSablU, "NacistSablU"},
                                                               {&VytvoritSablU, "VytvoritSablU"},
                                                               {&PrejitNaWebSablon, "PrejitNaWebSablon"}};
    for (const auto& [item, name] : templateItems) {
        *item = PopupMenu1->addAction(QString());
        (*item)->setObjectName(QLatin1String(name));
    }
    connect(NacistSablU, &QAction::triggered, this, &TfmUdrzba::NacistSablUClick);
    connect(VytvoritSablU, &QAction::triggered, this, &TfmUdrzba::VytvoritSablUClick);
    connect(PrejitNaWebSablon, &QAction::triggered, this, &TfmUdrzba::PrejitNaWebSablonClick);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PDF1 = PopupMenu2->addAction(AppIcon(56), QStringLiteral("PDF"));
    PDF1->setObjectName(QStringLiteral("PDF1"));
    connect(PDF1, &QAction::triggered, this, &TfmUdrzba::PDF1Click);
    // Templates and Export open their menu on press; Print acts at once on click.
    OpenMenuOnPress(m_ui->btSablony, PopupMenu1);
    connect(m_ui->btTisk, &QPushButton::clicked, this, &TfmUdrzba::btTiskClick);
    OpenMenuOnPress(m_ui->btExport, PopupMenu2);
}

void TfmUdrzba::translateOutputMenus()
{
    NacistSablU->setText(DialogText("dlgMntImportMT"));
    VytvoritSablU->setText(DialogText("dlgMntExportMT"));
    PrejitNaWebSablon->setText(DialogText("dlgMntTemplatesOnWeb"));
    // The web templates item is shown only when the web language is "cz", checked on every show.
    PrejitNaWebSablon->setVisible(WebLanguage() == QLatin1String("cz"));
}

void TfmUdrzba::VytvoritSablUClick()
{
    // A template is exported only when the list has rows.
    if (m_ui->lvSeznamUdr->topLevelItemCount() > 0)
        ExportTemplate(CurrentVehicleId(), m_ui->lblVozidlo->text());
}

void TfmUdrzba::NacistSablUClick()
{
    // Depending on the import's outcome, the maintenance list reloads or the window closes as
    // rejected.
    switch (ImportTemplate(this, CurrentVehicleId(), m_ui->lblVozidlo->text())) {
    case ImportOutcome::Nothing:
        break;
    case ImportOutcome::Reload:
        btUdrzbaClick();
        break;
    case ImportOutcome::CloseWindow:
        reject();
        break;
    }
}

void TfmUdrzba::PrejitNaWebSablonClick()
{
    OpenTemplatesPage();
}

// The list as shown, for print and PDF: maintenance items and repairs only.
static std::optional<PrintSnapshot> printSnapshot(Category category, const QString& vehicle, bool searchShown,
                                                  const QList<QTreeWidgetItem*>& items)
{
    // Inspections and first-aid-kit items give no snapshot, so print and PDF do nothing for them.
    if (category != Category::Udrzba && category != Category::Opravy)
        return std::nullopt;
    PrintSnapshot snapshot;
    snapshot.kind = category == Category::Opravy ? PrintKind::Repairs : PrintKind::Maintenance;
    snapshot.vehicle = vehicle;
    // The search flag counts only for the maintenance list, the only one Search fills.
    snapshot.searchShown = searchShown && category == Category::Udrzba;
    snapshot.shadeRows = Settings::BarevneRadky.read();
    for (const QTreeWidgetItem* item : items) {
        PrintRow row;
        if (snapshot.kind == PrintKind::Repairs) {
            row.datum = item->text(0);
            row.popis = item->text(1);
            // The price is taken from the raw sort value rather than the formatted text; the date
            // and description are printed as shown.
            row.cena = item->data(2, SortableList::SortValueRole).toDouble();
        } else {
            // The odometer is taken as shown, so date-watched items print with it blank.
            row.tachometr = item->text(0);
            row.datum = item->text(1);
            row.popis = item->text(2);
        }
        snapshot.rows << row;
    }
    return snapshot;
}

void TfmUdrzba::btTiskClick()
{
    if (const auto snapshot =
            printSnapshot(m_category, m_ui->lblVozidlo->text(), m_searchShown, rowsInViewOrder()))
        PrintList(this, *snapshot);
}

void TfmUdrzba::PDF1Click()
{
    if (const auto snapshot =
            printSnapshot(m_category, m_ui->lblVozidlo->text(), m_searchShown, rowsInViewOrder()))
        ExportListPdf(this, *snapshot);
}

TfmUdrzba& fmUdrzba()
{
    return ProgramWindow<TfmUdrzba>();
}
