#include "refuelling/MainListView.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/DropDownCombo.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "refuelling/ListPopup.h"
#include "refuelling/MainListColumns.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "store/Database.h"

namespace Refuelling
{

MainListView::MainListView(QWidget* parent) : QTreeView(parent), m_model(new MainListModel(this))
{
    setObjectName(QStringLiteral("VSTS"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    QHeaderView* head = header();
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    // The sort chosen by a click is stored and outlives the rows, so an empty list takes it too.
    m_sorting = new SortableList(this, kHeaderIndicatorArrows, kMainListLayout);
    m_sorting->setSortsEmptyList(true);
    m_sorting->layout().offerColumnMenu();
    connect(this, &QAbstractItemView::doubleClicked, this, [] { Commands::run(Commands::mmUpravitZaznam); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &MainListView::VSTSContextMenu);
}

MainListView::~MainListView() = default;

void MainListView::attach(const MainListFrame& frame)
{
    m_frame = frame;
    if (frame.window) {
        auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), frame.window);
        connect(f5, &QShortcut::activated, this, &MainListView::reloadInMode);
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* enter = new QShortcut(QKeySequence(key), frame.window);
            connect(enter, &QShortcut::activated, this, [] { Commands::run(Commands::mmUpravitZaznam); });
        }
    }
    if (frame.cboAuto)
        connect(frame.cboAuto, &QComboBox::activated, this, &MainListView::cboAutoSelect);
    if (frame.cboRok) {
        connect(frame.cboRok, &DropDownCombo::aboutToDropDown, this, &MainListView::cboRokDropDown);
        connect(frame.cboRok, &QComboBox::activated, this, &MainListView::cboRokSelect);
    }
    if (frame.cboMesic)
        connect(frame.cboMesic, &QComboBox::activated, this, &MainListView::cboMesicSelect);
}

void MainListView::VytvorSloupceVST()
{
    m_model->setCaptions(MainListCaptions());
    // As designed, widened where the caption or the widest date or number would be cut; the
    // cells are measured in the font the rows are drawn in.
    ApplyListLook(this, true);
    QList<int> widths = MainListWidths();
    for (int column = 0; column < widths.size(); ++column) {
        int needs = header()->sectionSizeHint(column);
        const QString widest = MainListWidestValue(column);
        if (column == MainListModel::Date)
            needs = std::max(needs, DateCellWidth(this));
        else if (!widest.isEmpty())
            needs = std::max(needs, CellWidthFor(this, widest));
        widths[column] = std::max(widths.at(column), needs);
        // The list's design gives each column its width; 150 for all would cut some.
        m_sorting->layout().setDefaultWidth(column, widths.at(column));
    }
    m_sorting->layout().setDesigned(widths);
}

int MainListView::currentVehicleId() const
{
    return m_frame.cboAuto ? m_frame.cboAuto->currentData().toInt() : 0;
}

// --- the status routines ----------------------------------------------------------------------

OdometerChange MainListView::lastOdometerChange() const
{
    return {m_status.lastOdometerChangeDate, m_status.newOdometerReading, m_status.odometerChangeOffset};
}

void MainListView::NactiDataPosledniVymenyTacho(int vehicleId)
{
    if (!m_frame.cboAuto || m_frame.cboAuto->currentIndex() < 0)
        return;
    Database& db = Database::main();
    Transaction tx(db);
    const OdometerChange change = ReadLastOdometerChange(db, vehicleId);
    tx.commit();
    m_status.lastOdometerChangeDate = change.date;
    m_status.newOdometerReading = change.newReading;
    m_status.odometerChangeOffset = change.offset;
}

std::shared_ptr<void> MainListView::readStatusOncePerVehicle()
{
    m_statusOnce.emplace();
    return std::shared_ptr<void>(nullptr, [this](void*) { m_statusOnce.reset(); });
}

void MainListView::VypoctiRychlouSpotrebu(int vehicleId)
{
    if (m_statusOnce) {
        if (const auto read = m_statusOnce->find(vehicleId); read != m_statusOnce->end()) {
            m_status = read->second;
            return;
        }
    }
    readStatus(vehicleId);
    if (m_statusOnce)
        m_statusOnce->insert_or_assign(vehicleId, m_status);
}

void MainListView::readStatus(int vehicleId)
{
    NactiDataPosledniVymenyTacho(vehicleId);
    Database& db = Database::main();
    Transaction tx(db);
    const OdometerStatus status = ReadOdometerStatus(
        db, vehicleId, lastOdometerChange(), m_statusOnce ? StatusParts::OdometersOnly : StatusParts::All);
    tx.commit();
    m_status.lastTripOdometer = status.lastTripOdometer;
    m_status.lastRefuelOdometer = status.lastRefuelOdometer;
    m_status.currentOdometer = status.currentOdometer;
    m_status.quickConsumption = status.quickConsumption;
}

// --- the load ---------------------------------------------------------------------------------

ListPeriod MainListView::period() const
{
    ListPeriod p;
    if (m_frame.cboRok && m_frame.cboRok->currentIndex() >= 1)
        p.year = m_frame.cboRok->currentText().toInt();
    if (p.year > 0 && m_frame.cboMesic)
        p.month = std::clamp(m_frame.cboMesic->currentIndex(), 0, 12);
    return p;
}

void MainListView::showFilterMark(bool filtered)
{
    if (m_frame.showFilterMark)
        m_frame.showFilterMark(filtered);
}

MainListRequest MainListView::request(ListCheck check) const
{
    MainListRequest request;
    request.vehicleId = currentVehicleId();
    request.period = period();
    request.check = check;
    request.rules = ReadRowRules(check);
    request.rules.suspiciousDeviation = m_suspiciousDeviation;
    return request;
}

void MainListView::showFigures(const MainListData& data, ListCheck check)
{
    m_status.lastOdometerChangeDate = data.change.date;
    m_status.newOdometerReading = data.change.newReading;
    m_status.odometerChangeOffset = data.change.offset;
    m_status.lastTripOdometer = data.status.lastTripOdometer;
    m_status.lastRefuelOdometer = data.status.lastRefuelOdometer;
    m_status.currentOdometer = data.status.currentOdometer;
    m_status.quickConsumption = data.status.quickConsumption;
    m_status.tankVolume = data.tankVolume;
    if (data.tankMissing)
        return;
    m_status.reserveVolume = data.reserveVolume;
    if (!m_frame.panels[0])
        return;
    const StatusTexts texts = MainListStatus(data, check, m_status.quickConsumption, m_suspiciousDeviation);
    m_frame.panels[0]->setText(texts.summary);
    if (texts.points)
        m_frame.panels[1]->setText(*texts.points);
    m_frame.panels[2]->setText(texts.count);
}

void MainListView::AktualizujSeznamVST(bool OveritNadrz, bool PodezreleSpotreby)
{
    AppContext& ctx = appContext();
    const int vehicleId = currentVehicleId();
    m_log = {};
    if (vehicleId == 0) {
        m_model->clear();
        return;
    }
    const ListCheck check = OveritNadrz         ? ListCheck::TankVolume
                            : PodezreleSpotreby ? ListCheck::Suspicious
                                                : ListCheck::None;
    ApplyListLook(this, true);
    showFilterMark(false);
    ctx.ListMode = MainListMode::Normal;
    m_model->setPriceDecimals(Settings::DesMistaCenaL.read());

    Database& db = Database::main();
    try {
        // Everything the list, its status bar and the vehicle's status show comes from one read
        // of the vehicle's refuellings.
        Transaction tx(db);
        m_log = ReadVehicleLog(db, vehicleId);
        tx.commit();
        MainListData data = BuildMainList(m_log, request(check));
        showFigures(data, check);
        if (data.tankMissing) {
            ShowErrorCaptioned(QStringLiteral("Vozlog - ") + Preloz("Other", "Information"),
                               Preloz("Dialogs", "NoVehicleTank"));
        } else {
            const MainListMode mode = check == ListCheck::TankVolume   ? MainListMode::TankVolumeCheck
                                      : check == ListCheck::Suspicious ? MainListMode::SuspiciousCheck
                                                                       : MainListMode::Normal;
            // The rows of a check without any refuelling are no check at all: the plain empty list.
            const bool shownAsCheck = mode != MainListMode::Normal && !data.rows.empty();
            m_model->setRows(std::move(data.rows), mode);
            if (shownAsCheck) {
                ctx.ListMode = mode;
                showFilterMark(true);
                // A check leaves its mark on the filter window's fuel and station, if it was used.
                if (TfmFiltrHlavni* filter = ExistingProgramWindow<TfmFiltrHlavni>())
                    filter->checkModeShown(mode);
            }
        }
    } catch (const std::exception& e) {
        m_log = {};
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    applyStoredSort();
}

void MainListView::refuellingChanged(int id)
{
    if (appContext().ListMode != MainListMode::Normal || m_log.vehicleId == 0 ||
        m_log.vehicleId != currentVehicleId()) {
        reloadInMode();
        return;
    }
    try {
        Database& db = Database::main();
        Transaction tx(db);
        const std::optional<CourseRow> row = ReadCourseRow(db, id);
        // A new refuelling brings its fidelity points.
        m_log.fidelityPoints = ReadFidelityPointsTotal(db);
        tx.commit();
        const MainListChange change = ChangeMainList(m_log, id, row, request(ListCheck::None));
        m_model->updateRows(change.rows, change.removed);
        showFigures(change.list, ListCheck::None);
    } catch (const std::exception& e) {
        m_log = {};
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    applyStoredSort();
}

void MainListView::showSuspiciousRefuellings(int deviation)
{
    m_suspiciousDeviation = deviation;
    AktualizujSeznamVST(false, true);
}

void MainListView::showFilteredList(FilteredList filtered)
{
    ApplyListLook(this, true);
    m_model->setPriceDecimals(Settings::DesMistaCenaL.read());
    const StatusTexts texts = FilteredListStatus(filtered);
    m_model->setRows(std::move(filtered.rows), MainListMode::Filtered);
    if (m_frame.panels[0]) {
        m_frame.panels[0]->setText(texts.summary);
        m_frame.panels[2]->setText(texts.count);
    }
    AppContext& ctx = appContext();
    ctx.ListMode = MainListMode::Filtered;
    showFilterMark(true);
    applyStoredSort();
    m_filteredPrices.clear();
    for (const TTankovani& row : m_model->rows())
        m_filteredPrices << row.CenaZaL;
    setFocus();
}

QList<double> MainListView::shownPricesPerLitre() const
{
    QList<double> prices;
    for (const TTankovani& row : m_model->rows())
        prices << row.CenaZaL;
    return prices;
}

void MainListView::reloadInMode()
{
    const MainListMode mode = appContext().ListMode;
    AktualizujSeznamVST(mode == MainListMode::TankVolumeCheck, mode == MainListMode::SuspiciousCheck);
}

int MainListView::focusedId() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return 0;
    return m_model->rows().at(size_t(current.row())).Id;
}

QList<int> MainListView::selectedIds() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<int> ids;
    for (int row : rows)
        ids << m_model->rows().at(size_t(row)).Id;
    return ids;
}

// --- the pop-up menu ------------------------------------------------------------------------

void MainListView::VSTSContextMenu(const QPoint& position)
{
    // The menu belongs to a refuelling: without a focused row or a vehicle it does not open.
    const int vehicleId = currentVehicleId();
    if (!m_frame.popup || focusedId() == 0 || vehicleId == 0)
        return;
    if (!PreparePopupMenu(m_frame.popup, focusedId(), int(selectedIds().size()), vehicleId))
        return;
    m_popupPoint = viewport()->mapToGlobal(position);
    const QRect cell = visualRect(indexAt(position));
    m_popupRow = cell.isValid() ? QRect(viewport()->mapToGlobal(QPoint(0, cell.top())),
                                        QSize(viewport()->width(), cell.height()))
                                : QRect();
    m_frame.popup->popup(m_popupPoint);
}

// --- sorting ----------------------------------------------------------------------------------

void MainListView::applyStoredSort()
{
    m_sorting->applyStoredSort(settings());
}

// --- the combos -------------------------------------------------------------------------------

void MainListView::cboAutoSelect()
{
    if (m_frame.cboRok)
        m_frame.cboRok->setCurrentIndex(0);
    if (m_frame.cboMesic)
        m_frame.cboMesic->setCurrentIndex(0);
    AktualizujSeznamVST(false, false);
}

void MainListView::cboRokDropDown()
{
    const int vehicleId = currentVehicleId();
    if (vehicleId == 0)
        return;
    DropDownCombo* combo = m_frame.cboRok;
    const QString chosen = combo->currentIndex() >= 1 ? combo->currentText() : QString();
    QList<int> years;
    try {
        Database& db = Database::main();
        Transaction tx(db);
        years = ReadRefuellingYears(db, vehicleId);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(Preloz("Other", "All_Vse"));
    for (int year : years)
        combo->addItem(QString::number(year));
    // The year the list shows stays chosen while it has refuellings.
    combo->setCurrentIndex(std::max(0, combo->findText(chosen)));
}

void MainListView::cboRokSelect(int index)
{
    if (index == 0 && m_frame.cboMesic)
        m_frame.cboMesic->setCurrentIndex(0);
    AktualizujSeznamVST(false, false);
}

void MainListView::cboMesicSelect(int)
{
    if (m_frame.cboRok && m_frame.cboRok->currentIndex() > 0) {
        AktualizujSeznamVST(false, false);
        return;
    }
    ShowWarning(Preloz("Dialogs", "FilterNoYear"));
    m_frame.cboMesic->setCurrentIndex(0);
}

QString MainListView::yearText() const
{
    return m_frame.cboRok ? m_frame.cboRok->currentText() : QString();
}

QString MainListView::monthText() const
{
    return m_frame.cboMesic ? m_frame.cboMesic->currentText() : QString();
}

} // namespace Refuelling
