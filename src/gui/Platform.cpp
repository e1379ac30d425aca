#include "gui/Platform.h"

#include "core/Clock.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <unistd.h>

#include "gui/DialogOwner.h"
#include "gui/ShowingFocus.h"
#include "gui/WindowOpening.h"

namespace
{

// The local file the desktop last refused to open because no program opens its type.
QUrl& refusedForWantOfProgram()
{
    static QUrl url;
    return url;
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

Platform realPlatform()
{
    Platform p;
    p.execDialog = [](QDialog* dialog) { return dialog->exec(); };
    p.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    p.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
    };
    p.getExistingDirectory = [](QWidget* parent, const QString& caption, const QString& dir) {
        return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
    };
    // The desktop hands a local file to its launcher and reports success even when nothing opens
    // it: a file of a type without a program is not handed over at all, so the caller can say so.
    p.openUrl = [](const QUrl& url) {
        refusedForWantOfProgram() = QUrl();
        if (url.isLocalFile() && !HasProgramForFile(url.toLocalFile())) {
            refusedForWantOfProgram() = url;
            return false;
        }
        return QDesktopServices::openUrl(url);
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

bool RefusedForWantOfProgram(const QUrl& url)
{
    return std::exchange(refusedForWantOfProgram(), QUrl()) == url;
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
    return platform().openUrl(url);
}
