/*
 * Creates the charts of the statistics window's three chart pages and the chart pop-up menu, and
 * sends each menu choice to the chart held in GrafObj. GrafObj is the state everything shares: it
 * starts on the main chart, activate moves it only for a chart page, and every reaction reads it
 * at the moment of the choice. Menu choices pass through OnStatMenuChoice, which runs the settle
 * callback before the reaction, so a chart matches the window's dates before it is changed, saved
 * or copied. Captions and check marks are set again each time the menu is about to show.
 */
#include "statistics/StatChartMenu.h"

#include <algorithm>
#include <utility>

#include <QMenu>
#include <QtCharts/QChartView>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "output/ExportFiles.h"
#include "statistics/ChartData.h"
#include "statistics/StatChart.h"
#include "statistics/StatListPages.h"

namespace Statistics
{

// The caption starts empty. PopupMenu2Popup sets it each time the menu opens.
QAction* AddStatMenuItem(QMenu* menu, const char* name, bool checkable)
{
    QAction* a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
}

void OnStatMenuChoice(QAction* item, QObject* context, const std::function<void()>& settle,
                      std::function<void()> reaction)
{
    // settle is copied into the lambda because the reference it arrives by need not outlive this
    // call. An empty settle is skipped, and the connection ends when context is destroyed.
    QObject::connect(item, &QAction::triggered, context, [settle, reaction = std::move(reaction)] {
        if (settle)
            settle();
        reaction();
    });
}

StatChartMenu::StatChartMenu(QWidget* window, QChartView* charts, QChartView* vehicles, QChartView* drivers,
                             std::function<void()> settle)
    : QObject(window), m_window(window), m_settle(std::move(settle))
{
    // The series names differ per page so that each series can be told apart by its object name.
    m_charts[0] = new StatChart(charts, QStringLiteral("Series1"), QStringLiteral("Series2"),
                                QStringLiteral("Series3"));
    m_charts[1] = new StatChart(vehicles, QStringLiteral("LineSeries1"), QStringLiteral("PieSeries1"),
                                QStringLiteral("BarSeries1"));
    m_charts[2] = new StatChart(drivers, QStringLiteral("LineSeries2"), QStringLiteral("PieSeries2"),
                                QStringLiteral("BarSeries2"));
    // GrafObj starts on the main chart, so the menu has a chart to act on before any page is
    // activated.
    GrafObj = m_charts[0];
    buildMenu();
}

void StatChartMenu::onChoice(QAction* item, std::function<void()> reaction)
{
    OnStatMenuChoice(item, this, m_settle, std::move(reaction));
}

// Any page other than the three chart pages, such as a list page, gives nullptr. activate and
// clear then do nothing.
StatChart* StatChartMenu::chartOf(int page) const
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

void StatChartMenu::activate(int page)
{
    if (StatChart* chart = chartOf(page))
        GrafObj = chart;
}

void StatChartMenu::clear(int page)
{
    if (StatChart* chart = chartOf(page)) {
        // A default ChartData marked Cleared makes draw empty the chart. Unchanged would leave the
        // chart as it is, and Drawn would replace it.
        ChartData empty;
        empty.outcome = ChartData::Outcome::Cleared;
        chart->draw(empty);
    }
}

void StatChartMenu::buildMenu()
{
    PopupMenu2 = new QMenu(m_window);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Creates a named child menu and attaches it to parent through a named action. It returns
    // both: the action so its caption and enabled state can be set, and the menu so it can be
    // filled.
    const auto submenu = [](QMenu* parent, const char* name, const char* actionName) {
        auto* menu = new QMenu(parent);
        menu->setObjectName(QString::fromLatin1(name));
        QAction* a = parent->addMenu(menu);
        a->setObjectName(QString::fromLatin1(actionName));
        return std::make_pair(menu, a);
    };
    Zmenittyp1 = AddStatMenuItem(PopupMenu2, "Zmenittyp1");
    Vzhled3D1 = AddStatMenuItem(PopupMenu2, "Vzhled3D1", true);
    Legenda1 = AddStatMenuItem(PopupMenu2, "Legenda1", true);
    PopupMenu2->addSeparator();
    UlozitJako1 = AddStatMenuItem(PopupMenu2, "UlozitJako1");
    auto [copyMenu, copyAction] = submenu(PopupMenu2, "KopirovatDoSchr", "KopirovatDoSchr1");
    KopirovatDoSchr1 = copyAction;
    BMP1 = AddStatMenuItem(copyMenu, "BMP1");
    WMF1 = AddStatMenuItem(copyMenu, "WMF1");
    EMF1 = AddStatMenuItem(copyMenu, "EMF1");
    // No enhanced metafile here: the SVG item carries the drawing.
    EMF1->setVisible(false);
    auto [marksMenu, marksAction] = submenu(PopupMenu2, "Popisy", "Popisy1");
    Popisy1 = marksAction;
    Zobrazit1 = AddStatMenuItem(marksMenu, "Zobrazit1", true);
    Pruhledne1 = AddStatMenuItem(marksMenu, "Pruhledne1", true);
    marksMenu->addSeparator();
    StylZobrazeni1 = AddStatMenuItem(marksMenu, "StylZobrazeni1");
    marksMenu->addSeparator();
    Nazev1 = AddStatMenuItem(marksMenu, "Nazev1");
    Procenta1 = AddStatMenuItem(marksMenu, "Procenta1");
    Hodnota1 = AddStatMenuItem(marksMenu, "Hodnota1");
    NazevProcenta1 = AddStatMenuItem(marksMenu, "NazevProcenta1");
    NazevHodnota1 = AddStatMenuItem(marksMenu, "NazevHodnota1");
    Legenda2 = AddStatMenuItem(marksMenu, "Legenda2");

    // Captions and states are refreshed each time the menu is about to show, from the chart active
    // at that moment.
    connect(PopupMenu2, &QMenu::aboutToShow, this, &StatChartMenu::PopupMenu2Popup);
    // Each lambda reads GrafObj when it runs, not when it is connected, so it acts on whichever
    // chart page is on top at that time.
    onChoice(Zmenittyp1, [this] { GrafObj->changeType(); });
    onChoice(Vzhled3D1, [this] { GrafObj->set3D(!GrafObj->is3D()); });
    onChoice(Legenda1, [this] { Legenda1Click(); });
    onChoice(UlozitJako1, [this] { UlozitJako1Click(); });
    onChoice(BMP1, [this] { CopyChart(*GrafObj, false); });
    onChoice(WMF1, [this] { CopyChart(*GrafObj, true); });
    onChoice(Zobrazit1, [this] { Zobrazit1Click(); });
    // On a line chart targetMarks is null, so the choice does nothing.
    onChoice(Pruhledne1, [this] {
        if (Marks* marks = GrafObj->targetMarks())
            GrafObj->setMarksTransparent(!marks->transparent);
    });
    // Each style item is paired with the MarksStyle it picks. The style is copied into each
    // capture because a structured binding cannot be captured before C++20.
    const std::pair<QAction*, MarksStyle> styles[] = {{Nazev1, MarksStyle::Label},
                                                      {Procenta1, MarksStyle::Percent},
                                                      {Hodnota1, MarksStyle::Value},
                                                      {NazevProcenta1, MarksStyle::LabelPercent},
                                                      {NazevHodnota1, MarksStyle::LabelValue},
                                                      {Legenda2, MarksStyle::Legend}};
    for (const auto& [item, style] : styles)
        onChoice(item, [this, style = style] { GrafObj->setMarksStyle(style); });
    // Clicks on the charts are connected directly rather than through onChoice, so settle does not
    // run first. They act on GrafObj, not on the chart that sent the signal.
    for (StatChart* chart : m_charts) {
        connect(chart, &StatChart::clicked, this, &StatChartMenu::Zobrazit1Click);
        connect(chart, &StatChart::doubleClicked, this, &StatChartMenu::Legenda1Click);
    }
}

void StatChartMenu::PopupMenu2Popup()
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
    // StylZobrazeni1 is always disabled, so it only serves as a heading for the style items after
    // it.
    StylZobrazeni1->setEnabled(false);
    Nazev1->setText(Dlg("dlgStatName"));
    Procenta1->setText(Dlg("dlgStatPercentage"));
    Hodnota1->setText(Dlg("dlgStatValue"));
    NazevProcenta1->setText(Dlg("dlgStatNamePercentage"));
    NazevHodnota1->setText(Dlg("dlgStatNameValue"));
    Legenda2->setText(Dlg("dlgStatSameAsLegend"));

    Vzhled3D1->setChecked(GrafObj->is3D());
    Legenda1->setChecked(GrafObj->legendVisible());
    // The marks submenu follows the chart's marksEnabled flag. Change type is enabled only when a
    // pie or bar series is active; on a line chart, the marks' check marks keep their last state.
    Popisy1->setEnabled(GrafObj->marksEnabled());
    if (const Marks* marks = GrafObj->targetMarks()) {
        Zmenittyp1->setEnabled(true);
        Zobrazit1->setChecked(marks->visible);
        Pruhledne1->setChecked(marks->transparent);
    } else {
        Zmenittyp1->setEnabled(false);
    }
}

// Also called by a click on a chart. It does nothing on a line chart, where no marks are targeted.
void StatChartMenu::Zobrazit1Click()
{
    if (Marks* marks = GrafObj->targetMarks())
        GrafObj->setMarksVisible(!marks->visible);
}

// Also called by a double click on a chart.
void StatChartMenu::Legenda1Click()
{
    GrafObj->setLegendVisible(!GrafObj->legendVisible());
}

void StatChartMenu::UlozitJako1Click()
{
    const QStringList filters{Dlg("dlgStatJPGPic") + QStringLiteral(" (*.jpg)"),
                              Dlg("dlgStatBMPPic") + QStringLiteral(" (*.bmp)"),
                              Dlg("dlgStatSVGPic") + QStringLiteral(" (*.svg)")};
    // Preselects the filter chosen last in this run. The filters follow the order of
    // ChartFileType, so the index is the type: 0 JPEG, 1 BMP, 2 SVG.
    QString selected = filters[m_chartFileType];
    // The dialog starts in the export folder, made when missing; one that cannot be made still
    // leaves the user free to pick another.
    QString folder = Settings::ExportFolder();
    Acting::Quietly(QStringLiteral("CantCreateFile"), [&] { folder = PrepareExportFolder(); });
    const QString typed = platform().getSaveFileName(m_window, Dlg("dlgStatChooseChartFileSave"), folder,
                                                     filters.join(QStringLiteral(";;")), &selected);
    // An empty name means the dialog was cancelled.
    if (typed.isEmpty())
        return;
    // indexOf gives -1 when the selected text matches no filter, and max turns that into 0 (JPEG).
    // For example, choosing the SVG filter gives 2, which is remembered for the next save.
    m_chartFileType = std::max(0, int(filters.indexOf(selected)));
    // With BMP chosen, "chart.png" becomes "chart.bmp", while "chart.SVG" is written as SVG
    // whatever filter was chosen.
    const ChartFile file = ChartFileFor(typed, ChartFileType(m_chartFileType));
    QString reason;
    // On failure, the file name and the reason fill the placeholders of the error message, in that
    // order.
    if (!SaveChart(*GrafObj, file.name, file.type, &reason))
        ShowError(FillPlaceholders(Dlg("dlgStatCantSaveChart"), {file.name, reason}));
}

} // namespace Statistics
