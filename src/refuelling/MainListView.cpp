/*
 * A tree-view widget that shows the main refuelling list. It owns a MainListModel fed by the
 * shared VehicleLogState and keeps the user's sort through a SortableList. attach wires in the
 * surrounding window's vehicle, year and month combos, shortcuts, status panels and pop-up menu;
 * the methods that use a part of the frame skip it while that part is absent. Full loads go
 * through AktualizujSeznamVST, which asks the log to load the chosen vehicle and period, fills the
 * status panels and reapplies the stored sort. Single changes go through showChange and filtered
 * lists through showFilteredList. VytvorSloupceVST sets the captions and widths.
 */
#include "refuelling/MainListView.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DropDownCombo.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "refuelling/ListPopup.h"
#include "refuelling/MainListColumns.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "refuelling/VehicleLogState.h"
#include "store/Database.h"

namespace Refuelling
{

MainListView::MainListView(VehicleLogState& log, QWidget* parent)
    : QTreeView(parent), m_log(log), m_model(new MainListModel(this))
{
    // Connected before the view's own slot, so on rowChanged the model has applied the change
    // before showChange reads the figures and sorts.
    m_model->observe(log);
    connect(&log, &VehicleLogState::rowChanged, this, &MainListView::showChange);
    // A reload request carries the mode the list is to be loaded in.
    connect(&log, &VehicleLogState::reloadRequested, this,
            [this](MainListMode mode) { AktualizujSeznamVST(mode); });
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
    // A double click runs the same edit command as Enter.
    connect(this, &QAbstractItemView::doubleClicked, this, [] { Commands::run(Commands::mmUpravitZaznam); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &MainListView::VSTSContextMenu);
}

MainListView::~MainListView() = default;

void MainListView::attach(const MainListFrame& frame)
{
    m_frame = frame;
    if (frame.window) {
        // The shortcuts belong to the window, so F5 and Enter act wherever the focus is inside it.
        auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), frame.window);
        connect(f5, &QShortcut::activated, this, [this] { m_log.reloadInMode(); });
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* enter = new QShortcut(QKeySequence(key), frame.window);
            connect(enter, &QShortcut::activated, this, [] { Commands::run(Commands::mmUpravitZaznam); });
        }
    }
    // Each combo is optional; a frame without one gets no connection for it.
    if (frame.cboAuto)
        connect(frame.cboAuto, &QComboBox::activated, this, &MainListView::cboAutoSelect);
    if (frame.cboRok) {
        // The year list is refilled just before it drops down, so it lists the vehicle's years at
        // that moment.
        connect(frame.cboRok, &DropDownCombo::aboutToDropDown, this, &MainListView::cboRokDropDown);
        connect(frame.cboRok, &QComboBox::activated, this, &MainListView::cboRokSelect);
    }
    if (frame.cboMesic)
        connect(frame.cboMesic, &QComboBox::activated, this, &MainListView::cboMesicSelect);
}

void MainListView::VytvorSloupceVST()
{
    // The captions go in first, since each section's size hint below depends on its header text.
    m_model->setCaptions(MainListCaptions());
    // As designed, widened where the caption or the widest date or number would be cut; the
    // cells are measured in the font the rows are drawn in.
    ApplyListLook(this, true);
    QList<int> widths = MainListWidths();
    for (int column = 0; column < widths.size(); ++column) {
        // E.g. a designed 60 with a caption hint of 72 and a widest value of 65 gives 72; the
        // designed width only ever grows.
        int needs = header()->sectionSizeHint(column);
        const QString widest = MainListWidestValue(column);
        if (column == MainListModel::Date)
            needs = std::max(needs, DateCellWidth(this));
        else if (!widest.isEmpty())
            needs = std::max(needs, CellWidthFor(this, widest));
        widths[column] = std::max(widths.at(column), needs);
        // The list's design gives each column its width; 150 for all would cut some.
        m_sorting->layout().setDefaultWidth(column, widths.at(column));
        // A stored width never cuts the caption of the language shown now.
        m_sorting->layout().setLeastWidth(column, header()->sectionSizeHint(column));
    }
    // Sets the final widths as the layout's designed widths once every column has been measured.
    m_sorting->layout().setDesigned(widths);
}

int MainListView::currentVehicleId() const
{
    // The vehicle id is the combo item's data; without a vehicle combo it is 0, which the load
    // treats as no vehicle.
    return m_frame.cboAuto ? m_frame.cboAuto->currentData().toInt() : 0;
}

// --- the load ---------------------------------------------------------------------------------

ListPeriod MainListView::period() const
{
    // Year index 0 is all years and leaves year 0. The month, clamped to 0..12, is read only
    // together with a year.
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

void MainListView::showFigures(MainListMode check)
{
    // panels[0] decides for the status bar; panel 1 is written only when the status has a points
    // text, and otherwise keeps its text.
    if (!m_frame.panels[0])
        return;
    const StatusTexts texts = MainListStatus(m_log.figures(), check, m_log.vehicleStatus().quickConsumption,
                                             m_log.suspiciousDeviation());
    m_frame.panels[0]->setText(texts.summary);
    if (texts.points)
        m_frame.panels[1]->setText(*texts.points);
    m_frame.panels[2]->setText(texts.count);
}

void MainListView::AktualizujSeznamVST(MainListMode mode)
{
    const int vehicleId = currentVehicleId();
    // The look, the filter mark and the decimals change only with a vehicle; the load still runs
    // with id 0.
    if (vehicleId != 0) {
        ApplyListLook(this, true);
        showFilterMark(false);
        m_model->setPriceDecimals(Settings::DesMistaCenaL.read());
    }
    VehicleLogState::Loaded loaded = VehicleLogState::Loaded::NoVehicle;
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { loaded = m_log.load(vehicleId, period(), mode); })) {
        // Even after a failed load the stored sort is applied to whatever rows the model holds,
        // but no figures are shown.
        applyStoredSort();
        return;
    }
    // Without a vehicle nothing is shown and no sort is applied.
    if (loaded == VehicleLogState::Loaded::NoVehicle)
        return;
    if (loaded == VehicleLogState::Loaded::TankMissing) {
        ShowErrorCaptioned(QStringLiteral("Vozlog - ") + Preloz("Other", "Information"),
                           Preloz("Dialogs", "NoVehicleTank"));
    } else {
        showFigures(mode);
        // Any mode but Normal shows the list as filtered.
        if (m_log.mode() != MainListMode::Normal) {
            showFilterMark(true);
            // A check leaves its mark on the filter window's fuel and station, if it was used.
            if (TfmFiltrHlavni* filter = ExistingProgramWindow<TfmFiltrHlavni>())
                filter->checkModeShown(m_log.mode());
        }
    }
    // Every load resets the model's remembered order, so the stored sort is applied again, also
    // after the missing-tank message.
    applyStoredSort();
}

void MainListView::showChange()
{
    // Each applied change refreshes the figures with no check mode. The re-sort then compares only
    // the changed rows' neighbours.
    showFigures(MainListMode::Normal);
    applyStoredSort();
}

void MainListView::showSuspiciousRefuellings(int deviation)
{
    // Stored first, because showFigures reads the deviation back from the log.
    m_log.setSuspiciousDeviation(deviation);
    AktualizujSeznamVST(MainListMode::SuspiciousCheck);
}

void MainListView::showFilteredList(FilteredList filtered)
{
    ApplyListLook(this, true);
    m_model->setPriceDecimals(Settings::DesMistaCenaL.read());
    // The texts are computed here because filtered is moved into the log on the next line.
    const StatusTexts texts = FilteredListStatus(filtered);
    m_log.showFiltered(std::move(filtered));
    if (m_frame.panels[0]) {
        m_frame.panels[0]->setText(texts.summary);
        m_frame.panels[2]->setText(texts.count);
    }
    showFilterMark(true);
    applyStoredSort();
    m_log.keepFilteredPrices();
    setFocus();
}

int MainListView::focusedId() const
{
    const QModelIndex current = currentIndex();
    // No current row, or one past the rows, gives 0, which the pop-up menu reads as no refuelling.
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return 0;
    return m_model->rows().at(size_t(current.row())).Id;
}

QList<int> MainListView::selectedIds() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // Sorting by row puts the ids in the list's shown order, not the order in which they were
    // selected.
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
    // The menu opens only when its preparation accepts this refuelling and selection.
    if (!PreparePopupMenu(m_frame.popup, focusedId(), int(selectedIds().size()), vehicleId))
        return;
    m_popupPoint = viewport()->mapToGlobal(position);
    const QRect cell = visualRect(indexAt(position));
    // The clicked row's band across the whole viewport, in screen coordinates; empty when the
    // click hit no cell.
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
    // A new vehicle starts on the first year and month items before it loads.
    if (m_frame.cboRok)
        m_frame.cboRok->setCurrentIndex(0);
    if (m_frame.cboMesic)
        m_frame.cboMesic->setCurrentIndex(0);
    AktualizujSeznamVST();
}

void MainListView::cboRokDropDown()
{
    const int vehicleId = currentVehicleId();
    if (vehicleId == 0)
        return;
    DropDownCombo* combo = m_frame.cboRok;
    // With "all" chosen this is empty, and findText then fails, as it does for a year the vehicle
    // no longer has; max turns that -1 into 0, all years.
    const QString chosen = combo->currentIndex() >= 1 ? combo->currentText() : QString();
    QList<int> years;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { years = ReadRefuellingYears(db, vehicleId); }))
        return;
    // The refill emits no index-change signals while it clears and re-selects.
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
    // Going back to all years also resets the month, since a month is read only together with a
    // year.
    if (index == 0 && m_frame.cboMesic)
        m_frame.cboMesic->setCurrentIndex(0);
    AktualizujSeznamVST();
}

void MainListView::cboMesicSelect(int)
{
    // Without a year the month is refused: the user is warned and the month goes back to its first
    // item, with no reload.
    if (m_frame.cboRok && m_frame.cboRok->currentIndex() > 0) {
        AktualizujSeznamVST();
        return;
    }
    ShowWarning(Preloz("Dialogs", "FilterNoYear"));
    m_frame.cboMesic->setCurrentIndex(0);
}

QString MainListView::yearText() const
{
    // Empty without a year combo.
    return m_frame.cboRok ? m_frame.cboRok->currentText() : QString();
}

QString MainListView::monthText() const
{
    return m_frame.cboMesic ? m_frame.cboMesic->currentText() : QString();
}

} // namespace Refuelling
