/*
 * A tool window listing the trips of a refuelling. pmJizdyKZaznamuClick reads the trips inside a
 * transaction and passes them to showTrips on the program's single instance. showTrips rebuilds
 * the columns, rows and sort kinds, places the window next to the row and fades it in. Closing
 * while visible runs a timer-driven fade-out first. The m_faded flag then lets the final close()
 * go through.
 */
#include "refuelling/TfmJizdyFloat.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramPhase.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"
#include "ui_TfmJizdyFloat.h"

namespace
{
// Length of the fade-in animation, in milliseconds.
constexpr int kFadeMilliseconds = 150;
// The fade-out: from full opacity down by 5 of 255 a millisecond, to 5.
constexpr int kFadeOutStep = 5;
// The fade-out stops once the opacity falls to 5 of 255 or lower.
constexpr int kFadeOutEnd = 5;
} // namespace

TfmJizdyFloat::TfmJizdyFloat(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ui(std::make_unique<Ui::TfmJizdyFloat>()),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this)), m_fadeOut(new QTimer(this))
{
    m_ui->setupUi(this);
    m_sorting = new SortableList(m_ui->lvJizdyFloat, kLedgerSortArrows);
    // Each tick lowers the opacity by 5, so going from 255 to 5 takes 50 ticks.
    m_fadeOut->setInterval(1);
    connect(m_fadeOut, &QTimer::timeout, this, &TfmJizdyFloat::fadeOutStep);
    QHeaderView* header = m_ui->lvJizdyFloat->header();
    header->setStretchLastSection(false);
    // Any column narrowed below its designed width is widened back by keepLeastWidth.
    connect(header, &QHeaderView::sectionResized, this, &TfmJizdyFloat::keepLeastWidth);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(ShownOpacity);
    // Enter and Esc close the window (with its fade-out) wherever the focus is in it.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &QWidget::close);
}

TfmJizdyFloat::~TfmJizdyFloat() = default;

QTreeWidget* TfmJizdyFloat::lvJizdyFloat() const
{
    return m_ui->lvJizdyFloat;
}

bool TfmJizdyFloat::fadingOut() const
{
    return m_fadeOut->isActive();
}

void TfmJizdyFloat::closeEvent(QCloseEvent* event)
{
    // At the program's end it goes at once; otherwise it fades out first and then closes.
    if (m_faded || ProgramPhase::ending() || !isVisible()) {
        // These cases close at once, stopping any fade-out still running.
        m_fadeOut->stop();
        QWidget::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open while it fades.
    event->ignore();
    // A second close during a fade-out is ignored; the running fade continues.
    if (m_fadeOut->isActive())
        return;
    // Any fade-in is cut short, and the fade-out always starts from full opacity.
    m_fade->stop();
    m_opacity = 255;
    setWindowOpacity(1.0);
    m_fadeOut->start();
}

void TfmJizdyFloat::fadeOutStep()
{
    m_opacity -= kFadeOutStep;
    setWindowOpacity(m_opacity / 255.0);
    if (m_opacity > kFadeOutEnd)
        return;
    m_fadeOut->stop();
    // m_faded makes the close() below take the immediate path in closeEvent. It is cleared
    // afterwards so the next close fades again.
    m_faded = true;
    close();
    m_faded = false;
}

void TfmJizdyFloat::fillColumns()
{
    QTreeWidget* list = m_ui->lvJizdyFloat;
    const QList<Refuelling::TripColumn> columns = Refuelling::TripColumns();
    // The least widths are rebuilt from the same column list that sets the designed widths.
    m_leastWidths.clear();
    list->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const Refuelling::TripColumn& column : columns)
        captions << column.caption;
    list->setHeaderLabels(captions);
    FitListLeastWidthToCaptions(list);
    for (int c = 0; c < columns.size(); ++c) {
        list->setColumnHidden(c, false);
        list->setColumnWidth(c, columns.at(c).width);
    }
    for (const Refuelling::TripColumn& column : columns)
        m_leastWidths << column.width;
}

void TfmJizdyFloat::keepLeastWidth(int column, int, int newSize)
{
    // The bounds check skips columns that have no stored width.
    if (column < m_leastWidths.size() && newSize < m_leastWidths.at(column))
        m_ui->lvJizdyFloat->setColumnWidth(column, m_leastWidths.at(column));
}

QPoint TfmJizdyFloat::placeBeside(const QPoint& topLeft, const QRect& row) const
{
    // An empty row rectangle means the window goes at the given point unchanged.
    if (row.isEmpty())
        return topLeft;
    const QScreen* screen = QGuiApplication::screenAt(row.center());
    // With no screen under the row the rectangle is invalid, and the window is placed below the
    // row without clamping.
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // The frame's size as the window system last gave it; before the first showing, the
    // window's own size and a title bar's height.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize frame = isVisible() ? frameGeometry().size() : size() + QSize(0, titleBar);
    // QRect's bottom is inclusive, so bottom() + 1 is the first line under the row.
    QPoint place(topLeft.x(), row.bottom() + 1);
    if (!room.isValid())
        return place;
    // The window flips above the row only when it would overflow the bottom and fits above. For
    // example, with the room's bottom at 1079, the row at 980 to 999 and a frame 200 high, 1000 +
    // 200 exceeds 1080 and 780 >= 0, so y becomes 780.
    if (place.y() + frame.height() > room.bottom() + 1 && row.top() - frame.height() >= room.top())
        place.setY(row.top() - frame.height());
    return WindowPlacement::ClampToScreen(QRect(place, frame), room).topLeft();
}

void TfmJizdyFloat::showTrips(const QList<Refuelling::RefuellingTrip>& trips, const QPoint& topLeft,
                              const QRect& row)
{
    QTreeWidget* list = m_ui->lvJizdyFloat;
    list->clear();
    // The sort is reset before the rows are rebuilt, so a new list starts unsorted.
    m_sorting->resetSort();
    fillColumns();
    // The departure by its time, the distance by its value, the other texts in the language's
    // order without regard to case.
    QList<SortKind> kinds{SortKind::Number};
    // Only the first and last columns are numeric; every column between them sorts as text.
    for (int c = 1; c < list->columnCount() - 1; ++c)
        kinds << SortKind::LocaleText;
    kinds << SortKind::Number;
    m_sorting->setColumnKinds(kinds);
    QList<QTreeWidgetItem*> rows;
    for (const Refuelling::RefuellingTrip& trip : trips) {
        QTreeWidgetItem* row = m_sorting->makeRow(Refuelling::TripRowTexts(trip), trip.id);
        // Departure times sort by milliseconds since the epoch; a trip without a valid time gets
        // no sort value.
        if (trip.departure.isValid())
            SortableList::setSortValue(row, 0, double(trip.departure.toMSecsSinceEpoch()));
        // The distance sort value is end minus start, set only when both readings exist.
        if (!trip.start.isNull() && !trip.end.isNull())
            SortableList::setSortValue(row, list->columnCount() - 1,
                                       trip.end.toDouble() - trip.start.toDouble());
        rows << row;
    }
    m_sorting->addRows(rows);
    // Each column grows to its contents, never below its designed width.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    ApplyListLook(list, true);
    setWindowTitle(Preloz(QStringLiteral("Dialogs"), QStringLiteral("TripsForRecord")));
    // The window is placed before show(), while not yet visible, so placeBeside uses the
    // size-plus-title-bar estimate.
    move(placeBeside(topLeft, row));
    // Stopping both animations lets a new showing cancel a fade-out that is still running, and it
    // then fades in from 0.
    m_fade->stop();
    m_fadeOut->stop();
    setWindowOpacity(0.0);
    show();
    raise();
    m_fade->start();
}

void pmJizdyKZaznamuClick()
{
    MainWindowApi* main = mainWindow();
    // Nothing happens without a main window or a chosen vehicle.
    if (!main || main->currentVehicleIndex() < 0)
        return;
    const int refuelling = main->focusedRefuellingId();
    // An id of 0 means no refuelling has the focus.
    if (refuelling == 0)
        return;
    const int vehicle = main->currentVehicleId();
    QList<Refuelling::RefuellingTrip> trips;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            // Without a trip range no trips are read, and the user sees the no-trips message.
            if (const auto range = Refuelling::ReadTripRange(db, vehicle, refuelling, Today()))
                trips = Refuelling::ReadTrips(db, vehicle, *range);
        }))
        return;
    if (trips.isEmpty()) {
        ShowInfo(Preloz(QStringLiteral("Dialogs"), QStringLiteral("NoTripsForRecord")));
        return;
    }
    // Every call reuses the program's one window, refilled and moved for this refuelling.
    ProgramWindow<TfmJizdyFloat>().showTrips(trips, main->popupPoint(), main->popupRow());
}
