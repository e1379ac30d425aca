/*
 * Drives the statistics window's chart pages and StatChart through Qt Test. init gives each test
 * fresh rows in the database, scripted dialogs, a recorded desktop, a fake main window and a new
 * TfmStatistiky; cleanup destroys them again. Tests choose charts through the window's combo boxes
 * and the menu actions of StatChartMenu and StatExportMenus. They then inspect the Qt Charts
 * scene: helpers gather the painted texts, the marks and the red bars in the view's coordinates,
 * so that overlap and placement can be checked on screen, in saved images and on printed pages.
 * Saved files and the clipboard are read back through an XML reader or QImageReader, and printed
 * PDFs through the pdfinfo and pdftoppm programs. Some tests build a StatChart on a bare
 * QChartView from ChartData to check mark texts directly.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

#include "StatsFixtures.h"
#include "core/Commands.h"
#include "statistics/StatChart.h"
#include "statistics/StatChartMenu.h"
#include "statistics/StatExportMenus.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/TfmStatistiky.h"

using namespace Statistics;

namespace
{

// The fixed day passed to setNow. The refuellings in init fall before it, and labelsReadCleanly
// adds dates up to it.
const QDate kToday(2021, 12, 31);

// The title under the chart's shown bottom axis.
QString bottomTitle(const StatChart* chart)
{
    // Hidden horizontal axes are passed over, and the first visible one decides the result.
    for (const QAbstractAxis* axis : chart->chart()->axes(Qt::Horizontal))
        if (axis->isVisible())
            return axis->titleText();
    return QString();
}

// Whether an image holds more than one colour.
bool NotBlank(const QImage& image)
{
    // Samples every third pixel in each direction against the top-left one. A uniform fill
    // therefore reads as blank, but a line thinner than the sampling gap can be missed.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Every text and every fill colour of an SVG file; false when it is not well-formed XML.
bool ReadSvg(const QByteArray& svg, QStringList* texts = nullptr, QStringList* fills = nullptr)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The fill is collected from any start element, not only from shapes.
        const QString fill = xml.attributes().value(QStringLiteral("fill")).toString();
        if (fills && !fill.isEmpty())
            *fills << fill;
        // readElementText with IncludeChildElements consumes the element and its children. Nested
        // text is joined into one simplified string, and fills set inside a text or title element
        // are never collected.
        if (texts && (xml.name() == QLatin1String("text") || xml.name() == QLatin1String("title")))
            *texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    // hasError also reports an unexpected end, so a truncated file returns false.
    return !xml.hasError();
}

// The texts Qt Charts painted for the chart: its title, axis titles and labels, legend entries.
struct PaintedText {
    QString text;
    QRectF rect; // in the view's coordinates
};

QList<PaintedText> PaintedTexts(const StatChart* chart)
{
    QList<PaintedText> out;
    for (QGraphicsItem* item : chart->view()->scene()->items()) {
        // Only QGraphicsTextItem is gathered. Marks are QGraphicsSimpleTextItem and are gathered
        // by PaintedMarks instead. The scene rect maps to a polygon in the view, and boundingRect
        // turns it back into an axis-aligned box.
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty())
            out << PaintedText{text->toPlainText(),
                               chart->view()->mapFromScene(text->sceneBoundingRect()).boundingRect()};
    }
    return out;
}

// The texts of the chart outside its legend.
QList<PaintedText> TextsBesideLegend(const StatChart* chart)
{
    QList<PaintedText> out;
    for (QGraphicsItem* item : chart->view()->scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        // Same as PaintedTexts, except that texts under the legend item, such as the entries of
        // the legend, are left out.
        if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
            !chart->chart()->legend()->isAncestorOf(text))
            out << PaintedText{text->toPlainText(),
                               chart->view()->mapFromScene(text->sceneBoundingRect()).boundingRect()};
    }
    return out;
}

// The marks drawn over the chart.
QList<PaintedText> PaintedMarks(const StatChart* chart)
{
    QList<PaintedText> out;
    for (QGraphicsItem* item : chart->view()->scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        // A mark is recognised by its parent carrying "marks" as data(0), so other simple text
        // items in the scene are ignored.
        if (text && text->isVisible() && text->parentItem() &&
            text->parentItem()->data(0) == QStringLiteral("marks"))
            out << PaintedText{text->text(),
                               chart->view()->mapFromScene(text->sceneBoundingRect()).boundingRect()};
    }
    return out;
}

// The first pair of texts whose rectangles overlap, for a message; empty when none do. A pixel of
// the rounding of text positions is allowed.
QString Overlapping(const QList<PaintedText>& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            if (texts[i].rect.adjusted(1, 1, -1, -1).intersects(texts[j].rect.adjusted(1, 1, -1, -1)))
                return QStringLiteral("'%1' and '%2'").arg(texts[i].text, texts[j].text);
    return QString();
}

// The bars Qt Charts drew, in the view's coordinates, from left to right.
QList<QRectF> PaintedBars(const StatChart* chart)
{
    QList<QRectF> out;
    for (QGraphicsItem* item : chart->view()->scene()->items()) {
        const auto* bar = dynamic_cast<QGraphicsRectItem*>(item);
        // Bars are recognised by their red brush. Red boxes under the legend, such as its markers,
        // and any under the marks item are excluded, and so are empty rects.
        if (bar && bar->isVisible() && bar->brush().color() == Qt::red && !bar->rect().isEmpty() &&
            !chart->chart()->legend()->isAncestorOf(bar) &&
            !(bar->parentItem() && bar->parentItem()->data(0) == QStringLiteral("marks")))
            out << chart->view()->mapFromScene(bar->sceneBoundingRect()).boundingRect();
    }
    // Sorting by the left edge lines the i-th bar up with the i-th point, and with the marks that
    // titlesAndMarksInPlace sorts by centre.
    std::sort(out.begin(), out.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return out;
}

int AddExpenditureType(const QString& text)
{
    // The id comes from the fixture's next free id, so the caller can store it as an expenditure's
    // typ.
    const int id = Fixture::NextId(QStringLiteral("typy_vydaju"));
    Exec(Database::main(), QStringLiteral("INSERT INTO typy_vydaju (id, popis) VALUES (?, ?)"), {id, text});
    return id;
}

} // namespace

class TestChartViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void groupsAreDrawn_data();
    void groupsAreDrawn();
    void separatorAndEmptyRange();
    void filtersFollowTheChart();
    void noRecordsWarning();
    void menuStates();
    void clickAndDoubleClick();
    void legendPersists();
    void saveAs_data();
    void saveAs();
    void saveFailure();
    void saveAsWhenTheExportFolderCannotBeMade();
    void svgContents();
    void clipboard();
    void pieOfLosses();
    void marksOfOneChartShareTheirDecimals_data();
    void marksOfOneChartShareTheirDecimals();
    void print();
    void printFollowsThePage_data();
    void printFollowsThePage();
    void printFailure();
    void driverPage();
    void commands();
    void labelsReadCleanly_data();
    void labelsReadCleanly();
    void smallCounts();
    void titlesAndMarksInPlace_data();
    void titlesAndMarksInPlace();

private:
    template <typename T> T* child(const char* name) { return StatsFixture::Child<T>(m_window.get(), name); }
    QTabWidget* pages() { return child<QTabWidget>("PageControl1"); }
    StatChartMenu& chartMenu() { return m_window->chartMenu(); }
    StatExportMenus& exportMenus() { return m_window->exportMenus(); }
    void choose(const char* comboName, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // The signal is therefore raised by hand, as a click would raise it.
        QComboBox* combo = child<QComboBox>(comboName);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The program's texts and the locale in `language` until the guard it gives ends: English then.
    [[nodiscard]] auto speak(const QString& language)
    {
        // The program's language and QLocale's default change together, because labelsReadCleanly
        // parses tick labels with QLocale().
        m_world.env().setLanguage(language);
        QLocale::setDefault(language == QStringLiteral("czech")
                                ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
        // The guard is [[nodiscard]] because a dropped guard is destroyed at the end of the
        // statement and would switch back to English at once.
        return qScopeGuard([this] {
            m_world.env().setLanguage(QStringLiteral("english"));
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        });
    }
    // Shows the window on the page Charts with chart `index`; false when the window shows no figures.
    bool openCharts(int index)
    {
        // Returns before touching the pages, so the caller's QVERIFY fails instead of choosing a
        // chart on an empty window.
        if (!StatsFixture::ShowWithFigures(m_window.get()))
            return false;
        pages()->setCurrentIndex(TfmStatistiky::PageCharts);
        choose("cboGraf", index);
        return true;
    }

    // m_world is opened once in initTestCase and closed in cleanupTestCase. The other members are
    // rebuilt by init for every test function.
    StatsFixture::World m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<TfmStatistiky> m_window;
    // Ids set by init, except m_station, which initTestCase sets once.
    int m_vehicle = 0;
    int m_driver = 0;
    int m_station = 0;
};

void TestChartViews::initTestCase()
{
    QVERIFY(m_world.open());
    // Added once for the whole run; filtersFollowTheChart looks it up by its text in cboPumpa.
    m_station = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("North"));
}

void TestChartViews::init()
{
    // The rows and the fakes are prepared before the window, which is made last at the end of
    // init.
    StatsFixture::ClearTables();
    setNow(QDateTime(kToday, QTime(12, 0)));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<FakeMainWindow>();
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6);
    m_main->connected = true;
    // vehicleIndex 0 stands for a chosen vehicle, and commands sets -1 for none. The text
    // reappears as a category in driverPage.
    m_main->vehicleIndex = 0;
    m_main->vehicleId = m_vehicle;
    m_main->vehicleText = QStringLiteral("Octavia [AB123]");
    m_driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    // March 1, 40 at 30, and March 15, 30 at 31; April 2, 35 at 32 at m_station, all by m_driver.
    // svgContents adds these up: 1200 + 930 for March and 1120 for April.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 1000, 40, 30, QStringLiteral("p"), {}, m_driver});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 15), 1500, 30, 31, QStringLiteral("n"), {}, m_driver});
    Fixture::AddRefuelling(m_vehicle,
                           {QDate(2021, 4, 2), 2000, 35, 32, QStringLiteral("p"), {}, m_driver, m_station});
    StatsFixture::AddExpenditure(m_vehicle, 100, QDate(2021, 3, 5));
    Fixture::AddTrip(m_vehicle,
                     {QDateTime(QDate(2021, 3, 2), QTime(8, 0)), 1000, 1100, {}, {}, {}, {}, m_driver});
    m_window = std::make_unique<TfmStatistiky>();
    // The same size as the "default" rows of labelsReadCleanly.
    m_window->resize(743, 572);
}

void TestChartViews::cleanup()
{
    // The window goes first, before the fake main window, the desktop and the dialogs that were
    // made ahead of it.
    m_window.reset();
    m_main.reset();
    m_desktop.reset();
    m_dialogs.reset();
}

void TestChartViews::cleanupTestCase()
{
    m_world.close();
}

void TestChartViews::groupsAreDrawn_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("points");
    // page is the tab index 2, 3 or 4. groupsAreDrawn derives from it both the combo to use and
    // the expected name of the line series.
    QTest::newRow("line") << 2 << 0 << int(ChartKind::Line) << 2;
    QTest::newRow("category") << 2 << 6 << int(ChartKind::Pie) << 1;
    QTest::newRow("month") << 2 << 9 << int(ChartKind::Bar) << 2;
    QTest::newRow("driver") << 2 << 16 << int(ChartKind::Bar) << 1;
    QTest::newRow("vehicle comparison") << 3 << 5 << int(ChartKind::Bar) << 1;
    QTest::newRow("driver comparison") << 4 << 0 << int(ChartKind::Bar) << 1;
}

void TestChartViews::groupsAreDrawn()
{
    QFETCH(int, page);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(int, points);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    pages()->setCurrentIndex(page);
    choose(page == 2 ? "cboGraf" : page == 3 ? "cboGrafPorovnani" : "cboGrafPorovnani2", index);
    StatChart* chart = chartMenu().GrafObj;
    // The menu's GrafObj must be the chart of the page just chosen.
    QCOMPARE(chart, m_window->chartOf(page));
    QCOMPARE(int(chart->activeKind()), kind);
    QCOMPARE(int(chart->points().size()), points);
    QVERIFY(!chart->chart()->title().isEmpty());
    // Exactly one of the three series is visible, the one of the chart's kind.
    QCOMPARE(chart->lineSeries()->isVisible(), kind == int(ChartKind::Line));
    QCOMPARE(chart->pieSeries()->isVisible(), kind == int(ChartKind::Pie));
    QCOMPARE(chart->barSeries()->isVisible(), kind == int(ChartKind::Bar));
    const QImage image = chart->image();
    // The image is rendered in device pixels, so at a ratio of 2 a 400×300 view gives 800×600.
    QCOMPARE(image.size(), chart->view()->size() * chart->view()->devicePixelRatio());
    QVERIFY(NotBlank(image));
    // Drawing these charts must not raise any dialog.
    QVERIFY(m_dialogs->shown.isEmpty());
    const char* names[] = {"Series1", "LineSeries1", "LineSeries2"};
    // Index page − 2 picks Series1 for page 2, LineSeries1 for page 3 and LineSeries2 for page 4.
    QCOMPARE(chart->lineSeries()->objectName(), QString::fromLatin1(names[page - 2]));
}

void TestChartViews::separatorAndEmptyRange()
{
    QVERIFY(openCharts(0));
    StatChart* chart = chartMenu().GrafObj;
    const QString title = chart->chart()->title();
    const auto before = chart->points();
    // Index 4 leaves the title and points of chart 0 untouched.
    choose("cboGraf", 4);
    QCOMPARE(chart->chart()->title(), title);
    QVERIFY(chart->points() == before);
    choose("cboGraf", 0);
    // An empty range leaves the chart; the valid range again draws it anew.
    QDateEdit* to = child<QDateEdit>("dtpDatumDo");
    // A range from a day to the same day has no records, yet the title stays.
    to->setDate(child<QDateEdit>("dtpDatumOd")->date());
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QCOMPARE(chart->chart()->title(), title);
    // A May refuelling falls inside the range once its end is back at kToday, so the redrawn chart
    // has three points instead of two.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 5, 1), 2500, 25, 33});
    to->setDate(kToday);
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QCOMPARE(int(chart->points().size()), 3);
}

void TestChartViews::filtersFollowTheChart()
{
    QVERIFY(openCharts(2));
    QComboBox* fuel = child<QComboBox>("cboTypPHM");
    QComboBox* station = child<QComboBox>("cboPumpa");
    QVERIFY(fuel->isEnabled());
    QVERIFY(station->isEnabled());
    station->setCurrentIndex(station->findText(QStringLiteral("North")));
    emit station->activated(station->currentIndex());
    // Only the April refuelling was at m_station, so a single point remains.
    QCOMPARE(int(chartMenu().GrafObj->points().size()), 1);
    choose("cboGraf", 0); // keeps the station
    QVERIFY(station->isEnabled());
    QCOMPARE(station->currentText(), QStringLiteral("North"));
    choose("cboGraf", 5); // resets both
    QVERIFY(!station->isEnabled());
    QVERIFY(!fuel->isEnabled());
    // Chart 5 disables both filters and returns the station to its first entry.
    QCOMPARE(station->currentIndex(), 0);
    choose("cboGraf", 0);
    QVERIFY(fuel->isEnabled());
    // After that reset, chart 0 enables the fuel filter but leaves the station filter disabled.
    QVERIFY(!station->isEnabled());
}

void TestChartViews::noRecordsWarning()
{
    QVERIFY(openCharts(0));
    // No row lies between November 1 and kToday.
    child<QDateEdit>("dtpDatumOd")->setDate(QDate(2021, 11, 1));
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QCOMPARE(m_dialogs->texts(), QStringList{Dlg("dlgStatNoRecordsFound")});
    // After the notice the chart is emptied: no title and no points.
    QVERIFY(chartMenu().GrafObj->chart()->title().isEmpty());
    QVERIFY(chartMenu().GrafObj->points().empty());
}

void TestChartViews::menuStates()
{
    // A short window placed at the screen's corner.
    m_window->resize(700, 350);
    m_window->move(0, 0);
    QVERIFY(openCharts(0));
    QMenu* menu = chartMenu().PopupMenu2;
    QPushButton* button = child<QPushButton>("btGraf");
    button->click();
    QVERIFY(menu->isVisible());
    // The popup's top is three pixels below the button's bottom edge, in global coordinates.
    QCOMPARE(menu->pos().y(), button->mapToGlobal(QPoint(0, button->height() + 3)).y());
    // On the line chart, Zmenittyp1 and Popisy1 are disabled, EMF1 is hidden and WMF1 reads "SVG".
    QVERIFY(!chartMenu().Zmenittyp1->isEnabled());
    QVERIFY(!chartMenu().Popisy1->isEnabled());
    QVERIFY(chartMenu().Legenda1->isChecked());
    QVERIFY(!chartMenu().EMF1->isVisible());
    QCOMPARE(chartMenu().WMF1->text(), QStringLiteral("SVG"));
    menu->hide();

    choose("cboGraf", 9); // bars
    StatChart* chart = chartMenu().GrafObj;
    chartMenu().Vzhled3D1->trigger();
    QVERIFY(chart->is3D());
    // Vzhled3D1 switches on both is3D and the drop shadow of the chart.
    QVERIFY(chart->chart()->isDropShadowEnabled());
    chartMenu().Zobrazit1->trigger();
    chartMenu().Pruhledne1->trigger();
    // aboutToShow is emitted directly, so the actions refresh their states without the menu being
    // shown.
    emit menu->aboutToShow();
    QVERIFY(chartMenu().Zmenittyp1->isEnabled());
    QVERIFY(chartMenu().Popisy1->isEnabled());
    QVERIFY(chartMenu().Vzhled3D1->isChecked());
    QVERIFY(chartMenu().Zobrazit1->isChecked());
    QVERIFY(chartMenu().Pruhledne1->isChecked());
    // The pie has marks of its own; the change of type reads nothing.
    Exec(Database::main(), QStringLiteral("DELETE FROM vydaje"));
    chartMenu().Zmenittyp1->trigger();
    QCOMPARE(chart->activeKind(), ChartKind::Pie);
    // Both months remain as slices even though every vydaje row was deleted first.
    QCOMPARE(chart->pieSeries()->count(), 2);
    emit menu->aboutToShow();
    // Zobrazit1 reads unchecked on the pie, because the pie keeps its own marks.
    QVERIFY(!chartMenu().Zobrazit1->isChecked());
    chartMenu().Zmenittyp1->trigger();
    QCOMPARE(chart->activeKind(), ChartKind::Bar);
    // The looks stay for the next chart.
    choose("cboGraf", 7);
    emit menu->aboutToShow();
    QVERIFY(chartMenu().Vzhled3D1->isChecked());
    QVERIFY(chartMenu().Zobrazit1->isChecked());

    // No chart chosen: no menu.
    {
        const QSignalBlocker blocker(child<QComboBox>("cboGrafPorovnani2"));
        // Signals are blocked so that neither the cleared combo nor the page switch redraws
        // anything. The button then finds no chart to offer a menu for.
        child<QComboBox>("cboGrafPorovnani2")->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker blocker(pages());
        pages()->setCurrentIndex(TfmStatistiky::PageDrivers);
    }
    button->click();
    QVERIFY(!menu->isVisible());
}

void TestChartViews::clickAndDoubleClick()
{
    // Chart 6 is the category pie of groupsAreDrawn.
    QVERIFY(openCharts(6));
    StatChart* chart = chartMenu().GrafObj;
    QWidget* viewport = chart->view()->viewport();
    const bool legend = chart->legendVisible();
    QVERIFY(!chart->targetMarks()->visible);
    // A single click shows the target marks and leaves the legend alone.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(chart->targetMarks()->visible);
    QCOMPARE(chart->legendVisible(), legend);
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(chart->targetMarks()->visible);
    // The double click toggles the legend, and the marks stay visible.
    QCOMPARE(chart->legendVisible(), !legend);
}

void TestChartViews::legendPersists()
{
    QVERIFY(openCharts(5)); // a category chart hides it
    StatChart* chart = chartMenu().GrafObj;
    QVERIFY(!chart->legendVisible());
    choose("cboGraf", 0);
    QVERIFY(!chart->legendVisible());
    // Once switched on by Legenda1, the legend stays on for chart 7.
    chartMenu().Legenda1->trigger();
    choose("cboGraf", 7);
    QVERIFY(chart->legendVisible());
}

void TestChartViews::saveAs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // Each row gives the typed name, the index of the entry in filters, the one file expected, and
    // the format QImageReader should detect from its contents.
    QTest::newRow("jpeg") << "chart" << 0 << "chart.jpg" << QByteArray("jpeg");
    QTest::newRow("jpeg typed") << "x.JPG" << 0 << "x.JPG" << QByteArray("jpeg");
    QTest::newRow("bitmap") << "chart" << 1 << "chart.bmp" << QByteArray("bmp");
    QTest::newRow("svg") << "chart.svg" << 2 << "chart.svg" << QByteArray("svg");
    // A typed extension of one of the types decides the type; another picture's is replaced.
    QTest::newRow("bitmap typed, JPEG chosen") << "x.bmp" << 0 << "x.bmp" << QByteArray("bmp");
    QTest::newRow("jpeg typed, SVG chosen") << "x.jpeg" << 2 << "x.jpeg" << QByteArray("jpeg");
    QTest::newRow("png typed, JPEG chosen") << "chart.png" << 0 << "chart.jpg" << QByteArray("jpeg");
    // ".5" is not a picture extension, so ".bmp" is appended to the whole name.
    QTest::newRow("a dot in the name") << "chart 2.5" << 1 << "chart 2.5.bmp" << QByteArray("bmp");
}

void TestChartViews::saveAs()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QVERIFY(openCharts(9));
    QTemporaryDir folder;
    // Built in the same order as the dialog's entries, so a row's filter index selects its entry.
    const QStringList filters{Dlg("dlgStatJPGPic") + " (*.jpg)", Dlg("dlgStatBMPPic") + " (*.bmp)",
                              Dlg("dlgStatSVGPic") + " (*.svg)"};
    // One answer per trigger. The second, "again", comes with no filter answer queued.
    m_desktop->saveFileAnswers << folder.filePath(typed) << folder.filePath(QStringLiteral("again"));
    m_desktop->saveFilterAnswers << filters[filter];
    chartMenu().UlozitJako1->trigger();
    QVERIFY(m_dialogs->shown.isEmpty());
    // Exactly one file is written, under the expected name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    if (format == "svg") {
        QFile file(folder.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(ReadSvg(file.readAll()));
    } else {
        QImageReader reader(folder.filePath(written));
        // The format is detected from the file's bytes, so a JPEG written under a .bmp name would
        // fail here.
        QCOMPARE(reader.format(), format);
        QVERIFY(!reader.read().isNull());
    }
    // The entry chosen stays preselected for the run.
    chartMenu().UlozitJako1->trigger();
    // The first save offered filters[0]; the second offers the entry the first one chose.
    QCOMPARE(m_desktop->preselectedSaveFilters, (QStringList{filters[0], filters[filter]}));
    // The second file's name follows ChartFileFor for the type chosen in the first save.
    QVERIFY(
        QFile::exists(folder.filePath(ChartFileFor(QStringLiteral("again"), ChartFileType(filter)).name)));
}

void TestChartViews::saveFailure()
{
    QVERIFY(openCharts(0));
    // The folder does not exist. The default JPEG entry appends ".jpg", and the single message
    // must name that full path.
    m_desktop->saveFileAnswers << QStringLiteral("/nonexistent-folder/chart");
    chartMenu().UlozitJako1->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("/nonexistent-folder/chart.jpg")));
    // A failed save leaves the chart drawn.
    QVERIFY(!chartMenu().GrafObj->points().empty());
}

void TestChartViews::saveAsWhenTheExportFolderCannotBeMade()
{
    // The export folder would lie below a plain file. The user may still pick another folder: the
    // question starts where the settings point, no box holds it up, and the log keeps why.
    QTemporaryDir temp;
    // A plain file that the export folder path runs through, so that folder cannot be created.
    const QString blocker = temp.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = blocker + QStringLiteral("/export/");
    const QString before = Settings::ExportFolder();
    // Restores the previous setting however the test ends.
    const auto restore = qScopeGuard([before] { QVERIFY(Settings::AdresarExport.write(before)); });
    QVERIFY(Settings::AdresarExport.write(folder));
    QVERIFY(openCharts(0));
    // Qt Test fails the test if no warning starting with this text arrives, and the warning is
    // kept out of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^") +
                                                          QRegularExpression::escape(Dlg("CantCreateFile"))));
    m_desktop->saveFileAnswers << temp.filePath(QStringLiteral("chart"));
    chartMenu().UlozitJako1->trigger();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    QCOMPARE(m_desktop->saveFileDialogs.size(), 1);
    // The save dialog still starts at the configured folder, even though it could not be created.
    QCOMPARE(m_desktop->saveFileDialogs[0].folder, folder);
    QVERIFY(QFile::exists(temp.filePath(QStringLiteral("chart.jpg"))));
}

void TestChartViews::svgContents()
{
    QVERIFY(openCharts(9));
    StatChart* chart = chartMenu().GrafObj;
    QStringList texts, fills;
    // ReadSvg must succeed, proving the SVG is well-formed.
    QVERIFY(ReadSvg(chart->svg(), &texts, &fills));
    QVERIFY2(texts.contains(chart->chart()->title()), qPrintable(texts.join('|')));
    // Proves that the axis title reaches the SVG.
    QVERIFY(texts.contains(Dlg("dlgStatMonth")));
    QVERIFY2(texts.count(chart->chart()->title()) >= 2, qPrintable(texts.join('|'))); // <title> and drawn
    // Both month labels are present.
    QVERIFY(texts.contains(QStringLiteral("3/2021")));
    QVERIFY(texts.contains(QStringLiteral("4/2021")));
    // At least two red fills, one per month bar.
    QVERIFY2(fills.count(QStringLiteral("#ff0000")) >= 2, qPrintable(fills.join('|')));
    // Each marks style's texts, so also each label: 3/2021 has 100 + 1200 + 930 = 2230 of 3350.
    const std::pair<QAction*, QStringList> styles[] = {
        {chartMenu().Nazev1, {"3/2021", "4/2021"}},
        {chartMenu().Procenta1, {"66.57 %", "33.43 %"}},
        {chartMenu().Hodnota1, {"2,230.00", "1,120.00"}},
        {chartMenu().NazevProcenta1, {"3/2021 66.57 %"}},
        {chartMenu().NazevHodnota1, {"3/2021 2,230.00", "4/2021 1,120.00"}},
        {chartMenu().Legenda2, {"2,230.00 3/2021"}}};
    // Marks are switched on once. Each style action then replaces their texts.
    chartMenu().Zobrazit1->trigger();
    for (const auto& [action, expected] : styles) {
        action->trigger();
        QStringList shown;
        // Fills are cleared because ReadSvg appends, and shown starts empty each round.
        fills.clear();
        ReadSvg(chart->svg(), &shown, &fills);
        for (const QString& text : expected)
            QVERIFY2(shown.contains(text), qPrintable(text + " in " + shown.join('|')));
    }
    // The pie has the same marks.
    chartMenu().Zmenittyp1->trigger();
    // Zobrazit1 is triggered again because the pie starts with its marks off.
    chartMenu().Zobrazit1->trigger();
    chartMenu().Procenta1->trigger();
    QStringList shown;
    ReadSvg(chart->svg(), &shown, &fills);
    // The pie's March share gives the same text as the bars.
    QVERIFY(shown.contains(QStringLiteral("66.57 %")));
}

void TestChartViews::clipboard()
{
    QVERIFY(openCharts(0));
    // BMP1 places a bitmap on the clipboard.
    chartMenu().BMP1->trigger();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QVERIFY(!clipboard->image().isNull());
    chartMenu().WMF1->trigger();
    const QMimeData* data = clipboard->mimeData();
    // WMF1 places mime data holding both an image and SVG under image/svg+xml.
    QVERIFY(data->hasImage());
    QVERIFY(ReadSvg(data->data(QStringLiteral("image/svg+xml"))));
}

void TestChartViews::print()
{
    QVERIFY(openCharts(9));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    // Answers are used in order: the first print dialog is cancelled, and the second writes the
    // PDF.
    m_dialogs->answer(QDialog::Rejected);
    m_dialogs->answer([&](QDialog* dialog) {
        QPrinter* printer = static_cast<QPrintDialog*>(dialog)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    // The item's text is read while the menu is open; it must name the chart.
    exportMenus().PopupMenu3->popup(QPoint(0, 0));
    QCOMPARE(exportMenus().pmTiskStatistiky->text(), Dlg("dlgStatChart"));
    exportMenus().PopupMenu3->hide();
    QVERIFY(exportMenus().pmTiskStatistiky->isEnabled());
    exportMenus().pmTiskStatistiky->trigger(); // cancelled
    QVERIFY(!QFile::exists(pdf));
    exportMenus().pmTiskStatistiky->trigger();
    // Both print dialogs are recorded, the cancelled one and the accepted one.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QVERIFY(m_dialogs->shown[1].className.contains(QStringLiteral("PrintDialog")));

    QProcess info;
    // waitForFinished fails if pdfinfo cannot start, so the tool must be installed.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    // The chart fits on one page.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    QProcess raster;
    // A 20 dpi PNG of the single page, written as page.png.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, folder.filePath("page")});
    QVERIFY(raster.waitForFinished());
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // Blank margins, a drawing inside them.
    const QRect inside(int(page.width() * 0.15) + 1, int(page.height() * 0.26) + 1,
                       int(page.width() * 0.7) - 2, int(page.height() * 0.48) - 2);
    bool drawn = false;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Only pure white counts, so any grey spill outside the box fails.
            const bool white = page.pixel(x, y) == qRgb(255, 255, 255);
            if (!inside.contains(x, y))
                QVERIFY2(white, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else
                drawn = drawn || !white;
        }
    QVERIFY(drawn);
}

// A pie of negative values (a month of losses) is as large as their shares, as its marks say.
void TestChartViews::pieOfLosses()
{
    QChartView view;
    view.resize(400, 300);
    StatChart chart(&view, QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("B"));
    ChartData data;
    data.outcome = ChartData::Outcome::Drawn;
    data.kind = ChartKind::Pie;
    data.title = QStringLiteral("Balance");
    data.marksEnabled = true;
    data.points = {{QStringLiteral("1/2021"), -10}, {QStringLiteral("2/2021"), -30}};
    // The style is set after draw, so markText reflects the change.
    chart.draw(data);
    chart.setMarksStyle(MarksStyle::Percent);
    const QList<QPieSlice*> slices = chart.pieSeries()->slices();
    QCOMPARE(slices.size(), 2);
    // The slices hold the magnitudes, 10 and 30, of the negative values.
    QCOMPARE(slices[0]->value(), 10.0);
    QCOMPARE(slices[1]->value(), 30.0);
    // The shares come from magnitudes: 10 of 40 is 25 % and 30 of 40 is 75 %.
    QCOMPARE(chart.markText(0), QStringLiteral("25.00 %"));
    QCOMPARE(chart.markText(1), QStringLiteral("75.00 %"));
    QCOMPARE(slices[1]->percentage(), 0.75);
    chart.setMarksStyle(MarksStyle::Value);
    // The value style keeps the sign.
    QCOMPARE(chart.markText(1), QStringLiteral("-30.00"));
}

void TestChartViews::marksOfOneChartShareTheirDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("marks");
    // The expected texts use the English grouping and decimal point, and every mark gets the
    // data's decimals even when its value is round.
    QTest::newRow("amounts, one of them round")
        << 2 << QList<double>{1275, 1553.49, 0.5} << QStringList{"1,275.00", "1,553.49", "0.50"};
    QTest::newRow("amounts above a million")
        << 2 << QList<double>{1004199.99, -12345678.91} << QStringList{"1,004,199.99", "-12,345,678.91"};
    QTest::newRow("counts") << 0 << QList<double>{3, 12} << QStringList{"3", "12"};
    // 1/24 is 0.041666…, which three decimals round to 0.042; 1.5 is padded to 1.500.
    QTest::newRow("days") << 3 << QList<double>{1.5, 1.0 / 24} << QStringList{"1.500", "0.042"};
}

// A chart's value marks all have the decimals its data gives, as a list's column has.
void TestChartViews::marksOfOneChartShareTheirDecimals()
{
    QFETCH(int, decimals);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, marks);
    QChartView view;
    StatChart chart(&view, QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("B"));
    ChartData data;
    data.outcome = ChartData::Outcome::Drawn;
    data.kind = ChartKind::Bar;
    data.marksEnabled = true;
    data.decimals = decimals;
    // Every point gets the same label; only the values matter here.
    for (const double value : values)
        data.points.push_back({QStringLiteral("x"), value});
    chart.draw(data);
    chart.setMarksStyle(MarksStyle::Value);
    QStringList shown;
    for (int i = 0; i < int(values.size()); ++i)
        shown << chart.markText(i);
    QCOMPARE(shown, marks);
}

void TestChartViews::printFollowsThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("dialog");
    // The list pages open a QPrintPreviewDialog, while the chart pages open a QPrintDialog.
    QTest::newRow("statistics") << int(TfmStatistiky::PageStatistics) << "QPrintPreviewDialog";
    QTest::newRow("overall") << int(TfmStatistiky::PageOverall) << "QPrintPreviewDialog";
    QTest::newRow("charts") << int(TfmStatistiky::PageCharts) << "QPrintDialog";
    QTest::newRow("vehicle comparison") << int(TfmStatistiky::PageVehicles) << "QPrintDialog";
    QTest::newRow("driver comparison") << int(TfmStatistiky::PageDrivers) << "QPrintDialog";
}

// The list pages preview their report, the chart pages print their chart after the print dialog.
void TestChartViews::printFollowsThePage()
{
    QFETCH(int, page);
    QFETCH(QString, dialog);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    // Passing through PageHistory first makes setCurrentIndex(page) a change that emits
    // currentChanged, even when page was already current.
    pages()->setCurrentIndex(TfmStatistiky::PageHistory);
    pages()->setCurrentIndex(page);
    QVERIFY(exportMenus().pmTiskStatistiky->isVisible());
    QVERIFY(exportMenus().pmTiskStatistiky->isEnabled());
    // A single rejection closes whichever dialog appears.
    m_dialogs->answer(QDialog::Rejected);
    exportMenus().pmTiskStatistiky->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, dialog);
}

// A printer that cannot be painted on (its PDF file cannot be written) is reported, not taken
// for a print.
void TestChartViews::printFailure()
{
    QVERIFY(openCharts(9));
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder named like an existing file cannot be created, so the PDF cannot be written.
    const QString pdf = folder.filePath(QStringLiteral("file/chart.pdf")); // its folder is a file
    m_dialogs->answer([&](QDialog* dialog) {
        QPrinter* printer = static_cast<QPrintDialog*>(dialog)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    exportMenus().pmTiskStatistiky->trigger();
    // The print dialog comes first, then the error message.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QVERIFY2(m_dialogs->shown[1].text.contains(Preloz("Dialogs", "CantPrintRecords")),
             qPrintable(m_dialogs->shown[1].text));
    QVERIFY2(m_dialogs->shown[1].text.contains(pdf), qPrintable(m_dialogs->shown[1].text));
    QVERIFY(!QFile::exists(pdf));
}

void TestChartViews::driverPage()
{
    // Fabia gets one more refuelling by the same driver, so Jan Novak counts 3 + 1 = 4.
    const int other = Fixture::AddVehicle(QStringLiteral("Fabia"), 50, 6, QStringLiteral("CD456"));
    Fixture::AddRefuelling(other, {QDate(2021, 6, 1), 500, 10, 30, QStringLiteral("p"), {}, m_driver});
    m_window->setStartPage(TfmStatistiky::StartPage::DriverComparison);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    StatChart* chart = chartMenu().GrafObj;
    QCOMPARE(chart, m_window->chartOf(TfmStatistiky::PageDrivers));
    QCOMPARE(chart->points(), (std::vector<ChartPoint>{{QStringLiteral("Jan Novak"), 4}}));
    // The picker's answer selects the first row of lvRidici.
    m_dialogs->answer([](QDialog* picker) {
        QTreeWidget* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici"));
        list->setCurrentItem(list->topLevelItem(0));
        return int(QDialog::Accepted);
    });
    child<QPushButton>("BitBtn1")->click();
    // BitBtn1 splits that driver's refuellings per vehicle: 1 on Fabia and 3 on Octavia.
    QCOMPARE(chart->points(), (std::vector<ChartPoint>{{QStringLiteral("Fabia [CD456]"), 1},
                                                       {QStringLiteral("Octavia [AB123]"), 3}}));
    QCOMPARE(bottomTitle(chart), Dlg("dlgStatVehicle"));
    // BitBtn2 returns to all drivers, with the driver as the bottom axis again.
    child<QPushButton>("BitBtn2")->click();
    QCOMPARE(int(chart->points().size()), 1);
    QCOMPARE(bottomTitle(chart), Dlg("dlgStatDriver"));
    QCOMPARE(m_window->comparedDriver(), std::nullopt); // all drivers
    QCOMPARE(child<QLineEdit>("ledRidic")->text(), Dlg("dlgStatAllDrivers"));
    QCOMPARE(child<QPushButton>("BitBtn2")->text(), Dlg("dlgStatAllDrivers"));
}

void TestChartViews::commands()
{
    // The registry is emptied before and after, so registrations from elsewhere neither count here
    // nor survive this test.
    Commands::clearForTesting();
    Statistics::registerCommands();
    QVERIFY(Commands::enabled(Commands::mmPorovnaniVozidel));
    QVERIFY(Commands::enabled(Commands::mmPorovnaniRidicu));
    // Without a vehicle the comparisons give the no-vehicle notice and open nothing.
    m_main->vehicleIndex = -1;
    for (const QString& command : {Commands::mmPorovnaniVozidel, Commands::mmPorovnaniRidicu}) {
        m_dialogs->shown.clear();
        // run returns true even though it only shows the notice.
        QVERIFY(Commands::run(command));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmNevybranoVozidlo"));
    }
    Commands::clearForTesting();
}

void TestChartViews::labelsReadCleanly_data()
{
    // Two languages × seven charts × three sizes give 42 rows.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("windowSize");
    struct Chart {
        const char* name;
        int page;
        int index;
    };
    const Chart charts[] = {{"consumption", TfmStatistiky::PageCharts, 0},
                            {"price per litre", TfmStatistiky::PageCharts, 2},
                            {"expenditures by category", TfmStatistiky::PageCharts, 5},
                            {"monthly expenditures", TfmStatistiky::PageCharts, 9},
                            {"refuellings per driver", TfmStatistiky::PageCharts, 15},
                            {"distance per vehicle", TfmStatistiky::PageVehicles, 1},
                            {"refuellings per driver compared", TfmStatistiky::PageDrivers, 0}};
    // The window's default size, its smallest and a large one; the saved image has the chart's size.
    const std::pair<const char*, QSize> sizes[] = {
        {"default", QSize(743, 572)}, {"smallest", QSize(500, 500)}, {"large", QSize(1200, 900)}};
    for (const char* language : {"english", "czech"})
        for (const Chart& chart : charts)
            for (const auto& [sizeName, size] : sizes)
                QTest::addRow("%s %s %s", language, chart.name, sizeName)
                    << QString::fromLatin1(language) << chart.page << chart.index << size;
}

// What a user reads on the charts and in their saved images: value axes on nice steps (whole ones
// for counts), category and date labels whole and apart, marks of a pie apart.
void TestChartViews::labelsReadCleanly()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    QFETCH(int, index);
    QFETCH(QSize, windowSize);
    // The guard lives to the end of the function, so every later parse uses the chosen locale.
    const auto restore = speak(language);
    // Two years of refuellings every three weeks, consumption between 4.6 and 7.3; expenditures
    // of every month, a few large and many small categories; a second vehicle and driver.
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    const int other =
        Fixture::AddVehicle(QStringLiteral("Škoda Superb Combi"), 66, 8, QStringLiteral("9Z9 9999"));
    QDate date(2020, 1, 3);
    int odometer = 10000;
    // Every 21 days from 2020-01-03 to kToday. At i = 1 the distance is 600 + 37 = 637 and
    // consumption 4.6 + 0.7 = 5.3, giving 33.761 litres. Every third refuelling, i = 0, 3, 6…, is
    // Eva's.
    for (int i = 0; date <= kToday; ++i, date = date.addDays(21)) {
        const int distance = 600 + (i * 37) % 140;
        const double litres = distance * (4.6 + (i * 7 % 27) / 10.0) / 100;
        Fixture::AddRefuelling(m_vehicle, {date,
                                           odometer += distance,
                                           litres,
                                           28 + (i % 9) * 0.37,
                                           QStringLiteral("p"),
                                           {},
                                           i % 3 ? m_driver : eva});
        // The second vehicle is refuelled by Eva on every second date, at 800 km steps from 50000.
        if (i % 2 == 0)
            Fixture::AddRefuelling(other, {date, 50000 + i * 800, 40, 30, QStringLiteral("p"), {}, eva});
    }
    const QStringList big{QStringLiteral("Pojištění"), QStringLiteral("Servis a opravy")};
    const QStringList small{QStringLiteral("Mytí"),
                            QStringLiteral("Parkovné"),
                            QStringLiteral("Dálniční známka"),
                            QStringLiteral("Pokuty"),
                            QStringLiteral("Kapalina do ostřikovačů"),
                            QStringLiteral("Žárovky")};
    // Two large categories, 12000 and 21000, on February 1, 2021.
    for (int i = 0; i < big.size(); ++i)
        InsertRow(
            QStringLiteral("vydaje"),
            {QStringLiteral("aid"), QStringLiteral("cena"), QStringLiteral("datum"), QStringLiteral("typ")},
            {m_vehicle, 12000 + i * 9000, QDate(2021, 2, 1), AddExpenditureType(big[i])});
    // Six small ones, 40 to 115 in steps of 15, on March 1 to 6, 2021.
    for (int i = 0; i < small.size(); ++i)
        InsertRow(
            QStringLiteral("vydaje"),
            {QStringLiteral("aid"), QStringLiteral("cena"), QStringLiteral("datum"), QStringLiteral("typ")},
            {m_vehicle, 40 + i * 15, QDate(2021, 3, 1 + i), AddExpenditureType(small[i])});
    // One expenditure per month from January 2020. * and % bind before +, so month 9 gives 150 +
    // 873 % 800 = 223.
    for (int month = 1; month <= 24; ++month)
        StatsFixture::AddExpenditure(m_vehicle, 150 + month * 97 % 800,
                                     QDate(2020, 1, 1).addMonths(month - 1));

    m_window->resize(windowSize);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    pages()->setCurrentIndex(page);
    choose(page == TfmStatistiky::PageCharts     ? "cboGraf"
           : page == TfmStatistiky::PageVehicles ? "cboGrafPorovnani"
                                                 : "cboGrafPorovnani2",
           index);
    // No notice may appear: every chart has data.
    QVERIFY(m_dialogs->shown.isEmpty());
    StatChart* chart = chartMenu().GrafObj;
    QVERIFY(chart->points().size() >= 2);
    // Line charts keep their marks off; bars and pies get them.
    if (chart->activeKind() != ChartKind::Line)
        chartMenu().Zobrazit1->trigger(); // the marks, where they crowd

    // The saved image is the chart as laid out at its own size.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("chart.png.bmp"));
    QString error;
    QVERIFY2(SaveChart(*chart, file, ChartFileType::Bmp, &error), qPrintable(error));
    // The saved image has the view's size in device pixels, so the texts read below match it.
    QCOMPARE(QImage(file).size(), chart->view()->size() * chart->view()->devicePixelRatio());
    // The plot area is given in chart coordinates; it is mapped through the scene into the view.
    const QRectF plot =
        chart->view()->mapFromScene(chart->chart()->mapToScene(chart->chart()->plotArea())).boundingRect();
    const QRectF edges(QPointF(0, 0), chart->view()->size());

    const QList<PaintedText> texts = PaintedTexts(chart);
    const QString overlap = Overlapping(texts);
    QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    QStringList categories;
    for (const ChartPoint& point : chart->points())
        categories << point.label.simplified();
    QList<double> ticks;
    QStringList tickTexts;
    QStringList shownCategories;
    for (const PaintedText& text : texts) {
        // A trailing "..." means Qt elided a label.
        QVERIFY2(!text.text.endsWith(QStringLiteral("...")), qPrintable(text.text + " is cut"));
        QVERIFY2(edges.contains(text.rect), qPrintable(text.text + " leaves the image"));
        // A value-axis label lies wholly left of the plot. Its vertical window extends a text
        // height beyond the plot, because the end labels are centred on the plot's edges.
        if (text.rect.right() <= plot.left() + 1 &&
            text.rect.bottom() <= plot.bottom() + text.rect.height() &&
            text.rect.top() >= plot.top() - text.rect.height()) {
            // A label of the value axis, left of the plot.
            bool number = false;
            QString digits = text.text;
            digits.remove(QLocale().groupSeparator());
            digits.remove(QChar(0xA0));
            // Texts that do not parse as numbers, such as the axis title, are skipped.
            const double value = QLocale().toDouble(digits, &number);
            if (number) {
                ticks << value;
                tickTexts << text.text;
            }
        } else if (text.rect.top() >= plot.bottom() - 1 && categories.contains(text.text.simplified())) {
            shownCategories << text.text;
        }
    }
    if (chart->activeKind() != ChartKind::Pie) {
        // Nice steps: 1, 2 or 5 times a power of ten, whole for counts, labels with the step's decimals.
        std::sort(ticks.begin(), ticks.end());
        QVERIFY2(ticks.size() >= 2, qPrintable(tickTexts.join('|')));
        // The step comes from the two lowest ticks. Ticks 4.5, 5.0, 5.5 give 0.5, exponent -1 and
        // mantissa 5.
        const double step = ticks[1] - ticks[0];
        // The nudge keeps a step that parses a hair under a power of ten in its decade.
        // 999.9999999999 would otherwise floor to exponent 2 instead of 3.
        const double exponent = std::floor(std::log10(step) + 1e-9);
        const double mantissa = step / std::pow(10.0, exponent);
        QVERIFY2(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                     std::abs(mantissa - 5) < 1e-6,
                 qPrintable(tickTexts.join('|')));
        // Every gap must equal the step, within a relative 1e-6.
        for (int i = 1; i < ticks.size(); ++i)
            QVERIFY2(std::abs(ticks[i] - ticks[i - 1] - step) < step * 1e-6, qPrintable(tickTexts.join('|')));
        for (const QString& text : tickTexts) {
            const qsizetype point = text.indexOf(QLocale().decimalPoint());
            // The digits after the decimal point must equal -exponent, or none for exponents of 0
            // and above: "4.5" for step 0.5, "20000" for step 20000.
            QCOMPARE(point < 0 ? 0 : int(text.size() - point - 1), std::max(0, int(-exponent)));
        }
        // Chart 15 on the Charts page and the driver comparison count refuellings.
        const bool counts =
            (page == TfmStatistiky::PageCharts && index == 15) || page == TfmStatistiky::PageDrivers;
        if (counts)
            QVERIFY2(step >= 1 && step == std::round(step), qPrintable(tickTexts.join('|')));
        // Labels under the plot: enough of them to read, each whole.
        QVERIFY2(shownCategories.size() >= std::min<qsizetype>(categories.size(), 3),
                 qPrintable(shownCategories.join('|')));
    }
    // The marks: every slice's beside a pie, as many as keep apart above bars.
    const QList<PaintedText> marks = PaintedMarks(chart);
    // A pie shows one mark per slice. Bars may drop crowded marks, but must show at least one.
    if (chart->activeKind() == ChartKind::Pie)
        QCOMPARE(marks.size(), chart->pieSeries()->count());
    else if (chart->activeKind() == ChartKind::Bar)
        QVERIFY(!marks.isEmpty());
    const QString crowded = Overlapping(marks);
    QVERIFY2(crowded.isEmpty(), qPrintable(crowded));
    for (const PaintedText& mark : marks) {
        QVERIFY2(edges.contains(mark.rect), qPrintable(mark.text + " leaves the image"));
        QVERIFY2(!mark.text.contains(QChar(0x2026)), qPrintable(mark.text + " is cut"));
        for (const PaintedText& text : texts)
            QVERIFY2(!mark.rect.intersects(text.rect), qPrintable(mark.text + " covers " + text.text));
    }
}

// Three refuellings of one driver: the count axis reads 0, 1, 2, 3, 4 in whole numbers, in the
// window and in the saved image, on the chart of one vehicle and on the driver comparison.
void TestChartViews::smallCounts()
{
    // Both pages are checked in turn on the same window, which is shown again for each.
    for (const auto& [page, combo] : {std::pair{int(TfmStatistiky::PageCharts), "cboGraf"},
                                      std::pair{int(TfmStatistiky::PageDrivers), "cboGrafPorovnani2"}}) {
        QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
        pages()->setCurrentIndex(page);
        choose(combo, page == TfmStatistiky::PageCharts ? 15 : 0);
        StatChart* chart = chartMenu().GrafObj;
        // All three refuellings from init are Jan Novak's.
        QCOMPARE(chart->points(), (std::vector<ChartPoint>{{QStringLiteral("Jan Novak"), 3}}));
        // Renders the chart as it is saved, so the texts read below are those of that layout.
        chart->image();
        const QRectF plot = chart->view()
                                ->mapFromScene(chart->chart()->mapToScene(chart->chart()->plotArea()))
                                .boundingRect();
        QStringList ticks;
        for (const PaintedText& text : PaintedTexts(chart))
            if (text.rect.right() <= plot.left() + 1 && text.rect.top() < plot.bottom() &&
                text.text != Dlg("dlgStatRefuelingNo"))
                ticks << text.text;
        // String order suffices because every tick is a single digit.
        std::sort(ticks.begin(), ticks.end());
        QCOMPARE(ticks, (QStringList{"0", "1", "2", "3", "4"}));
    }
}

void TestChartViews::titlesAndMarksInPlace_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("startPage"); // the window opens on the page, as its menu command does
    QTest::addColumn<int>("bars");       // none: no refuelling has a driver
    for (const char* language : {"english", "czech"}) {
        const QString name = QString::fromLatin1(language);
        // Twelve bars, one per month of 2021.
        QTest::addRow("%s monthly expenditures", language)
            << name << int(TfmStatistiky::PageCharts) << 7 << false << 12;
        QTest::addRow("%s monthly balance", language)
            << name << int(TfmStatistiky::PageCharts) << 13 << false << 12;
        QTest::addRow("%s driver comparison opened", language)
            << name << int(TfmStatistiky::PageDrivers) << 0 << true << 3;
        QTest::addRow("%s driver comparison without drivers", language)
            << name << int(TfmStatistiky::PageDrivers) << 0 << true << 0;
    }
}

// At the window's default size, with the marks on: the axis titles beside their axes, outside
// the plot and inside the chart; a mark for every bar, centred on it just beyond its end, inside
// the chart and apart from the others; the same on the screen, in the saved image and on the
// printed page.
void TestChartViews::titlesAndMarksInPlace()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    QFETCH(int, index);
    QFETCH(bool, startPage);
    QFETCH(int, bars);
    const auto restore = speak(language);
    // Twelve months of expenditures in thousands, two of incomes; three drivers of the refuellings.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 1, 2), 500, 30, 30, QStringLiteral("p"), {}, m_driver});
    // 1000 + month × 337.5, from 1337.5 in January to 5050 in December.
    for (int month = 1; month <= 12; ++month)
        StatsFixture::AddExpenditure(m_vehicle, 1000 + month * 337.5, QDate(2021, month, 10));
    // Two months of gains among the losses of the balance.
    for (const int month : {3, 7})
        StatsFixture::AddIncome(m_vehicle, 6000, QDate(2021, month, 20));
    for (const auto& [first, last] : {std::pair{"Eva", "Malá"}, std::pair{"Petr", "Svoboda"}}) {
        const int driver = Fixture::AddDriver(QString::fromUtf8(first), QString::fromUtf8(last));
        Fixture::AddRefuelling(m_vehicle, {QDate(2021, 5, 1), 2500, 30, 30, QStringLiteral("p"), {}, driver});
    }
    if (bars == 0)
        Exec(Database::main(), QStringLiteral("UPDATE tankovani SET rid = NULL"));

    if (startPage)
        m_window->setStartPage(TfmStatistiky::StartPage::DriverComparison);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    if (!startPage) {
        pages()->setCurrentIndex(page);
        choose(page == TfmStatistiky::PageCharts ? "cboGraf" : "cboGrafPorovnani2", index);
    }
    StatChart* chart = chartMenu().GrafObj;
    // With startPage, the window itself opens on the driver comparison, and its chart must be the
    // page's chart.
    QCOMPARE(chart, m_window->chartOf(page));
    QCOMPARE(chart->activeKind(), ChartKind::Bar);
    QCOMPARE(int(chart->points().size()), bars);
    chartMenu().Zobrazit1->trigger();
    QVERIFY(chart->targetMarks()->visible);

    // Runs the same checks after each stage: screen, saved image and print. Each call recomputes
    // the plot and the edges, in case a stage moved the layout.
    const auto check = [&](const char* where) {
        const QRectF edges(QPointF(0, 0), chart->view()->size());
        const QRectF plot = chart->view()
                                ->mapFromScene(chart->chart()->mapToScene(chart->chart()->plotArea()))
                                .boundingRect();
        const auto message = [&](const QString& text) {
            return (QLatin1String(where) + ": " + text).toUtf8();
        };
        // Axis titles.
        QStringList titles;
        for (const QAbstractAxis* axis : chart->chart()->axes()) {
            if (!axis->isVisible() || axis->titleText().isEmpty())
                continue;
            const QString title =
                QTextDocumentFragment::fromHtml(axis->titleText()).toPlainText().simplified();
            titles << title;
            int beside = 0;
            // Legend texts are left out so that a legend entry equal to a title is not counted.
            for (const PaintedText& text : TextsBesideLegend(chart)) {
                if (text.text.simplified() != title)
                    continue;
                // The chart's own title may read the same: above the plot, across its middle.
                if (title == chart->chart()->title() && text.rect.bottom() <= plot.top() &&
                    text.rect.left() < plot.center().x() && text.rect.right() > plot.center().x())
                    continue;
                ++beside;
                QVERIFY2(edges.contains(text.rect), message(title + " leaves the chart").constData());
                // The plot is shrunk by a pixel, so a title that merely touches its edge passes.
                QVERIFY2(!text.rect.intersects(plot.adjusted(1, 1, -1, -1)),
                         message(title + " is over the plot").constData());
                if (axis->orientation() == Qt::Horizontal) {
                    QVERIFY2(text.rect.top() >= plot.bottom() - 1,
                             message(title + " is not under the plot").constData());
                    // The horizontal title's centre must lie within a quarter of the plot's width
                    // of the plot's centre.
                    QVERIFY2(std::abs(text.rect.center().x() - plot.center().x()) < plot.width() / 4,
                             message(title + " is not under the plot's middle").constData());
                } else {
                    QVERIFY2(text.rect.right() <= plot.left() + 1,
                             message(title + " is not left of the plot").constData());
                    QVERIFY2(std::abs(text.rect.center().y() - plot.center().y()) < plot.height() / 4,
                             message(title + " is not beside the plot's middle").constData());
                }
            }
            // Each title must be painted exactly once beside its axis.
            QVERIFY2(beside == 1,
                     message(QStringLiteral("%1 drawn %2 times").arg(title).arg(beside)).constData());
        }
        // Both axes carry a title.
        QCOMPARE(titles.size(), 2);
        // Marks.
        const QList<QRectF> bars = PaintedBars(chart);
        // One painted bar per point, so zero for the empty driver comparison.
        QCOMPARE(bars.size(), int(chart->points().size()));
        QList<PaintedText> marks = PaintedMarks(chart);
        // Marks are sorted by centre so that each pairs with the bar of the same index.
        std::sort(marks.begin(), marks.end(), [](const PaintedText& a, const PaintedText& b) {
            return a.rect.center().x() < b.rect.center().x();
        });
        QStringList texts;
        for (const PaintedText& mark : marks)
            texts << mark.text;
        QVERIFY2(marks.size() == bars.size(), message(texts.join(QLatin1Char('|'))).constData());
        const QString crowded = Overlapping(marks);
        QVERIFY2(crowded.isEmpty(), message(crowded).constData());
        for (int i = 0; i < marks.size(); ++i) {
            const QRectF& mark = marks[i].rect;
            // The painted text must equal markText for the same point index.
            QCOMPARE(marks[i].text.simplified(), chart->markText(i).simplified());
            QVERIFY2(edges.contains(mark), message(marks[i].text + " leaves the chart").constData());
            // The mark's centre must lie within 2 pixels of its bar's centre.
            QVERIFY2(std::abs(mark.center().x() - bars[i].center().x()) <= 2,
                     message(marks[i].text + " is not centred on its bar").constData());
            // Just beyond the bar's end, or over the end where the plot's edge leaves no room.
            const bool rises = chart->points()[size_t(i)].value >= 0;
            const QRectF& bar = bars[i];
            // For a rising bar with its top at 100, the mark's top must be at most 102 and its
            // bottom at least 88. A falling bar is checked the same way at its bottom end.
            QVERIFY2(rises ? mark.top() <= bar.top() + 2 && mark.bottom() >= bar.top() - 12
                           : mark.bottom() >= bar.bottom() - 2 && mark.top() <= bar.bottom() + 12,
                     message(marks[i].text + " is not at its bar's end").constData());
        }
    };
    // Waits until layout has given the chart a plot area, then handles pending events before
    // measuring.
    QVERIFY(QTest::qWaitFor([&] { return !chart->chart()->plotArea().isEmpty(); }));
    QCoreApplication::processEvents();
    check("screen");
    // Stops after the first failing stage, so the failures of later stages do not bury its
    // message.
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir folder;
    QString error;
    // Saving must leave the view laid out as before, so the same checks must pass again.
    QVERIFY2(SaveChart(*chart, folder.filePath(QStringLiteral("chart.bmp")), ChartFileType::Bmp, &error),
             qPrintable(error));
    check("saved image");
    if (QTest::currentTestFailed())
        return;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("chart.pdf")));
    // ChartPage paints the chart onto the PDF printer, after which the view must still pass.
    ChartPage(*chart, printer);
    check("print");
}

QTEST_MAIN(TestChartViews)
#include "test_chart_views.moc"
