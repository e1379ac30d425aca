#include "trips/TfmJizdy.h"

#include <exception>

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/DesktopPrograms.h"
#include "gui/DocumentSlotControls.h"
#include "gui/IconTable.h"
#include "gui/KeyRelease.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportPrinting.h"
#include "gui/SortableList.h"
#include "gui/WindowOpening.h"
#include "output/ReportRenderer.h"
#include "store/Database.h"
#include "trips/BookCommands.h"
#include "trips/BookExcelExport.h"
#include "trips/BookFileExports.h"
#include "trips/BookWindowParts.h"
#include "trips/RouteMenu.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TripBookModels.h"
#include "trips/TripReport.h"
#include "ui_TfmJizdy.h"

namespace Trips
{

namespace
{

const QString kWindowSection = QStringLiteral("oknoJizd");

QString text(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

TfmJizdy::TfmJizdy(QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::TfmJizdy>()),
      m_list(new TripBookListModel(this)), m_tree(new TripBookTreeModel(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmJizdy"));
    m_listSorting = PrepareBookView(m_ui->VSTS, m_list, false);
    PrepareBookView(m_ui->VST, m_tree, true);
    m_bookTree = new BookTree(
        m_ui->VST, m_tree, TripKind(), [this] { return m_autoId; }, &Neaktualizovat, this);
    m_listLayout =
        std::make_unique<ColumnLayout>(m_ui->VSTS->header(), ColumnLayoutKeys{TripKind().listSection});
    m_treeLayout =
        std::make_unique<ColumnLayout>(m_ui->VST->header(), ColumnLayoutKeys{TripKind().treeSection});
    m_listLayout->offerColumnMenu();
    m_treeLayout->offerColumnMenu();

    m_infoPanel = NewBusyPanel(this);
    m_infoPanel->setObjectName(QStringLiteral("InfoPanel"));

    buildMenus();
    SetBookButtonIcons(m_ui.get());
    m_ui->btTisk->setIcon(AppIcon(30));

    connect(m_ui->btSmazat, &QToolButton::clicked, this, &TfmJizdy::btSmazatClick);
    connect(m_ui->btUpravit, &QToolButton::clicked, this, &TfmJizdy::btUpravitClick);
    for (QTreeView* view : {m_ui->VSTS, m_ui->VST})
        connect(view, &QTreeView::doubleClicked, this, &TfmJizdy::btUpravitClick);
    connect(m_ui->btRefresh, &QToolButton::clicked, this, &TfmJizdy::btRefreshClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->btRefreshAuta, &QToolButton::clicked, this, &TfmJizdy::NactiVozidla);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &TfmJizdy::btRefreshClick);
    connect(m_ui->cboAuto, &QComboBox::currentIndexChanged, this, &TfmJizdy::cboAutoSelect);
    connect(m_ui->btFiltr, &QToolButton::clicked, this, &TfmJizdy::btFiltrClick);
    connect(m_ui->btHledat, &QAbstractButton::clicked, this, &TfmJizdy::btHledatClick);
    connect(m_ui->ledHledat, &QLineEdit::textChanged, this, &TfmJizdy::ledHledatChange);
    connect(m_ui->ledHledat, &QLineEdit::returnPressed, this, &TfmJizdy::btHledatClick);
    OfferBookMenu(m_ui->VSTS, m_listMenu);
    OfferBookMenu(m_ui->VST, m_treeMenu);
    updateCommands();
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("CSV1")), &QAction::triggered, this,
            &TfmJizdy::CSV1Click);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("HTML1")), &QAction::triggered, this,
            &TfmJizdy::HTML1Click);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("Excel1")), &QAction::triggered, this,
            &TfmJizdy::Excel1Click);
    connect(m_ui->btTisk, &QToolButton::clicked, this, &TfmJizdy::btTiskClick);
    connect(m_exportMenu->findChild<QAction*>(QStringLiteral("PDF1")), &QAction::triggered, this,
            &TfmJizdy::PDF1Click);
}

TfmJizdy::~TfmJizdy() = default;

QTreeView* TfmJizdy::VSTS() const
{
    return m_ui->VSTS;
}

QTreeView* TfmJizdy::VST() const
{
    return m_ui->VST;
}

QTreeView* TfmJizdy::activeView() const
{
    return m_ui->PageControl1->currentIndex() == 0 ? m_ui->VSTS : m_ui->VST;
}

void TfmJizdy::buildMenus()
{
    m_newMenu = new QMenu(this);
    m_newMenu->setObjectName(QStringLiteral("PopupMenu4"));
    QAction* single = m_newMenu->addAction(QString());
    single->setObjectName(QStringLiteral("pmJednaJizda"));
    connect(single, &QAction::triggered, this, [this] { pmJednaJizdaClick(); });
    QAction* back = m_newMenu->addAction(QString());
    back->setObjectName(QStringLiteral("pmZpatecniJizdaNova"));
    connect(back, &QAction::triggered, this, &TfmJizdy::pmCestaZpetClick);
    m_ui->btPridat->setMenu(m_newMenu);
    m_exportMenu = NewExportMenu(this);
    m_exportMenu->addAction(AppIcon(56), QStringLiteral("PDF"))->setObjectName(QStringLiteral("PDF1"));
    connect(m_exportMenu, &QMenu::aboutToShow, this, &TfmJizdy::PopupMenu2Popup);
    m_ui->btExport->setMenu(m_exportMenu);

    const auto fill = [this](QMenu* menu, bool tree) {
        const QString suffix = tree ? QStringLiteral("Strom") : QString();
        const auto item = [&](const char* name, const char* section, const char* key) {
            return AddBookMenuItem(menu, QString::fromLatin1(name) + suffix, section, key);
        };
        QTreeView* view = tree ? m_ui->VST : m_ui->VSTS;
        connect(item("pmNovyZaznam", "MenuEdit", "NewRecord"), &QAction::triggered, this,
                [this] { pmJednaJizdaClick(); });
        QAction* edit = item("pmUpravitZaznam", "MenuEdit", "EditRecord");
        connect(edit, &QAction::triggered, this, &TfmJizdy::btUpravitClick);
        connect(item("pmSmazatZaznam", "MenuEdit", "DeleteRecord"), &QAction::triggered, this,
                &TfmJizdy::btSmazatClick);
        connect(item("pmZpatecniJizda", "Other", "ReturnTrip"), &QAction::triggered, this,
                &TfmJizdy::pmCestaZpetClick);
        connect(AddBookShortcutItem(menu, view, QStringLiteral("pmKopirovat") + suffix, "Other", "Copy",
                                    "Ctrl+C"),
                &QAction::triggered, this, &TfmJizdy::pmKopirovatClick);
        connect(
            AddBookShortcutItem(menu, view, QStringLiteral("pmVlozit") + suffix, "Other", "Paste", "Ctrl+V"),
            &QAction::triggered, this, &TfmJizdy::pmVlozitClick);
        // The route links take the page on top, whichever menu they were chosen from.
        AddRouteSubMenu(
            menu, tree ? QStringLiteral("pmVyletInfo2") : QStringLiteral("pmVyletInfo"), RouteMenuKind::Trips,
            [this] { return FocusedRoutePlaces(activeView()); }, tree ? QStringLiteral("2") : QString());
        if (tree) {
            menu->addSeparator();
            connect(item("pmRozbalitVse", "Other", "ExpandAll"), &QAction::triggered, this,
                    &TfmJizdy::expandWholeTree);
            connect(item("pmSbalitVse", "Other", "CollapseAll"), &QAction::triggered, this,
                    &TfmJizdy::collapseWholeTree);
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

void TfmJizdy::setCaptions()
{
    m_ui->btPridat->setText(text("Buttons", "Add") + QStringLiteral("..."));
    m_ui->btUpravit->setText(text("Buttons", "Edit"));
    m_ui->btSmazat->setText(text("Buttons", "Delete"));
    m_ui->btFiltr->setText(text("Buttons", "Filter"));
    m_ui->btTisk->setText(text("Buttons", "Print"));
    m_ui->btExport->setText(text("Buttons", "Export"));
    m_ui->lblHledat->setText(text("Dialogs", "dlgRBSearchFor"));
    m_ui->btZavrit->setText(text("Buttons", "Close"));
    m_ui->PageControl1->setTabText(0, text("Other", "List"));
    m_ui->PageControl1->setTabText(1, text("Other", "Tree"));
    m_newMenu->actions().at(0)->setText(text("Other", "SingleTrip"));
    m_newMenu->actions().at(1)->setText(text("Other", "ReturnTrip"));
    setSearchState(m_search);
}

void TfmJizdy::setSearchState(SearchState state)
{
    m_search = state;
    m_ui->btHledat->setText(state == SearchState::Back ? text("Buttons", "Back") : text("Buttons", "Search"));
}

void TfmJizdy::updateCommands()
{
    // New needs one vehicle; Print, the exports and the rest work for all vehicles too.
    m_ui->btPridat->setEnabled(newAllowed());
    EnableNewRecordItems({m_listMenu, m_treeMenu}, newAllowed());
    m_ui->btUpravit->setEnabled(true);
    m_ui->btFiltr->setEnabled(true);
    m_ui->btTisk->setEnabled(true);
    m_ui->btExport->setEnabled(true);
    m_ui->btHledat->setEnabled(true);
    m_ui->ledHledat->setEnabled(true);
    m_ui->btSmazat->setEnabled(true);
}

void TfmJizdy::buildListColumns()
{
    DesignBookColumns(*m_listLayout, m_ui->VSTS, RecordKind::Trip);
    m_listSorting->resetSort();
}

void TfmJizdy::showBook()
{
    setCaptions();
    m_ui->lblHledat->setFont(QFont());
    m_ui->ledHledat->clear();
    setSearchState(SearchState::Search);
    m_ui->PageControl1->blockSignals(true);
    m_ui->PageControl1->setCurrentIndex(0);
    m_ui->PageControl1->blockSignals(false);

    for (QTreeView* view : {m_ui->VSTS, m_ui->VST})
        FollowListLook(view, false); // grid and font; the models shade the rows themselves
    DesignBookColumns(*m_listLayout, m_ui->VSTS, RecordKind::Trip);
    DesignBookColumns(*m_treeLayout, m_ui->VST, RecordKind::Trip);
    const Ini& ini = settings();
    m_listLayout->restore(ini);
    m_treeLayout->restore(ini);

    // The main window's vehicle; all vehicles when it has none.
    MainWindowApi* main = mainWindow();
    const bool chosen = main && main->currentVehicleIndex() >= 0;
    m_autoId = chosen ? main->currentVehicleId() : -1;
    const WindowOpening opening(this);
    NactiVozidla();
    m_filling = true;
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == m_autoId) {
            m_ui->cboAuto->setCurrentIndex(i);
            break;
        }
    m_filling = false;
    if (m_ui->cboAuto->currentIndex() >= 0 &&
        m_vehicles.value(m_ui->cboAuto->currentIndex()).id != m_autoId) {
        m_autoId = -1; // the main window's vehicle is gone
        m_filling = true;
        m_ui->cboAuto->setCurrentIndex(0);
        m_filling = false;
    }
    m_autoJmeno = m_autoId >= 0 ? m_ui->cboAuto->currentText()
                                : Preloz(QStringLiteral("Other"), QStringLiteral("All_Vse"));
    if (chosen && m_autoId >= 0)
        m_autoJmeno = main->currentVehicleText();
    setWindowTitle(text("Dialogs", "RideBookOf") + QLatin1Char(' ') + m_autoJmeno);
    m_listAll = m_autoId < 0;
    updateCommands();

    AktualizujJizdy();
    if (opening.refused()) {
        close();
        return;
    }
    if (!OknoJizdZobrazit.write(true))
        NoteSettingsNotSaved(settings());
    show();
    raise();
    activateWindow();
}

void TfmJizdy::NactiVozidla()
{
    QList<BookVehicle> vehicles;
    if (!InTransaction("CantObtainData", [&](Database& db) { vehicles = ReadBookVehicles(db); }))
        return;
    m_vehicles = vehicles;
    m_filling = true;
    FillVehicleChoice(m_ui->cboAuto, m_vehicles);
    // The choice stays: the entry of the vehicle shown (the views still show its trips).
    int index = 0;
    for (int i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles.at(i).id == m_autoId)
            index = i;
    m_ui->cboAuto->setCurrentIndex(index);
    m_filling = false;
    // The vehicle shown is gone: the book shows all vehicles, as its combo now says.
    if (m_autoId >= 0 && index == 0)
        cboAutoSelect(0);
}

void TfmJizdy::cboAutoSelect(int index)
{
    if (m_filling || index < 0 || index >= m_vehicles.size())
        return;
    m_autoJmeno = m_ui->cboAuto->itemText(index);
    m_autoId = m_vehicles.at(index).id;
    if (m_ui->PageControl1->currentIndex() == 0)
        AktualizujJizdy();
    else
        AktualizujJizdyStrom();
    updateCommands();
    setWindowTitle(text("Dialogs", "RideBookOf") + QLatin1Char(' ') + m_autoJmeno);
}

void TfmJizdy::AktualizujJizdy()
{
    // A switch between all vehicles and one vehicle builds the list's columns anew.
    if (m_listAll != (m_autoId < 0)) {
        buildListColumns();
        m_listAll = m_autoId < 0;
    }
    Filtrovano = false;
    LoadBookList(m_ui->VSTS, m_list, m_autoId < 0,
                 [this](Database& db) { return ReadListRows(db, m_autoId); });
}

void TfmJizdy::AktualizujJizdyStrom()
{
    Neaktualizovat = false;
    FiltrovanoStrom = false;
    ShowVehicleColumn(m_ui->VST, m_autoId < 0);
    m_bookTree->loadYears();
}

void TfmJizdy::expandWholeTree()
{
    m_bookTree->expandWhole();
}

void TfmJizdy::collapseWholeTree()
{
    m_bookTree->collapseWhole();
}

BookPages TfmJizdy::bookPages()
{
    return BookPagesOf(this, TripKind(), m_ui->PageControl1, m_ui->VSTS, m_ui->ledHledat, m_ui->lblHledat);
}

void TfmJizdy::btFiltrClick()
{
    RunBookFilter(bookPages(), ProgramWindow<TfmFiltrJizdy>());
}

void TfmJizdy::btHledatClick()
{
    RunBookSearch(bookPages(), ProgramWindow<TfmFiltrJizdy>());
}

void TfmJizdy::ledHledatChange()
{
    SearchTextChanged(bookPages());
}

void TfmJizdy::btRefreshClick()
{
    if (m_search == SearchState::Back) {
        m_ui->ledHledat->clear();
        setSearchState(SearchState::Search);
    }
    if (m_ui->PageControl1->currentIndex() == 0)
        AktualizujJizdy();
    else
        AktualizujJizdyStrom();
}

void TfmJizdy::btSmazatClick()
{
    QTreeView* view = activeView();
    const QModelIndex focused = view->currentIndex();
    const TJizda* row =
        view == m_ui->VSTS ? m_list->rowAt(focused) : m_tree->rowAt(focused.siblingAtColumn(0));
    if (!row || !row->isTrip())
        return;
    const int id = row->Index;
    if (!ConfirmDeletion())
        return;
    if (!InTransaction("CantSaveData", [&](Database& db) { DeleteTrip(db, id); }))
        return;
    btRefreshClick();
}

const TJizda* TfmJizdy::focusedTrip() const
{
    const TJizda* row = FocusedRow(activeView());
    return row && row->isTrip() ? row : nullptr;
}

void TfmJizdy::popUpNewMenu()
{
    if (m_ui->btPridat->isEnabled())
        m_newMenu->popup(m_ui->btPridat->mapToGlobal(QPoint(0, m_ui->btPridat->height() + 3)));
}

void TfmJizdy::pmJednaJizdaClick(bool fromMainWindow)
{
    MainWindowApi* main = mainWindow();
    const int vehicle = fromMainWindow ? (main ? main->currentVehicleId() : 0) : m_autoId;
    if (!fromMainWindow && !newAllowed())
        return;
    // The focused list row, or the tree's focused month or trip row (a month finds no trip),
    // gives the start odometer when its trip is of the vehicle the new one is for.
    const TJizda* row = FocusedRow(activeView());
    EditorRequest request;
    request.mode = EditMode::New;
    request.vehicleId = vehicle;
    if (row && row->kind != TJizda::Kind::Year)
        request.startTripId = row->Index;
    if (OpenEditor(TripEditor(), RecordKind::Trip, request) && !fromMainWindow)
        btRefreshClick();
}

void TfmJizdy::btUpravitClick()
{
    QTreeView* view = activeView();
    const TJizda* row = focusedTrip();
    if (!row)
        return;
    const int selected = SelectedRowCount(view);
    if (selected > 1) {
        RunMultiEdit(TripEditor(), RecordKind::Trip, SelectedRecordIds(view), [this] { btRefreshClick(); });
        return;
    }
    if (selected != 1)
        return;
    EditorRequest request;
    request.mode = EditMode::Edit;
    request.recordId = row->Index;
    // The duration the arrival keeps to the departure: their times of day apart.
    request.adjust = [](const BookRecord& r) {
        const int seconds = r.departure.time().secsTo(r.arrival.time());
        TripEditor().setRememberedDuration(seconds > 0 ? std::optional<int>(seconds) : std::nullopt);
    };
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

void TfmJizdy::pmKopirovatClick()
{
    const TJizda* row = focusedTrip();
    if (row && SelectedRowCount(activeView()) > 0)
        CopiedTripId() = {row->Index, RecordKind::Trip};
}

void TfmJizdy::pmVlozitClick()
{
    const CopiedRecord copied = CopiedTripId();
    if (copied.id <= 0 || copied.kind != RecordKind::Trip)
        return;
    EditorRequest request;
    request.mode = EditMode::Copy;
    request.recordId = copied.id;
    request.vehicleId = m_autoId;
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

void TfmJizdy::pmCestaZpetClick()
{
    const TJizda* row = focusedTrip();
    if (!row || SelectedRowCount(activeView()) == 0)
        return;
    CopiedTripId() = {row->Index, RecordKind::Trip};
    EditorRequest request;
    request.mode = EditMode::ReturnTrip;
    request.recordId = row->Index;
    request.vehicleId = m_autoId;
    request.adjust = [](const BookRecord& source) {
        TripEditor().setRememberedDuration(int(source.departure.secsTo(source.arrival)));
    };
    if (OpenEditor(TripEditor(), RecordKind::Trip, request))
        btRefreshClick();
}

std::optional<BookExportPage> TfmJizdy::exportPage()
{
    return ExportPageOf(bookPages(), *m_bookTree, m_autoJmeno,
                        [] { return ProgramWindow<TfmFiltrJizdy>().controls(); });
}

bool TfmJizdy::pageOnTopEmpty()
{
    return PageOnTopEmpty(bookPages());
}

void TfmJizdy::PopupMenu2Popup()
{
    for (QAction* action : m_exportMenu->actions())
        if (action->objectName() == QLatin1String("Excel1"))
            action->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
}

void TfmJizdy::ZobrazPanel(const QString& message)
{
    ShowBusyPanel(m_infoPanel, message);
}

void TfmJizdy::SkryjPanel()
{
    m_infoPanel->hide();
}

void TfmJizdy::keyPressEvent(QKeyEvent* event)
{
    // Esc in the search box ends a search that is showing and never closes the book.
    if (event->key() == Qt::Key_Escape && m_ui->ledHledat->hasFocus() && m_search == SearchState::Back)
        btHledatClick();
    QWidget::keyPressEvent(event);
}

void TfmJizdy::keyReleaseEvent(QKeyEvent* event)
{
    // The keys act on their release where they were pressed, never on the release of a key that
    // closed a dialog, a message box, a drop-down list or a pop-up menu.
    if (!ReleasedWherePressed(event)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const bool inSearch = m_ui->ledHledat->hasFocus();
    switch (event->key()) {
    case Qt::Key_Delete:
        if (!inSearch)
            btSmazatClick();
        break;
    case Qt::Key_Escape:
        if (!inSearch)
            close();
        break;
    case Qt::Key_F5:
        btRefreshClick();
        break;
    case Qt::Key_Insert:
        popUpNewMenu();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (!inSearch)
            btUpravitClick();
        break;
    default:
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TfmJizdy::closeEvent(QCloseEvent* event)
{
    // At the program's end the book keeps [oknoJizd] zobrazit and the stored layout, so it opens
    // again as it was at the next start.
    if (!appContext().ProgramEnding && isVisible())
        saveOnClose();
    QWidget::closeEvent(event);
}

void TfmJizdy::saveOnClose()
{
    SettingsBatch batch;
    batch.set(OknoJizdZobrazit, false);
    m_listLayout->save(batch.ini());
    m_treeLayout->save(batch.ini());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("width"), width());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("height"), height());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("left"), x());
    batch.ini().WriteInteger(kWindowSection, QStringLiteral("top"), y());
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
}

void TfmJizdy::CSV1Click()
{
    if (!pageOnTopEmpty())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookCsv(*page);
}

void TfmJizdy::HTML1Click()
{
    if (!pageOnTopEmpty())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookHtml(*page);
}

void TfmJizdy::Excel1Click()
{
    if (pageOnTopEmpty())
        return;
    ExportBookExcel([this] { return exportPage(); },
                    {[this](const QString& text) { ZobrazPanel(text); }, [this] { SkryjPanel(); }});
}

void TfmJizdy::btTiskClick()
{
    if (pageOnTopEmpty())
        return;
    ZobrazPanel(text("Dialogs", "Printing"));
    try {
        const ReportDefinition& definition = TripTemplateSlot().choose(this);
        const std::optional<BookExportPage> page = exportPage();
        SkryjPanel();
        if (!page)
            return;
        const ReportDocument document = LayoutTripReport(definition, *page);
        ReportRenderer::preview(document, this);
    } catch (const std::exception& e) {
        SkryjPanel();
        ShowStandardError(QStringLiteral("CantPrintRecords"), e);
    }
}

void TfmJizdy::PDF1Click()
{
    if (pageOnTopEmpty())
        return;
    ZobrazPanel(text("Dialogs", "ExportingData"));
    try {
        const ReportDefinition& definition = TripTemplateSlot().choose(this);
        const std::optional<BookExportPage> page = exportPage();
        if (!page) {
            SkryjPanel();
            return;
        }
        const ReportDocument document = LayoutTripReport(definition, *page);
        ReportRenderer::exportPdf(document, TripReportHeading(*page).heading, TripPdfName(*page),
                                  "CantExportPDF", [this] { SkryjPanel(); });
    } catch (const std::exception& e) {
        SkryjPanel();
        ShowStandardError(QStringLiteral("CantExportPDF"), e);
    }
}

} // namespace Trips
