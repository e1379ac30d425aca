/*
 * Implements the ledger window for expenditures or incomes, with a list page and a tree page over
 * the same entries. The constructor copies the generated widgets into public members and deletes
 * the controls the kind lacks. It then builds the list page, tree page, choose-mode and export
 * helpers on those widgets before wiring signals, menus and keys. showEvent resets the window and
 * reloads the list inside one transaction. The record buttons act on targetId and reload the
 * active page after a change. updateNewSource copies the selection into the shared LedgerState
 * that a new entry starts from.
 */
#include "finance/TfmVydaje.h"

#include <utility>

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

#include "core/AppContext.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/LedgerDelete.h"
#include "finance/LedgerDocumentMenuItem.h"
#include "finance/LedgerMenus.h"
#include "finance/TfmFiltrPrijmy.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/Acting.h"
#include "gui/ButtonMenu.h"
#include "gui/DropDownCombo.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"
#include "store/VersionCheck.h"
#include "ui_TfmVydaje.h"

using namespace Finance;

namespace
{

constexpr int kListPageImage = 74;
// The least size of the window, unless its texts need more.
constexpr QSize kLeastSize(500, 400);
// Qt's key code for F14, bound to Edit in the key table below.
constexpr int kF14 = Qt::Key_F14;

} // namespace

TfmVydaje::TfmVydaje(QWidget* parent, const LedgerKind& kind)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmVydaje>()), m_kind(kind)
{
    m_ui->setupUi(this);
    setObjectName(kind.names.window);
    PageControl1 = m_ui->PageControl1;
    TabSheet1 = m_ui->TabSheet1;
    TabSheet2 = m_ui->TabSheet2;
    cboVydaje = m_ui->cboVydaje;
    cboMesic = m_ui->cboMesic;
    cboRok = m_ui->cboRok;
    lvVydaje = m_ui->lvVydaje;
    Label1 = m_ui->Label1;
    Label3 = m_ui->Label3;
    Label2 = m_ui->Label2;
    Label5 = m_ui->Label5;
    Label6 = m_ui->Label6;
    Label13 = m_ui->Label13;
    Label14 = m_ui->Label14;
    lblSoucet = m_ui->lblSoucet;
    lblPrijmy = m_ui->lblPrijmy;
    lblZustatek = m_ui->lblZustatek;
    Label4 = m_ui->Label4;
    cboVydajeStrom = m_ui->cboVydajeStrom;
    cboMesicStrom = m_ui->cboMesicStrom;
    cboRokStrom = m_ui->cboRokStrom;
    VST = m_ui->VST;
    lblSoucetStrom = m_ui->lblSoucetStrom;
    lblPrijmyStrom = m_ui->lblPrijmyStrom;
    lblZustatekStrom = m_ui->lblZustatekStrom;
    btPridat = m_ui->btPridat;
    btUpravit = m_ui->btUpravit;
    btSmazat = m_ui->btSmazat;
    btTisk = m_ui->btTisk;
    btExport = m_ui->btExport;
    btImport = m_ui->btImport;
    btKategorie = m_ui->btKategorie;
    btFiltr = m_ui->btFiltr;
    btRefresh = m_ui->btRefresh;
    btNapoveda = m_ui->btNapoveda;
    btZavrit = m_ui->btZavrit;
    btZvolit = m_ui->btZvolit;
    lvVydaje->setObjectName(kind.names.list);
    cboVydaje->setObjectName(kind.names.categoryCombo);
    cboVydajeStrom->setObjectName(kind.names.treeCategoryCombo);
    // This runs before the pages are built, so the pages receive nullptr for every label that was
    // removed.
    removeAbsentControls();
    // The pages call this lambda each time they need the vehicle, so they follow the current
    // vehicle instead of keeping an id.
    const auto vehicle = [this] { return vehicleId(); };
    m_listPage =
        new LedgerListPage(kind, lvVydaje, {cboVydaje, cboMesic, cboRok, lblSoucet, lblPrijmy, lblZustatek},
                           Label4, vehicle, this);
    // The tree page is given updateNewSource, so its focus changes also update the shared state.
    m_treePage = new LedgerTreePage(
        kind, VST,
        {cboVydajeStrom, cboMesicStrom, cboRokStrom, lblSoucetStrom, lblPrijmyStrom, lblZustatekStrom},
        vehicle, [this] { updateNewSource(); }, this);
    const QList<QPushButton*> browseButtons{btPridat, btUpravit,   btSmazat, btTisk,
                                            btExport, btKategorie, btRefresh};
    m_choose = std::make_unique<LedgerWindowChooseMode>(
        kind,
        LedgerWindowChooseMode::Controls{btZvolit, btZavrit, btImport, browseButtons, lvVydaje, PageControl1,
                                         TabSheet2},
        *m_listPage);
    m_exports = std::make_unique<LedgerPageExports>(this, kind, *m_listPage, *m_treePage,
                                                    [this] { return treePageActive(); });
    // setUpMenus comes after m_exports is built, because it asks m_exports for the export menu.
    setUpWindow();
    setUpMenus();
    // Choose mode hides the buttons that change or leave the list, and with them their keys.
    const QHash<int, QAbstractButton*> keyButtons{{Qt::Key_Insert, btPridat},
                                                  {Qt::Key_Delete, btSmazat},
                                                  {Qt::Key_F1, btNapoveda},
                                                  {Qt::Key_F5, btRefresh},
                                                  {kF14, btUpravit}};
    // QHash::value returns null for any key that is not in the table, which leaves that key
    // unbound.
    PreviewListWindowKeys(this, btZavrit, [keyButtons](int key) { return keyButtons.value(key); });
}

TfmVydaje::~TfmVydaje() = default;

void TfmVydaje::removeAbsentControls()
{
    // What the ledger lacks is not there at all, rather than hidden.
    const auto remove = [](auto*& widget) {
        // Deleting a child widget takes it out of its parent and layout. The null pointer is what
        // setUpWindow, translate and the button loops test for.
        delete widget;
        widget = nullptr;
    };
    if (!m_kind.showsIncomesAndBalance) {
        for (QLabel** label : {&Label5, &Label6, &lblPrijmy, &lblZustatek, &Label13, &Label14,
                               &lblPrijmyStrom, &lblZustatekStrom})
            remove(*label);
    }
    if (!m_kind.hasChooseMode)
        remove(btZvolit);
}

void TfmVydaje::setUpWindow()
{
    if (btZvolit)
        btZvolit->hide();
    connect(btImport, &QPushButton::clicked, this, &TfmVydaje::btImportClick);
    PageControl1->setTabIcon(PageControl1->indexOf(TabSheet1), AppIcon(kListPageImage));
    PageControl1->setTabIcon(PageControl1->indexOf(TabSheet2), AppIcon(kTreePageImage));
    lvVydaje->header()->setSectionsClickable(true);
    connect(lvVydaje->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_choose->selectionChanged();
        updateNewSource();
    });
    connect(lvVydaje, &QAbstractItemView::doubleClicked, this, [this] {
        // In choose mode a double click in the list does not open the editor, but a double click
        // in the tree always does.
        if (!chooseMode())
            btUpravitClick();
    });
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfmVydaje::updateNewSource);
    connect(VST, &QTreeView::doubleClicked, this, &TfmVydaje::btUpravitClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfmVydaje::pageChanged);
    const std::pair<QComboBox*, void (TfmVydaje::*)()> selectors[] = {
        {cboVydaje, &TfmVydaje::cboVydajeSelect},
        {cboMesic, &TfmVydaje::cboMesicSelect},
        {cboRok, &TfmVydaje::cboRokSelect},
        {cboVydajeStrom, &TfmVydaje::cboVydajeStromSelect},
        {cboMesicStrom, &TfmVydaje::cboMesicStromSelect},
        {cboRokStrom, &TfmVydaje::cboRokStromSelect}};
    // activated fires only on a user's choice, so when code sets a combo's index the page is not
    // reloaded a second time.
    for (const auto& [combo, select] : selectors)
        connect(combo, qOverload<int>(&QComboBox::activated), this, select);
    const std::pair<QPushButton*, void (TfmVydaje::*)()> clicks[] = {
        {btPridat, &TfmVydaje::btPridatClick},     {btUpravit, &TfmVydaje::btUpravitClick},
        {btSmazat, &TfmVydaje::btSmazatClick},     {btKategorie, &TfmVydaje::btKategorieClick},
        {btFiltr, &TfmVydaje::btFiltrClick},       {btRefresh, &TfmVydaje::btRefreshClick},
        {btNapoveda, &TfmVydaje::btNapovedaClick}, {btTisk, &TfmVydaje::btTiskClick},
        {btZvolit, &TfmVydaje::btZvolitClick}};
    // btZvolit is null when the kind has no choose mode.
    for (const auto& [button, click] : clicks)
        if (button)
            connect(button, &QPushButton::clicked, this, click);
    // Close accepts the dialog, which passes through done() and saves the tree layout.
    connect(btZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmVydaje::setUpMenus()
{
    const LedgerMenus menus = LedgerMenus::add(
        this, m_kind, LedgerRecordButtons{btPridat, btUpravit, btSmazat}, lvVydaje,
        [this] { return selectedIds().value(0); }, [this] { return focusedTreeEntryId(); });
    PopupMenu3 = menus.list;
    pmAttDocs = menus.listDocument ? menus.listDocument->submenu() : nullptr;
    pmAttDoc1 = menus.listDocument ? menus.listDocument->item() : nullptr;
    pmSloupce = menus.columns;
    pmKategorie = menus.categoryColumn;
    PopupMenu2 = menus.tree;
    pmNovyZaznam2 = menus.treeRecordItems.at(0);
    pmUpravitZaznam2 = menus.treeRecordItems.at(1);
    pmSmazatZaznam2 = menus.treeRecordItems.at(2);
    pmAttDocsTree = menus.treeDocument ? menus.treeDocument->submenu() : nullptr;
    pmAttDoc1Tree = menus.treeDocument ? menus.treeDocument->item() : nullptr;
    pmRozbalitVse = menus.expandAll;
    pmSbalitVse = menus.collapseAll;
    connect(pmKategorie, &QAction::triggered, this, &TfmVydaje::pmKategorieClick);
    connect(pmRozbalitVse, &QAction::triggered, this, &TfmVydaje::pmRozbalitVseClick);
    connect(pmSbalitVse, &QAction::triggered, this, &TfmVydaje::pmSbalitVseClick);
    // In choose mode the list shows no context menu.
    connect(lvVydaje, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!chooseMode())
            PopupMenu3->popup(lvVydaje->viewport()->mapToGlobal(pos));
    });
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(VST->viewport()->mapToGlobal(pos)); });

    PopupMenu1 = m_exports->addMenu();
    if (btExport)
        OpenMenuOnPress(btExport, PopupMenu1);
    Excel1 = m_exports->item(LedgerExport::Excel);
    Word1 = m_exports->item(LedgerExport::Word);
    CSV1 = m_exports->item(LedgerExport::Csv);
    HTML1 = m_exports->item(LedgerExport::Html);
    PDF1 = m_exports->item(LedgerExport::Pdf);
}

TfmFiltrVydaje& TfmVydaje::filterWindow()
{
    // The dialog is made once, as a child of this window, so its fields keep their values between
    // uses.
    if (!m_filter)
        m_filter = m_kind.isExpenditures() ? new TfmFiltrVydaje(this) : new TfmFiltrPrijmy(this);
    return *m_filter;
}

int TfmVydaje::vehicleId() const
{
    return CurrentVehicleId();
}

bool TfmVydaje::event(QEvent* event)
{
    // The base handles the event first, so the layout's minimum size is up to date when it is
    // read. For example, a layout minimum of 620 by 380 gives a window minimum of 620 by 400.
    const bool handled = QDialog::event(event);
    // The layout has taken its new measures (texts, selector items): the window cannot be made
    // so small that they are cut.
    if (event->type() == QEvent::LayoutRequest && layout())
        setMinimumSize(kLeastSize.expandedTo(layout()->totalMinimumSize()));
    return handled;
}

void TfmVydaje::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, one that comes from the window system, keeps the pages as they were.
    if (event->spontaneous())
        return;
    // Databases made before the document slot need its columns before any read.
    if (m_kind.repairsDocumentColumns)
        Acting::Run(QStringLiteral("CantObtainData"), [] { AddExpenditureDocumentSlot(Database::main()); });
    translate();
    VytvorSloupce();
    VytvorSloupceStromu();
    {
        // Blocking signals stops pageChanged from loading the list outside the transaction below.
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    // The tree is read when its page opens.
    m_treePage->clear();
    btFiltr->setEnabled(true);
    m_choose->forget();
    // The showing's reads share one transaction: each read on its own would end in a commit of its
    // own, which the engine writes through to the disk. A read that fails says so itself; a
    // database that cannot be read at all says so once, not once for each read.
    Acting::InTransaction(QStringLiteral("CantObtainData"), [this](Database&) {
        // The selectors are reset before cboVydajeSelect loads the list with them. The tree page
        // gets its selectors reset but stays unread.
        m_listPage->selectors().reset();
        m_treePage->selectors().reset();
        cboVydajeSelect();
    });
    CenterOnScreen(this);
}

void TfmVydaje::done(int result)
{
    // Every way of closing the window goes through done(), so the tree layout is always saved.
    m_treePage->saveLayout();
    QDialog::done(result);
}

void TfmVydaje::translate()
{
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), Preloz("Other", "List"));
    // The text is set only when TabSheet2 is actually a tab of PageControl1, since indexOf returns
    // -1 otherwise.
    if (const int treeTab = PageControl1->indexOf(TabSheet2); treeTab >= 0)
        PageControl1->setTabText(treeTab, Preloz("Other", "Tree"));
    const QString keys = m_kind.windowKeys;
    const auto text = [&keys](const char* key) { return Preloz("Dialogs", keys + QLatin1String(key)); };
    for (QLabel* total : {Label2, m_ui->Label10})
        total->setText(text("Total") + QLatin1Char(':'));
    if (m_kind.showsIncomesAndBalance) {
        for (QLabel* incomes : {Label5, Label13})
            incomes->setText(text("Incomes") + QLatin1Char(':'));
        for (QLabel* balance : {Label6, Label14})
            balance->setText(text("Balance") + QLatin1Char(':'));
    }
    for (QLabel* category : {Label1, m_ui->Label7})
        category->setText(Preloz(m_kind.categoryCaptionKey) + QLatin1Char(':'));
    for (QLabel* period : {Label3, m_ui->Label8})
        period->setText(text("Date"));
    Label4->setText(text("FilterLabel"));
    const struct {
        QPushButton* button;
        const char* key;
        int image;
    } buttons[] = {{btPridat, "Add", 7},           {btUpravit, "Edit", 8},   {btSmazat, "Delete", 9},
                   {btTisk, "Print", 30},          {btExport, "Export", 66}, {btImport, "Import", 44},
                   {btKategorie, "ManageCtg", -1}, {btFiltr, "Filter", 40},  {btRefresh, nullptr, 35},
                   {btNapoveda, "Help", 54},       {btZavrit, "Close", -1},  {btZvolit, "Choose", -1}};
    // Null buttons are skipped, a null key keeps the button's text, and an image of -1 leaves the
    // icon unchanged.
    for (const auto& b : buttons) {
        if (!b.button)
            continue;
        if (b.key)
            b.button->setText(Preloz("Buttons", b.key));
        if (b.image >= 0)
            b.button->setIcon(AppIcon(b.image));
    }
    btRefresh->setToolTip(Preloz("Hints", "RefreshList"));
    for (QMenu* documents : {pmAttDocs, pmAttDocsTree})
        if (documents)
            documents->setTitle(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    pmRozbalitVse->setText(Preloz("Other", "ExpandAll"));
    pmSbalitVse->setText(Preloz("Other", "CollapseAll"));
}

bool TfmVydaje::treePageActive() const
{
    return PageControl1->currentWidget() == TabSheet2;
}

void TfmVydaje::pageChanged()
{
    // Filtering applies only to the list page, so the Filter button is disabled on the tree page.
    btFiltr->setEnabled(!treePageActive());
    reloadActivePage();
    updateNewSource();
}

void TfmVydaje::reloadActivePage()
{
    if (treePageActive())
        cboVydajeStromSelect();
    else
        cboVydajeSelect();
}

void TfmVydaje::updateNewSource()
{
    LedgerState& s = state();
    if (treePageActive()) {
        s.selectedEntryId = focusedTreeEntryId();
        s.focusedCategoryId = focusedTreeCategoryId();
    } else {
        const QList<int> ids = selectedIds();
        // Only a single selected row serves as the source for a new entry; no selection or several
        // selected rows give 0.
        s.selectedEntryId = ids.size() == 1 ? ids.first() : 0;
        s.focusedCategoryId = 0;
    }
}

int TfmVydaje::targetId() const
{
    // On the list page the first selected id is used, or 0 when nothing is selected, which is what
    // QList::value returns out of range.
    return treePageActive() ? focusedTreeEntryId() : selectedIds().value(0);
}

void TfmVydaje::btImportClick()
{
    if (ShowLedgerImport(m_kind))
        btRefreshClick();
}

void TfmVydaje::btPridatClick()
{
    // The state is refreshed first, so the new entry starts from the selection as it is now.
    updateNewSource();
    if (NewLedgerEntry(m_kind, {state().selectedEntryId, state().focusedCategoryId}))
        reloadActivePage();
}

void TfmVydaje::btUpravitClick()
{
    const int id = targetId();
    // An id of 0 or less means nothing is targeted, and the editor is not opened.
    if (id > 0 && EditLedgerEntry(m_kind, id))
        reloadActivePage();
}

void TfmVydaje::btKategorieClick()
{
    ShowCategories(m_kind.ledger);
    // The page is reloaded however the categories window closed, since categories may have been
    // renamed or removed.
    reloadActivePage();
}

void TfmVydaje::btFiltrClick()
{
    // On the tree page the button does nothing.
    if (!treePageActive())
        m_listPage->filter([this]() -> TfmFiltrVydaje& { return filterWindow(); });
}

void TfmVydaje::btSmazatClick()
{
    const int id = targetId();
    if (id <= 0)
        return;
    if (!ConfirmDeletion(Preloz(m_kind.deleteQuestionKey)))
        return;
    bool deleted = false;
    Acting::Run(QStringLiteral("CantDelRecord"), [&] {
        Database& db = Database::main();
        SeriesScope scope = SeriesScope::OnlyThis;
        // An entry that belongs to a series asks whether to delete only it or the whole series.
        // Answering with no choice returns from the lambda with deleted still false, so nothing is
        // deleted and nothing is reloaded.
        if (SeriesOf(db, m_kind, id)) {
            const std::optional<SeriesScope> asked =
                AskSeriesScope(m_kind.windowKeys + QStringLiteral("RecurrentDelAllQuestion"));
            if (!asked)
                return;
            scope = *asked;
        }
        DeleteEntry(db, m_kind, id, scope);
        deleted = true;
    });
    if (deleted)
        reloadActivePage();
}

void TfmVydaje::btZvolitClick()
{
    // The window closes with OK only when the choose helper has read a choice.
    if (m_choose->readChosen())
        accept();
}

void TfmVydaje::btNapovedaClick()
{
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("prijmy-a-vydaje"))));
}

void TfmVydaje::pmKategorieClick()
{
    // When the setting cannot be saved, a notice is shown, and the check mark follows the value
    // read back.
    if (!ZobrazitKategorii.write(!ZobrazitKategorii.read()))
        ShowSettingsNotSaved(settings());
    pmKategorie->setChecked(ZobrazitKategorii.read());
    // The columns are rebuilt with or without the category column, and then the list is reloaded
    // to fill them.
    VytvorSloupce();
    cboVydajeSelect();
}
