#include "finance/TfmVydaje.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/LedgerDelete.h"
#include "finance/LedgerExcelExport.h"
#include "finance/LedgerFileExports.h"
#include "finance/LedgerFilter.h"
#include "finance/LedgerListModel.h"
#include "finance/LedgerReport.h"
#include "finance/LedgerTree.h"
#include "finance/LedgerTreeModel.h"
#include "finance/LedgerWordExport.h"
#include "finance/TfmFiltrPrijmy.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/ColumnLayout.h"
#include "gui/DesktopPrograms.h"
#include "gui/DocumentSlotControls.h"
#include "gui/DropDownCombo.h"
#include "gui/ExportWriting.h"
#include "gui/FieldAids.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportPrinting.h"
#include "gui/ReportTemplateSlot.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/XlsxWriter.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"
#include "store/VersionCheck.h"
#include "ui_TfmVydaje.h"

using namespace Finance;
using Documents::DocumentTable;

namespace
{

const SettingKey<bool> ZobrazitKategorii{"sloupce", "ZobrazitKategorii", false};

constexpr int kDateColumn = 0;
constexpr int kDescriptionColumn = 1;
constexpr int kCategoryColumn = 3;
// The widest a description column grows to fit its texts.
constexpr int kWidestDescription = 600;
constexpr int kRowImage = 0;
constexpr int kSeriesRowImage = 80;
constexpr int kListPageImage = 74;
constexpr int kTreePageImage = 75;
// The least size of the window, unless its texts need more.
constexpr QSize kLeastSize(500, 400);
constexpr int kTreeColumnWidth = 150;
// The widest amount a row can show: the engine holds a decimal(8,2) amount in 32 bits.
constexpr Cents kWidestAmount = -2147483648LL;
// The widest count of a category's summary the columns are made for.
constexpr qint64 kWidestCount = 9999;
constexpr int kF14 = Qt::Key_F14;

Database& db()
{
    return Database::main();
}

QString withCurrency(Cents amount)
{
    return FormatAmount(amount) + QLatin1Char(' ') + Settings::CurrencySymbol(settings());
}

// The share of a PDF's progress that its layout takes; the painting of its pages takes the rest.
constexpr double kPdfLayoutShare = 0.9;

// The same for the Excel and Word files, which name their progress in its text.
ExportProgress textProgress()
{
    return [](const QString& text, double share) { LongOperation::Part().at(share, text); };
}

QString amountCaption()
{
    return CaptionWithUnit(Preloz("Other", "ColAmount"), Settings::CurrencySymbol(settings()));
}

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
    removeAbsentControls();
    m_list = {cboVydaje, cboMesic, cboRok, lblSoucet, lblPrijmy, lblZustatek, Label5, Label6, {}};
    m_tree = {cboVydajeStrom, cboMesicStrom, cboRokStrom, lblSoucetStrom, lblPrijmyStrom, lblZustatekStrom,
              Label13,        Label14,       {}};
    m_listModel = new LedgerListModel(AppIcon(kRowImage), AppIcon(kSeriesRowImage), this);
    lvVydaje->setModel(m_listModel);
    setUpWindow();
    setUpMenus();
    setUpTree();
    m_sorting = new SortableList(lvVydaje, kLedgerSortArrows);
    // After the list's own handler: the ledger remembers the sort for the run.
    connect(lvVydaje->header(), &QHeaderView::sectionClicked, this, [this] {
        if (m_sorting->sortColumn() < 0)
            return;
        state().sortColumn = m_sorting->sortColumn();
        state().sortReverse = m_sorting->sortReversed();
    });
    FollowListLook(lvVydaje, true);
    const auto buttonOf = [this](int key) -> QAbstractButton* {
        switch (key) {
        case Qt::Key_Insert:
            return btPridat;
        case Qt::Key_Delete:
            return btSmazat;
        case Qt::Key_F1:
            return btNapoveda;
        case Qt::Key_F5:
            return btRefresh;
        case kF14:
            return btUpravit;
        default:
            return nullptr;
        }
    };
    // Choose mode hides the buttons that change or leave the list, and with them their keys.
    PreviewListWindowKeys(this, btZavrit, buttonOf);
}

TfmVydaje::~TfmVydaje() = default;

void TfmVydaje::removeAbsentControls()
{
    // What the ledger lacks is not there at all, rather than hidden.
    const auto remove = [](auto*& widget) {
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
    Label4->hide();
    Label4->setFixedWidth(m_kind.filterLabelWidth);
    Label4->setWordWrap(m_kind.filterLabelWordWrap);
    Label4->installEventFilter(this);
    lvVydaje->header()->setSectionsClickable(true);
    lvVydaje->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvVydaje->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmKategorie->setText(Preloz("Other", "ColCategory"));
        pmKategorie->setChecked(ZobrazitKategorii.read());
        pmSloupce->popup(lvVydaje->header()->mapToGlobal(pos));
    });
    connect(lvVydaje->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (chooseMode())
            limitChosenRows();
        updateNewSource();
    });
    connect(lvVydaje, &QAbstractItemView::doubleClicked, this, [this] {
        if (!chooseMode())
            btUpravitClick();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfmVydaje::pageChanged);
    // The selector combos: the category list is read again at each drop-down, the years too;
    // closing a drop-down without a choice keeps the chosen item.
    for (PageSelectors* page : {&m_list, &m_tree}) {
        connect(page->category, &DropDownCombo::aboutToDropDown, this,
                [this, page] { fillCategories(*page); });
        connect(page->year, &DropDownCombo::aboutToDropDown, this, [this, page] { fillYears(*page); });
    }
    connect(cboVydaje, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboVydajeSelect);
    connect(cboMesic, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboMesicSelect);
    connect(cboRok, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboRokSelect);
    connect(cboVydajeStrom, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboVydajeStromSelect);
    connect(cboMesicStrom, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboMesicStromSelect);
    connect(cboRokStrom, qOverload<int>(&QComboBox::activated), this, &TfmVydaje::cboRokStromSelect);
    connect(btPridat, &QPushButton::clicked, this, &TfmVydaje::btPridatClick);
    connect(btUpravit, &QPushButton::clicked, this, &TfmVydaje::btUpravitClick);
    connect(btSmazat, &QPushButton::clicked, this, &TfmVydaje::btSmazatClick);
    connect(btKategorie, &QPushButton::clicked, this, &TfmVydaje::btKategorieClick);
    connect(btFiltr, &QPushButton::clicked, this, &TfmVydaje::btFiltrClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmVydaje::btRefreshClick);
    connect(btNapoveda, &QPushButton::clicked, this, &TfmVydaje::btNapovedaClick);
    connect(btTisk, &QPushButton::clicked, this, &TfmVydaje::btTiskClick);
    connect(btExport, &QPushButton::clicked, this, &TfmVydaje::btExportClick);
    if (btZvolit)
        connect(btZvolit, &QPushButton::clicked, this, &TfmVydaje::btZvolitClick);
    connect(btZavrit, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmVydaje::setUpMenus()
{
    // New, Edit and Delete of a pop-up menu do what their buttons do, while the buttons may.
    const auto addRecordItems = [this](QMenu* menu, const char* suffix) {
        const struct {
            const char* name;
            const char* key;
            int image;
            QPushButton* button;
        } items[] = {{"pmNovyZaznam", "NewRecord", 7, btPridat},
                     {"pmUpravitZaznam", "EditRecord", 8, btUpravit},
                     {"pmSmazatZaznam", "DeleteRecord", 9, btSmazat}};
        QList<QAction*> actions;
        for (const auto& item : items) {
            QAction* action = menu->addAction(AppIcon(item.image), QString());
            action->setObjectName(QLatin1String(item.name) + QLatin1String(suffix));
            QPushButton* button = item.button;
            const char* key = item.key;
            connect(menu, &QMenu::aboutToShow, this, [action, button, key] {
                action->setText(Preloz("MenuEdit", key));
                action->setEnabled(button->isEnabled());
            });
            connect(action, &QAction::triggered, button, &QPushButton::click);
            actions << action;
        }
        return actions;
    };
    // The document submenu of a pop-up menu; a ledger without documents has none.
    const auto addDocumentItem = [this](QMenu* menu, const char* submenuName, const char* itemName) {
        if (!m_kind.hasDocument)
            return std::pair<QMenu*, QAction*>{nullptr, nullptr};
        QMenu* submenu = menu->addMenu(QString());
        submenu->setObjectName(QLatin1String(submenuName));
        QAction* item = submenu->addAction(QString());
        item->setObjectName(QLatin1String(itemName));
        return std::pair{submenu, item};
    };

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    addRecordItems(PopupMenu3, "");
    std::tie(pmAttDocs, pmAttDoc1) = addDocumentItem(PopupMenu3, "pmAttDocs", "pmAttDoc1");
    if (pmAttDoc1) {
        connect(PopupMenu3, &QMenu::aboutToShow, this, [this] {
            m_documentId = selectedIds().value(0);
            prepareDocumentItem(pmAttDoc1, m_documentId);
        });
        connect(pmAttDoc1, &QAction::triggered, this, &TfmVydaje::pmAttDoc1Click);
    }
    connect(lvVydaje, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!chooseMode())
            PopupMenu3->popup(lvVydaje->viewport()->mapToGlobal(pos));
    });

    pmSloupce = new QMenu(this);
    pmSloupce->setObjectName(QStringLiteral("pmSloupce"));
    pmKategorie = pmSloupce->addAction(QString());
    pmKategorie->setObjectName(QStringLiteral("pmKategorie"));
    pmKategorie->setCheckable(true);
    connect(pmKategorie, &QAction::triggered, this, &TfmVydaje::pmKategorieClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const QList<QAction*> treeItems = addRecordItems(PopupMenu2, "2");
    pmNovyZaznam2 = treeItems.at(0);
    pmUpravitZaznam2 = treeItems.at(1);
    pmSmazatZaznam2 = treeItems.at(2);
    std::tie(pmAttDocsTree, pmAttDoc1Tree) = addDocumentItem(PopupMenu2, "pmAttDocsTree", "pmAttDoc1Tree");
    PopupMenu2->addSeparator();
    pmRozbalitVse = PopupMenu2->addAction(QString());
    pmRozbalitVse->setObjectName(QStringLiteral("pmRozbalitVse"));
    pmSbalitVse = PopupMenu2->addAction(QString());
    pmSbalitVse->setObjectName(QStringLiteral("pmSbalitVse"));
    if (pmAttDoc1Tree) {
        connect(PopupMenu2, &QMenu::aboutToShow, this, [this] {
            m_treeDocumentId = focusedTreeEntryId();
            prepareDocumentItem(pmAttDoc1Tree, m_treeDocumentId);
        });
        connect(pmAttDoc1Tree, &QAction::triggered, this, &TfmVydaje::pmAttDoc1TreeClick);
    }
    connect(pmRozbalitVse, &QAction::triggered, this, &TfmVydaje::pmRozbalitVseClick);
    connect(pmSbalitVse, &QAction::triggered, this, &TfmVydaje::pmSbalitVseClick);
    setUpExportMenu();
}

void TfmVydaje::setUpExportMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        QAction** item;
        const char* name;
        const char* caption;
        int image;
        void (TfmVydaje::*click)();
    } items[] = {{&Excel1, "Excel1", "Excel", 25, &TfmVydaje::Excel1Click},
                 {&Word1, "Word1", "Word", 27, &TfmVydaje::Word1Click},
                 {&CSV1, "CSV1", "CSV", 26, &TfmVydaje::CSV1Click},
                 {&HTML1, "HTML1", "HTML", 29, &TfmVydaje::HTML1Click},
                 {&PDF1, "PDF1", "PDF", 56, &TfmVydaje::PDF1Click}};
    for (const auto& item : items) {
        QAction* action = PopupMenu1->addAction(AppIcon(item.image), QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, this, item.click);
        *item.item = action;
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfmVydaje::PopupMenu1Popup);
}

void TfmVydaje::setUpTree()
{
    m_treeModel = new LedgerTreeModel(this);
    VST->setModel(m_treeModel);
    QHeaderView* header = VST->header();
    header->setSectionsMovable(true);
    m_treeSorting = new SortableList(VST, kHeaderIndicatorArrows);
    m_treeSorting->setSortsEmptyList(true); // the sort is the ledger's, kept for its next rows
    m_treeSorting->setSorter([this](int column, bool reversed) { treeHeaderClick(column, reversed); });
    m_treeLayout =
        std::make_unique<ColumnLayout>(header, ColumnLayoutKeys{m_kind.treeLayoutSection, kTreeColumnWidth});
    m_treeLayout->offerColumnMenu();
    // Rows are read when their category opens and dropped when it closes.
    connect(VST, &QTreeView::expanded, this, &TfmVydaje::loadTreeChildren);
    connect(VST, &QTreeView::collapsed, m_treeModel, &LedgerTreeModel::dropChildren);
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfmVydaje::updateNewSource);
    connect(VST, &QTreeView::doubleClicked, this, &TfmVydaje::btUpravitClick);
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(VST->viewport()->mapToGlobal(pos)); });
    FollowListLook(VST, true);
}

LedgerState& TfmVydaje::state() const
{
    return State(m_kind.ledger);
}

TfmFiltrVydaje& TfmVydaje::filterWindow()
{
    if (!m_filter)
        m_filter = m_kind.isExpenditures() ? new TfmFiltrVydaje(this) : new TfmFiltrPrijmy(this);
    return *m_filter;
}

void TfmVydaje::setChooseMode(bool choose, bool hideImport)
{
    const bool chooseFeature = choose && m_kind.hasChooseMode;
    for (QPushButton* b : {btPridat, btUpravit, btSmazat, btTisk, btExport, btKategorie, btRefresh})
        b->setVisible(!chooseFeature);
    btImport->setVisible(!(chooseFeature && hideImport));
    if (btZvolit)
        btZvolit->setVisible(chooseFeature);
    btZavrit->setVisible(true);
    lvVydaje->setSelectionMode(chooseFeature ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    lvVydaje->setContextMenuPolicy(chooseFeature ? Qt::NoContextMenu : Qt::CustomContextMenu);
    {
        // The tree page is no page of choose mode; the page shown is set at the showing.
        const QSignalBlocker blocker(PageControl1);
        const int treeTab = PageControl1->indexOf(TabSheet2);
        if (chooseFeature && treeTab >= 0)
            PageControl1->removeTab(treeTab);
        else if (!chooseFeature && treeTab < 0)
            PageControl1->insertTab(1, TabSheet2, AppIcon(kTreePageImage), Preloz("Other", "Tree"));
    }
    m_chosen.reset();
}

bool TfmVydaje::chooseMode() const
{
    return btZvolit && !btZvolit->isHidden();
}

std::optional<ChosenEntries> TfmVydaje::takeChosen()
{
    std::optional<ChosenEntries> chosen = std::move(m_chosen);
    m_chosen.reset();
    return chosen;
}

int TfmVydaje::vehicleId() const
{
    const MainWindowApi* main = mainWindow();
    return main ? main->currentVehicleId() : 0;
}

bool TfmVydaje::event(QEvent* event)
{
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
    if (event->spontaneous())
        return;
    // Databases made before the document slot need its columns before any read.
    if (m_kind.repairsDocumentColumns) {
        try {
            AddExpenditureDocumentSlot(db());
        } catch (const std::exception& e) {
            ShowStandardError(QStringLiteral("CantObtainData"), e);
        }
    }
    translate();
    VytvorSloupce();
    VytvorSloupceStromu();
    // The showing's reads share one transaction: each read on its own would end in a commit of its
    // own, which the engine writes through to the disk. A read that fails says so itself.
    std::optional<Transaction> reads;
    try {
        reads.emplace(db());
    } catch (const std::exception&) {
    }
    for (PageSelectors* page : {&m_list, &m_tree}) {
        fillMonths(*page);
        page->year->clear();
        page->year->addItem(Preloz("Other", "All_Vse"));
        page->category->clear();
        page->categories.clear();
        fillCategories(*page);
        page->category->setCurrentIndex(0);
    }
    {
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    // The tree is read when its page opens.
    m_treeModel->setCategories({}, ReadTreeLook());
    btFiltr->setEnabled(true);
    m_chosen.reset();
    cboVydajeSelect();
    // Nothing was written: a commit that fails loses nothing.
    try {
        if (reads)
            reads->commit();
    } catch (const std::exception&) {
    }
    CenterOnScreen(this);
}

void TfmVydaje::done(int result)
{
    if (m_treeLayout->restored()) {
        SettingsBatch batch;
        m_treeLayout->save(batch.ini());
        if (!batch.commit())
            NoteSettingsNotSaved(batch.ini());
    }
    QDialog::done(result);
}

void TfmVydaje::translate()
{
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), Preloz("Other", "List"));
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
    for (const auto& b : buttons) {
        if (!b.button)
            continue;
        if (b.key)
            b.button->setText(Preloz("Buttons", b.key));
        if (b.image >= 0)
            b.button->setIcon(AppIcon(b.image));
    }
    for (QMenu* documents : {pmAttDocs, pmAttDocsTree})
        if (documents)
            documents->setTitle(Preloz("Dialogs", "dlgVMAttachedDocuments"));
    pmRozbalitVse->setText(Preloz("Other", "ExpandAll"));
    pmSbalitVse->setText(Preloz("Other", "CollapseAll"));
}

void TfmVydaje::fillMonths(PageSelectors& page)
{
    page.month->clear();
    page.month->addItem(Preloz("Other", "All_Vsechny"));
    static const char* const kMonthKeys[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    const bool system = Settings::MesiceZeSystemu.read();
    for (int month = 1; month <= 12; ++month)
        page.month->addItem(system ? PrvniVelke(QLocale().standaloneMonthName(month, QLocale::LongFormat))
                                   : Preloz("Other", kMonthKeys[month - 1]));
    page.month->setCurrentIndex(0);
    FitComboToItems(page.month);
}

void TfmVydaje::fillCategories(PageSelectors& page)
{
    // Names may repeat: the chosen category is kept by its id.
    const int index = page.category->currentIndex();
    const int chosenId = index > 0 && index <= page.categories.size() ? page.categories.at(index - 1).id : 0;
    try {
        page.categories = ReadCategories(db(), m_kind);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    page.category->clear();
    page.category->addItem(Preloz("Other", "All_Vse"));
    int chosen = 0;
    for (int i = 0; i < page.categories.size(); ++i) {
        page.category->addItem(page.categories.at(i).name);
        if (page.categories.at(i).id == chosenId)
            chosen = i + 1;
    }
    page.category->setCurrentIndex(chosen);
    FitComboToItems(page.category);
}

void TfmVydaje::fillYears(PageSelectors& page)
{
    if (vehicleId() <= 0)
        return;
    const int year = page.year->currentIndex() > 0 ? page.year->currentText().toInt() : 0;
    QList<int> years;
    try {
        years = ReadYears(db(), m_kind, vehicleId());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    page.year->clear();
    page.year->addItem(Preloz("Other", "All_Vse"));
    for (int y : years)
        page.year->addItem(QString::number(y));
    page.year->setCurrentIndex(std::max(0, int(years.indexOf(year)) + 1));
    FitComboToItems(page.year);
}

ListSelection TfmVydaje::selectionOf(const PageSelectors& page) const
{
    ListSelection s;
    const int category = page.category->currentIndex();
    if (category > 0 && category <= page.categories.size())
        s.categoryId = page.categories.at(category - 1).id;
    if (page.year->currentIndex() > 0)
        s.period.year = page.year->currentText().toInt();
    s.period.month = std::max(0, page.month->currentIndex());
    return s;
}

ListSelection TfmVydaje::selection() const
{
    return selectionOf(m_list);
}

ListSelection TfmVydaje::treeSelection() const
{
    return selectionOf(m_tree);
}

bool TfmVydaje::monthChosen(PageSelectors& page)
{
    if (page.month->currentIndex() > 0 && page.year->currentIndex() <= 0) {
        ShowWarning(Preloz("Dialogs", "FilterNoYear"));
        page.month->setCurrentIndex(0);
        return false;
    }
    return true;
}

void TfmVydaje::yearChosen(PageSelectors& page)
{
    if (page.year->currentIndex() <= 0)
        page.month->setCurrentIndex(0);
}

namespace
{

// The selected rows of a list in list order.
QList<int> selectedRowsInOrder(const QAbstractItemView* list)
{
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

QList<int> TfmVydaje::selectedIds() const
{
    QList<int> ids;
    for (const int row : selectedRowsInOrder(lvVydaje))
        ids << m_listModel->row(row).id;
    return ids;
}

bool TfmVydaje::treePageActive() const
{
    return PageControl1->currentWidget() == TabSheet2;
}

int TfmVydaje::focusedTreeEntryId() const
{
    const LedgerRow* row = m_treeModel->entry(VST->currentIndex());
    return row ? row->id : 0;
}

int TfmVydaje::focusedTreeCategoryId() const
{
    const TreeCategory* category = m_treeModel->category(VST->currentIndex());
    return category ? category->id : 0;
}

void TfmVydaje::VytvorSloupce()
{
    QStringList captions = {Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"), amountCaption()};
    // Dates and amounts show whole, whatever the locale writes them as; a row's picture stands
    // before its date.
    const int picture = lvVydaje->iconSize().isValid()
                            ? lvVydaje->iconSize().width()
                            : lvVydaje->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lvVydaje);
    QList<int> widths = {std::max(90, DateCellWidth(lvVydaje) + picture + 4), 395,
                         std::max(80, CellWidthFor(lvVydaje, FormatAmount(kWidestAmount)))};
    if (ZobrazitKategorii.read()) {
        captions << Preloz("Other", "ColCategory");
        widths << 150;
    }
    // Emptied as a cleared list is: what New copies from goes with the selection.
    lvVydaje->selectionModel()->clear();
    m_listModel->setCaptions(captions);
    for (int i = 0; i < widths.size(); ++i)
        lvVydaje->setColumnWidth(i, widths.at(i));
    // The amount stays in view however small the window.
    KeepFirstColumnsInView(lvVydaje, 3);
    m_sorting->setColumnKinds({SortKind::Date, SortKind::Text, SortKind::Number, SortKind::Text});
    // A sort on the category column falls back to the date when the column goes.
    if (state().sortColumn >= m_listModel->columnCount()) {
        state().sortColumn = kDateColumn;
        state().sortReverse = false;
    }
    m_sorting->resetSort();
}

void TfmVydaje::VytvorSloupceStromu()
{
    m_treeModel->setCaptions(
        {Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"), amountCaption()});
    // The date of a row below its category, a category's summary and a row's amount show whole;
    // a stored layout keeps its own widths.
    const QString currency = Settings::CurrencySymbol(settings());
    int summaryWidth = 0;
    for (const qint64 count : {qint64(1), qint64(2), kWidestCount})
        summaryWidth =
            std::max(summaryWidth, CellWidthFor(VST, CategorySummary(count, kWidestAmount, currency)));
    const QList<int> widths{std::max(kTreeColumnWidth, DateCellWidth(VST) + 2 * VST->indentation()),
                            std::max(kTreeColumnWidth, summaryWidth),
                            std::max(kTreeColumnWidth, CellWidthFor(VST, FormatAmount(kWidestAmount) +
                                                                             QLatin1Char(' ') + currency))};
    for (int column = 0; column < widths.size(); ++column)
        m_treeLayout->setDefaultWidth(column, widths.at(column));
    m_treeLayout->setDesigned(widths);
    m_treeLayout->restore(settings());
    KeepFirstColumnsInView(VST, 3);
    showTreeSort();
}

void TfmVydaje::showRows(QList<LedgerRow> rows, bool markSeries)
{
    lvVydaje->selectionModel()->clear();
    m_listModel->setRows(std::move(rows), markSeries);
    // A longer description or category widens its column (a description up to a limit, beyond
    // which it ends elided); the amount stays in view however small the window.
    const QList<LedgerRow>& shown = m_listModel->rows();
    for (const int column : {kDescriptionColumn, kCategoryColumn}) {
        if (column >= m_listModel->columnCount())
            continue;
        const int widest = WidestTextWidth(lvVydaje, shown.size(), [&shown, column](qsizetype i) {
            return column == kDescriptionColumn ? shown.at(i).description : shown.at(i).category;
        });
        lvVydaje->setColumnWidth(
            column, std::max(lvVydaje->columnWidth(column),
                             column == kDescriptionColumn ? std::min(widest, kWidestDescription) : widest));
    }
    KeepFirstColumnsInView(lvVydaje, 3);
    applySort();
}

void TfmVydaje::applySort()
{
    const LedgerState& s = state();
    if (m_listModel->rowCount() == 0)
        return;
    if (m_sorting->sortColumn() == s.sortColumn && m_sorting->sortReversed() == s.sortReverse) {
        m_sorting->sort();
        return;
    }
    m_sorting->resetSort();
    m_sorting->clickHeader(s.sortColumn);
    if (s.sortReverse)
        m_sorting->clickHeader(s.sortColumn);
}

void TfmVydaje::showSums(PageSelectors& page, Cents total, std::optional<Cents> incomes)
{
    page.total->setText(withCurrency(total));
    if (!m_kind.showsIncomesAndBalance)
        return;
    const bool shown = incomes.has_value();
    page.incomes->setText(shown ? withCurrency(*incomes) : QString());
    page.balance->setText(shown ? withCurrency(*incomes - total) : QString());
    page.incomes->setVisible(shown);
    page.balance->setVisible(shown);
}

void TfmVydaje::setFiltered(bool filtered)
{
    state().filtered = filtered;
    Label4->setVisible(filtered);
}

void TfmVydaje::cboVydajeSelect()
{
    const ListSelection s = selection();
    LedgerList list;
    try {
        list = LoadList(db(), m_kind, vehicleId(), s);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    // Incomes go with every category only.
    showSums(m_list, list.total, s.categoryId > 0 ? std::nullopt : list.incomes);
    const bool markSeries = m_kind.marksSeriesRows && Settings::OdlisitOpakovaneVydaje.read();
    showRows(std::move(list.rows), markSeries);
    setFiltered(false);
}

void TfmVydaje::cboMesicSelect()
{
    if (monthChosen(m_list))
        cboVydajeSelect();
}

void TfmVydaje::cboRokSelect()
{
    yearChosen(m_list);
    cboVydajeSelect();
}

void TfmVydaje::cboVydajeStromSelect()
{
    const ListSelection s = treeSelection();
    LedgerSums sums;
    QList<TreeCategory> categories;
    try {
        sums = LoadSums(db(), m_kind, vehicleId(), s);
        categories = LoadTreeCategories(db(), m_kind, vehicleId(), s);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    showSums(m_tree, sums.total, s.categoryId > 0 ? std::nullopt : sums.incomes);
    m_treeModel->sortChildren(state().treeSortColumn, state().treeSortReverse);
    m_treeModel->setCategories(categories, ReadTreeLook());
    widenTreeColumns();
    showTreeSort();
    updateNewSource();
}

void TfmVydaje::cboMesicStromSelect()
{
    if (monthChosen(m_tree))
        cboVydajeStromSelect();
}

void TfmVydaje::cboRokStromSelect()
{
    yearChosen(m_tree);
    cboVydajeStromSelect();
}

void TfmVydaje::pageChanged()
{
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
        s.selectedEntryId = ids.size() == 1 ? ids.first() : 0;
        s.focusedCategoryId = 0;
    }
}

int TfmVydaje::targetId() const
{
    return treePageActive() ? focusedTreeEntryId() : selectedIds().value(0);
}

void TfmVydaje::treeHeaderClick(int column, bool reversed)
{
    state().treeSortColumn = column;
    state().treeSortReverse = reversed;
    m_treeModel->sortChildren(column, reversed);
}

void TfmVydaje::showTreeSort()
{
    const LedgerState& s = state();
    m_treeSorting->showSort(s.treeSortColumn, s.treeSortReverse);
}

void TfmVydaje::loadTreeChildren(const QModelIndex& category)
{
    const TreeCategory* node = m_treeModel->category(category);
    if (!node || m_treeModel->childrenLoaded(category))
        return;
    QList<LedgerRow> rows;
    try {
        // The period as the page's selectors hold it now.
        rows = LoadTreeChildren(db(), m_kind, vehicleId(), node->id, treeSelection().period);
    } catch (const std::exception& e) {
        VST->collapse(category);
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    m_treeModel->setChildren(category, rows);
    // The rows show once the category has opened.
    QTimer::singleShot(0, this, &TfmVydaje::widenTreeColumns);
}

void TfmVydaje::pmRozbalitVseClick()
{
    try {
        expandWholeTree();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
}

void TfmVydaje::expandWholeTree()
{
    // Every category's rows in one read.
    QList<SnapshotCategory> tree;
    UnreadTreeRows unread = copyTree(tree);
    ReadTreeRows(db(), m_kind, unread);
    expandTree(unread);
}

void TfmVydaje::expandTree(const UnreadTreeRows& unread)
{
    for (int row = 0; row < m_treeModel->rowCount(); ++row) {
        const QModelIndex category = m_treeModel->index(row, 0);
        const TreeCategory* node = m_treeModel->category(category);
        if (!node || !node->expandable())
            continue;
        if (!m_treeModel->childrenLoaded(category))
            m_treeModel->setChildren(category, unread.rows.value(node->id));
        VST->expand(category);
    }
    widenTreeColumns();
}

void TfmVydaje::widenTreeColumns()
{
    const QAbstractItemView* view = VST; // its own column hint is protected
    // A longer category name or description widens its column (a description up to a limit,
    // beyond which it ends elided); the amount stays in view however small the window.
    VST->setColumnWidth(0, std::max(VST->columnWidth(0), view->sizeHintForColumn(0)));
    VST->setColumnWidth(
        1, std::max(VST->columnWidth(1), std::min(view->sizeHintForColumn(1), kWidestDescription)));
    KeepFirstColumnsInView(VST, 3);
}

void TfmVydaje::pmSbalitVseClick()
{
    for (int row = 0; row < m_treeModel->rowCount(); ++row)
        VST->collapse(m_treeModel->index(row, 0));
}

void TfmVydaje::prepareDocumentItem(QAction* item, int id)
{
    CaptionDocumentItem(item, nullptr);
    if (id <= 0)
        return;
    QList<Documents::StoredDocument> names;
    try {
        names = Documents::ReadStoredNames(db(), DocumentTable::Expenditures, id);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    CaptionDocumentItem(item, names.isEmpty() ? nullptr : &names.first());
}

void TfmVydaje::openDocument(int id)
{
    if (id > 0 && m_kind.hasDocument)
        ShowStoredDocument(this, DocumentTable::Expenditures, id, 1);
}

void TfmVydaje::pmAttDoc1Click()
{
    openDocument(m_documentId);
}

void TfmVydaje::pmAttDoc1TreeClick()
{
    openDocument(m_treeDocumentId);
}

void TfmVydaje::btRefreshClick()
{
    reloadActivePage();
}

void TfmVydaje::btImportClick()
{
    if (ShowLedgerImport(m_kind))
        btRefreshClick();
}

void TfmVydaje::btPridatClick()
{
    updateNewSource();
    if (NewLedgerEntry(m_kind, {state().selectedEntryId, state().focusedCategoryId}))
        reloadActivePage();
}

void TfmVydaje::btUpravitClick()
{
    const int id = targetId();
    if (id > 0 && EditLedgerEntry(m_kind, id))
        reloadActivePage();
}

void TfmVydaje::btKategorieClick()
{
    ShowCategories(m_kind.ledger);
    reloadActivePage();
}

void TfmVydaje::btFiltrClick()
{
    if (treePageActive())
        return;
    QList<Category> categories;
    try {
        categories = ReadCategories(db(), m_kind);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    TfmFiltrVydaje& dialog = filterWindow();
    dialog.prepare(categories);
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    state().filter = dialog.filter();
    for (QLabel* label : {lblPrijmy, lblZustatek}) {
        if (label) {
            label->clear();
            label->hide();
        }
    }
    std::optional<FilteredRows> rows;
    try {
        rows = LoadFiltered(db(), m_kind, vehicleId(), state().filter);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (!rows)
        return;
    showRows(std::move(rows->rows), false);
    lblSoucet->setText(withCurrency(rows->total));
    setFiltered(true);
}

void TfmVydaje::btSmazatClick()
{
    const int id = targetId();
    if (id <= 0)
        return;
    if (!ConfirmDeletion(Preloz(m_kind.deleteQuestionKey)))
        return;
    try {
        SeriesScope scope = SeriesScope::OnlyThis;
        if (SeriesOf(db(), m_kind, id)) {
            const std::optional<SeriesScope> asked =
                AskSeriesScope(m_kind.windowKeys + QStringLiteral("RecurrentDelAllQuestion"));
            if (!asked)
                return;
            scope = *asked;
        }
        DeleteEntry(db(), m_kind, id, scope);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantDelRecord"), e);
        return;
    }
    reloadActivePage();
}

void TfmVydaje::limitChosenRows()
{
    const QList<int> selected = selectedRowsInOrder(lvVydaje);
    for (int i = 0; i < selected.size() - kMaxChosen; ++i)
        lvVydaje->selectionModel()->select(m_listModel->index(selected.at(i), 0),
                                           QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TfmVydaje::btZvolitClick()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    try {
        m_chosen = ReadChosen(db(), m_kind, ids);
    } catch (const std::exception& e) {
        m_chosen.reset();
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    accept();
}

void TfmVydaje::btNapovedaClick()
{
    platform().openUrl(
        QUrl(WebAddresses::HelpTopicPage(appContext().WebLanguage, QStringLiteral("prijmy-a-vydaje"))));
}

void TfmVydaje::pmKategorieClick()
{
    if (!ZobrazitKategorii.write(!ZobrazitKategorii.read()))
        ShowSettingsNotSaved(settings());
    pmKategorie->setChecked(ZobrazitKategorii.read());
    VytvorSloupce();
    cboVydajeSelect();
}

bool TfmVydaje::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        cboVydajeSelect();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TfmVydaje::PageCopy TfmVydaje::copyPage() const
{
    PageCopy copy;
    LedgerSnapshot& s = copy.snapshot;
    s.kind = &m_kind;
    s.page = treePageActive() ? LedgerPage::Tree : LedgerPage::List;
    const PageSelectors& page = s.isList() ? m_list : m_tree;
    s.yearText = page.year->currentText();
    s.monthText = page.month->currentText();
    s.categoryText = page.category->currentText();
    s.totalText = page.total->text();
    const MainWindowApi* main = mainWindow();
    s.vehicle = main ? main->currentVehicleText() : QString();
    s.currency = Settings::CurrencySymbol(settings());
    s.now = Now();
    s.shadeRows = Settings::BarevneRadky.read();
    s.categoryCell = ZobrazitKategorii.read();
    if (s.isList()) {
        s.filtered = state().filtered;
        if (s.filtered) {
            // The filter as the dialog held it when it was applied.
            const LedgerFilter& f = state().filter;
            s.filter = {f.useDates,
                        f.from,
                        f.to,
                        f.note,
                        f.comparison,
                        f.amount,
                        f.category.chosen() ? f.category.name : Preloz("Other", "All_Vse")};
        }
        for (int c = 0; c < m_listModel->columnCount(); ++c)
            s.columns << m_listModel->headerData(c, Qt::Horizontal).toString();
        const QLocale locale;
        s.rows.reserve(m_listModel->rowCount());
        for (const LedgerRow& r : m_listModel->rows())
            s.rows.append({r.date, DateFormat::FormatShortDate(r.date), r.description, r.amount,
                           FormatAmount(r.amount, locale), r.category});
    } else {
        copy.unread = copyTree(s.tree);
    }
    return copy;
}

UnreadTreeRows TfmVydaje::copyTree(QList<SnapshotCategory>& tree) const
{
    UnreadTreeRows unread;
    unread.vehicleId = vehicleId();
    unread.period = treeSelection().period;
    unread.sortColumn = state().treeSortColumn;
    unread.sortReverse = state().treeSortReverse;
    const QLocale locale;
    for (int row = 0; row < m_treeModel->rowCount(); ++row) {
        const QModelIndex node = m_treeModel->index(row, 0);
        const TreeCategory* category = m_treeModel->category(node);
        if (!category)
            continue;
        SnapshotCategory c{category->name, category->sum, category->count, {}};
        if (category->expandable() && !m_treeModel->childrenLoaded(node))
            unread.categories.append({tree.size(), category->id});
        for (int child = 0; child < m_treeModel->rowCount(node); ++child)
            if (const LedgerRow* r = m_treeModel->entry(m_treeModel->index(child, 0, node)))
                c.entries.append(SnapshotEntry(*r, category->name, locale));
        tree.append(std::move(c));
    }
    return unread;
}

bool TfmVydaje::activePageHasContent() const
{
    return treePageActive() ? m_treeModel->rowCount() > 0 : m_listModel->rowCount() > 0;
}

bool TfmVydaje::fileExportAllowed() const
{
    if (m_kind.exportsWhenEitherPageHasContent)
        return m_listModel->rowCount() > 0 || m_treeModel->rowCount() > 0;
    return activePageHasContent();
}

void TfmVydaje::btTiskClick()
{
    runReport(false);
}

void TfmVydaje::PDF1Click()
{
    runReport(true);
}

void TfmVydaje::readRestOfTree(PageCopy& page)
{
    if (page.snapshot.isList())
        return;
    ReadTreeRows(Database::main(), *page.snapshot.kind, page.unread);
    FillTreeEntries(page.snapshot, page.unread);
    LongOperation::step();
}

void TfmVydaje::showTreeRead(const PageCopy& page)
{
    if (!page.snapshot.isList() && page.unread.read)
        expandTree(page.unread);
}

bool TfmVydaje::runOnPage(const QString& text, PageCopy& page,
                          const std::function<void(const LedgerSnapshot&)>& work)
{
    const auto shown = qScopeGuard([&] { showTreeRead(page); });
    return LongWork::run(this, text, [&] {
        readRestOfTree(page);
        work(page.snapshot);
    });
}

void TfmVydaje::runReport(bool pdf)
{
    if (!activePageHasContent())
        return;
    QString path;
    try {
        const ReportDefinition& definition = LedgerTemplateSlot(m_kind).choose(this);
        PageCopy page = copyPage();
        ReportDocument document;
        const bool done = runOnPage(
            Preloz("Dialogs", pdf ? "ExportingData" : "Printing"), page, [&](const LedgerSnapshot& s) {
                document =
                    LayoutLedgerReport(definition, s, LongOperation::rowSteps(0, pdf ? kPdfLayoutShare : 1));
                if (!pdf)
                    return;
                path = ExportFilePath(LedgerExportName(s, QStringLiteral("pdf"), true));
                ReportRenderer::writePdf(document, path, LedgerHeading(s));
            });
        if (!done)
            return;
        if (!pdf) {
            ReportRenderer::preview(document, this);
            return;
        }
    } catch (const std::exception& e) {
        ShowStandardError(pdf ? QStringLiteral("CantExportPDF") : QStringLiteral("CantPrintRecords"), e);
        return;
    }
    OpenExportedFile(path);
}

void TfmVydaje::btExportClick()
{
    PopupMenu1->popup(btExport->mapToGlobal(QPoint(0, btExport->height() + 3)));
}

void TfmVydaje::PopupMenu1Popup()
{
    // Asked at every opening: a program associated meanwhile enables its item.
    Excel1->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
    Word1->setEnabled(ClassesRootKeyExists(QStringLiteral("Word.Application")));
    for (QAction* always : {CSV1, HTML1, PDF1})
        always->setEnabled(true);
}

void TfmVydaje::exportPage(const ExportOutcome& outcome, const PageName& name, const PageWriter& write)
{
    PageCopy page = copyPage();
    const auto shown = qScopeGuard([&] { showTreeRead(page); });
    WriteExport(
        this, name(page.snapshot),
        [&](QIODevice& device) {
            readRestOfTree(page);
            write(page.snapshot, device);
        },
        outcome, QString(), LongWork::Attach::Database);
}

void TfmVydaje::Word1Click()
{
    if (m_kind.wordNeedsListRows ? m_listModel->rowCount() == 0 : !activePageHasContent())
        return;
    exportPage(LedgerWordOutcome(), LedgerWordName, [](const LedgerSnapshot& s, QIODevice& device) {
        LedgerDocument(s, textProgress()).write(device);
    });
}

void TfmVydaje::Excel1Click()
{
    if (!fileExportAllowed())
        return;
    exportPage(LedgerExcelOutcome(), LedgerExcelName, [](const LedgerSnapshot& s, QIODevice& device) {
        LedgerWorkbook(s, textProgress())->write(device);
    });
}

void TfmVydaje::CSV1Click()
{
    if (!fileExportAllowed())
        return;
    exportPage(
        {ExportOpens::Folder, LangKey{"Dialogs", "CSVCreatedSaved"}, LangKey{"Dialogs", "CantCreateCSVFile"}},
        [](const LedgerSnapshot& s) { return LedgerExportName(s, QStringLiteral("csv")); },
        [](const LedgerSnapshot& s, QIODevice& device) {
            WriteLedgerCsv(s, device, LongOperation::rowSteps());
        });
}

void TfmVydaje::HTML1Click()
{
    if (!fileExportAllowed())
        return;
    exportPage(
        {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateHTMFile"}},
        [](const LedgerSnapshot& s) { return LedgerExportName(s, QStringLiteral("htm")); },
        [](const LedgerSnapshot& s, QIODevice& device) {
            WriteLedgerHtml(s, device, LongOperation::rowSteps());
        });
}

namespace
{

// Shows the program's window of a ledger in browse or choose mode under the vehicle's caption.
template <class Window> Window& showLedgerWindow(bool choose, bool hideImport)
{
    Window& window = ProgramWindow<Window>();
    window.setChooseMode(choose, hideImport);
    const MainWindowApi* main = mainWindow();
    window.setWindowTitle(Preloz(window.kind().titleKey) + QLatin1Char(' ') +
                          (main ? main->currentVehicleText() : QString()));
    execModal(&window);
    return window;
}

} // namespace

void ShowExpenditures()
{
    showLedgerWindow<TfmVydaje>(false, false);
}

void ShowIncomes()
{
    showLedgerWindow<TfmPrijmy>(false, false);
}

std::optional<ChosenEntries> ChooseExpenditures(bool hideImport)
{
    TfmVydaje& window = showLedgerWindow<TfmVydaje>(true, hideImport);
    std::optional<ChosenEntries> chosen = window.takeChosen();
    window.setChooseMode(false, false);
    return chosen;
}
