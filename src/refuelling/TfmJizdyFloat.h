#pragma once

#include <memory>

#include <QList>
#include <QWidget>

#include "gui/SortableList.h"
#include "refuelling/RefuellingTrips.h"

class QPropertyAnimation;
class QTimer;
class QTreeWidget;

namespace Ui
{
class TfmJizdyFloat;
}

// The floating list of the trips of a refuelling: a tool window that may stay open beside the
// main window. It shows what it is given and reads no database. A header click sorts it; odd rows
// are shaded as the settings say; Enter, Esc and the close box fade it out before it hides.
class TfmJizdyFloat : public QWidget
{
    Q_OBJECT

public:
    // The trip's id travels with each row's first cell under this role.
    static constexpr int TripIdRole = SortableList::IdRole;
    // The opacity the fade-in ends at (250 of 255).
    static constexpr double ShownOpacity = 250.0 / 255.0;

    explicit TfmJizdyFloat(QWidget* parent = nullptr);
    ~TfmJizdyFloat() override;

    QTreeWidget* lvJizdyFloat() const;
    SortableList& sorting() { return *m_sorting; }
    // The fade-out runs (the window hides when it ends).
    bool fadingOut() const;

    // Replaces the list's columns and rows with these trips, takes the list look and caption
    // from the settings and the language, puts the top left corner at `topLeft`, moved below
    // `row` (a screen rectangle) or, where the screen has no room below it, above it, so that the
    // row the trips belong to stays in sight, and fades the window in, without making it modal.
    // An open window is refilled in place.
    void showTrips(const QList<Refuelling::RefuellingTrip>& trips, const QPoint& topLeft,
                   const QRect& row = {});

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the window goes for showTrips.
    QPoint placeBeside(const QPoint& topLeft, const QRect& row) const;
    void fillColumns();
    void fadeOutStep();
    void keepLeastWidth(int column, int oldSize, int newSize);

    std::unique_ptr<Ui::TfmJizdyFloat> m_ui;
    QList<int> m_leastWidths;
    QPropertyAnimation* m_fade;
    SortableList* m_sorting;
    QTimer* m_fadeOut;
    int m_opacity = 255; // of the fade-out, in 255ths
    bool m_faded = false;
};

// "Trips for the selected record": the trips of the main list's focused refuelling of the current
// vehicle in the program's floating trip list.
void pmJizdyKZaznamuClick();
