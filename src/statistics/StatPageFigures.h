#pragma once

#include <functional>

#include <QObject>

class QWidget;

// How the statistics window gets its figures.
namespace Statistics
{

// The figures of the statistics window's pages, read and computed as the window's long work
// (gui/LongWork) with progress and Cancel, and the start page's first figures, read once the
// window's showing has ended.
class StatPageFigures : public QObject
{
    Q_OBJECT

public:
    // `computePageOnTop` computes the figures of the page on top. `tankNoticeShown` is the
    // window's flag of the tank notice in this opening.
    StatPageFigures(QWidget* window, bool& tankNoticeShown, std::function<void()> computePageOnTop);

    // The page on top computes its figures once the window's showing has ended.
    void await();
    // The window is showing and its page waits for its first figures.
    bool awaiting() const;
    // Reads and computes figures on the worker: true when the work has ended. Stopped (Cancel,
    // the end of the program), it calls `stopped`, which empties the page; when the work cannot
    // reach the database, the error is shown. The work gets the tank notice's flag, which it sets
    // when it adds that notice; it counts once the work has ended. Whatever is computed replaces
    // what the showing waited for.
    bool compute(const std::function<void(bool& tankNoticeShown)>& work,
                 const std::function<void()>& stopped);

private:
    void computeAwaited();

    QWidget* m_window;
    bool& m_tankNoticeShown;
    std::function<void()> m_computePageOnTop;
    bool m_awaited = false;
};

} // namespace Statistics
