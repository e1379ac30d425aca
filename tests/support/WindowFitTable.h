#pragma once

#include <functional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>

#include "WindowFit.h"

class QDialog;
class ScriptedDialogs;
class TestEnvironment;

// A test's windows for the fit check: each window's name and how the test opens it and finds its
// cut texts. A test's data gets one row per window and language, so adding a window is one entry.
template <class Test> struct WindowFitTable {
    using Check = std::function<QStringList(Test* test, const QString& name)>;
    QList<QPair<QString, Check>> windows;

    // Columns "window" and "language": a row for each window in each of kWindowFitLanguages.
    void addRows() const
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("language");
        for (const auto& entry : windows)
            for (const QString& language : kWindowFitLanguages)
                QTest::addRow("%s, %s", qPrintable(entry.first), qPrintable(language))
                    << entry.first << language;
    }

    // The problems of the window named `window`, found by its check.
    QStringList problems(Test* test, const QString& window) const
    {
        for (const auto& entry : windows)
            if (entry.first == window)
                return entry.second(test, window);
        return {window + QStringLiteral(": no such window in the table")};
    }

    // The current row: `open` prepares the test's world in the row's language, then the row's
    // window is checked; the test fails naming every problem.
    void checkRow(Test* test, void (Test::*open)(const QString& language)) const
    {
        QFETCH(QString, window);
        QFETCH(QString, language);
        (test->*open)(language);
        if (QTest::currentTestFailed())
            return;
        const QStringList found = problems(test, window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

// One modal window on the way to the one checked, or that one: its class, and what is done in it
// (opening the next one; for the last, whatever it is to show when checked).
struct ModalStep {
    const char* className;
    std::function<void(QDialog*)> work = {};
};

// Opens modal windows through `dialogs` as the program does: `open` shows the first window of
// `steps`, whose work shows the next, and so on; the last one, after its work, is checked at its
// default and minimum size, and every window is then closed with Cancel. The problems name `name`
// and `language`; a window other than the expected one is a problem too.
QStringList CutTextsOfModal(ScriptedDialogs& dialogs, const std::function<void()>& open,
                            const QList<ModalStep>& steps, const QString& name, const QString& language);

// The world of a fit check in `language` ("english" or "czech"): the program's language, the
// locale of its users (United States, Czech Republic), and a fixed "now" of 15 January 2027, late
// enough for fixtures dated at the end of 2026.
void UseWindowFitLanguage(TestEnvironment& env, const QString& language);
