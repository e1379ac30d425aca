#pragma once

#include <QBrush>
#include <QObject>
#include <QSizeF>
#include <QString>

#include "statistics/ChartData.h"

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QImage;
class QLineSeries;
class QPainter;
class QPicture;
class QPieSeries;
class QPrinter;
class QValueAxis;

namespace Statistics
{

class MarksItem;
struct BarMarksLayout;

// What the marks (the labels at the points of a pie or bar chart) say.
enum class MarksStyle { Label, Percent, Value, LabelPercent, LabelValue, Legend };

// The marks of one series: kept for the run, whatever the chart shows.
struct Marks {
    bool visible = false;
    bool transparent = false;
    MarksStyle style = MarksStyle::LabelValue;
};

// One chart of the statistics window on its QChartView: a red line with square markers, a pie
// and red bars, of which a drawing shows one. It only draws what ChartDataBuilder returned; the
// looks the user chose (3D, legend, marks of each series) carry over from chart to chart.
class StatChart : public QObject
{
    Q_OBJECT

public:
    // The series take the given object names (Series1, Series2, Series3; LineSeries1, ...).
    StatChart(QChartView* view, const QString& lineName, const QString& pieName, const QString& barName);
    ~StatChart() override;

    QChartView* view() const { return m_view; }
    QChart* chart() const { return m_chart; }
    QLineSeries* lineSeries() const { return m_line; }
    QPieSeries* pieSeries() const { return m_pie; }
    QBarSeries* barSeries() const { return m_bar; }

    // Shows a build: Drawn replaces the chart, Cleared empties it, Unchanged leaves it.
    void draw(const ChartData& data);
    ChartKind activeKind() const { return m_kind; }
    bool marksEnabled() const { return m_marksEnabled; }

    // Pie to bar and back; a line chart stays.
    void changeType();
    bool is3D() const { return m_3d; }
    void set3D(bool on);
    bool legendVisible() const;
    void setLegendVisible(bool on);

    // The marks of the active pie or bar series; none on a line chart (nullptr).
    Marks* targetMarks();
    void setMarksVisible(bool on);
    void setMarksTransparent(bool on);
    void setMarksStyle(MarksStyle style);
    // The text of a mark of the active series.
    QString markText(int point) const;

    // The chart as shown, at the view's size.
    QImage image() const;
    // The chart as SVG.
    QByteArray svg() const;
    // Draws the chart into a rectangle of a painter (a printer, an SVG generator).
    void render(QPainter* painter, const QRectF& target) const;

    // Tests and the chart menu read these.
    const std::vector<ChartPoint>& points() const { return m_points; }

    // Fits the axes to the chart's current size: nice value steps for the plot's height, and as
    // many category labels, level or turned upright, as fit whole under the plot. True when it
    // changed an axis (the chart then lays itself out again).
    bool fitAxes() const;

signals:
    // A click toggles the marks, a double click the legend.
    void clicked();
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MarksItem;
    // The parts of a mark's text (such as the label and the value), each kept whole on a line.
    QStringList markParts(int point) const;
    // How the marks of the bars stand in a plot of this size.
    BarMarksLayout barMarksLayout(const QRectF& plot) const;
    void updateMarks();
    void settle() const;
    bool fitCategoryLabels(QCategoryAxis* axis, const QRectF& plot) const;

    QChartView* m_view;
    QChart* m_chart;
    QLineSeries* m_line;
    QPieSeries* m_pie;
    QBarSeries* m_bar;
    QBarSet* m_barSet;
    QCategoryAxis* m_lineAxisX;
    QValueAxis* m_lineY;
    QCategoryAxis* m_barX;
    QValueAxis* m_barY;
    MarksItem* m_marksItem;
    ChartKind m_kind = ChartKind::None;
    bool m_marksEnabled = false;
    bool m_3d = false;
    Marks m_pieMarks;
    Marks m_barMarks;
    std::vector<ChartPoint> m_points;
    // What the axes are fitted from besides the points: the values' span.
    double m_low = 0;
    double m_high = 1;
    // The values of the bars reaching furthest up and down, beyond which their marks stand.
    double m_tallest = 0;
    double m_deepest = 0;
    // The share of the plot's height kept for the marks beyond the bars, and the plot's size it
    // was measured for; below 0 when not measured.
    mutable double m_markShare = -1;
    mutable QSizeF m_markPlot;
    bool m_counts = false;
    int m_decimals = 2; // of the value marks
    QString m_leftTitle;
    // The category labels' colour, as the chart's theme gives it.
    QBrush m_labelsBrush;
    mutable bool m_fitting = false;
    bool m_afterDoubleClick = false;
};

// A chart as shown, drawn for one page of the printer inside margins of 15, 26, 15 and 26 per
// cent of the page (left, top, right, bottom). The chart draws on the window thread; the page
// recorded may go to the printer on another.
QPicture ChartPage(const StatChart& chart, const QPrinter& printer);
// Prints the page recorded by ChartPage on the whole paper, in long work a step before it begins.
// False, with the reason in *error, when the printer cannot be painted on (such as a PDF file
// that cannot be written).
bool PrintChartPage(const QPicture& page, QPrinter& printer, QString* error);

} // namespace Statistics

namespace Statistics
{

// The file types a chart is saved as, in the order of the save dialog's filter.
enum class ChartFileType { Jpeg, Bmp, Svg };

// The file a name typed into the save dialog stands for, under the type of the filter chosen: a
// name that ends in an extension of one of the types (".jpg", ".jpeg", ".bmp", ".svg", in any
// case) is written as it is, in that type; one that ends in the extension of another picture
// format (".png") gets the chosen type's extension in place of it; any other name gets it added.
struct ChartFile {
    QString name;
    ChartFileType type;
};
ChartFile ChartFileFor(const QString& typed, ChartFileType chosen);
// Writes the chart as shown (JPEG and BMP from its image, SVG drawn) under fileName, whole or not
// at all, replacing a file there; false with the reason in *error.
bool SaveChart(const StatChart& chart, const QString& fileName, ChartFileType type, QString* error);
// Puts the chart on the clipboard as an image, with its SVG too when asked.
void CopyChart(const StatChart& chart, bool withSvg);

} // namespace Statistics
