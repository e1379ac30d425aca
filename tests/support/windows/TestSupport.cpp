/*
 * Replaces Platform hooks for tests with scripted ones. ScriptedDialogs takes over execDialog,
 * recording each shown dialog and answering from a queue. DesktopRecorder takes over URL opening,
 * process starts and file dialogs, recording the calls and answering from queues. Each object
 * saves the hooks when it is constructed and puts them back when it is destroyed, so nested
 * instances must end in reverse order. The free functions set hooks without restoring them.
 */
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include "gui/Platform.h"

namespace
{

// Labels with the two known names win, and otherwise every non-empty label is joined with
// newlines.
QString dialogText(QDialog* dialog)
{
    for (const char* name : {"lblDotaz", "lblZprava"})
        if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name)))
            return label->text();
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_saved(platform().execDialog)
{
    // The hook captures this, so the ScriptedDialogs object must outlive every exec made through
    // it.
    platform().execDialog = [this](QDialog* dialog) {
        dialog->show(); // so layouts and showEvent run as in a real showing
        // Lets pending events of the shown dialog run before its texts are recorded.
        QCoreApplication::processEvents();
        shown.append({QString::fromLatin1(dialog->metaObject()->className()), dialog->objectName(),
                      dialog->windowTitle(), dialogText(dialog)});
        int result = QDialog::Rejected;
        bool answered = false;
        if (!m_answers.isEmpty()) {
            // The handler is taken off the queue before it runs, so a dialog it opens takes the
            // next answer.
            result = m_answers.takeFirst()(dialog);
            answered = true;
        }
        if (!answered) {
            // A dialog with no answer left is closed with Cancel.
            dialog->reject();
            result = dialog->result();
        } else {
            dialog->done(result);
        }
        dialog->hide();
        return result;
    };
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform().execDialog = m_saved;
}

// The same result is given whatever dialog shows.
void ScriptedDialogs::answer(int result)
{
    m_answers.append([result](QDialog*) { return result; });
}

void ScriptedDialogs::answer(std::function<int(QDialog*)> handler)
{
    m_answers.append(std::move(handler));
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const ShownDialog& d : shown)
        out << d.text;
    return out;
}

bool ScriptedDialogs::anyContains(const QString& text) const
{
    for (const ShownDialog& d : shown)
        if (d.text.contains(text))
            return true;
    return false;
}

DesktopRecorder::DesktopRecorder() : m_saved(platform())
{
    Platform& p = platform();
    p.openUrl = [this](const QUrl& url) {
        openedUrls.append(url);
        // Returns whatever the test set in opens.
        return opens;
    };
    p.startDetached = [this](const QString& program, const QStringList& arguments) {
        startedProcesses.append(QStringList{program} + arguments);
        return true;
    };
    p.getOpenFileName = [this](QWidget*, const QString& caption, const QString& folder,
                               const QString& filter) {
        openFileDialogs.append({caption, folder, filter});
        // An empty queue answers with an empty path, as a cancelled file dialog does.
        return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
    };
    p.getSaveFileName = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter,
                               QString* selectedFilter) {
        saveFileDialogs.append({caption, folder, filter});
        if (selectedFilter) {
            // The filter the program offered is recorded before any scripted answer replaces it.
            preselectedSaveFilters.append(*selectedFilter);
            if (!saveFilterAnswers.isEmpty())
                *selectedFilter = saveFilterAnswers.takeFirst();
        }
        return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.takeFirst();
    };
    p.getExistingDirectory = [this](QWidget*, const QString&, const QString&) {
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    };
}

DesktopRecorder::~DesktopRecorder()
{
    Platform& p = platform();
    p.openUrl = m_saved.openUrl;
    // Only the five hooks set in the constructor are put back, so hooks changed by setModifiers or
    // setAssociatedPrograms stay as set.
    p.startDetached = m_saved.startDetached;
    p.getOpenFileName = m_saved.getOpenFileName;
    p.getSaveFileName = m_saved.getSaveFileName;
    p.getExistingDirectory = m_saved.getExistingDirectory;
}

decltype(Platform::getOpenFileName) PickOfferedFile(QStringList* offered)
{
    return [offered](QWidget*, const QString&, const QString& folder, const QString& filter) {
        // Takes the masks in the last parentheses, so "Pictures (*.png *.jpg)" gives "*.png" and
        // "*.jpg". A filter without parentheses gives no masks and lists every file.
        static const QRegularExpression masks(QStringLiteral("\\(([^)]*)\\)$"));
        const QDir dir(folder);
        *offered = dir.entryList(masks.match(filter).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                 QDir::Files, QDir::Name);
        // Only a single match is picked, and none or several give an empty path with the list left
        // in offered.
        return offered->size() == 1 ? dir.filePath(offered->first()) : QString();
    };
}

void setModifiers(Qt::KeyboardModifiers modifiers)
{
    // Stays set after the test, since nothing here puts the old hook back.
    platform().keyboardModifiers = [modifiers] { return modifiers; };
}

void setAssociatedPrograms(const QStringList& mimeTypes)
{
    const auto associated = [mimeTypes](const QString& mimeType) { return mimeTypes.contains(mimeType); };
    // Both hooks answer alike from the one list of MIME types.
    platform().hasAssociatedProgram = associated;
    platform().hasAssociatedProgramWithoutWaiting = associated;
}
