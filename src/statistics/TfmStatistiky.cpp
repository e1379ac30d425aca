#include "statistics/TfmStatistiky.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtCharts/QChartView>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/DateFields.h"
#include "gui/DesktopPrograms.h"
#include "gui/DocumentSlotControls.h"
#include "gui/ExportWriting.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportPrinting.h"
#include "gui/TfmNevybranoVozidlo.h"
#include "gui/WindowPlacement.h"
#include "output/DocxWriter.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "refuelling/TfmVyberRidice.h"
#include "statistics/ChartData.h"
#include "statistics/OverallStatsBuilder.h"
#include "statistics/StatChart.h"
#include "statistics/StatOfficeExports.h"
#include "statistics/StatReport.h"
#include "statistics/StatsRange.h"
#include "statistics/VehicleStatsBuilder.h"
#include "store/CodeLists.h"
#include "store/Database.h"
#include "ui_TfmStatistiky.h"

using namespace Statistics;

namespace
{

// The window's designed least size.
constexpr QSize kStatisticsMinimumSize(500, 500);
constexpr int kFilterAreaHeight = 104;
const QString kChartSeparator = QStringLiteral("---");
// How long the dates stay unchanged before the figures are computed for them: a date stepped
// with its arrows or typed digit by digit is computed once, for the date the user arrives at.
constexpr int kRangeSettleMilliseconds = 300;
constexpr int kGrafSeparator = kVehicleChartSeparator1;
constexpr int kGrafPorovnaniSeparator = kComparisonSeparator;

QString ButtonText(const char* key)
{
    return Preloz(QStringLiteral("Buttons"), QString::fromLatin1(key));
}

// A menu item named as the window's code knows it.
QAction* MenuAction(QMenu* menu, const char* name, bool checkable = false)
{
    QAction* a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
}

void SetItemLook(QTreeWidgetItem* item, const StatRow& row, int columns)
{
    const Highlight look = HighlightOf(row);
    if (look == Highlight::None)
        return;
    for (int c = 0; c < columns; ++c) {
        QFont font = item->font(c);
        font.setBold(true);
        item->setFont(c, font);
        if (look == Highlight::Strong)
            item->setForeground(c, Qt::red);
    }
}

} // namespace

TfmStatistiky::TfmStatistiky(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmStatistiky>())
{
    m_ui->setupUi(this);
    setSizeGripEnabled(true);
    UseProgramDateFormats(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto action = [](QMenu* menu, const char* name) { return MenuAction(menu, name); };
    pmStatistiky = action(PopupMenu1, "pmStatistiky");
    PopupMenu1->addSeparator();
    Excel1 = action(PopupMenu1, "Excel1");
    Word1 = action(PopupMenu1, "Word1");
    TXT1 = action(PopupMenu1, "TXT1");
    HTML1 = action(PopupMenu1, "HTML1");
    PDF1 = action(PopupMenu1, "PDF1");
    PopupMenu1->addSeparator();
    pmStrucnaZprava = action(PopupMenu1, "pmStrucnaZprava");
    PopupMenu1->addSeparator();
    Word2 = action(PopupMenu1, "Word2");
    TXT2 = action(PopupMenu1, "TXT2");
    PDF2 = action(PopupMenu1, "PDF2");
    for (QAction* header : {pmStatistiky, pmStrucnaZprava}) {
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
    }
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    pmTiskStatistiky = action(PopupMenu3, "pmTiskStatistiky");
    pmTiskStrucnaZprava = action(PopupMenu3, "pmTiskStrucnaZprava");

    m_charts[0] = new StatChart(m_ui->Graf, QStringLiteral("Series1"), QStringLiteral("Series2"),
                                QStringLiteral("Series3"));
    m_charts[1] = new StatChart(m_ui->GrafPorovnani, QStringLiteral("LineSeries1"),
                                QStringLiteral("PieSeries1"), QStringLiteral("BarSeries1"));
    m_charts[2] = new StatChart(m_ui->GrafPorovnani2, QStringLiteral("LineSeries2"),
                                QStringLiteral("PieSeries2"), QStringLiteral("BarSeries2"));
    GrafObj = m_charts[0];
    makeChartMenu();
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TfmStatistiky::PopupMenu3Popup);
    connect(pmTiskStatistiky, &QAction::triggered, this, &TfmStatistiky::pmTiskStatistikyClick);
    connect(pmTiskStrucnaZprava, &QAction::triggered, this, &TfmStatistiky::pmTiskStrucnaZpravaClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfmStatistiky::PopupMenu1Popup);
    const std::pair<QAction*, void (TfmStatistiky::*)()> exports[] = {
        {Excel1, &TfmStatistiky::Excel1Click}, {Word1, &TfmStatistiky::Word1Click},
        {TXT1, &TfmStatistiky::TXT1Click},     {HTML1, &TfmStatistiky::HTML1Click},
        {PDF1, &TfmStatistiky::PDF1Click},     {Word2, &TfmStatistiky::Word2Click},
        {TXT2, &TfmStatistiky::TXT2Click},     {PDF2, &TfmStatistiky::PDF2Click}};
    for (const auto& [item, handler] : exports)
        connect(item, &QAction::triggered, this, handler);

    for (QComboBox* combo :
         {m_ui->cboGraf, m_ui->cboGrafPorovnani, m_ui->cboGrafPorovnani2, m_ui->cboTypPHM, m_ui->cboPumpa})
        FitComboToItems(combo);
    // Every page's tab shows whole, none behind scroll arrows.
    m_ui->PageControl1->setUsesScrollButtons(false);
    // The driver filter keeps its room on the pages that hide it, so the filters stay in place.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->lblRidic), static_cast<QWidget*>(m_ui->ledRidic),
                       static_cast<QWidget*>(m_ui->BitBtn1), static_cast<QWidget*>(m_ui->BitBtn2)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // The columns take their share of the window's width, the last one too.
    for (QTreeWidget* list : {m_ui->lvStat, m_ui->lvHromStat, m_ui->lvHistRidicu}) {
        list->setSortingEnabled(false);
        list->header()->setStretchLastSection(false);
    }

    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { PageControl1Change(page); });
    m_rangeSettle = new QTimer(this);
    m_rangeSettle->setSingleShot(true);
    m_rangeSettle->setInterval(kRangeSettleMilliseconds);
    connect(m_rangeSettle, &QTimer::timeout, this, &TfmStatistiky::dtpDatumOdChange);
    for (QDateEdit* date : {m_ui->dtpDatumOd, m_ui->dtpDatumDo})
        connect(date, &QDateEdit::dateChanged, m_rangeSettle, qOverload<>(&QTimer::start));
    connect(m_ui->cboTypPHM, &QComboBox::activated, this, &TfmStatistiky::filterSelect);
    connect(m_ui->cboPumpa, &QComboBox::activated, this, &TfmStatistiky::filterSelect);
    connect(m_ui->cboGraf, &QComboBox::activated, this, &TfmStatistiky::cboGrafSelect);
    connect(m_ui->cboGrafPorovnani, &QComboBox::activated, this, &TfmStatistiky::cboGrafPorovnaniSelect);
    connect(m_ui->cboGrafPorovnani2, &QComboBox::activated, this, &TfmStatistiky::cboGrafPorovnani2Select);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmStatistiky::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TfmStatistiky::BitBtn2Click);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmStatistiky::btNapovedaClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btExport, &QPushButton::clicked, this, [this] {
        settleRange(true);
        PopupMenu1->popup(m_ui->btExport->mapToGlobal(QPoint(0, m_ui->btExport->height() + 3)));
    });
    connect(m_ui->btGraf, &QPushButton::clicked, this, &TfmStatistiky::btGrafClick);
    connect(m_ui->btTisk, &QPushButton::clicked, this, [this] {
        settleRange(true);
        PopupMenu3->popup(m_ui->btTisk->mapToGlobal(QPoint(0, m_ui->btTisk->height() + 3)));
    });
}

TfmStatistiky::~TfmStatistiky() = default;

void TfmStatistiky::setStartPage(StartPage page)
{
    m_ui->lblExtra->setText(QString::number(int(page)));
}

int TfmStatistiky::vehicleId() const
{
    MainWindowApi* main = mainWindow();
    return main ? main->currentVehicleId() : 0;
}

void TfmStatistiky::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmStatistiky::FormShow()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    for (QTreeWidget* list : {m_ui->lvStat, m_ui->lvHromStat, m_ui->lvHistRidicu})
        ApplyListLook(list, false);
    setImages();
    fillChartCombos();
    setCaptions();
    ZobrazujemeForm = true;
    m_rangeSettle->stop();

    QDate first(1899, 12, 30);
    try {
        if (const std::optional<QDate> date = Statistics::FirstRefuellingDate(Database::main(), vehicleId()))
            first = *date;
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    {
        const QSignalBlocker fromBlocker(m_ui->dtpDatumOd);
        const QSignalBlocker toBlocker(m_ui->dtpDatumDo);
        m_ui->dtpDatumOd->setMinimumDate(QDate(1899, 12, 30));
        m_ui->dtpDatumDo->setMinimumDate(QDate(1899, 12, 30));
        m_ui->dtpDatumOd->setDate(first);
        m_ui->dtpDatumDo->setDate(Today());
    }
    HlaskaONadrziZobrazena = false;
    m_comparedDriver.reset();
    NicNenacitat = false;
    m_savedGraf = m_savedGrafPorovnani = -1;
    for (QWidget* w : {static_cast<QWidget*>(m_ui->cboGraf), static_cast<QWidget*>(m_ui->cboGrafPorovnani),
                       static_cast<QWidget*>(m_ui->lvStat), static_cast<QWidget*>(m_ui->lvHromStat)})
        w->setEnabled(true);

    // The filters are filled before any page is computed, so each page is computed once.
    fillFilterCombos();
    const QString extra = m_ui->lblExtra->text();
    const int page = extra == QLatin1String("1")   ? PageVehicles
                     : extra == QLatin1String("2") ? PageDrivers
                                                   : PageStatistics;
    {
        const QSignalBlocker blocker(m_ui->PageControl1);
        m_ui->PageControl1->setCurrentIndex(page);
    }
    PageControl1Change(page, false);
    ZobrazujemeForm = false;
    fitSize();
    applyColumnWidths();
    // Reading the figures can take long: the window shows first, without the figures of an
    // earlier showing, and its page fills when they arrive.
    clearPage(page);
    awaitFigures();
}

void TfmStatistiky::awaitFigures()
{
    m_figuresAwaited = true;
    QWindow* window = windowHandle();
    if (window && window != m_exposeWatched) {
        window->installEventFilter(this);
        m_exposeWatched = window;
    }
    if (window && window->isExposed())
        QTimer::singleShot(0, this, &TfmStatistiky::fillAwaitedPage);
}

bool TfmStatistiky::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so that the expose paints the frame before the work begins.
    if (watched == m_exposeWatched && event->type() == QEvent::Expose && m_figuresAwaited &&
        m_exposeWatched->isExposed())
        QTimer::singleShot(0, this, &TfmStatistiky::fillAwaitedPage);
    return QDialog::eventFilter(watched, event);
}

void TfmStatistiky::fillAwaitedPage()
{
    if (!m_figuresAwaited || !isVisible())
        return;
    if (LongOperation::running()) {
        // Other long work runs and its event loop brought us here: the figures follow it.
        constexpr int kRetryMilliseconds = 50;
        QTimer::singleShot(kRetryMilliseconds, this, &TfmStatistiky::fillAwaitedPage);
        return;
    }
    computePage(m_ui->PageControl1->currentIndex());
}

bool TfmStatistiky::computeFigures(int page, const std::function<void(bool& tankNoticeShown)>& work)
{
    // Whatever is computed now replaces what the showing waited for.
    m_figuresAwaited = false;
    bool tankNoticeShown = HlaskaONadrziZobrazena;
    try {
        if (!LongWork::run(this, Dlg("ReadingData"), [&] { work(tankNoticeShown); })) {
            // Half of the figures, or figures of the filters before, would mislead.
            clearPage(page);
            return false;
        }
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return false;
    }
    HlaskaONadrziZobrazena = tankNoticeShown;
    return true;
}

void TfmStatistiky::clearPage(int page)
{
    switch (page) {
    case PageStatistics:
        m_statRows.clear();
        m_brief.clear();
        fillList(m_ui->lvStat, m_statRows, 3);
        m_ui->moStrucnaZprava->clear();
        break;
    case PageOverall:
        m_overallRows.clear();
        fillList(m_ui->lvHromStat, m_overallRows, 3);
        break;
    case PageHistory:
        m_historyRows.clear();
        fillList(m_ui->lvHistRidicu, m_historyRows, 2);
        break;
    default:
        if (StatChart* chart = chartOf(page)) {
            ChartData empty;
            empty.outcome = ChartData::Outcome::Cleared;
            chart->draw(empty);
        }
        break;
    }
}

void TfmStatistiky::setImages()
{
    for (QPushButton* button : {m_ui->btExport, m_ui->btGraf, m_ui->btTisk})
        button->setIcon(AppIcon(5));
    Excel1->setIcon(AppIcon(25));
    Word1->setIcon(AppIcon(27));
    Word2->setIcon(AppIcon(27));
    TXT1->setIcon(AppIcon(28));
    TXT2->setIcon(AppIcon(28));
    HTML1->setIcon(AppIcon(29));
    PDF1->setIcon(AppIcon(56));
    PDF2->setIcon(AppIcon(56));
    m_ui->btNapoveda->setIcon(AppIcon(54));
    m_ui->BitBtn2->setIcon(AppIcon(12));
}

void TfmStatistiky::fillChartCombos()
{
    const auto fill = [](QComboBox* combo, const std::vector<const char*>& keys) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        // An empty key is the separator between groups of charts.
        for (const char* key : keys)
            combo->addItem(*key ? Dlg(key) : kChartSeparator);
        combo->setCurrentIndex(-1);
    };
    fill(m_ui->cboGraf, VehicleChartKeys());
    fill(m_ui->cboGrafPorovnani, VehicleComparisonKeys());
    fill(m_ui->cboGrafPorovnani2, DriverComparisonKeys());
}

void TfmStatistiky::setCaptions()
{
    m_ui->lblRidic->setText(Dlg("dlgRefDriver"));
    m_ui->Label1->setText(Dlg("dlgStatFrom"));
    m_ui->Label2->setText(Dlg("dlgStatTo"));
    m_ui->Label3->setText(Dlg("dlgStatFuelType"));
    m_ui->Label4->setText(Dlg("dlgStatPetrolStation"));
    QTabWidget* pages = m_ui->PageControl1;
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
    Excel1->setText(QStringLiteral("Excel"));
    Word1->setText(QStringLiteral("Word"));
    Word2->setText(QStringLiteral("Word"));
    TXT1->setText(QStringLiteral("TXT"));
    TXT2->setText(QStringLiteral("TXT"));
    HTML1->setText(QStringLiteral("HTML"));
    PDF1->setText(QStringLiteral("PDF"));
    PDF2->setText(QStringLiteral("PDF"));
    pmStatistiky->setText(Dlg("dlgStatStatistics") + QLatin1Char(':'));
    pmStrucnaZprava->setText(Dlg("dlgStatBriefReport") + QLatin1Char(':'));
    pmTiskStatistiky->setText(Dlg("dlgStatStatistics"));
    pmTiskStrucnaZprava->setText(Dlg("dlgStatBriefReport"));
}

void TfmStatistiky::fillFilterCombos()
{
    const auto fill = [](QComboBox* combo, const QString& all, CodeList list) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(all);
        try {
            combo->addItems(ReadCodeListNames(Database::main(), list));
        } catch (const DatabaseError& e) {
            ShowStandardError(QStringLiteral("CantObtainData"), e);
        }
        combo->setCurrentIndex(0);
    };
    fill(m_ui->cboTypPHM, OtherText("All_Vse"), CodeList::FuelNames);
    fill(m_ui->cboPumpa, OtherText("All_Vsechny"), CodeList::PetrolStations);
}

void TfmStatistiky::fitSize()
{
    // The chart boxes share one place at the top left; it keeps the widest one's room on every
    // page, so the filters beside it do not move and the window keeps its width between pages.
    int widest = 0;
    for (QComboBox* combo : {m_ui->cboGraf, m_ui->cboGrafPorovnani, m_ui->cboGrafPorovnani2})
        widest = std::max(widest, combo->sizeHint().width());
    m_ui->spGrafy->changeSize(widest, 0, QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The filter area keeps its designed height unless its rows need more.
    QLayout* filters = m_ui->pnlFiltry->layout();
    filters->invalidate();
    m_ui->pnlFiltry->setFixedHeight(std::max(kFilterAreaHeight, filters->totalSizeHint().height()));
    // The least size shows every text of the current language whole.
    KeepMinimumSize(this, kStatisticsMinimumSize);
}

void TfmStatistiky::applyColumnWidths()
{
    for (QTreeWidget* list : {m_ui->lvStat, m_ui->lvHromStat, m_ui->lvHistRidicu})
        applyColumnWidths(list);
}

void TfmStatistiky::applyColumnWidths(QTreeWidget* list)
{
    const bool history = list == m_ui->lvHistRidicu;
    // Arrays of their own: the array behind a braced list in a conditional ends with the statement.
    static const std::vector<int> historyPercents{45, 45};
    static const std::vector<int> statisticsPercents{60, 20, 15};
    const std::vector<int>& percents = history ? historyPercents : statisticsPercents;
    if (list->columnCount() < int(percents.size()))
        list->setColumnCount(int(percents.size()));
    // Every page has the same room: inside the current page's margins and the list's frame, with
    // the vertical scroll bar's room left aside. Shares of it fill the list and need no
    // horizontal scroll bar, whatever the frames around the list take.
    const QWidget* page = m_ui->PageControl1->currentWidget();
    const QMargins margins = page->layout() ? page->layout()->contentsMargins() : QMargins();
    const int room = page->width() - margins.left() - margins.right() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const QList<int> cells = m_cellWidths.value(list);
    int column = 0;
    for (const int percent : percents) {
        const int share = int(std::lround(room * percent / 100.0));
        list->setColumnWidth(column, std::max(share, cells.value(column)));
        ++column;
    }
}

void TfmStatistiky::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyColumnWidths();
}

void TfmStatistiky::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_ui->btZavrit->click();
        return;
    case Qt::Key_F1:
        m_ui->btNapoveda->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfmStatistiky::btNapovedaClick()
{
    platform().openUrl(QUrl(WebAddresses::HomePage(appContext().WebLanguage)));
}

void TfmStatistiky::PageControl1Change(int page, bool compute)
{
    settleRange(false);
    if (StatChart* chart = chartOf(page))
        GrafObj = chart;
    const bool listPage = page == PageStatistics || page == PageOverall || page == PageHistory;
    m_ui->btExport->setVisible(listPage);
    m_ui->btGraf->setVisible(!listPage);
    m_ui->btExport->setEnabled(true);
    m_ui->btTisk->setEnabled(true);
    {
        const QSignalBlocker fuelBlocker(m_ui->cboTypPHM);
        const QSignalBlocker stationBlocker(m_ui->cboPumpa);
        m_ui->cboTypPHM->setCurrentIndex(0);
        m_ui->cboPumpa->setCurrentIndex(0);
    }
    m_ui->cboTypPHM->setEnabled(page == PageStatistics || page == PageCharts);
    m_ui->cboPumpa->setEnabled(false);
    m_ui->cboGraf->setVisible(page == PageCharts);
    m_ui->cboGrafPorovnani->setVisible(page == PageVehicles);
    m_ui->cboGrafPorovnani2->setVisible(page == PageDrivers);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->lblRidic), static_cast<QWidget*>(m_ui->ledRidic),
                       static_cast<QWidget*>(m_ui->BitBtn1), static_cast<QWidget*>(m_ui->BitBtn2)})
        w->setVisible(page == PageDrivers);
    // The brief report belongs to the page Statistics; chart pages have none to print.
    pmTiskStrucnaZprava->setEnabled(page == PageStatistics);
    pmTiskStatistiky->setEnabled(true);
    switch (page) {
    case PageStatistics:
    case PageOverall:
        for (QAction* a : {Word1, TXT1, HTML1, PDF1})
            a->setEnabled(true);
        for (QAction* a : {Word2, TXT2, PDF2})
            a->setEnabled(page == PageStatistics);
        m_word1OnPage = true;
        m_word2OnPage = page == PageStatistics;
        pmStatistiky->setText(
            Dlg(page == PageStatistics ? "dlgStatStatistics" : "dlgStatOverallStatisticsAllVehicles") +
            QLatin1Char(':'));
        break;
    case PageHistory:
        for (QAction* a : {Word1, TXT1, HTML1, PDF1, Word2, TXT2, PDF2})
            a->setEnabled(false);
        m_word1OnPage = m_word2OnPage = false;
        m_ui->btTisk->setEnabled(false);
        pmStatistiky->setText(Dlg("dlgStatDriversHistory") + QLatin1Char(':'));
        break;
    default: {
        QComboBox* combo = page == PageCharts     ? m_ui->cboGraf
                           : page == PageVehicles ? m_ui->cboGrafPorovnani
                                                  : m_ui->cboGrafPorovnani2;
        const QSignalBlocker blocker(combo);
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
        break;
    }
    }
    if (compute)
        computePage(page);
}

void TfmStatistiky::computePage(int page)
{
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
    return m_rangeSettle->isActive();
}

void TfmStatistiky::settleRange(bool compute)
{
    if (!m_rangeSettle->isActive())
        return;
    m_rangeSettle->stop();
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
    if (m_ui->dtpDatumOd->date() >= m_ui->dtpDatumDo->date()) {
        if (!NicNenacitat) {
            m_savedGraf = m_ui->cboGraf->currentIndex();
            m_savedGrafPorovnani = m_ui->cboGrafPorovnani->currentIndex();
        }
        {
            const QSignalBlocker grafBlocker(m_ui->cboGraf);
            const QSignalBlocker porovnaniBlocker(m_ui->cboGrafPorovnani);
            m_ui->cboGraf->setCurrentIndex(kGrafSeparator);
            m_ui->cboGrafPorovnani->setCurrentIndex(kGrafPorovnaniSeparator);
        }
        for (QWidget* w :
             {static_cast<QWidget*>(m_ui->cboGraf), static_cast<QWidget*>(m_ui->cboGrafPorovnani),
              static_cast<QWidget*>(m_ui->cboTypPHM), static_cast<QWidget*>(m_ui->lvStat),
              static_cast<QWidget*>(m_ui->lvHromStat)})
            w->setEnabled(false);
        NicNenacitat = true;
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_ui->cboGraf), static_cast<QWidget*>(m_ui->cboGrafPorovnani),
                       static_cast<QWidget*>(m_ui->lvStat), static_cast<QWidget*>(m_ui->lvHromStat)})
        w->setEnabled(true);
    if (NicNenacitat) {
        // The range is valid again: the chart choices and the page's filters come back.
        const QSignalBlocker grafBlocker(m_ui->cboGraf);
        const QSignalBlocker porovnaniBlocker(m_ui->cboGrafPorovnani);
        m_ui->cboGraf->setCurrentIndex(m_savedGraf);
        m_ui->cboGrafPorovnani->setCurrentIndex(m_savedGrafPorovnani);
        m_ui->cboTypPHM->setEnabled(page == PageStatistics || page == PageCharts);
    }
    NicNenacitat = false;
    if (compute)
        computePage(page);
}

void TfmStatistiky::filterSelect()
{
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
    int id = 0;
    QString name;
    if (!ChooseDriver(&id, &name))
        return;
    m_comparedDriver = id;
    m_ui->ledRidic->setText(name);
    cboGrafPorovnani2Select();
}

void TfmStatistiky::BitBtn2Click()
{
    settleRange(false);
    m_comparedDriver.reset();
    m_ui->ledRidic->setText(Dlg("dlgStatAllDrivers"));
    cboGrafPorovnani2Select();
}

StatChart* TfmStatistiky::chartOf(int page) const
{
    switch (page) {
    case PageCharts:
        return m_charts[0];
    case PageVehicles:
        return m_charts[1];
    case PageDrivers:
        return m_charts[2];
    default:
        return nullptr;
    }
}

void TfmStatistiky::cboGrafSelect()
{
    settleRange(false);
    MainWindowApi* main = mainWindow();
    const int index = m_ui->cboGraf->currentIndex();
    if (!main || main->currentVehicleIndex() < 0 || index < 0 || index == kVehicleChartSeparator1 ||
        index == kVehicleChartSeparator2 || NicNenacitat)
        return;
    QComboBox* fuel = m_ui->cboTypPHM;
    QComboBox* station = m_ui->cboPumpa;
    if (index == 2 || index == 3) {
        fuel->setEnabled(true);
        station->setEnabled(true);
    } else if (index == 0) {
        fuel->setEnabled(true); // the station keeps what the chart before left it
    } else {
        const QSignalBlocker fuelBlocker(fuel);
        const QSignalBlocker stationBlocker(station);
        fuel->setEnabled(false);
        station->setEnabled(false);
        fuel->setCurrentIndex(0);
        station->setCurrentIndex(0);
    }
    VehicleChartRequest request;
    request.index = index;
    request.vehicleId = vehicleId();
    request.from = m_ui->dtpDatumOd->date();
    request.to = m_ui->dtpDatumDo->date();
    if (fuel->currentIndex() > 0)
        request.fuelName = fuel->currentText();
    if (station->currentIndex() > 0)
        request.stationName = station->currentText();
    request.warnWhenEmpty = !ZobrazujemeForm;
    ChartData data;
    if (!computeFigures(PageCharts, [&](bool& tankNoticeShown) {
            data = ChartDataBuilder(Database::main()).vehicleChart(request, tankNoticeShown);
        }))
        return;
    m_charts[0]->draw(data);
    showNotices(data.notices);
}

void TfmStatistiky::cboGrafPorovnaniSelect()
{
    settleRange(false);
    const int index = m_ui->cboGrafPorovnani->currentIndex();
    if (index < 0 || index == kComparisonSeparator || NicNenacitat)
        return;
    {
        const QSignalBlocker fuelBlocker(m_ui->cboTypPHM);
        const QSignalBlocker stationBlocker(m_ui->cboPumpa);
        m_ui->cboTypPHM->setCurrentIndex(0);
        m_ui->cboPumpa->setCurrentIndex(0);
    }
    const QDate from = m_ui->dtpDatumOd->date();
    const QDate to = m_ui->dtpDatumDo->date();
    ChartData data;
    if (!computeFigures(PageVehicles, [&](bool&) {
            data = ChartDataBuilder(Database::main()).vehicleComparison(index, from, to);
        }))
        return;
    m_charts[1]->draw(data);
    showNotices(data.notices);
}

void TfmStatistiky::cboGrafPorovnani2Select()
{
    settleRange(false);
    if (NicNenacitat)
        return;
    {
        const QSignalBlocker fuelBlocker(m_ui->cboTypPHM);
        const QSignalBlocker stationBlocker(m_ui->cboPumpa);
        m_ui->cboTypPHM->setCurrentIndex(0);
        m_ui->cboPumpa->setCurrentIndex(0);
    }
    if (!m_comparedDriver)
        m_ui->ledRidic->setText(Dlg("dlgStatAllDrivers"));
    const int index = m_ui->cboGrafPorovnani2->currentIndex();
    const QDate from = m_ui->dtpDatumOd->date();
    const QDate to = m_ui->dtpDatumDo->date();
    const std::optional<int> driver = m_comparedDriver;
    ChartData data;
    if (!computeFigures(PageDrivers, [&](bool&) {
            data = ChartDataBuilder(Database::main()).driverComparison(index, from, to, driver);
        }))
        return;
    m_charts[2]->draw(data);
    showNotices(data.notices);
}

void TfmStatistiky::makeChartMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto action = [](QMenu* menu, const char* name, bool checkable = false) {
        return MenuAction(menu, name, checkable);
    };
    const auto submenu = [](QMenu* parent, const char* name, const char* actionName) {
        auto* menu = new QMenu(parent);
        menu->setObjectName(QString::fromLatin1(name));
        QAction* a = parent->addMenu(menu);
        a->setObjectName(QString::fromLatin1(actionName));
        return std::make_pair(menu, a);
    };
    Zmenittyp1 = action(PopupMenu2, "Zmenittyp1");
    Vzhled3D1 = action(PopupMenu2, "Vzhled3D1", true);
    Legenda1 = action(PopupMenu2, "Legenda1", true);
    PopupMenu2->addSeparator();
    UlozitJako1 = action(PopupMenu2, "UlozitJako1");
    auto [copyMenu, copyAction] = submenu(PopupMenu2, "KopirovatDoSchr", "KopirovatDoSchr1");
    KopirovatDoSchr1 = copyAction;
    BMP1 = action(copyMenu, "BMP1");
    WMF1 = action(copyMenu, "WMF1");
    EMF1 = action(copyMenu, "EMF1");
    // No enhanced metafile here: the SVG item carries the drawing.
    EMF1->setVisible(false);
    auto [marksMenu, marksAction] = submenu(PopupMenu2, "Popisy", "Popisy1");
    Popisy1 = marksAction;
    Zobrazit1 = action(marksMenu, "Zobrazit1", true);
    Pruhledne1 = action(marksMenu, "Pruhledne1", true);
    marksMenu->addSeparator();
    StylZobrazeni1 = action(marksMenu, "StylZobrazeni1");
    marksMenu->addSeparator();
    Nazev1 = action(marksMenu, "Nazev1");
    Procenta1 = action(marksMenu, "Procenta1");
    Hodnota1 = action(marksMenu, "Hodnota1");
    NazevProcenta1 = action(marksMenu, "NazevProcenta1");
    NazevHodnota1 = action(marksMenu, "NazevHodnota1");
    Legenda2 = action(marksMenu, "Legenda2");

    connect(PopupMenu2, &QMenu::aboutToShow, this, &TfmStatistiky::PopupMenu2Popup);
    connect(Zmenittyp1, &QAction::triggered, this, [this] { GrafObj->changeType(); });
    connect(Vzhled3D1, &QAction::triggered, this, [this] { GrafObj->set3D(!GrafObj->is3D()); });
    connect(Legenda1, &QAction::triggered, this, &TfmStatistiky::Legenda1Click);
    connect(UlozitJako1, &QAction::triggered, this, &TfmStatistiky::UlozitJako1Click);
    connect(BMP1, &QAction::triggered, this, [this] { CopyChart(*GrafObj, false); });
    connect(WMF1, &QAction::triggered, this, [this] { CopyChart(*GrafObj, true); });
    connect(Zobrazit1, &QAction::triggered, this, &TfmStatistiky::Zobrazit1Click);
    connect(Pruhledne1, &QAction::triggered, this, [this] {
        if (Marks* marks = GrafObj->targetMarks())
            GrafObj->setMarksTransparent(!marks->transparent);
    });
    const std::pair<QAction*, MarksStyle> styles[] = {{Nazev1, MarksStyle::Label},
                                                      {Procenta1, MarksStyle::Percent},
                                                      {Hodnota1, MarksStyle::Value},
                                                      {NazevProcenta1, MarksStyle::LabelPercent},
                                                      {NazevHodnota1, MarksStyle::LabelValue},
                                                      {Legenda2, MarksStyle::Legend}};
    for (const auto& [item, style] : styles)
        connect(item, &QAction::triggered, this, [this, style = style] { GrafObj->setMarksStyle(style); });
    for (StatChart* chart : m_charts) {
        connect(chart, &StatChart::clicked, this, &TfmStatistiky::Zobrazit1Click);
        connect(chart, &StatChart::doubleClicked, this, &TfmStatistiky::Legenda1Click);
    }
}

void TfmStatistiky::btGrafClick()
{
    settleRange(true);
    QComboBox* combo = nullptr;
    switch (m_ui->PageControl1->currentIndex()) {
    case PageCharts:
        combo = m_ui->cboGraf;
        break;
    case PageVehicles:
        combo = m_ui->cboGrafPorovnani;
        break;
    case PageDrivers:
        combo = m_ui->cboGrafPorovnani2;
        break;
    default:
        return;
    }
    if (combo->currentIndex() < 0)
        return;
    PopupMenu2->popup(m_ui->btGraf->mapToGlobal(QPoint(0, m_ui->btGraf->height() + 3)));
}

void TfmStatistiky::PopupMenu2Popup()
{
    Zmenittyp1->setText(Dlg("dlgStatChangeChartType"));
    Vzhled3D1->setText(Dlg("dlgStat3D"));
    Legenda1->setText(Dlg("dlgStatLegend"));
    UlozitJako1->setText(Dlg("dlgStatSaveAs"));
    KopirovatDoSchr1->setText(Dlg("dlgStatCopyToClipboardAs"));
    BMP1->setText(QStringLiteral("BMP"));
    WMF1->setText(QStringLiteral("SVG"));
    EMF1->setText(QStringLiteral("EMF"));
    Popisy1->setText(Dlg("dlgStatLabels"));
    Zobrazit1->setText(Dlg("dlgStatShow"));
    Pruhledne1->setText(Dlg("dlgStatTransparent"));
    StylZobrazeni1->setText(Dlg("dlgStatAppearanceStyle"));
    StylZobrazeni1->setEnabled(false);
    Nazev1->setText(Dlg("dlgStatName"));
    Procenta1->setText(Dlg("dlgStatPercentage"));
    Hodnota1->setText(Dlg("dlgStatValue"));
    NazevProcenta1->setText(Dlg("dlgStatNamePercentage"));
    NazevHodnota1->setText(Dlg("dlgStatNameValue"));
    Legenda2->setText(Dlg("dlgStatSameAsLegend"));

    Vzhled3D1->setChecked(GrafObj->is3D());
    Legenda1->setChecked(GrafObj->legendVisible());
    Popisy1->setEnabled(GrafObj->marksEnabled());
    if (const Marks* marks = GrafObj->targetMarks()) {
        Zmenittyp1->setEnabled(true);
        Zobrazit1->setChecked(marks->visible);
        Pruhledne1->setChecked(marks->transparent);
    } else {
        Zmenittyp1->setEnabled(false);
    }
}

void TfmStatistiky::Zobrazit1Click()
{
    if (Marks* marks = GrafObj->targetMarks())
        GrafObj->setMarksVisible(!marks->visible);
}

void TfmStatistiky::Legenda1Click()
{
    GrafObj->setLegendVisible(!GrafObj->legendVisible());
}

void TfmStatistiky::UlozitJako1Click()
{
    const QStringList filters{Dlg("dlgStatJPGPic") + QStringLiteral(" (*.jpg)"),
                              Dlg("dlgStatBMPPic") + QStringLiteral(" (*.bmp)"),
                              Dlg("dlgStatSVGPic") + QStringLiteral(" (*.svg)")};
    QString selected = filters[m_chartFileType];
    // The dialog starts in the export folder, made when missing; one that cannot be made still
    // leaves the user free to pick another.
    QString folder = Settings::ExportFolder();
    try {
        folder = PrepareExportFolder();
    } catch (const FileError&) {
    }
    const QString typed = platform().getSaveFileName(this, Dlg("dlgStatChooseChartFileSave"), folder,
                                                     filters.join(QStringLiteral(";;")), &selected);
    if (typed.isEmpty())
        return;
    m_chartFileType = std::max(0, int(filters.indexOf(selected)));
    const auto type = ChartFileType(m_chartFileType);
    const QString fileName = ChartFileName(typed, type);
    QString reason;
    if (!SaveChart(*GrafObj, fileName, type, &reason))
        ShowError(DelphiFormat(Dlg("dlgStatCantSaveChart"), {fileName, reason}));
}

void TfmStatistiky::PopupMenu3Popup()
{
    if (m_ui->btGraf->isVisible())
        pmTiskStatistiky->setText(Dlg("dlgStatChart"));
    else if (m_ui->PageControl1->currentIndex() == PageOverall)
        pmTiskStatistiky->setText(Dlg("dlgStatOverallStatisticsAllVehicles"));
    else
        pmTiskStatistiky->setText(Dlg("dlgStatStatistics"));
}

void TfmStatistiky::pmTiskStatistikyClick()
{
    const int page = m_ui->PageControl1->currentIndex();
    if (page == PageStatistics || page == PageOverall) {
        previewReport(false);
        return;
    }
    StatChart* chart = chartOf(page);
    if (!chart)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    // The chart draws itself here, into a recording; the printer gets it on the worker.
    const QPicture drawn = ChartPage(*chart, printer);
    QString reason;
    bool printed = true;
    if (!LongWork::run(
            this, Dlg("Printing"), [&] { printed = PrintChartPage(drawn, printer, &reason); },
            LongWork::Attach::None))
        return;
    if (!printed)
        ShowStandardError(QStringLiteral("CantPrintRecords"), FileError(reason));
}

void TfmStatistiky::pmTiskStrucnaZpravaClick()
{
    if (m_ui->PageControl1->currentIndex() == PageStatistics)
        previewReport(true);
}

void TfmStatistiky::previewReport(bool brief)
{
    const ReportDefinition definition = StatReportDefinition();
    const StatExportContent content = exportContent(CoExportovat());
    std::optional<ReportDocument> document;
    try {
        // Laid out on the worker; the preview paints its pages here.
        if (!LongWork::run(
                this, Dlg("Printing"), [&] { document = LayoutStatReport(definition, content, brief); },
                LongWork::Attach::None))
            return;
        ReportRenderer::preview(*document, this, ReportRenderer::PreviewZoom::ActualSize);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantPrintRecords"), e);
    }
}

StatList TfmStatistiky::CoExportovat() const
{
    return m_ui->PageControl1->currentIndex() == PageStatistics ? StatList::Vehicle : StatList::Overall;
}

StatExportContent TfmStatistiky::exportContent(StatList list) const
{
    StatExportContent content;
    content.list = list;
    switch (list) {
    case StatList::Vehicle:
        content.rows = m_statRows;
        break;
    case StatList::Overall:
        content.rows = m_overallRows;
        break;
    case StatList::History:
        // The history's list shows no unit column.
        content.rows = m_historyRows;
        for (StatRow& row : content.rows)
            row.unit.clear();
        break;
    }
    content.brief = m_brief;
    const MainWindowApi* main = mainWindow();
    content.vehicle = main ? main->currentVehicleText() : QString();
    content.from = m_ui->dtpDatumOd->date();
    content.to = m_ui->dtpDatumDo->date();
    content.now = Now();
    return content;
}

void TfmStatistiky::PopupMenu1Popup()
{
    // Asked at every opening: a program associated meanwhile enables its items.
    Excel1->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
    const bool word = ClassesRootKeyExists(QStringLiteral("Word.Application"));
    Word1->setEnabled(m_word1OnPage && word);
    Word2->setEnabled(m_word2OnPage && word);
}

void TfmStatistiky::writeExport(const ExportName& name, const char* failureKey,
                                const std::function<void(QIODevice&)>& write)
{
    WriteExport(this, name, write, {ExportOpens::File, std::nullopt, LangKey{"Dialogs", failureKey}});
}

void TfmStatistiky::TXT1Click()
{
    const StatExportContent content = exportContent(CoExportovat());
    writeExport(StatTextName(content, QStringLiteral("txt")), "CantCreateTXTFile",
                [&content](QIODevice& device) { device.write(StatTextBytes(content)); });
}

void TfmStatistiky::HTML1Click()
{
    const StatExportContent content = exportContent(CoExportovat());
    writeExport(StatTextName(content, QStringLiteral("htm")), "CantCreateHTMFile",
                [&content](QIODevice& device) { WriteStatHtml(content, device); });
}

void TfmStatistiky::TXT2Click()
{
    const StatExportContent content = exportContent(StatList::Vehicle);
    writeExport(BriefTextName(content), "CantCreateTXTFile",
                [&content](QIODevice& device) { device.write(TextFileBytes(BriefTextLines(content))); });
}

void TfmStatistiky::exportPdf(StatList list, bool brief, const char* failureKey)
{
    const StatExportContent content = exportContent(list);
    const ReportDefinition definition = StatReportDefinition();
    const QString heading = brief ? BriefReportTexts(content).heading : StatListReportTexts(content).heading;
    writeExport(brief ? BriefPdfName(content) : StatPdfName(content), failureKey, [&](QIODevice& device) {
        // The layout is most of the work; the painting of its pages follows in one piece.
        constexpr double kLayoutShare = 0.8;
        const ReportDocument document =
            LayoutStatReport(definition, content, brief, LongOperation::Part{0, kLayoutShare});
        LongOperation::Part().at(kLayoutShare);
        ReportRenderer::writePdf(document, device, heading);
    });
}

void TfmStatistiky::PDF1Click()
{
    const int page = m_ui->PageControl1->currentIndex();
    if (page != PageStatistics && page != PageOverall)
        return;
    exportPdf(CoExportovat(), false, page == PageStatistics ? "CantPrintRecords" : "CantExportPDF");
}

void TfmStatistiky::PDF2Click()
{
    exportPdf(StatList::Vehicle, true, "CantExportPDF");
}

void TfmStatistiky::Excel1Click()
{
    const int page = m_ui->PageControl1->currentIndex();
    if (page != PageStatistics && page != PageOverall && page != PageHistory)
        return;
    const StatList list = page == PageStatistics ? StatList::Vehicle
                          : page == PageOverall  ? StatList::Overall
                                                 : StatList::History;
    const StatExportContent content = exportContent(list);
    writeExport(StatExcelName(content), "CantCreateXLSFile",
                [&content](QIODevice& device) { StatWorkbook(content)->write(device); });
}

void TfmStatistiky::Word1Click()
{
    const int page = m_ui->PageControl1->currentIndex();
    if (page != PageStatistics && page != PageOverall)
        return;
    const StatExportContent content = exportContent(CoExportovat());
    writeExport(StatWordName(content), "CantCreateDOCFile",
                [&content](QIODevice& device) { StatDocument(content).write(device); });
}

void TfmStatistiky::Word2Click()
{
    const StatExportContent content = exportContent(StatList::Vehicle);
    writeExport(BriefWordName(content), "CantCreateDOCFile",
                [&content](QIODevice& device) { BriefDocument(content).write(device); });
}

void TfmStatistiky::showNotices(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        switch (notice.kind) {
        case Notice::Error:
            ShowError(notice.text);
            break;
        case Notice::Warning:
            ShowWarning(notice.text);
            break;
        case Notice::Info:
            ShowInfo(notice.text);
            break;
        }
    }
}

void TfmStatistiky::fillList(QTreeWidget* list, const std::vector<StatRow>& rows, int columns)
{
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const StatRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        if (row.kind != RowKind::Separator) {
            item->setText(0, row.label);
            item->setText(1, row.value);
            if (columns > 2)
                item->setText(2, row.unit);
            SetItemLook(item, row, columns);
        }
        items << item;
    }
    list->addTopLevelItems(items);
    // The values (dates, numbers, names and units) show whole; the labels take their share.
    QList<int> widths(columns, 0);
    for (int c = list == m_ui->lvHistRidicu ? 0 : 1; c < columns; ++c)
        widths[c] = WidestCellWidth(list, c);
    m_cellWidths.insert(list, widths);
    applyColumnWidths(list);
}

void TfmStatistiky::AktualizujStatistiky()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    VehicleStatsRequest request;
    request.vehicleId = vehicleId();
    request.caption = main->currentVehicleText();
    request.from = m_ui->dtpDatumOd->date();
    request.to = m_ui->dtpDatumDo->date();
    if (m_ui->cboTypPHM->currentIndex() > 0)
        request.fuelName = m_ui->cboTypPHM->currentText();
    request.today = Today();
    request.stopWhenEmpty = !ZobrazujemeForm;
    request.warnWhenEmpty = !ZobrazujemeForm;
    VehicleStats stats;
    if (!computeFigures(PageStatistics, [&](bool& tankNoticeShown) {
            stats = VehicleStatsBuilder(Database::main()).build(request, tankNoticeShown);
        }))
        return;
    if (stats.rowsBuilt) {
        m_statRows = std::move(stats.rows);
        m_brief = stats.brief;
        fillList(m_ui->lvStat, m_statRows, 3);
        m_ui->moStrucnaZprava->setPlainText(m_brief.join(QLatin1Char('\n')));
    }
    showNotices(stats.notices);
}

void TfmStatistiky::AktualizujHromadneStatistiky()
{
    {
        const QSignalBlocker blocker(m_ui->cboPumpa);
        m_ui->cboPumpa->setCurrentIndex(0);
    }
    clearPage(PageOverall);
    const OverallStatsRequest request{m_ui->dtpDatumOd->date(), m_ui->dtpDatumDo->date(), Today(),
                                      ZobrazujemeForm};
    OverallStats stats;
    if (!computeFigures(PageOverall, [&](bool& tankNoticeShown) {
            stats = BuildOverallStats(Database::main(), request, tankNoticeShown);
        }))
        return;
    m_overallRows = std::move(stats.rows);
    fillList(m_ui->lvHromStat, m_overallRows, 3);
    showNotices(stats.notices);
}

void TfmStatistiky::AktualizujHistoriiRidicu()
{
    clearPage(PageHistory);
    const int vehicle = vehicleId();
    const QDate from = m_ui->dtpDatumOd->date();
    const QDate to = m_ui->dtpDatumDo->date();
    DriversHistory history;
    if (!computeFigures(PageHistory,
                        [&](bool&) { history = BuildDriversHistory(Database::main(), vehicle, from, to); }))
        return;
    m_historyRows = std::move(history.rows);
    fillList(m_ui->lvHistRidicu, m_historyRows, 2);
    showNotices(history.notices);
}

TfmStatistiky& StatisticsWindow()
{
    return ProgramWindow<TfmStatistiky>();
}

void ShowStatistics(TfmStatistiky::StartPage page)
{
    TfmStatistiky& window = StatisticsWindow();
    window.setStartPage(page);
    window.setWindowTitle(Preloz(QStringLiteral("Dialogs"), QStringLiteral("StatisticsFor")) +
                          QLatin1Char(' ') + mainWindow()->currentVehicleText());
    execModal(&window);
}
