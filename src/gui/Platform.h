#pragma once

#include <functional>
#include <type_traits>

#include <QDateTime>
#include <QMimeType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QWidget;

// The seam of the save-file question: callers pass an optional selectedFilter; a handler may
// take it (five arguments) or not (four: the chosen filter is then left as it was).
class SaveFileQuestion
{
public:
    using Handler = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                          const QString& filter, QString* selectedFilter)>;

    SaveFileQuestion() = default;
    template <typename F>
    requires std::is_invocable_r_v<QString, F&, QWidget*, const QString&, const QString&, const QString&,
                                   QString*>
    SaveFileQuestion(F handler) : m_handler(std::move(handler))
    {
    }
    template <typename F>
    requires(std::is_invocable_r_v<QString, F&, QWidget*, const QString&, const QString&, const QString&> &&
             !std::is_invocable_r_v<QString, F&, QWidget*, const QString&, const QString&, const QString&,
                                    QString*>) SaveFileQuestion(F handler)
        : m_handler([handler = std::move(handler)](
                        QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString*) mutable { return handler(parent, caption, dir, filter); })
    {
    }

    QString operator()(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                       QString* selectedFilter = nullptr) const
    {
        return m_handler(parent, caption, dir, filter, selectedFilter);
    }
    explicit operator bool() const { return bool(m_handler); }

private:
    Handler m_handler;
};

// How the opening of a URL ended, as the desktop told it.
struct OpeningOutcome {
    enum class Result {
        Opened,    // handed to its program (or the opener still runs after its bound)
        NoProgram, // no program opens its type (or URL scheme)
        NotOpened, // the opener, or the program set for it, failed
    };
    Result result = Result::Opened;
    // Why it did not open, in a sentence for the user (the opener's exit status and what it
    // means); may be empty.
    QString detail;

    bool opened() const { return result == Result::Opened; }
};
using OpeningDone = std::function<void(const OpeningOutcome&)>;

// The seam of URL openings. The handler is given the URL and where to tell the outcome, exactly
// once: at once, or later from the event loop (the desktop's opener runs beside the window). A
// handler that only says whether it handed the URL over (as a scripted desktop does) answers at
// once: false means no program for a local file whose type has none (HasProgramForFile), else
// not opened.
class UrlOpening
{
public:
    using Handler = std::function<void(const QUrl& url, const OpeningDone& done)>;

    UrlOpening() = default;
    template <typename F>
    requires std::is_invocable_r_v<void, F&, const QUrl&, const OpeningDone&> UrlOpening(F handler)
        : m_handler(std::move(handler))
    {
    }
    template <typename F>
    requires(std::is_invocable_r_v<bool, F&, const QUrl&> &&
             !std::is_invocable_v<F&, const QUrl&, const OpeningDone&>) UrlOpening(F handler)
        : m_handler([handler = std::move(handler)](const QUrl& url, const OpeningDone& done) mutable {
              done(handedOver(url, handler(url)));
          })
    {
    }

    // Opens `url`; `done`, when given, is told the outcome.
    void operator()(const QUrl& url, const OpeningDone& done = {}) const;
    explicit operator bool() const { return bool(m_handler); }

private:
    static OpeningOutcome handedOver(const QUrl& url, bool handed);
    Handler m_handler;
};

// The program's contact points with the desktop (the clock is core/Clock.h). Every modal dialog, file dialog,
// URL or file opening, detached process start, reading of the clock and of the keyboard
// modifiers goes through here, so tests can script and record them. resetPlatform() restores
// the real behaviour.
struct Platform {
    // Shows a dialog modally and returns its result (QDialog::exec()).
    std::function<int(QDialog*)> execDialog;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        getOpenFileName;
    // The save-file question. A non-null selectedFilter preselects one of `filter`'s entries and
    // receives the entry the user chose.
    SaveFileQuestion getSaveFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir)> getExistingDirectory;
    // Opens a URL (web page, mailto, or a local file or folder) with its associated program and
    // tells how it ended. A local file without a program for its type (HasProgramForFile) is
    // not handed over. The desktop's opener (xdg-open) runs beside the window: a failure within
    // openerBoundMs is told when it comes; an opener still running then has opened it (some
    // wait for the program they start).
    UrlOpening openUrl;
    int openerBoundMs = 4000;
    // Starts a program detached, with an argument list (never a shell string).
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // The live state of the modifier keys (not the state of the last event).
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // Whether the desktop has a program that opens this MIME type (or URL scheme handler, such
    // as "x-scheme-handler/mailto"). A program found is remembered for the run; a type without
    // one is asked again each time, so a program the user associates meanwhile is found.
    std::function<bool(const QString& mimeType)> hasAssociatedProgram;
    // The desktop file id of that program ("calc.desktop"), empty without one; the same question.
    std::function<QString(const QString& mimeType)> associatedProgram;
    // The same question for what a menu offers as it opens, answered without waiting for the
    // desktop (whose answer takes a program's start): a program found is remembered as above; for
    // a type without one the desktop is asked again in the background, and the answer meanwhile
    // is that there is none. DesktopAnswers tells when the desktop has found one.
    std::function<bool(const QString& mimeType)> hasAssociatedProgramWithoutWaiting;
};

// Tells that the desktop, asked in the background, has found a program for a type: a menu open
// meanwhile offers it at once.
class DesktopAnswers : public QObject
{
    Q_OBJECT

public:
    static DesktopAnswers& instance();

signals:
    void programFound();
};

Platform& platform();
void resetPlatform();

// Shortcuts. execModal shows the dialog over the window that opens it (DialogOverOpener), on the
// first field of its tab order unless the window chose one (ShowingFocus); a window whose data
// could not be read as it opened closes at once with QDialog::Rejected (WindowOpening).
int execModal(QDialog* dialog);

// The type of a local file as the desktop sees it (by its name, then its content).
QMimeType FileTypeOf(const QString& path);
// Whether the desktop has a program that opens a local file: one for its type or for a broader
// type it belongs to (hasAssociatedProgram).
bool HasProgramForFile(const QString& path);

// Opens a URL that came from stored data: only http, https and mailto; text without a scheme
// gets "http://". Returns false (and opens nothing) for any other scheme; one that does not open
// is told (OpenAddress, gui/FileOpening.h).
bool OpenStoredUrl(const QString& text);
