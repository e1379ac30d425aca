#include "statistics/StatChart.h"

#include <cmath>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"
#include "statistics/StatRows.h"

namespace Statistics
{

namespace
{

// At most this many date labels under a line chart, so thousands of points stay readable.
constexpr int kDateLabels = 10;

// A number as the marks write it: thousands separators, at most three decimals.
QString MarkNumber(double value, int decimals)
{
    QString text = QLocale().toString(value, 'f', decimals);
    const QChar point = QLocale().decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

QImage SquareMarker()
{
    QImage marker(7, 7, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::red);
    QPainter painter(&marker);
    painter.setPen(QColor(128, 0, 0));
    painter.drawRect(0, 0, 6, 6);
    return marker;
}

} // namespace

// The marks of the pie or the bars, drawn over the chart where Qt's own labels cannot show
// their styles or a box behind the text.
class MarksItem : public QGraphicsItem
{
public:
    explicit MarksItem(StatChart* chart) : QGraphicsItem(chart->chart()), m_owner(chart) { setZValue(100); }

    QRectF boundingRect() const override { return m_owner->chart()->boundingRect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const Marks* marks = m_owner->targetMarks();
        if (!marks || !marks->visible)
            return;
        const std::vector<ChartPoint>& points = m_owner->points();
        const QFontMetricsF metrics(painter->font());
        for (int i = 0; i < int(points.size()); ++i) {
            const QString text = m_owner->markText(i);
            QRectF box = metrics.boundingRect(text).adjusted(-3, -1, 3, 1);
            box.moveCenter(anchor(i, box.height()));
            if (!marks->transparent) {
                painter->setPen(Qt::gray);
                painter->setBrush(QColor(255, 255, 225));
                painter->drawRect(box);
            }
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }

private:
    // Above a bar, or outside the middle of a slice.
    QPointF anchor(int point, qreal height) const
    {
        QChart* chart = m_owner->chart();
        const std::vector<ChartPoint>& points = m_owner->points();
        if (m_owner->activeKind() == ChartKind::Bar) {
            const QPointF top = chart->mapToPosition(
                QPointF(point, std::max(0.0, points[size_t(point)].value)), m_owner->barSeries());
            return top - QPointF(0, height);
        }
        const QList<QPieSlice*> slices = m_owner->pieSeries()->slices();
        if (point >= slices.size())
            return {};
        const QPieSlice* slice = slices[point];
        const QRectF area = chart->plotArea();
        const qreal radius = std::min(area.width(), area.height()) / 2 * m_owner->pieSeries()->pieSize();
        const qreal angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
        return area.center() + QPointF(std::sin(angle), -std::cos(angle)) * (radius + height);
    }

    StatChart* m_owner;
};

StatChart::StatChart(QChartView* view, const QString& lineName, const QString& pieName,
                     const QString& barName)
    : QObject(view), m_view(view), m_chart(new QChart), m_line(new QLineSeries), m_pie(new QPieSeries),
      m_bar(new QBarSeries), m_barSet(new QBarSet(QString())), m_lineAxisX(new QCategoryAxis),
      m_lineY(new QValueAxis), m_barX(new QBarCategoryAxis), m_barY(new QValueAxis)
{
    m_line->setObjectName(lineName);
    m_pie->setObjectName(pieName);
    m_bar->setObjectName(barName);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setChart(m_chart);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setVisible(true);

    QPen red(Qt::red);
    red.setWidth(2);
    m_line->setPen(red);
    m_line->setLightMarker(SquareMarker());
    m_barSet->setColor(Qt::red);
    m_barSet->setBorderColor(QColor(128, 0, 0));
    m_bar->append(m_barSet);
    m_pie->setPieSize(0.6);

    m_chart->addSeries(m_line);
    m_chart->addSeries(m_pie);
    m_chart->addSeries(m_bar);
    // The line runs over the points' numbers; the date labels sit on a category axis beside it.
    m_lineAxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_lineAxisX->setStartValue(-0.5);
    m_chart->addAxis(m_lineAxisX, Qt::AlignBottom);
    m_chart->addAxis(m_lineY, Qt::AlignLeft);
    m_line->attachAxis(m_lineAxisX);
    m_line->attachAxis(m_lineY);
    m_chart->addAxis(m_barX, Qt::AlignBottom);
    m_chart->addAxis(m_barY, Qt::AlignLeft);
    m_bar->attachAxis(m_barX);
    m_bar->attachAxis(m_barY);

    m_marksItem = new MarksItem(this);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { m_marksItem->update(); });
    m_view->viewport()->installEventFilter(this);
    ChartData empty;
    empty.outcome = ChartData::Outcome::Cleared;
    draw(empty);
}

StatChart::~StatChart() = default;

void StatChart::draw(const ChartData& data)
{
    if (data.outcome == ChartData::Outcome::Unchanged)
        return;
    m_points = data.points;
    m_kind = data.kind;
    m_marksEnabled = data.marksEnabled;
    m_chart->setTitle(data.title);
    if (data.hideLegend)
        m_chart->legend()->setVisible(false);

    // Every build fills the pie and the bars alike, so a change of type needs no query.
    QList<QPointF> line;
    QList<qreal> values;
    QStringList labels;
    m_pie->clear();
    const bool charted = data.kind == ChartKind::Pie || data.kind == ChartKind::Bar;
    double low = 0, high = 0;
    for (int i = 0; i < int(m_points.size()); ++i) {
        const ChartPoint& point = m_points[size_t(i)];
        low = std::min(low, point.value);
        high = std::max(high, point.value);
        if (data.kind == ChartKind::Line) {
            line << QPointF(i, point.value);
        } else if (charted) {
            values << point.value;
            // Category labels must differ; two of one name keep theirs by a trailing blank.
            QString label = point.label;
            while (labels.contains(label))
                label += QLatin1Char(' ');
            labels << label;
            // A slice is as large as the value's share whatever its sign, as the percentage marks
            // say: a month of losses still fills its pie.
            m_pie->append(point.label, std::abs(point.value));
        }
    }
    m_line->replace(line);
    m_barSet->remove(0, m_barSet->count());
    m_barSet->append(values);
    m_barSet->setLabel(data.title);
    m_line->setName(data.title);
    m_barX->clear();
    m_barX->append(labels);

    const auto titled = [&](QAbstractAxis* x, QAbstractAxis* y) {
        x->setTitleText(data.bottomTitle);
        y->setTitleText(data.leftTitle);
    };
    titled(m_lineAxisX, m_lineY);
    titled(m_barX, m_barY);
    // Rounded ranges that keep the axis at 0 for bars and wrap the line's points.
    const double span = high - low > 0 ? high - low : std::max(1.0, std::abs(high));
    if (data.kind == ChartKind::Line) {
        double lineLow = high, lineHigh = low;
        for (const QPointF& p : line) {
            lineLow = std::min(lineLow, p.y());
            lineHigh = std::max(lineHigh, p.y());
        }
        if (line.isEmpty())
            lineLow = 0, lineHigh = 1;
        const double margin = std::max((lineHigh - lineLow) * 0.05, 0.5);
        m_lineY->setRange(lineLow - margin, lineHigh + margin);
    }
    m_barY->setRange(low < 0 ? low - span * 0.1 : 0, high > 0 ? high + span * 0.1 : 1);
    const int count = int(line.size());
    for (const QString& label : m_lineAxisX->categoriesLabels())
        m_lineAxisX->remove(label);
    m_lineAxisX->setRange(-0.5, std::max(0.5, count - 0.5));
    const int step = std::max(1, (count + kDateLabels - 1) / kDateLabels);
    for (int i = 0; i < count; i += step) {
        const QString& label = m_points[size_t(i)].label;
        if (!m_lineAxisX->categoriesLabels().contains(label))
            m_lineAxisX->append(label, i);
    }

    m_line->setVisible(data.kind == ChartKind::Line);
    m_lineAxisX->setVisible(data.kind == ChartKind::Line);
    m_lineY->setVisible(data.kind == ChartKind::Line);
    m_pie->setVisible(data.kind == ChartKind::Pie);
    m_bar->setVisible(data.kind == ChartKind::Bar);
    m_barX->setVisible(data.kind == ChartKind::Bar);
    m_barY->setVisible(data.kind == ChartKind::Bar);
    set3D(m_3d);
    updateMarks();
}

void StatChart::changeType()
{
    if (m_kind == ChartKind::Pie)
        m_kind = ChartKind::Bar;
    else if (m_kind == ChartKind::Bar)
        m_kind = ChartKind::Pie;
    else
        return;
    const bool bar = m_kind == ChartKind::Bar;
    m_pie->setVisible(!bar);
    m_bar->setVisible(bar);
    m_barX->setVisible(bar);
    m_barY->setVisible(bar);
    updateMarks();
}

void StatChart::set3D(bool on)
{
    m_3d = on;
    // No true 3D here: a shadow behind the chart and bevelled bars give the depth.
    m_chart->setDropShadowEnabled(on);
    if (on) {
        QLinearGradient bevel(0, 0, 1, 0);
        bevel.setCoordinateMode(QGradient::ObjectMode);
        bevel.setColorAt(0, QColor(255, 110, 110));
        bevel.setColorAt(0.5, Qt::red);
        bevel.setColorAt(1, QColor(140, 0, 0));
        m_barSet->setBrush(bevel);
        for (QPieSlice* slice : m_pie->slices())
            slice->setBorderColor(slice->color().darker(160));
    } else {
        m_barSet->setBrush(QBrush(Qt::red));
        for (QPieSlice* slice : m_pie->slices())
            slice->setBorderColor(Qt::white);
    }
}

bool StatChart::legendVisible() const
{
    return m_chart->legend()->isVisible();
}

void StatChart::setLegendVisible(bool on)
{
    m_chart->legend()->setVisible(on);
}

Marks* StatChart::targetMarks()
{
    if (m_kind == ChartKind::Pie)
        return &m_pieMarks;
    if (m_kind == ChartKind::Bar)
        return &m_barMarks;
    return nullptr;
}

void StatChart::setMarksVisible(bool on)
{
    if (Marks* marks = targetMarks()) {
        marks->visible = on;
        updateMarks();
    }
}

void StatChart::setMarksTransparent(bool on)
{
    if (Marks* marks = targetMarks()) {
        marks->transparent = on;
        updateMarks();
    }
}

void StatChart::setMarksStyle(MarksStyle style)
{
    if (Marks* marks = targetMarks()) {
        marks->style = style;
        updateMarks();
    }
}

QString StatChart::markText(int point) const
{
    const Marks& marks = m_kind == ChartKind::Pie ? m_pieMarks : m_barMarks;
    const ChartPoint& p = m_points[size_t(point)];
    double total = 0;
    for (const ChartPoint& each : m_points)
        total += std::abs(each.value);
    const QString percent =
        MarkNumber(total > 0 ? std::abs(p.value) * 100 / total : 0, 2) + QStringLiteral(" %");
    const QString value = MarkNumber(p.value, 3);
    switch (marks.style) {
    case MarksStyle::Label:
        return p.label;
    case MarksStyle::Percent:
        return percent;
    case MarksStyle::Value:
        return value;
    case MarksStyle::LabelPercent:
        return p.label + QLatin1Char(' ') + percent;
    case MarksStyle::LabelValue:
        return p.label + QLatin1Char(' ') + value;
    case MarksStyle::Legend:
        // As the legend lists the point: its value and label.
        return value + QLatin1Char(' ') + p.label;
    }
    return QString();
}

void StatChart::updateMarks()
{
    m_marksItem->update();
}

void StatChart::settle() const
{
    // A new title or new labels take their places at the chart's next layout, which an image,
    // a file or a print must not wait for.
    QCoreApplication::sendPostedEvents();
    if (QGraphicsLayout* layout = m_chart->layout())
        layout->activate();
}

QImage StatChart::image() const
{
    settle();
    return m_view->grab().toImage();
}

void StatChart::render(QPainter* painter, const QRectF& target) const
{
    settle();
    m_view->scene()->render(painter, target, m_view->sceneRect(), Qt::KeepAspectRatio);
}

QByteArray StatChart::svg() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(m_view->size());
    generator.setViewBox(QRect(QPoint(0, 0), m_view->size()));
    generator.setTitle(m_chart->title());
    QPainter painter(&generator);
    render(&painter, QRectF(QPointF(0, 0), m_view->size()));
    painter.end();
    return buffer.data();
}

bool StatChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        // Qt sends press, release, double click, release for a double click: its first click
        // has toggled the marks, which the double click takes back.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_afterDoubleClick = true;
            emit clicked();
            emit doubleClicked();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (!m_afterDoubleClick)
                emit clicked();
            m_afterDoubleClick = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PrintChart(const StatChart& chart, QPrinter& printer, QString* error)
{
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer to a file fails when the file cannot be written; name the file then.
        *error = printer.outputFileName().isEmpty()
                     ? Preloz("Other", "ReportCantPaint")
                     : DelphiFormat(Preloz("Other", "ReportCantWrite"), {printer.outputFileName()});
        return false;
    }
    const QRectF page = printer.paperRect(QPrinter::DevicePixel);
    const QRectF target(page.width() * 0.15, page.height() * 0.26, page.width() * (1 - 0.15 - 0.15),
                        page.height() * (1 - 0.26 - 0.26));
    chart.render(&painter, target);
    if (!painter.end()) {
        *error = Preloz("Other", "ReportCantPaint");
        return false;
    }
    return true;
}

QString ChartFileName(const QString& typed, ChartFileType type)
{
    const QString extension = type == ChartFileType::Jpeg  ? QStringLiteral(".jpg")
                              : type == ChartFileType::Bmp ? QStringLiteral(".bmp")
                                                           : QStringLiteral(".svg");
    return typed.endsWith(extension, Qt::CaseInsensitive) ? typed : typed + extension;
}

bool SaveChart(const StatChart& chart, const QString& fileName, ChartFileType type, QString* error)
{
    QByteArray bytes;
    if (type == ChartFileType::Svg) {
        bytes = chart.svg();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!chart.image().save(&buffer, type == ChartFileType::Jpeg ? "JPG" : "BMP")) {
            *error = Dlg("dlgStatChartImageNotEncoded");
            return false;
        }
    }
    try {
        SaveFileWhole(fileName, bytes);
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void CopyChart(const StatChart& chart, bool withSvg)
{
    auto* data = new QMimeData;
    data->setImageData(chart.image());
    if (withSvg)
        data->setData(QStringLiteral("image/svg+xml"), chart.svg());
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace Statistics
