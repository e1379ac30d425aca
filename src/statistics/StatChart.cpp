#include "statistics/StatChart.h"

#include <cmath>
#include <optional>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QSvgGenerator>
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

#include "core/DisplayUnits.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/Acting.h"
#include "output/ExportFiles.h"
#include "statistics/ChartScale.h"
#include "statistics/StatRows.h"

namespace Statistics
{

namespace
{

// Room a category label needs beyond its text: Qt's padding on both sides of each label and the
// margins of its text item, with a few pixels to spare between neighbours.
constexpr qreal kLabelRoom = 16;

// The decimals of a percentage mark.
constexpr int kPercentDecimals = 2;

// A label in lines no wider than width, broken between words; none when a word is wider.
QStringList WrapLabel(const QString& label, const QFontMetricsF& metrics, qreal width)
{
    // A part in brackets (a number plate) stays on one line.
    QStringList words;
    bool inBrackets = false;
    for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (inBrackets)
            words.last() += QLatin1Char(' ') + word;
        else
            words << word;
        inBrackets = words.last().contains(QLatin1Char('[')) && !words.last().contains(QLatin1Char(']'));
    }
    QStringList lines;
    for (const QString& word : words) {
        if (metrics.horizontalAdvance(word) > width)
            return {};
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines;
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

// Room around a mark's text inside its box, and between boxes.
constexpr qreal kMarkPadX = 3, kMarkPadY = 1, kMarkGap = 2;
// How far the plot may change before the marks' room is measured anew.
constexpr qreal kMarkSlack = 24;

} // namespace

// How the marks of bars stand: every step-th bar has one, centred over it, in lines no wider
// than the bars' spacing, or turned upright where even one word is wider.
struct BarMarksLayout {
    int step = 1;
    bool upright = false;
    std::vector<QStringList> lines; // of each bar; empty for a bar without a mark
    qreal height = 0;               // of the tallest box
};

namespace
{

BarMarksLayout LayOutBarMarks(const std::vector<QStringList>& parts, const QFontMetricsF& metrics,
                              qreal pitch, qreal plotHeight)
{
    const int count = int(parts.size());
    const qreal padX = 2 * kMarkPadX + 2;
    const qreal padY = 2 * kMarkPadY;
    // A mark's lines within width: whole on one line, else each part (such as the label and the
    // value) on lines of its own; none when a word is wider.
    const auto linesOf = [&](const QStringList& mark, qreal width) -> QStringList {
        const QString whole = mark.join(QLatin1Char(' '));
        if (metrics.horizontalAdvance(whole) <= width)
            return {whole};
        QStringList out;
        for (const QString& part : mark) {
            const QStringList wrapped = WrapLabel(part, metrics, width);
            if (wrapped.isEmpty())
                return {};
            out << wrapped;
        }
        return out;
    };
    BarMarksLayout layout;
    const auto level = [&](int step) {
        layout = BarMarksLayout{step, false, std::vector<QStringList>(size_t(count)), 0};
        const qreal width = step * pitch - kMarkGap - padX;
        for (int i = 0; i < count; i += step) {
            QStringList& lines = layout.lines[size_t(i)];
            lines = linesOf(parts[size_t(i)], width);
            if (lines.isEmpty() || lines.size() > 3)
                return false;
            layout.height = std::max(layout.height, lines.size() * metrics.height() + padY);
        }
        return true;
    };
    if (count == 0 || level(1))
        return layout;
    // Upright, one line each, when a line's height fits between the bars.
    if (pitch - kMarkGap >= metrics.height() + padY) {
        BarMarksLayout upright{1, true, std::vector<QStringList>(size_t(count)), 0};
        bool fits = true;
        for (int i = 0; i < count && fits; ++i) {
            const QString whole = parts[size_t(i)].join(QLatin1Char(' '));
            upright.lines[size_t(i)] = QStringList{whole};
            upright.height = std::max(upright.height, metrics.horizontalAdvance(whole) + padX);
            fits = upright.height <= plotHeight;
        }
        if (fits)
            return upright;
    }
    // Otherwise every step-th bar's, as many as fit.
    for (int step = 2; step < count; ++step)
        if (level(step))
            return layout;
    level(count);
    return layout;
}

// What the category labels of an axis have to fit in: the points, the labels' font, the plot, the
// width of one point and the most lines a label may take.
struct CategoryRoom {
    const std::vector<ChartPoint>& points;
    QFontMetricsF metrics;
    QRectF plot;
    qreal pointWidth;
    int mostLines;

    int count() const { return int(points.size()); }
    const QString& labelOf(int i) const { return points[size_t(i)].label; }
};

// The labels an axis shows: the points they stand at, their texts and their angle.
struct CategoryLabels {
    QList<int> shown;
    QStringList texts;
    int angle = 0;
};

// The labels of the points i = 0, k, 2k, ... level, each in the width Qt gives it (the axis' width
// shared among the labels and one more) and within the plot's sides; none when one of them does
// not fit. Labels that reach beyond the plot's sides are left out.
std::optional<CategoryLabels> LevelLabels(const CategoryRoom& room, int k)
{
    const int count = room.count();
    const QRectF& plot = room.plot;
    CategoryLabels labels;
    const int wanted = (count + k - 1) / k;
    const qreal width = std::min(plot.width() / (wanted + 1), k * room.pointWidth) - kLabelRoom;
    // From the first label that stays within the plot's left side.
    bool started = false;
    for (int i = 0; i < count;) {
        const QStringList lines = WrapLabel(room.labelOf(i), room.metrics, width);
        if (lines.isEmpty() || lines.size() > room.mostLines)
            return std::nullopt;
        qreal widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, room.metrics.horizontalAdvance(line));
        const qreal middle = plot.left() + (i + 0.5) * room.pointWidth;
        if (middle - widest / 2 - 4 < plot.left()) {
            // Not yet clear of the plot's left side: on to the first point where a label as wide
            // would be (a long chart's points are far narrower than a label).
            i = std::max(i + 1, int(std::ceil((widest / 2 + 4) / room.pointWidth - 0.5)));
            continue;
        }
        if (middle + widest / 2 > plot.right() + kLabelRoom) {
            i += started ? k : 1;
            continue;
        }
        started = true;
        QStringList escaped;
        for (const QString& line : lines)
            escaped << line.toHtmlEscaped();
        labels.shown << i;
        labels.texts << escaped.join(QStringLiteral("<br>"));
        i += k;
    }
    if (labels.shown.isEmpty())
        return std::nullopt;
    return labels;
}

// Every bar keeps its name when the names fit upright in a third of the chart's height. (A line's
// points are dates, often thousands of them: they are never measured all.)
bool UprightBarNamesFit(const CategoryRoom& room, qreal chartHeight)
{
    qreal widest = 0;
    for (const ChartPoint& point : room.points)
        widest = std::max(widest, room.metrics.horizontalAdvance(point.label));
    return room.plot.width() / (room.count() + 1) - kLabelRoom >= room.metrics.height() &&
           widest + kLabelRoom <= chartHeight / 3;
}

CategoryLabels UprightLabels(const std::vector<ChartPoint>& points)
{
    CategoryLabels labels;
    labels.angle = -90;
    for (int i = 0; i < int(points.size()); ++i) {
        labels.shown << i;
        labels.texts << points[size_t(i)].label.toHtmlEscaped();
    }
    return labels;
}

// Every k-th label, as many as fit: the smallest k whose labels fit. A label's room grows with k,
// so that k is searched by halving (a long chart has thousands of points), from the first k that
// leaves one label the room it needs (a date on one line; under bars, the widest word of a name).
CategoryLabels EveryKthLabel(const CategoryRoom& room, bool bars)
{
    const int count = room.count();
    // One label that does not fit: none shows.
    if (count < 2)
        return {};
    qreal least = room.metrics.horizontalAdvance(room.labelOf(0));
    if (bars) {
        least = 0;
        for (const ChartPoint& point : room.points)
            for (const QString& word : point.label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                least = std::max(least, room.metrics.horizontalAdvance(word));
    }
    int low = std::min(count, std::max(2, int(std::ceil((least + kLabelRoom) / room.pointWidth))));
    if (std::optional<CategoryLabels> level = LevelLabels(room, low))
        return std::move(*level);
    int high = count;
    while (low + 1 < high) {
        const int middle = low + (high - low) / 2;
        (LevelLabels(room, middle) ? high : low) = middle;
    }
    return LevelLabels(room, high).value_or(CategoryLabels{});
}

// Puts the labels on the axis; false when it shows them already.
bool ApplyCategoryLabels(QCategoryAxis* axis, CategoryLabels labels, const QBrush& brush)
{
    QList<int>& shown = labels.shown;
    QStringList& texts = labels.texts;
    // An axis without a label is left out of the chart's layout, and its title stays where it was
    // made, over the chart's corner; the title also gets only the room left beside a label's
    // height. So an axis without labels keeps one of a full line's height, drawn in no colour.
    const bool blank = texts.isEmpty();
    if (blank) {
        labels.angle = 0;
        shown << 0;
        texts << QStringLiteral("0");
    }
    // An axis' labels must differ: of two alike, the later keeps its place by a trailing blank.
    for (qsizetype k = 1; k < texts.size(); ++k)
        while (texts.first(k).contains(texts[k]))
            texts[k] += QLatin1Char(' ');
    bool same = axis->labelsAngle() == labels.angle && axis->categoriesLabels() == texts &&
                (axis->labelsBrush().color().alpha() == 0) == blank;
    for (int k = 0; same && k < texts.size(); ++k)
        same = axis->endValue(texts[k]) == shown[k];
    if (same)
        return false;
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    for (int k = 0; k < texts.size(); ++k)
        axis->append(texts[k], shown[k]);
    axis->setLabelsAngle(labels.angle);
    axis->setLabelsBrush(blank ? QBrush(Qt::transparent) : brush);
    return true;
}

// A mark's text, its lines centred on each other.
class MarkText : public QGraphicsSimpleTextItem
{
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setFont(font());
        painter->setPen(brush().color());
        painter->drawText(boundingRect(), Qt::AlignCenter, text());
    }
};

} // namespace

// The marks of the pie or the bars, as items over the chart where Qt's own labels cannot show
// their styles or a box behind the text. The pie's marks stand in columns beside it, joined to
// their slices by leader lines, so the marks of small neighbouring slices never cover each other.
class MarksItem : public QGraphicsItem
{
public:
    explicit MarksItem(StatChart* chart) : QGraphicsItem(chart->chart()), m_owner(chart)
    {
        setZValue(100);
        setData(0, QStringLiteral("marks"));
    }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    // Places the marks anew for the chart's current size and the marks' settings.
    void relayout()
    {
        for (QGraphicsItem* child : childItems())
            delete child;
        const Marks* marks = m_owner->targetMarks();
        const bool pie = m_owner->activeKind() == ChartKind::Pie;
        if (pie)
            m_owner->pieSeries()->setPieSize(kPieSize);
        if (!marks || !marks->visible || m_owner->points().empty())
            return;
        const QFont font = m_owner->chart()->font();
        std::vector<Mark> placed = pie ? pieMarks(font) : barMarks(font);
        for (const Mark& mark : placed) {
            if (mark.leader) {
                auto* line = new QGraphicsLineItem(QLineF(mark.from, mark.to), this);
                line->setPen(QPen(Qt::gray));
            }
            if (!marks->transparent) {
                auto* box = new QGraphicsRectItem(mark.box, this);
                box->setPen(QPen(Qt::gray));
                box->setBrush(QColor(255, 255, 225));
            }
            auto* text = new MarkText(mark.text, this);
            text->setFont(font);
            const QRectF textRect = text->boundingRect();
            text->setTransformOriginPoint(textRect.center());
            if (mark.upright)
                text->setRotation(-90);
            text->setPos(mark.box.center() - textRect.center());
        }
    }

private:
    static constexpr qreal kPieSize = 0.6;
    // Room around a mark's text inside its box, and between boxes.
    static constexpr qreal kPadX = kMarkPadX, kPadY = kMarkPadY, kGap = kMarkGap;
    // The horizontal run of a leader line from the pie to its column of marks.
    static constexpr qreal kLeader = 16;

    struct Slot {
        int slice;
        qreal angle; // radians, clockwise from twelve o'clock
        QSizeF size;
        QString text;
    };

    struct Mark {
        QString text;
        QRectF box;
        bool leader = false;
        bool upright = false;
        QPointF from, to;
    };

    static QSizeF BoxSize(const QFontMetricsF& metrics, const QString& text)
    {
        return {metrics.horizontalAdvance(text) + 2 * kPadX + 2, metrics.height() + 2 * kPadY};
    }

    // The tops of a column's marks, from the top down in the order of their slices' heights, each
    // as near its slice as the marks above leave room; none when they do not fit into the bounds'
    // height. Sorts the marks into that order.
    static std::vector<qreal> stackColumn(std::vector<Slot>& marks, const QPointF& centre, qreal radius,
                                          const QRectF& bounds)
    {
        const auto wanted = [&](const Slot& slot) {
            return centre.y() - std::cos(slot.angle) * (radius + kLeader) - slot.size.height() / 2;
        };
        std::stable_sort(marks.begin(), marks.end(),
                         [&](const Slot& a, const Slot& b) { return wanted(a) < wanted(b); });
        std::vector<qreal> tops(marks.size());
        qreal below = bounds.top();
        for (size_t k = 0; k < marks.size(); ++k) {
            tops[k] = std::max(wanted(marks[k]), below);
            below = tops[k] + marks[k].size.height() + kGap;
        }
        // Pushed up from the bottom where the column runs out of the bounds.
        qreal above = bounds.bottom();
        for (size_t k = marks.size(); k-- > 0;) {
            tops[k] = std::min(tops[k], above - marks[k].size.height());
            above = tops[k] - kGap;
        }
        if (!tops.empty() && tops.front() < bounds.top())
            return {};
        return tops;
    }

    // Centred on each bar, just beyond its end; where the plot's edge leaves no room, inside the
    // bar's end. Each box stays within its bar's share of the plot's width, so no two cover each
    // other.
    std::vector<Mark> barMarks(const QFont& font) const
    {
        QChart* chart = m_owner->chart();
        const QFontMetricsF metrics(font);
        const QRectF area = chart->plotArea();
        const std::vector<ChartPoint>& points = m_owner->points();
        const BarMarksLayout layout = m_owner->barMarksLayout(area);
        const qreal padX = 2 * kPadX + 2;
        std::vector<Mark> out;
        for (int i = 0; i < int(points.size()); ++i) {
            const QStringList& lines = layout.lines[size_t(i)];
            if (lines.isEmpty())
                continue;
            Mark mark;
            mark.text = lines.join(QLatin1Char('\n'));
            mark.upright = layout.upright;
            qreal widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const QSizeF text(widest + padX, lines.size() * metrics.height() + 2 * kPadY);
            mark.box.setSize(layout.upright ? text.transposed() : text);
            // Beyond the bar's end: above a bar that rises, below one that falls.
            const double value = points[size_t(i)].value;
            const QPointF end = chart->mapToPosition(QPointF(i, value), m_owner->barSeries());
            const qreal away = (kGap + mark.box.height() / 2) * (value < 0 ? 1 : -1);
            mark.box.moveCenter(QPointF(end.x(), end.y() + away));
            mark.box.moveTop(std::max(mark.box.top(), area.top()));
            mark.box.moveBottom(std::min(mark.box.bottom(), area.bottom()));
            out.push_back(mark);
        }
        return out;
    }

    // Beside the pie: marks of the right half in a column right of it, of the left half left of
    // it, each at its slice's height as far as the marks above leave room; the pie shrinks for
    // wide marks. A column with more marks than its height holds leaves out the smallest slices'.
    std::vector<Mark> pieMarks(const QFont& font) const
    {
        QChart* chart = m_owner->chart();
        QPieSeries* series = m_owner->pieSeries();
        const QFontMetricsF metrics(font);
        const QRectF area = chart->plotArea();
        const QRectF bounds(QRectF(chart->rect()).left() + 4, area.top() + 2, chart->rect().width() - 8,
                            area.height() - 4);
        const QPointF centre = area.center();
        const qreal full = std::min(area.width(), area.height()) / 2;
        const QList<QPieSlice*> slices = series->slices();

        std::vector<Slot> right, left;
        qreal rightWidth = 0, leftWidth = 0;
        for (int i = 0; i < int(slices.size()) && i < int(m_owner->points().size()); ++i) {
            const qreal angle = qDegreesToRadians(slices[i]->startAngle() + slices[i]->angleSpan() / 2);
            Slot slot{i, angle, {}, m_owner->markText(i)};
            slot.size = BoxSize(metrics, slot.text);
            if (std::sin(angle) >= -1e-9) {
                right.push_back(slot);
                rightWidth = std::max(rightWidth, slot.size.width());
            } else {
                left.push_back(slot);
                leftWidth = std::max(leftWidth, slot.size.width());
            }
        }
        // The largest pie that leaves room for both columns, but never a dot.
        qreal radius = std::min({full * kPieSize, bounds.right() - kLeader - rightWidth - centre.x(),
                                 centre.x() - kLeader - leftWidth - bounds.left()});
        radius = std::max(radius, full * 0.2);
        series->setPieSize(full > 0 ? radius / full : kPieSize);
        const qreal widest = std::max<qreal>(0, std::min(bounds.right() - centre.x() - radius - kLeader,
                                                         centre.x() - radius - kLeader - bounds.left()));

        std::vector<Mark> out;
        for (std::vector<Slot>* column : {&right, &left}) {
            const bool onRight = column == &right;
            std::vector<Slot> marks = *column;
            std::vector<qreal> tops;
            while (!marks.empty()) {
                tops = stackColumn(marks, centre, radius, bounds);
                if (!tops.empty())
                    break;
                // Too many for the column's height: leave out the mark of the smallest slice.
                const auto smallest =
                    std::min_element(marks.begin(), marks.end(), [&](const Slot& a, const Slot& b) {
                        return std::abs(m_owner->points()[size_t(a.slice)].value) <
                               std::abs(m_owner->points()[size_t(b.slice)].value);
                    });
                marks.erase(smallest);
            }
            for (size_t k = 0; k < marks.size(); ++k) {
                const Slot& slot = marks[k];
                Mark mark;
                mark.text = slot.size.width() > widest
                                ? metrics.elidedText(slot.text, Qt::ElideRight, widest - 2 * kPadX - 2)
                                : slot.text;
                const qreal width = std::min(slot.size.width(), widest);
                const qreal x =
                    onRight ? centre.x() + radius + kLeader : centre.x() - radius - kLeader - width;
                mark.box = QRectF(x, tops[k], width, slot.size.height());
                mark.leader = true;
                mark.from = centre + QPointF(std::sin(slot.angle), -std::cos(slot.angle)) * radius;
                mark.to = QPointF(onRight ? mark.box.left() : mark.box.right(), mark.box.center().y());
                out.push_back(mark);
            }
        }
        return out;
    }

    StatChart* m_owner;
};

StatChart::StatChart(QChartView* view, const QString& lineName, const QString& pieName,
                     const QString& barName)
    : QObject(view), m_view(view), m_chart(new QChart), m_line(new QLineSeries), m_pie(new QPieSeries),
      m_bar(new QBarSeries), m_barSet(new QBarSet(QString())), m_lineAxisX(new QCategoryAxis),
      m_lineY(new QValueAxis), m_barX(new QCategoryAxis), m_barY(new QValueAxis)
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
    // The line and the bars run over the points' numbers; their labels sit on category axes, each
    // label on its point, so that the labels can be thinned out where they do not all fit.
    for (QCategoryAxis* axis : {m_lineAxisX, m_barX}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setStartValue(-0.5);
        axis->setGridLineVisible(false);
    }
    for (QValueAxis* axis : {m_lineY, m_barY})
        axis->setTickType(QValueAxis::TicksFixed);
    m_chart->setLocalizeNumbers(true);
    m_chart->addAxis(m_lineAxisX, Qt::AlignBottom);
    m_chart->addAxis(m_lineY, Qt::AlignLeft);
    m_line->attachAxis(m_lineAxisX);
    m_line->attachAxis(m_lineY);
    m_chart->addAxis(m_barX, Qt::AlignBottom);
    m_chart->addAxis(m_barY, Qt::AlignLeft);
    m_bar->attachAxis(m_barX);
    m_bar->attachAxis(m_barY);
    m_labelsBrush = m_barX->labelsBrush();

    m_marksItem = new MarksItem(this);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        fitAxes();
        m_marksItem->relayout();
    });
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
    m_leftTitle = data.leftTitle;
    m_counts = data.counts;
    m_decimals = data.decimals;
    m_tallest = high;
    m_deepest = low;

    const auto titled = [&](QAbstractAxis* x, QAbstractAxis* y) {
        x->setTitleText(data.bottomTitle);
        y->setTitleText(data.leftTitle);
    };
    titled(m_lineAxisX, m_lineY);
    titled(m_barX, m_barY);
    // The span the value axis covers: the bars from 0 with room above them for their marks, the
    // line a little beyond its points. fitAxes rounds it out to whole steps.
    if (data.kind == ChartKind::Line) {
        double lineLow = high, lineHigh = low;
        for (const QPointF& p : line) {
            lineLow = std::min(lineLow, p.y());
            lineHigh = std::max(lineHigh, p.y());
        }
        if (line.isEmpty())
            lineLow = 0, lineHigh = 1;
        const double margin = (lineHigh - lineLow) * 0.05;
        // No negative ticks under values that cannot be negative.
        m_low = lineLow >= 0 ? std::max(0.0, lineLow - margin) : lineLow - margin;
        m_high = lineHigh + margin;
    } else {
        const double span = high - low > 0 ? high - low : std::max(1.0, std::abs(high));
        m_low = low < 0 ? low - span * 0.1 : 0;
        m_high = high > 0 ? high + span * 0.1 : (low < 0 ? 0 : 1);
    }
    const double count = std::max<qsizetype>(1, m_points.size());
    m_lineAxisX->setRange(-0.5, count - 0.5);
    m_barX->setRange(-0.5, count - 0.5);
    m_chart->setLocale(QLocale());
    m_line->setVisible(data.kind == ChartKind::Line);
    m_lineAxisX->setVisible(data.kind == ChartKind::Line);
    m_lineY->setVisible(data.kind == ChartKind::Line);
    m_pie->setVisible(data.kind == ChartKind::Pie);
    m_bar->setVisible(data.kind == ChartKind::Bar);
    m_barX->setVisible(data.kind == ChartKind::Bar);
    m_barY->setVisible(data.kind == ChartKind::Bar);
    set3D(m_3d);
    fitAxes();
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
    fitAxes();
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
    return markParts(point).join(QLatin1Char(' '));
}

QStringList StatChart::markParts(int point) const
{
    const Marks& marks = m_kind == ChartKind::Pie ? m_pieMarks : m_barMarks;
    const ChartPoint& p = m_points[size_t(point)];
    double total = 0;
    for (const ChartPoint& each : m_points)
        total += std::abs(each.value);
    // Every mark of a kind with the same decimals, the thousands separated as in the lists.
    const QString percent = FormatNumber(total > 0 ? std::abs(p.value) * 100 / total : 0, kPercentDecimals) +
                            QStringLiteral(" %");
    const QString value = FormatNumber(p.value, m_decimals);
    switch (marks.style) {
    case MarksStyle::Label:
        return {p.label};
    case MarksStyle::Percent:
        return {percent};
    case MarksStyle::Value:
        return {value};
    case MarksStyle::LabelPercent:
        return {p.label, percent};
    case MarksStyle::LabelValue:
        return {p.label, value};
    case MarksStyle::Legend:
        // As the legend lists the point: its value and label.
        return {value, p.label};
    }
    return {};
}

BarMarksLayout StatChart::barMarksLayout(const QRectF& plot) const
{
    std::vector<QStringList> parts;
    for (int i = 0; i < int(m_points.size()); ++i)
        parts.push_back(markParts(i));
    return LayOutBarMarks(parts, QFontMetricsF(m_chart->font()),
                          plot.width() / std::max<qsizetype>(1, m_points.size()), plot.height());
}

void StatChart::updateMarks()
{
    // The marks beyond the bars take room at the plot's edges.
    m_markShare = -1;
    fitAxes();
    m_marksItem->relayout();
}

void StatChart::settle() const
{
    // A new title or new labels take their places at the chart's next layout, which an image,
    // a file or a print must not wait for. Fitting the axes to the laid out plot may change
    // their size once more (upright labels are taller), so it runs until nothing changes.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        if (QGraphicsLayout* layout = m_chart->layout())
            layout->activate();
        if (!fitAxes())
            break;
    }
    // Whatever the last round changed is laid out before it is drawn.
    QCoreApplication::sendPostedEvents();
    if (QGraphicsLayout* layout = m_chart->layout())
        layout->activate();
    m_marksItem->relayout();
}

bool StatChart::fitAxes() const
{
    if (m_fitting)
        return false;
    const QScopedValueRollback guard(m_fitting, true);
    const QRectF plot = m_chart->plotArea();
    if (plot.width() < 1 || plot.height() < 1)
        return false;
    bool changed = false;
    const bool line = m_kind == ChartKind::Line;
    // Value labels at least two lines apart, at most nine of them.
    QValueAxis* values = line ? m_lineY : m_barY;
    const qreal lineHeight = QFontMetricsF(values->labelsFont()).height();
    const int most = std::clamp(int(plot.height() / (lineHeight * 2)), 1, 8);
    double low = m_low, high = m_high;
    if (m_kind == ChartKind::Bar && m_barMarks.visible && (m_tallest > 0 || m_deepest < 0)) {
        // Room beyond the longest bars' ends for their marks: up to a third of the plot on one
        // side, a quarter on each of both.
        const bool both = m_tallest > 0 && m_deepest < 0;
        // Kept while the plot changes by a few pixels only: the new scale's labels change the plot's
        // width, which may change how the marks stand and the room they need, and so on.
        if (m_markShare < 0 || std::abs(plot.width() - m_markPlot.width()) > kMarkSlack ||
            std::abs(plot.height() - m_markPlot.height()) > kMarkSlack) {
            m_markShare =
                std::min((barMarksLayout(plot).height + 2 * kMarkGap) / plot.height(), both ? 0.25 : 1.0 / 3);
            m_markPlot = plot.size();
        }
        const double share = m_markShare;
        if (both) {
            const double span = (m_tallest - m_deepest) / (1 - 2 * share);
            high = std::max(high, m_tallest + share * span);
            low = std::min(low, m_deepest - share * span);
        } else if (m_tallest > 0) {
            high = std::max(high, m_low + (m_tallest - m_low) / (1 - share));
        } else {
            low = std::min(low, m_high - (m_high - m_deepest) / (1 - share));
        }
    }
    const AxisScale scale = NiceScale(low, high, m_counts, most);
    if (values->min() != scale.min || values->max() != scale.max ||
        values->tickCount() != scale.intervals() + 1 || values->labelFormat() != scale.labelFormat()) {
        values->setRange(scale.min, scale.max);
        values->setTickCount(scale.intervals() + 1);
        values->setLabelFormat(scale.labelFormat());
        changed = true;
    }
    // A title longer than the plot is high goes onto more lines rather than being cut.
    const QStringList titleLines =
        WrapLabel(m_leftTitle, QFontMetricsF(values->titleFont()), plot.height() - kLabelRoom);
    QStringList escaped;
    for (const QString& text : titleLines)
        escaped << text.toHtmlEscaped();
    const QString title =
        titleLines.isEmpty() ? m_leftTitle.toHtmlEscaped() : escaped.join(QStringLiteral("<br>"));
    if (values->titleText() != title) {
        values->setTitleText(title);
        changed = true;
    }
    if (m_kind == ChartKind::Line || m_kind == ChartKind::Bar)
        changed = fitCategoryLabels(line ? m_lineAxisX : m_barX, plot) || changed;
    return changed;
}

bool StatChart::fitCategoryLabels(QCategoryAxis* axis, const QRectF& plot) const
{
    const CategoryRoom room{m_points, QFontMetricsF(axis->labelsFont()), plot,
                            plot.width() / std::max(1, int(m_points.size())),
                            // Names under bars may take up to three lines; dates keep to one.
                            m_kind == ChartKind::Bar ? 3 : 1};
    CategoryLabels labels;
    if (std::optional<CategoryLabels> level = LevelLabels(room, 1))
        labels = std::move(*level);
    else if (m_kind == ChartKind::Bar && UprightBarNamesFit(room, m_chart->rect().height()))
        labels = UprightLabels(m_points);
    else
        labels = EveryKthLabel(room, m_kind == ChartKind::Bar);
    return ApplyCategoryLabels(axis, std::move(labels), m_labelsBrush);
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

QPicture ChartPage(const StatChart& chart, const QPrinter& printer)
{
    const QRectF page = printer.paperRect(QPrinter::DevicePixel);
    const QRectF target(page.width() * 0.15, page.height() * 0.26, page.width() * (1 - 0.15 - 0.15),
                        page.height() * (1 - 0.26 - 0.26));
    QPicture picture;
    QPainter painter(&picture);
    chart.render(&painter, target);
    painter.end();
    return picture;
}

bool PrintChartPage(const QPicture& page, QPrinter& printer, QString* error)
{
    // A page begun is printed whole: the work stops before it or not at all.
    LongOperation::step();
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer to a file fails when the file cannot be written; name the file then.
        *error = printer.outputFileName().isEmpty()
                     ? Preloz("Other", "ReportCantPaint")
                     : FillPlaceholders(Preloz("Other", "ReportCantWrite"), {printer.outputFileName()});
        return false;
    }
    painter.drawPicture(0, 0, page);
    if (!painter.end()) {
        *error = Preloz("Other", "ReportCantPaint");
        return false;
    }
    return true;
}

ChartFile ChartFileFor(const QString& typed, ChartFileType chosen)
{
    const QString extension = chosen == ChartFileType::Jpeg  ? QStringLiteral("jpg")
                              : chosen == ChartFileType::Bmp ? QStringLiteral("bmp")
                                                             : QStringLiteral("svg");
    const QString suffix = QFileInfo(typed).suffix();
    if (suffix.isEmpty())
        return {typed + QLatin1Char('.') + extension, chosen};
    // The type the extension names: one the chart is written in is kept; another picture's would
    // name the file falsely and goes; a dot that starts no picture's extension ("chart 2.5") is
    // part of the name.
    bool picture = false;
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(QFileInfo(typed).fileName())) {
        if (type.inherits(QStringLiteral("image/jpeg")))
            return {typed, ChartFileType::Jpeg};
        if (type.inherits(QStringLiteral("image/bmp")))
            return {typed, ChartFileType::Bmp};
        if (type.inherits(QStringLiteral("image/svg+xml")) &&
            suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
            return {typed, ChartFileType::Svg};
        picture = picture || type.name().startsWith(QLatin1String("image/"));
    }
    if (picture)
        return {typed.left(typed.size() - suffix.size()) + extension, chosen};
    return {typed + QLatin1Char('.') + extension, chosen};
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
    if (const Acting::Tried saving = Acting::Try([&] { SaveFileWhole(fileName, bytes); }); saving.failure) {
        *error = saving.failure.message();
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
