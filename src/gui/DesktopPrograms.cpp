#include "gui/DesktopPrograms.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "core/Ini.h"
#include "gui/Platform.h"

namespace
{

// The file type (or URL scheme) a program id stands for; empty for an unknown id.
QString mimeTypeOfProgramId(const QString& key)
{
    static const struct {
        const char* programId;
        const char* mimeType;
    } kPrograms[] = {
        {"Excel.Application", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"Word.Application", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"Outlook.Application", "x-scheme-handler/mailto"},
    };
    for (const auto& program : kPrograms)
        if (key.compare(QLatin1String(program.programId), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(program.mimeType);
    return QString();
}

// Every program id that a menu follows, in the order first followed.
QStringList& followedPrograms()
{
    static QStringList programIds;
    return programIds;
}

// How long a window that is never painted (shown minimised, or covered) holds the look-ahead back.
constexpr int kReleaseWithoutPaintMs = 5000;

// The look-ahead of one main window: held back until its first paint, then asking the desktop
// about each followed program once, when the user has given no input for a while after it was
// first followed or after the paint: the processes would compete with what a user's key or click
// started (a first Save right after the start).
class DesktopLookAhead : public QObject
{
public:
    DesktopLookAhead(QWidget* window, int settleMs) : QObject(window), m_window(window)
    {
        current() = this;
        m_settle.setSingleShot(true);
        m_settle.setInterval(settleMs);
        connect(&m_settle, &QTimer::timeout, this, &DesktopLookAhead::ask);
        window->installEventFilter(this);
        // A timer of its own, stopped by the paint: none is left due later, whose event would come
        // in the middle of what the user does by then.
        m_withoutPaint.setSingleShot(true);
        connect(&m_withoutPaint, &QTimer::timeout, this, &DesktopLookAhead::release);
        m_withoutPaint.start(kReleaseWithoutPaintMs);
    }

    // The look-ahead of the window still there; null without one.
    static QPointer<DesktopLookAhead>& current()
    {
        static QPointer<DesktopLookAhead> lookAhead;
        return lookAhead;
    }

    // A menu follows programs that may not have been asked about yet.
    void followed()
    {
        if (m_released && !m_settle.isActive())
            settle();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The user acts: the look-ahead waits until the program has been left alone.
            if (m_settle.isActive())
                m_settle.start();
            return false;
        default:
            break;
        }
        if (!m_released && watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued: the paint reaches the screen first.
            QMetaObject::invokeMethod(this, &DesktopLookAhead::release, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void release()
    {
        if (std::exchange(m_released, true))
            return;
        m_withoutPaint.stop();
        m_window->removeEventFilter(this);
        settle();
    }

    // The while of no input starts; the program's input is watched only meanwhile.
    void settle()
    {
        qApp->installEventFilter(this);
        m_settle.start();
    }

    void ask()
    {
        qApp->removeEventFilter(this);
        for (const QString& key : followedPrograms())
            if (!m_asked.contains(key)) {
                m_asked.insert(key);
                ClassesRootKeyExists(key);
            }
    }

    QWidget* m_window;
    QTimer m_withoutPaint;
    QTimer m_settle;
    QSet<QString> m_asked;
    bool m_released = false;
};

} // namespace

bool ClassesRootKeyExists(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    return !mimeType.isEmpty() && platform().hasAssociatedProgramWithoutWaiting(mimeType);
}

void FollowDesktopPrograms(QMenu* menu, const QStringList& programIds, const std::function<void()>& update)
{
    for (const QString& key : programIds)
        if (!followedPrograms().contains(key))
            followedPrograms().append(key);
    if (DesktopLookAhead* lookAhead = DesktopLookAhead::current())
        lookAhead->followed();
    QObject::connect(menu, &QMenu::aboutToShow, menu, update);
    QObject::connect(&DesktopAnswers::instance(), &DesktopAnswers::programFound, menu, [menu, update] {
        if (menu->isVisible())
            update();
    });
}

QString AssociatedProgramName(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    const QString desktopId = mimeType.isEmpty() ? QString() : platform().associatedProgram(mimeType);
    if (desktopId.isEmpty())
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (!entry.isEmpty()) {
        const Ini desktopFile(entry, Ini::Access::ReadOnly);
        const QString name =
            desktopFile.ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Name")).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return desktopId;
}

void AskDesktopAheadAfterFirstPaint(QWidget* window, int settleMs)
{
    new DesktopLookAhead(window, settleMs);
}
