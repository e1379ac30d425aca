/*
 * A dialog that ties the date, fuel and station filters, the list pages, the charts and the export
 * and print menus together, and decides when and which page computes its figures. A program-caused
 * showing resets the filters and flags, picks the start page from the number setStartPage stored,
 * and leaves the figures to StatPageFigures, which computes them after the window has shown. Date
 * changes settle through StatFilterFields: settleRange applies a pending change only when one was
 * stopped, and applyRange disables the lists and sets NicNenacitat while the range is empty. Page
 * switches, filter choices, driver buttons and chart box choices all settle first, then compute
 * only the page on top.
 */
#include "statistics/TfmStatistiky.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/ButtonMenu.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatChartMenu.h"
#include "statistics/StatChartPages.h"
#include "statistics/StatExportMenus.h"
#include "statistics/StatFilterFields.h"
#include "statistics/StatPageFigures.h"
#include "statistics/VehicleStatsBuilder.h"
#include "ui_TfmStatistiky.h"

using namespace Statistics;

namespace
{

// The window's designed least size.
constexpr QSize kStatisticsMinimumSize(500, 500);

// Texts of the "Buttons" section, read the same way Dlg reads "Dialogs".
QString ButtonText(const char* key)
{
    return Preloz(QStringLiteral("Buttons"), QString::fromLatin1(key));
}

} // namespace

TfmStatistiky::TfmStatistiky(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmStatistiky>())
{
    // Everything below reads m_ui's widgets, so setupUi must come first.
    m_ui->setupUi(this);
    setSizeGripEnabled(true);
    UseProgramDateFormats(this);

    // Built first because the list and chart pages take a reference to it; the callback reads the
    // current tab when it runs, so it computes the page on top at that moment.
    m_figures = new StatPageFigures(this, HlaskaONadrziZobrazena,
                                    [this] { computePage(m_ui->PageControl1->currentIndex()); });
    m_filters =
        new StatFilterFields(m_ui->dtpDatumOd, m_ui->dtpDatumDo, m_ui->cboTypPHM, m_ui->cboPumpa, this);
    m_lists = std::make_unique<StatListPages>(m_ui->PageControl1, m_ui->lvStat, m_ui->lvHromStat,
                                              m_ui->lvHistRidicu, m_ui->moStrucnaZprava, *m_figures);
    // What the menus' items read follows the dates as they show when the item is chosen.
    const auto settle = [this] { settleRange(true); };
    m_charts = new StatChartMenu(this, m_ui->Graf, m_ui->GrafPorovnani, m_ui->GrafPorovnani2, settle);
    // The export menus get the tabs, the chart button, the chart menu, a callback that collects
    // the list being exported, and `settle`, so an item reads the dates as they show.
    m_exports = new StatExportMenus(this, {m_ui->PageControl1, m_ui->btGraf, m_charts,
                                           [this](StatList list) { return exportContent(list); }, settle});
    m_chartPages = std::make_unique<StatChartPages>(
        StatChartControls{m_ui->cboGraf, m_ui->cboGrafPorovnani, m_ui->cboGrafPorovnani2, m_ui->cboTypPHM,
                          m_ui->cboPumpa, m_ui->ledRidic},
        *m_charts, *m_figures);
    // Each box is sized to fit its items once here; fitSize then reserves the widest chart box's
    // width.
    for (QComboBox* combo :
         {m_ui->cboGraf, m_ui->cboGrafPorovnani, m_ui->cboGrafPorovnani2, m_ui->cboTypPHM, m_ui->cboPumpa})
        FitComboToItems(combo);
    // Every page's tab shows whole, none behind scroll arrows.
    m_ui->PageControl1->setUsesScrollButtons(false);
    // The driver filter, the last row, shows on its page only; the filter area (pnlFiltry) takes
    // the height of the rows shown, so the other pages have no empty band above their tabs.

    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { PageControl1Change(page); });
    // A settled date range recomputes the page through dtpDatumOdChange; a fuel or station choice
    // goes to filterSelect, which refreshes only the pages that use it.
    connect(m_filters, &StatFilterFields::rangeSettled, this, &TfmStatistiky::dtpDatumOdChange);
    connect(m_filters, &StatFilterFields::filterChosen, this, &TfmStatistiky::filterSelect);
    connect(m_ui->cboGraf, &QComboBox::activated, this, &TfmStatistiky::cboGrafSelect);
    connect(m_ui->cboGrafPorovnani, &QComboBox::activated, this, &TfmStatistiky::cboGrafPorovnaniSelect);
    connect(m_ui->cboGrafPorovnani2, &QComboBox::activated, this, &TfmStatistiky::cboGrafPorovnani2Select);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmStatistiky::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TfmStatistiky::BitBtn2Click);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmStatistiky::btNapovedaClick);
    // Close accepts the dialog; Escape is routed here through keyPressEvent.
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    // The menus open on the press, 3 pixels below their buttons; a change of the dates that has
    // not settled yet waits while they are open, and their item settles it before it reads.
    const auto holdRange = [this] {
        m_filters->holdSettling();
        // Returning true lets the menu open; the chart menu uses chartMenuOpens instead, which can
        // refuse.
        return true;
    };
    OpenMenuOnPress(m_ui->btExport, m_exports->PopupMenu1, QPoint(0, 3), holdRange);
    OpenMenuOnPress(m_ui->btTisk, m_exports->PopupMenu3, QPoint(0, 3), holdRange);
    OpenMenuOnPress(m_ui->btGraf, m_charts->PopupMenu2, QPoint(0, 3), [this] { return chartMenuOpens(); });
    // Each menu's hiding releases the hold, whether or not an item was chosen, so a held change
    // can then settle.
    for (QMenu* menu : {m_exports->PopupMenu1, m_exports->PopupMenu3, m_charts->PopupMenu2})
        connect(menu, &QMenu::aboutToHide, m_filters, &StatFilterFields::releaseSettling);
}

TfmStatistiky::~TfmStatistiky() = default;

void TfmStatistiky::setStartPage(StartPage page)
{
    // Kept as the enum's number in lblExtra's text and read back by FormShow on the next showing.
    m_ui->lblExtra->setText(QString::number(int(page)));
}

int TfmStatistiky::vehicleId() const
{
    return CurrentVehicleId();
}

void TfmStatistiky::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showings caused by the window system, such as restoring a minimised window, are spontaneous
    // and skip FormShow, so the figures and filters stay as they were.
    if (!event->spontaneous())
        FormShow();
}

void TfmStatistiky::FormShow()
{
    MainWindowApi* main = mainWindow();
    // Without a main window or a chosen vehicle the window shows unchanged, with nothing reset or
    // computed.
    if (!main || main->currentVehicleIndex() < 0)
        return;
    for (QTreeWidget* list : {m_ui->lvStat, m_ui->lvHromStat, m_ui->lvHistRidicu})
        ApplyListLook(list, false);
    setImages();
    m_chartPages->fillChoices();
    setCaptions();
    // While this is set, the builds and the vehicle chart do not stop or warn on an empty range,
    // and the overall statistics are told the window is showing.
    ZobrazujemeForm = true;
    // Any pending settle is dropped without being applied, since reset rewrites the dates next.
    m_filters->stopSettling();
    // The filters are read before any page is computed, so each page is computed once.
    m_filters->reset(vehicleId());
    // Each opening starts with the tank notice unshown; StatPageFigures hands this flag to the
    // work, which sets it when it adds that notice.
    HlaskaONadrziZobrazena = false;
    // The range counts as valid until applyRange finds it empty.
    NicNenacitat = false;
    m_chartPages->resetChoices();
    m_ui->lvStat->setEnabled(true);
    m_ui->lvHromStat->setEnabled(true);

    const QString extra = m_ui->lblExtra->text();
    // "1" opens the vehicle comparison, "2" the driver comparison, and any other text (including
    // an empty label) the statistics page.
    const int page = extra == QLatin1String("1")   ? PageVehicles
                     : extra == QLatin1String("2") ? PageDrivers
                                                   : PageStatistics;
    {
        // Blocked so setting the tab does not emit currentChanged and compute; PageControl1Change
        // is then called once without computing.
        const QSignalBlocker blocker(m_ui->PageControl1);
        m_ui->PageControl1->setCurrentIndex(page);
    }
    PageControl1Change(page, false);
    // Cleared before any later computation, so from here on an empty result stops and warns again.
    ZobrazujemeForm = false;
    fitSize();
    m_lists->applyColumnWidths();
    // Reading the figures can take long: the window shows first, without the figures of an
    // earlier showing, and its page fills when they arrive.
    clearPage(page);
    m_figures->await();
}

bool TfmStatistiky::awaitingFigures() const
{
    return m_figures->awaiting();
}

void TfmStatistiky::clearPage(int page)
{
    // List pages empty their list; every other page empties its chart.
    if (const std::optional<StatList> list = ListOnPage(page))
        m_lists->clear(*list);
    else
        m_charts->clear(page);
}

void TfmStatistiky::setImages()
{
    for (QPushButton* button : {m_ui->btExport, m_ui->btGraf, m_ui->btTisk})
        button->setIcon(AppIcon(5));
    m_exports->setImages();
    m_ui->btNapoveda->setIcon(AppIcon(54));
    m_ui->BitBtn2->setIcon(AppIcon(12));
}

void TfmStatistiky::setCaptions()
{
    m_ui->lblRidic->setText(Dlg("dlgRefDriver"));
    m_ui->Label1->setText(Dlg("dlgStatFrom"));
    m_ui->Label2->setText(Dlg("dlgStatTo"));
    m_ui->Label3->setText(Dlg("dlgStatFuelType"));
    m_ui->Label4->setText(Dlg("dlgStatPetrolStation"));
    QTabWidget* pages = m_ui->PageControl1;
    // Indexed by tab position: the tab widget must have no more tabs than these six keys.
    const char* pageKeys[] = {"dlgStatStatistics",       "dlgStatOverallStatisticsAllVehicles",
                              "dlgStatCharts",           "dlgStatVehicleComparison",
                              "dlgStatDriverComparison", "dlgStatDriversHistory"};
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabText(i, Dlg(pageKeys[i]));
    m_ui->btGraf->setText(ButtonText("Chart"));
    m_ui->btTisk->setText(ButtonText("Print"));
    m_ui->btNapoveda->setText(ButtonText("Help"));
    m_ui->btZavrit->setText(ButtonText("Close"));
    m_ui->btExport->setText(ButtonText("Export"));
    m_ui->BitBtn2->setText(Dlg("dlgStatAllDrivers"));
    m_exports->setCaptions();
}

void TfmStatistiky::fitSize()
{
    // The chart boxes share one place at the top left; it keeps the widest one's room on every
    // page, so the filters beside it do not move and the window keeps its width between pages.
    int widest = 0;
    for (QComboBox* combo : {m_ui->cboGraf, m_ui->cboGrafPorovnani, m_ui->cboGrafPorovnani2})
        widest = std::max(widest, combo->sizeHint().width());
    // For example, if the widest box's hint is 180 px, the spacer is 180 px wide on every page,
    // whichever box is visible.
    m_ui->spGrafy->changeSize(widest, 0, QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Invalidated so the filter area takes up the spacer's new size.
    m_ui->pnlFiltry->layout()->invalidate();
    // The least size shows every text of the current language whole.
    KeepMinimumSize(this, kStatisticsMinimumSize);
}

void TfmStatistiky::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Column widths follow the new width on every resize.
    m_lists->applyColumnWidths();
}

void TfmStatistiky::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape goes through Close, so it accepts the dialog rather than rejecting it.
        m_ui->btZavrit->click();
        return;
    case Qt::Key_F1:
        // F1 opens the same help as the Help button.
        m_ui->btNapoveda->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfmStatistiky::btNapovedaClick()
{
    // Help is the home page in the program's web language.
    OpenAddress(QUrl(WebAddresses::HomePage(WebLanguage())));
}

void TfmStatistiky::PageControl1Change(int page, bool compute)
{
    // Settles without computing, so a pending date change does not compute on its own; the page
    // computes once, at the end, when `compute` is set.
    settleRange(false);
    m_charts->activate(page);
    // List pages offer Export; chart pages offer the Chart button in its place.
    const bool listPage = ListOnPage(page).has_value();
    m_ui->btExport->setVisible(listPage);
    m_ui->btGraf->setVisible(!listPage);
    m_ui->btExport->setEnabled(true);
    // Print is available on every page except the drivers' history.
    m_ui->btTisk->setEnabled(page != PageHistory);
    m_filters->followPage(page);
    m_chartPages->followPage(page);
    // The driver field and both driver buttons show only on the driver comparison page.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->lblRidic), static_cast<QWidget*>(m_ui->ledRidic),
                       static_cast<QWidget*>(m_ui->BitBtn1), static_cast<QWidget*>(m_ui->BitBtn2)})
        w->setVisible(page == PageDrivers);
    m_exports->followPage(page);
    if (compute)
        computePage(page);
}

void TfmStatistiky::computePage(int page)
{
    // Chart pages compute through their box handlers, each of which settles the range and checks
    // NicNenacitat itself.
    switch (page) {
    case PageStatistics:
        AktualizujStatistiky();
        break;
    case PageOverall:
        AktualizujHromadneStatistiky();
        break;
    case PageCharts:
        cboGrafSelect();
        break;
    case PageVehicles:
        cboGrafPorovnaniSelect();
        break;
    case PageDrivers:
        cboGrafPorovnani2Select();
        break;
    case PageHistory:
        AktualizujHistoriiRidicu();
        break;
    default:
        break;
    }
}

bool TfmStatistiky::rangeSettling() const
{
    return m_filters->settling();
}

void TfmStatistiky::settleRange(bool compute)
{
    // stopSettling is true only when a change was pending; otherwise the range is already applied
    // and nothing is recomputed.
    if (m_filters->stopSettling())
        applyRange(compute);
}

void TfmStatistiky::dtpDatumOdChange()
{
    // A window closed before the dates settled computes nothing more.
    if (isVisible())
        applyRange(true);
}

void TfmStatistiky::applyRange(bool compute)
{
    const int page = m_ui->PageControl1->currentIndex();
    const bool empty = m_filters->rangeEmpty();
    m_chartPages->followRange(empty, NicNenacitat);
    m_ui->lvStat->setEnabled(!empty);
    m_ui->lvHromStat->setEnabled(!empty);
    // An empty range disables the lists and the fuel filter and sets NicNenacitat, which the chart
    // handlers check before drawing.
    if (empty) {
        m_filters->enableFuel(page, false);
        NicNenacitat = true;
        return;
    }
    // The range is valid again: the page's filters come back.
    if (NicNenacitat)
        m_filters->enableFuel(page, true);
    // Cleared even when it was already false, so a valid range always leaves it down.
    NicNenacitat = false;
    if (compute)
        computePage(page);
}

void TfmStatistiky::filterSelect()
{
    // Only the statistics and chart pages read the fuel and station filters, so only they
    // recompute.
    settleRange(false);
    const int page = m_ui->PageControl1->currentIndex();
    if (page == PageStatistics)
        AktualizujStatistiky();
    else if (page == PageCharts)
        cboGrafSelect();
}

void TfmStatistiky::BitBtn1Click()
{
    settleRange(false);
    // Redraws only when a driver was actually chosen.
    if (m_chartPages->chooseDriver())
        cboGrafPorovnani2Select();
}

void TfmStatistiky::BitBtn2Click()
{
    settleRange(false);
    // Choosing all drivers always redraws.
    m_chartPages->compareAllDrivers();
    cboGrafPorovnani2Select();
}

StatChart* TfmStatistiky::chartOf(int page) const
{
    return m_charts->chartOf(page);
}

void TfmStatistiky::cboGrafSelect()
{
    settleRange(false);
    MainWindowApi* main = mainWindow();
    // A missing vehicle or an empty range leaves the chart as it was.
    if (!main || main->currentVehicleIndex() < 0 || NicNenacitat)
        return;
    // The last argument is false only during FormShow.
    m_chartPages->drawVehicleChart(vehicleId(), m_filters->from(), m_filters->to(), !ZobrazujemeForm);
}

void TfmStatistiky::cboGrafPorovnaniSelect()
{
    settleRange(false);
    if (!NicNenacitat)
        m_chartPages->drawVehicleComparison(m_filters->from(), m_filters->to());
}

void TfmStatistiky::cboGrafPorovnani2Select()
{
    settleRange(false);
    if (!NicNenacitat)
        m_chartPages->drawDriverComparison(m_filters->from(), m_filters->to());
}

bool TfmStatistiky::chartMenuOpens()
{
    // Without a chart chosen there is no menu: the dates settle at once.
    const QComboBox* combo = m_chartPages->choiceOf(m_ui->PageControl1->currentIndex());
    // An index below 0 means the box has no current chart.
    if (!combo || combo->currentIndex() < 0) {
        settleRange(true);
        return false;
    }
    // Held like the export and print menus; the menu's hiding releases it.
    m_filters->holdSettling();
    return true;
}

std::optional<int> TfmStatistiky::comparedDriver() const
{
    return m_chartPages->comparedDriver();
}

StatExportContent TfmStatistiky::exportContent(StatList list) const
{
    StatExportContent content;
    content.list = list;
    content.rows = m_lists->rows(list);
    // The history's list shows no unit column.
    if (list == StatList::History)
        for (StatRow& row : content.rows)
            row.unit.clear();
    content.brief = m_lists->brief();
    const MainWindowApi* main = mainWindow();
    // Without a main window the vehicle text is empty.
    content.vehicle = main ? main->currentVehicleText() : QString();
    content.from = m_filters->from();
    content.to = m_filters->to();
    // Stamped when the content is collected, so each export carries its own time.
    content.now = Now();
    return content;
}

void TfmStatistiky::AktualizujStatistiky()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    VehicleStatsRequest request;
    request.vehicleId = vehicleId();
    request.caption = main->currentVehicleText();
    request.from = m_filters->from();
    request.to = m_filters->to();
    request.fuelName = m_filters->fuelName();
    request.today = Today();
    // During a showing an empty range neither stops the build nor warns; a later recompute does
    // both.
    request.stopWhenEmpty = !ZobrazujemeForm;
    request.warnWhenEmpty = !ZobrazujemeForm;
    m_lists->computeVehicle(request);
}

void TfmStatistiky::AktualizujHromadneStatistiky()
{
    {
        const QSignalBlocker blocker(m_ui->cboPumpa);
        // The station box returns to its first item with its signals blocked, so filterSelect does
        // not run and recompute another page.
        m_ui->cboPumpa->setCurrentIndex(0);
    }
    // Fields in order: start date, end date, today, and whether the window is showing.
    m_lists->computeOverall({m_filters->from(), m_filters->to(), Today(), ZobrazujemeForm});
}

void TfmStatistiky::AktualizujHistoriiRidicu()
{
    // The history reads the current vehicle and the dates as they stand, without settling first.
    m_lists->computeHistory(vehicleId(), m_filters->from(), m_filters->to());
}

TfmStatistiky& StatisticsWindow()
{
    return ProgramWindow<TfmStatistiky>();
}

void ShowStatistics(TfmStatistiky::StartPage page)
{
    TfmStatistiky& window = StatisticsWindow();
    window.setStartPage(page);
    // mainWindow() is used without a check, so a main window must exist when the statistics open.
    window.setWindowTitle(Preloz(QStringLiteral("Dialogs"), QStringLiteral("StatisticsFor")) +
                          QLatin1Char(' ') + mainWindow()->currentVehicleText());
    // The window's page and title are set before it runs, so FormShow reads the new start page.
    execModal(&window);
}
