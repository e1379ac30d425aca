#pragma once

#include <memory>

#include <QList>
#include <QWidget>

#include "refuelling/RefuellingTrips.h"

class QPropertyAnimation;
class QTreeWidget;

namespace Ui
{
class TfmJizdyFloat;
}

// The floating list of the trips of a refuelling: a tool window that may stay open beside the
// main window. It shows what it is given and reads no database; Enter and Esc close it.
class TfmJizdyFloat : public QWidget
{
    Q_OBJECT

public:
    // The trip's id travels with each row's first cell under this role.
    static constexpr int TripIdRole = Qt::UserRole;
    // The opacity the fade-in ends at (250 of 255).
    static constexpr double ShownOpacity = 250.0 / 255.0;

    explicit TfmJizdyFloat(QWidget* parent = nullptr);
    ~TfmJizdyFloat() override;

    QTreeWidget* lvJizdyFloat() const;

    // Replaces the list's columns and rows with these trips, takes the list look and caption
    // from the settings and the language, puts the top left corner at `topLeft` and fades the
    // window in, without making it modal. An open window is refilled in place.
    void showTrips(const QList<Refuelling::RefuellingTrip>& trips, const QPoint& topLeft);

private:
    void fillColumns();
    void keepLeastWidth(int column, int oldSize, int newSize);

    std::unique_ptr<Ui::TfmJizdyFloat> m_ui;
    QList<int> m_leastWidths;
    QPropertyAnimation* m_fade;
};

// "Trips for the selected record": the trips of the main list's focused refuelling of the current
// vehicle in the program's floating trip list.
void pmJizdyKZaznamuClick();
