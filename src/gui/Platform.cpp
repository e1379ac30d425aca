#include "gui/Platform.h"

#include "core/Clock.h"
#include "core/TextAid.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include "gui/DialogOwner.h"
#include "gui/FileOpening.h"
#include "gui/FileTypeNames.h"
#include "gui/ShowingFocus.h"
#include "gui/WindowOpening.h"

namespace
{

// The desktop's names of file types follow the system's locale; Qt's file dialog shows them in
// its Type column, so there they are named in the program's language as in its messages.
class ProgramFileTypes : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile()) {
            const QString name = m_names.name(FileTypeOf(info.filePath()), info.fileName());
            if (!name.isEmpty())
                return name;
        }
        return QFileIconProvider::type(info);
    }

private:
    FileTypeNamer m_names;
};

// Qt's file dialog as its static functions show it, with the file types named as above.
QString askForFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                   QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptMode, QString* selectedFilter)
{
    ProgramFileTypes types;
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(acceptMode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setSupportedSchemes({QStringLiteral("file")});
    dialog.setIconProvider(&types);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedUrls().value(0).toLocalFile();
}

// Starts xdg-mime's question about a MIME type. The question may run beside the program's work
// and gets none of its open files: the embedded database engine's files, held open by a child
// process, kept the program's next attachment from opening.
void startDesktopQuestion(QProcess& process, const QString& xdgMime, const QString& mimeType)
{
    process.setChildProcessModifier([] { ::close_range(3, ~0U, 0); });
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
}

// What xdg-mime said: the desktop file id of the program, empty without one.
QString programAnswered(QProcess& process)
{
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput().trimmed());
}

// Asks xdg-mime which program opens a MIME type: its desktop file id, empty when none or when it
// cannot be asked.
QString askDesktopForProgram(const QString& mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QString();
    QProcess process;
    startDesktopQuestion(process, xdgMime, mimeType);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return programAnswered(process);
}

// The desktop's answers of one real platform: the programs found, remembered for the run, and the
// types asked about in the background now.
struct DesktopQuestions {
    QHash<QString, QString> programs;
    QSet<QString> asking;
};

// Asks xdg-mime in the background, unless it is being asked about the type already; a program
// found is remembered and told (DesktopAnswers). The process goes with the application.
void askDesktopInBackground(const std::shared_ptr<DesktopQuestions>& questions, const QString& mimeType)
{
    if (!qApp || questions->asking.contains(mimeType))
        return;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return;
    questions->asking.insert(mimeType);
    auto* process = new QProcess(qApp);
    const std::weak_ptr<DesktopQuestions> asked = questions;
    const auto done = [asked, process, mimeType](bool answered) {
        process->deleteLater();
        const std::shared_ptr<DesktopQuestions> still = asked.lock();
        if (!still) // the platform was replaced meanwhile
            return;
        still->asking.remove(mimeType);
        const QString program = answered ? programAnswered(*process) : QString();
        if (program.isEmpty())
            return;
        still->programs.insert(mimeType, program);
        emit DesktopAnswers::instance().programFound();
    };
    QObject::connect(process, &QProcess::finished, process, [done] { done(true); });
    QObject::connect(process, &QProcess::errorOccurred, process, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    startDesktopQuestion(*process, xdgMime, mimeType);
}

// The types whose program opens `url`: a local file's type and the broader ones it belongs to, or
// the handler of the URL's scheme.
QStringList typesOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return {QStringLiteral("x-scheme-handler/") + url.scheme().toLower()};
    const QMimeType type = FileTypeOf(url.toLocalFile());
    return QStringList{type.name()} + type.allAncestors();
}

bool hasProgramFor(const QUrl& url)
{
    return url.isLocalFile() ? HasProgramForFile(url.toLocalFile())
                             : platform().hasAssociatedProgram(typesOf(url).constFirst());
}

// What xdg-open's end says to the user: its exit status and what its manual says the status means.
QString openerEnded(const QString& opener, QProcess::ExitStatus status, int code)
{
    if (status != QProcess::NormalExit)
        return FillPlaceholders(Preloz("Dialogs", "OpenerCrashed"), {opener});
    QString text = FillPlaceholders(Preloz("Dialogs", "OpenerExit"), {opener, QString::number(code)});
    static const char* const kMeanings[] = {"OpenerExit1", "OpenerExit2", "OpenerExit3", "OpenerExit4"};
    if (code >= 1 && code <= 4)
        text += QLatin1Char(' ') + Preloz("Dialogs", kMeanings[code - 1]);
    return text;
}

// Hands `url` to xdg-open, run beside the window. Its exit status within the platform's bound
// tells the outcome; one still running then has opened it, as some openers wait for the program
// they start. On a failure the desktop is asked afresh whether a program opens the type: the
// user may have removed the one remembered for the run.
void openWithDesktop(const std::shared_ptr<DesktopQuestions>& questions, const QUrl& url,
                     const OpeningDone& done)
{
    const auto failed = [questions, url, done](const QString& detail) {
        for (const QString& type : typesOf(url))
            questions->programs.remove(type);
        if (!hasProgramFor(url))
            done({OpeningOutcome::Result::NoProgram, QString()});
        else
            done({OpeningOutcome::Result::NotOpened, detail});
    };
    if (url.isLocalFile() && !HasProgramForFile(url.toLocalFile())) {
        done({OpeningOutcome::Result::NoProgram, QString()});
        return;
    }
    const QString opener = QStringLiteral("xdg-open");
    const QString program = QStandardPaths::findExecutable(opener);
    if (program.isEmpty()) {
        failed(FillPlaceholders(Preloz("Dialogs", "OpenerMissing"), {opener}));
        return;
    }
    // Without a parent: an opener still running when the program ends is left to run, with
    // the program it waits for.
    auto* process = new QProcess;
    const auto told = std::make_shared<bool>(false);
    QTimer::singleShot(platform().openerBoundMs, process, [told, done] {
        if (!std::exchange(*told, true))
            done({});
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, told, done, failed, opener](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (std::exchange(*told, true))
                             return;
                         if (status == QProcess::NormalExit && code == 0)
                             done({});
                         else
                             failed(openerEnded(opener, status, code));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, told, failed, opener](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         if (!std::exchange(*told, true))
                             failed(FillPlaceholders(Preloz("Dialogs", "OpenerMissing"), {opener}));
                     });
    // Its messages and those of the program it starts go where the program's own go; it gets
    // none of the program's open files (the database engine's among them).
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::close_range(3, ~0U, 0); });
    process->start(program, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

Platform realPlatform()
{
    Platform p;
    p.execDialog = [](QDialog* dialog) { return dialog->exec(); };
    p.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) {
        return askForFile(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen,
                          nullptr);
    };
    p.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
        return askForFile(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave,
                          selectedFilter);
    };
    p.getExistingDirectory = [](QWidget* parent, const QString& caption, const QString& dir) {
        return askForFile(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen,
                          nullptr);
    };
    p.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    p.keyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    // Each real platform has its own memory of the answers, so a reset asks afresh. A program
    // found is remembered for the run, shared by the seams; a type without one is asked again
    // each time, so a program associated meanwhile is found.
    auto questions = std::make_shared<DesktopQuestions>();
    p.associatedProgram = [questions](const QString& mimeType) {
        const auto known = questions->programs.constFind(mimeType);
        if (known != questions->programs.constEnd())
            return known.value();
        const QString program = askDesktopForProgram(mimeType);
        if (!program.isEmpty())
            questions->programs.insert(mimeType, program);
        return program;
    };
    p.openUrl = [questions](const QUrl& url, const OpeningDone& done) {
        openWithDesktop(questions, url, done);
    };
    p.hasAssociatedProgram = [program = p.associatedProgram](const QString& mimeType) {
        return !program(mimeType).isEmpty();
    };
    p.hasAssociatedProgramWithoutWaiting = [questions](const QString& mimeType) {
        if (questions->programs.contains(mimeType))
            return true;
        askDesktopInBackground(questions, mimeType);
        return false;
    };
    return p;
}

} // namespace

DesktopAnswers& DesktopAnswers::instance()
{
    static DesktopAnswers answers;
    return answers;
}

Platform& platform()
{
    static Platform instance = realPlatform();
    return instance;
}

void resetPlatform()
{
    platform() = realPlatform();
    resetClock();
}

int execModal(QDialog* dialog)
{
    const DialogOverOpener placed(dialog);
    // Shown here as exec() would show it, so that a window whose data could not be read as it
    // opened closes before its event loop starts; exec() then only runs the loop.
    const QPointer<QDialog> guard(dialog);
    const bool wasShownModal = dialog->testAttribute(Qt::WA_ShowModal);
    const auto restoreModality = qScopeGuard([&] {
        if (guard)
            guard->setAttribute(Qt::WA_ShowModal, wasShownModal);
    });
    dialog->setResult(0);
    const ShowingFocus focus(dialog);
    {
        const WindowOpening opening(dialog);
        dialog->setAttribute(Qt::WA_ShowModal, true);
        dialog->show();
        if (guard && opening.refused() && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    if (!guard)
        return QDialog::Rejected;
    if (!dialog->isVisible()) // refused, or closed by itself as it opened
        return dialog->result();
    return platform().execDialog(dialog);
}

QMimeType FileTypeOf(const QString& path)
{
    return QMimeDatabase().mimeTypeForFile(path);
}

bool HasProgramForFile(const QString& path)
{
    const QMimeType type = FileTypeOf(path);
    if (platform().hasAssociatedProgram(type.name()))
        return true;
    // A program for a broader type opens it too: a CSV file is also plain text.
    const QStringList broader = type.allAncestors();
    return std::any_of(broader.begin(), broader.end(),
                       [](const QString& name) { return platform().hasAssociatedProgram(name); });
}

void UrlOpening::operator()(const QUrl& url, const OpeningDone& done) const
{
    m_handler(url, done ? done : OpeningDone([](const OpeningOutcome&) {}));
}

OpeningOutcome UrlOpening::handedOver(const QUrl& url, bool handed)
{
    if (handed)
        return {};
    if (url.isLocalFile() && !HasProgramForFile(url.toLocalFile()))
        return {OpeningOutcome::Result::NoProgram, QString()};
    return {OpeningOutcome::Result::NotOpened, QString()};
}

bool OpenStoredUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    OpenAddress(url);
    return true;
}
