#include "trips/TfmDokladyJizdy.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/DocumentSlotControls.h"
#include "gui/IconTable.h"
#include "gui/KeyRelease.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "trips/BookCommands.h"
#include "trips/BookExcelExport.h"
#include "trips/BookFileExports.h"
#include "trips/BookWindowParts.h"
#include "trips/RouteMenu.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TripBookModels.h"
#include "ui_TfmDokladyJizdy.h"

namespace Trips
{

namespace
{

QString documentsText(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

TfmDokladyJizdy::TfmDokladyJizdy(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmDokladyJizdy>()), m_list(new TripBookListModel(this)),
      m_tree(new TripBookTreeModel(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmDokladyJizdy"));
    setModal(true);
    m_list->setRecordKind(RecordKind::Document);
    m_tree->setRecordKind(RecordKind::Document);
    m_listSorting = PrepareBookView(m_ui->lvDokladyJizdy, m_list, false);
    PrepareBookView(m_ui->VST, m_tree, true);
    m_bookTree = new BookTree(
        m_ui->VST, m_tree, DocumentKind(), [this] { return m_autoId; }, &Neaktualizovat, this);
    // The list's columns are built, never stored; the tree's are stored.
    m_listLayout =
        std::make_unique<ColumnLayout>(m_ui->lvDokladyJizdy->header(), ColumnLayoutKeys{QString()});
    m_treeLayout =
        std::make_unique<ColumnLayout>(m_ui->VST->header(), ColumnLayoutKeys{DocumentKind().treeSection});
    m_listLayout->offerColumnMenu();
    m_treeLayout->offerColumnMenu();
    // The list is kept sorted by its column, the issue time at first.
    m_listSorting->setSort(0, false);

    m_infoPanel = NewBusyPanel(this);
    m_infoPanel->setObjectName(QStringLiteral("InfoPanel"));

    buildMenus();
    SetBookButtonIcons(m_ui.get());
    // Enter edits the focused record; no button of the window takes it.
    m_ui->btHledat->setAutoDefault(false);
    m_ui->btZavrit->setAutoDefault(false);

    connect(m_ui->btPridat, &QToolButton::clicked, this, &TfmDokladyJizdy::btPridatClick);
    connect(m_ui->btUpravit, &QToolButton::clicked, this, &TfmDokladyJizdy::btUpravitClick);
    connect(m_ui->btSmazat, &QToolButton::clicked, this, &TfmDokladyJizdy::btSmazatClick);
    connect(m_ui->btRefresh, &QToolButton::clicked, this, &TfmDokladyJizdy::btRefreshClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btRefreshAuta, &QToolButton::clicked, this, &TfmDokladyJizdy::NactiVozidla);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &TfmDokladyJizdy::btRefreshClick);
    connect(m_ui->cboAuto, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            cboAutoSelect(index);
    });
    for (QTreeView* view : {m_ui->lvDokladyJizdy, m_ui->VST})
        connect(view, &QTreeView::doubleClicked, this, &TfmDokladyJizdy::btUpravitClick);
    connect(m_ui->btFiltr, &QToolButton::clicked, this, &TfmDokladyJizdy::btFiltrClick);
    connect(m_ui->btHledat, &QAbstractButton::clicked, this, &TfmDokladyJizdy::btHledatClick);
    connect(m_ui->ledHledat, &QLineEdit::textChanged, this, &TfmDokladyJizdy::ledHledatChange);
    connect(m_ui->ledHledat, &QLineEdit::returnPressed, this, &TfmDokladyJizdy::btHledatClick);
    OfferBookMenu(m_ui->lvDokladyJizdy, m_listMenu);
    OfferBookMenu(m_ui->VST, m_treeMenu);
    updateCommands();
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("CSV1")), &QAction::triggered, this,
            &TfmDokladyJizdy::CSV1Click);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("HTML1")), &QAction::triggered, this,
            &TfmDokladyJizdy::HTML1Click);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("Excel1")), &QAction::triggered, this,
            &TfmDokladyJizdy::Excel1Click);
}

TfmDokladyJizdy::~TfmDokladyJizdy() = default;

QTreeView* TfmDokladyJizdy::lvDokladyJizdy() const
{
    return m_ui->lvDokladyJizdy;
}

QTreeView* TfmDokladyJizdy::VST() const
{
    return m_ui->VST;
}

QTreeView* TfmDokladyJizdy::activeView() const
{
    return m_ui->PageControl1->currentIndex() == 0 ? m_ui->lvDokladyJizdy : m_ui->VST;
}

void TfmDokladyJizdy::buildMenus()
{
    m_exportMenu = NewExportMenu(this);
    m_ui->btExport->setMenu(m_exportMenu);
    m_ui->btExport->setPopupMode(QToolButton::InstantPopup);

    // Copy and Paste only in the tree.
    const auto fill = [this](QMenu* menu, bool tree) {
        const QString suffix = tree ? QStringLiteral("Strom") : QString();
        const auto item = [&](const char* name, const char* section, const char* key) {
            return AddBookMenuItem(menu, QString::fromLatin1(name) + suffix, section, key);
        };
        QTreeView* view = tree ? m_ui->VST : m_ui->lvDokladyJizdy;
        connect(item("pmNovyZaznam", "MenuEdit", "NewRecord"), &QAction::triggered, this,
                &TfmDokladyJizdy::btPridatClick);
        QAction* edit = item("pmUpravitZaznam", "MenuEdit", "EditRecord");
        connect(edit, &QAction::triggered, this, &TfmDokladyJizdy::btUpravitClick);
        connect(item("pmSmazatZaznam", "MenuEdit", "DeleteRecord"), &QAction::triggered, this,
                &TfmDokladyJizdy::btSmazatClick);
        if (tree) {
            connect(AddBookShortcutItem(menu, view, QStringLiteral("pmKopirovatStrom"), "Other", "Copy",
                                        "Ctrl+C"),
                    &QAction::triggered, this, &TfmDokladyJizdy::pmKopirovatClick);
            connect(
                AddBookShortcutItem(menu, view, QStringLiteral("pmVlozitStrom"), "Other", "Paste", "Ctrl+V"),
                &QAction::triggered, this, &TfmDokladyJizdy::pmVlozitClick);
        }
        // The list's links take its first selected document, the tree's its focused one.
        AddRouteSubMenu(
            menu, tree ? QStringLiteral("pmVyletInfo2") : QStringLiteral("pmVyletInfo"),
            RouteMenuKind::Documents,
            [this] {
                QTreeView* active = activeView();
                return active == m_ui->lvDokladyJizdy ? FirstSelectedRoutePlaces(active)
                                                      : FocusedRoutePlaces(active);
            },
            tree ? QStringLiteral("2") : QString());
        if (tree) {
            menu->addSeparator();
            connect(item("pmRozbalitVse", "Other", "ExpandAll"), &QAction::triggered, this,
                    &TfmDokladyJizdy::expandWholeTree);
            connect(item("pmSbalitVse", "Other", "CollapseAll"), &QAction::triggered, this,
                    &TfmDokladyJizdy::collapseWholeTree);
        }
        BookMenuCaptions(menu, view, edit);
    };
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(m_listMenu, false);
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("PopupMenu3"));
    fill(m_treeMenu, true);
}

void TfmDokladyJizdy::setCaptions()
{
    m_ui->PageControl1->setTabText(0, documentsText("Other", "List"));
    m_ui->PageControl1->setTabText(1, documentsText("Other", "Tree"));
    m_ui->lblHledat->setText(documentsText("Dialogs", "dlgRBSearchFor"));
    m_ui->btFiltr->setText(documentsText("Buttons", "Filter"));
    m_ui->btExport->setText(documentsText("Buttons", "Export"));
    setSearchState(m_search);
    m_ui->btPridat->setText(documentsText("Buttons", "Add"));
    m_ui->btUpravit->setText(documentsText("Buttons", "Edit"));
    m_ui->btSmazat->setText(documentsText("Buttons", "Delete"));
    m_ui->btZavrit->setText(documentsText("Buttons", "Close"));
}

void TfmDokladyJizdy::updateCommands()
{
    m_ui->btPridat->setEnabled(newAllowed());
    EnableNewRecordItems({m_listMenu, m_treeMenu}, newAllowed());
    m_ui->btFiltr->setEnabled(true);
    m_ui->btExport->setEnabled(true);
    m_ui->btHledat->setEnabled(true);
    m_ui->ledHledat->setEnabled(true);
}

void TfmDokladyJizdy::FormShow()
{
    m_search = SearchState::Search;
    setCaptions();
    m_ui->lblHledat->setFont(QFont());
    m_ui->ledHledat->clear();
    m_ui->PageControl1->blockSignals(true);
    m_ui->PageControl1->setCurrentIndex(0);
    m_ui->PageControl1->blockSignals(false);
    for (QTreeView* view : {m_ui->lvDokladyJizdy, m_ui->VST})
        FollowListLook(view, false);
    DesignBookColumns(*m_listLayout, m_ui->lvDokladyJizdy, RecordKind::Document);
    m_listAll = false;
    DesignBookColumns(*m_treeLayout, m_ui->VST, RecordKind::Document);
    m_treeLayout->restore(settings());

    // The main window's vehicle, found by its id (two vehicles may read the same).
    fillVehicles();
    MainWindowApi* main = mainWindow();
    const int wanted = main && main->currentVehicleIndex() >= 0 ? main->currentVehicleId() : -1;
    int index = 0;
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == wanted)
            index = i;
    choose(index);
}

void TfmDokladyJizdy::fillVehicles()
{
    QList<BookVehicle> vehicles;
    if (!InTransaction("CantObtainData", [&](Database& db) { vehicles = ReadBookVehicles(db); }))
        return;
    m_vehicles = vehicles;
    m_filling = true;
    FillVehicleChoice(m_ui->cboAuto, m_vehicles);
    m_filling = false;
}

void TfmDokladyJizdy::choose(int index)
{
    m_filling = true;
    m_ui->cboAuto->setCurrentIndex(index);
    m_filling = false;
    cboAutoSelect(index);
}

void TfmDokladyJizdy::NactiVozidla()
{
    // Always ends with a choice: the first vehicle (all vehicles when there is none).
    fillVehicles();
    choose(m_vehicles.size() < 2 ? 0 : 1);
}

void TfmDokladyJizdy::cboAutoSelect(int index)
{
    if (index < 0 || index >= m_vehicles.size())
        return;
    m_autoJmeno = m_ui->cboAuto->itemText(index);
    m_autoId = m_vehicles.at(index).id;
    if (m_ui->PageControl1->currentIndex() == 0)
        AktualizujDokladyJizd();
    else
        AktualizujDokladyJizdStrom();
    updateCommands();
    setWindowTitle(documentsText("Dialogs", "RideBookOf") + QLatin1Char(' ') + m_autoJmeno);
}

void TfmDokladyJizdy::AktualizujDokladyJizd()
{
    // The columns match the choice the list is loaded for, also after a switch made on the tree
    // page; the list stays sorted by its column.
    if (m_listAll != (m_autoId < 0)) {
        DesignBookColumns(*m_listLayout, m_ui->lvDokladyJizdy, RecordKind::Document);
        m_listAll = m_autoId < 0;
    }
    Filtrovano = false;
    LoadBookList(m_ui->lvDokladyJizdy, m_list, m_autoId < 0,
                 [this](Database& db) { return ReadDocumentListRows(db, m_autoId); });
}

void TfmDokladyJizdy::AktualizujDokladyJizdStrom()
{
    Neaktualizovat = false;
    FiltrovanoStrom = false;
    ShowVehicleColumn(m_ui->VST, m_autoId < 0);
    m_bookTree->loadYears();
}

void TfmDokladyJizdy::expandWholeTree()
{
    m_bookTree->expandWhole();
}

void TfmDokladyJizdy::collapseWholeTree()
{
    m_bookTree->collapseWhole();
}

void TfmDokladyJizdy::setSearchState(SearchState state)
{
    m_search = state;
    m_ui->btHledat->setText(documentsText("Buttons", state == SearchState::Back ? "Back" : "Search"));
}

BookPages TfmDokladyJizdy::bookPages()
{
    return BookPagesOf(this, DocumentKind(), m_ui->PageControl1, m_ui->lvDokladyJizdy, m_ui->ledHledat,
                       m_ui->lblHledat);
}

std::optional<BookExportPage> TfmDokladyJizdy::exportPage()
{
    return ExportPageOf(bookPages(), *m_bookTree, m_autoJmeno,
                        [] { return ProgramWindow<TfmFiltrDokladyJizdy>().controls(); });
}

bool TfmDokladyJizdy::bothPagesEmpty()
{
    return BothPagesEmpty(bookPages());
}

void TfmDokladyJizdy::ZobrazPanel(const QString& message)
{
    ShowBusyPanel(m_infoPanel, message);
}

void TfmDokladyJizdy::SkryjPanel()
{
    m_infoPanel->hide();
}

void TfmDokladyJizdy::btFiltrClick()
{
    RunBookFilter(bookPages(), ProgramWindow<TfmFiltrDokladyJizdy>());
}

void TfmDokladyJizdy::btHledatClick()
{
    RunBookSearch(bookPages(), ProgramWindow<TfmFiltrDokladyJizdy>());
}

void TfmDokladyJizdy::ledHledatChange()
{
    SearchTextChanged(bookPages());
}

void TfmDokladyJizdy::btRefreshClick()
{
    if (m_search == SearchState::Back) {
        m_ui->ledHledat->clear();
        setSearchState(SearchState::Search);
    }
    if (m_ui->PageControl1->currentIndex() == 0)
        AktualizujDokladyJizd();
    else
        AktualizujDokladyJizdStrom();
}

const TDokladJizdy* TfmDokladyJizdy::focusedDocument() const
{
    QTreeView* view = activeView();
    if (view == m_ui->lvDokladyJizdy) {
        // The list's selected document: the focused one when it is selected.
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return nullptr;
        const QModelIndex current = view->currentIndex();
        const bool focusedSelected =
            current.isValid() && view->selectionModel()->isRowSelected(current.row(), {});
        return m_list->rowAt(focusedSelected ? current.siblingAtColumn(0) : selected.first());
    }
    const TDokladJizdy* row = FocusedRow(view);
    return row && row->isTrip() ? row : nullptr;
}

void TfmDokladyJizdy::btPridatClick()
{
    if (!newAllowed())
        return;
    EditorRequest request;
    request.mode = EditMode::New;
    request.vehicleId = m_autoId;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::btUpravitClick()
{
    QTreeView* view = activeView();
    const TDokladJizdy* row = focusedDocument();
    if (!row)
        return;
    const int selected = SelectedRowCount(view);
    if (selected > 1) {
        RunMultiEdit(DocumentEditor(), RecordKind::Document, SelectedRecordIds(view),
                     [this] { btRefreshClick(); });
        return;
    }
    if (selected != 1)
        return;
    EditorRequest request;
    request.mode = EditMode::Edit;
    request.recordId = row->Index;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::btSmazatClick()
{
    const TDokladJizdy* row = focusedDocument();
    if (!row)
        return;
    const int id = row->Index;
    if (!ConfirmDeletion())
        return;
    if (InTransaction("CantSaveData", [&](Database& db) { DeleteDocument(db, id); }))
        btRefreshClick();
}

void TfmDokladyJizdy::pmKopirovatClick()
{
    // A year or month row copies nothing Paste would take.
    const TDokladJizdy* row = FocusedRow(m_ui->VST);
    if (SelectedRowCount(m_ui->VST) > 0)
        CopiedTripId() = {row && row->isTrip() ? row->Index : 0, RecordKind::Document};
}

void TfmDokladyJizdy::pmVlozitClick()
{
    const CopiedRecord copied = CopiedTripId();
    if (copied.id <= 0 || copied.kind != RecordKind::Document)
        return;
    EditorRequest request;
    request.mode = EditMode::Copy;
    request.recordId = copied.id;
    request.vehicleId = m_autoId;
    if (OpenEditor(DocumentEditor(), RecordKind::Document, request))
        btRefreshClick();
}

void TfmDokladyJizdy::keyReleaseEvent(QKeyEvent* event)
{
    // The keys act on their release where they were pressed, never on the release of a key that
    // closed a dialog, a message box, a drop-down list or a pop-up menu.
    if (!ReleasedWherePressed(event)) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    const bool inSearch = m_ui->ledHledat->hasFocus();
    switch (event->key()) {
    case Qt::Key_Delete:
        if (!inSearch)
            btSmazatClick();
        break;
    case Qt::Key_Insert:
        if (m_ui->btPridat->isEnabled())
            btPridatClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (!inSearch)
            btUpravitClick();
        break;
    case Qt::Key_F5:
        btRefreshClick();
        break;
    default:
        QDialog::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TfmDokladyJizdy::keyPressEvent(QKeyEvent* event)
{
    // Esc in the search box ends a search that is showing and never closes the window.
    if (event->key() == Qt::Key_Escape && m_ui->ledHledat->hasFocus()) {
        if (m_search == SearchState::Back)
            btHledatClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmDokladyJizdy::done(int result)
{
    if (isVisible())
        saveOnClose();
    QDialog::done(result);
}

void TfmDokladyJizdy::saveOnClose()
{
    // Only the tree's layout is kept; its section is written anew.
    SettingsBatch batch;
    batch.ini().EraseSection(DocumentKind().treeSection);
    m_treeLayout->save(batch.ini());
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
}

void mmDokladyJizdClick()
{
    TfmDokladyJizdy& window = ProgramWindow<TfmDokladyJizdy>();
    window.FormShow();
    execModal(&window);
}

void TfmDokladyJizdy::CSV1Click()
{
    if (!bothPagesEmpty())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookCsv(*page);
}

void TfmDokladyJizdy::HTML1Click()
{
    if (!bothPagesEmpty())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookHtml(*page);
}

void TfmDokladyJizdy::Excel1Click()
{
    if (bothPagesEmpty())
        return;
    ExportBookExcel([this] { return exportPage(); },
                    {[this](const QString& text) { ZobrazPanel(text); }, [this] { SkryjPanel(); }});
}

} // namespace Trips
