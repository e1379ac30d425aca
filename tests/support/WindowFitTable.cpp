/*
 * Walks a test through a chain of modal windows to the one whose texts are checked, and sets up
 * the language a fit check runs in. The chain is owned by a shared pointer that each queued answer
 * captures. Before it works a window, each answer queues the answer for the next window, so the
 * window its work opens finds that answer waiting. The last window is checked, and every window is
 * closed with Rejected. CutTextsOfModal then compares the class names shown with the steps.
 */
#include "WindowFitTable.h"

#include <memory>

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include "TestSupport.h"

namespace
{

struct Chain : std::enable_shared_from_this<Chain> {
    Chain(ScriptedDialogs& dialogs, QList<ModalStep> steps, QString name, QString language)
        : dialogs(dialogs), steps(std::move(steps)), name(std::move(name)), language(std::move(language))
    {
    }

    ScriptedDialogs& dialogs;
    QList<ModalStep> steps;
    QString name;
    QString language;
    QStringList shown;
    QStringList problems;

    // The answer to the window of step `step`: it works the window (which may show the next one,
    // answered by the next step) and checks the last. An answer left unused, when a window did not
    // come, keeps its chain alive.
    void answer(int step)
    {
        // Needs the Chain to be owned by a shared pointer, as the make_shared in CutTextsOfModal
        // makes it, or shared_from_this fails.
        dialogs.answer(
            [self = shared_from_this(), step](QDialog* dialog) { return self->answered(step, dialog); });
    }

    int answered(int step, QDialog* dialog)
    {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        const bool last = step == steps.size() - 1;
        // Queued before the work runs, because the work may exec the next window at once and
        // ScriptedDialogs takes answers from the front of its queue.
        if (!last)
            answer(step + 1);
        if (steps.at(step).work)
            steps.at(step).work(dialog);
        if (last)
            problems = CutTextsAtDefaultAndMinimum(dialog, name, language);
        return int(QDialog::Rejected);
    }
};

} // namespace

QStringList CutTextsOfModal(ScriptedDialogs& dialogs, const std::function<void()>& open,
                            const QList<ModalStep>& steps, const QString& name, const QString& language)
{
    const auto chain = std::make_shared<Chain>(dialogs, steps, name, language);
    // Must be queued before open, since open runs the first window's exec synchronously.
    chain->answer(0);
    open();
    QStringList expected;
    for (const ModalStep& step : steps)
        expected << QLatin1String(step.className);
    // With steps A and B where only A came, this reports "A shown, not A, B".
    if (chain->shown != expected)
        chain->problems << QStringLiteral("%1 [%2]: %3 shown, not %4")
                               .arg(name, language, chain->shown.join(QStringLiteral(", ")),
                                    expected.join(QStringLiteral(", ")));
    return chain->problems;
}

void UseWindowFitLanguage(TestEnvironment& env, const QString& language)
{
    // Any language other than "czech" gets the United States English locale.
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    env.setLanguage(language);
    // A fixed current time makes dates shown in windows the same on every run.
    setNow(QDateTime(QDate(2027, 1, 15), QTime(9, 30)));
}
