#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;
class ScriptedDialogs;
class TestEnvironment;

// Whether a window shows every text whole. A text is cut when its width (or height) in its
// widget's font exceeds the room the style gives it inside the widget:
// - buttons, check boxes and radio buttons: their text (and icon) in the contents rectangle;
// - labels: their text in the contents rectangle; a wrapped label needs the height it asks for;
// - combo boxes: every item's text in the edit field, and what is typed into an editable one;
//   spin boxes and date fields: the shown value, number spin boxes also their least and greatest;
// - group boxes: their title; tab bars: every tab's text within its tab, every tab within the bar;
// - line edits: one line's height and the value they hold; one that takes at most a dozen
//   characters (a number, a code) also that many digits;
// - status bar panels: their text whole on one line;
// - lists (tree, table and list views): every cell's text of every shown column in its column's
//   width (an elided text is cut; a column of free text the user can widen may elide once it
//   shows its caption and 100 pixels), over the rows a user can bring into view; a column the list
//   cannot scroll to is cut; the list itself as wide as its captions (up to kLeastListWidth) and
//   as tall as two rows.
// CutTextsAtDefaultAndMinimum also finds a list whose first column of figures (all numbers, an
// amount) is in view at the default size and no longer at the minimum size.
// Only what is visible counts; pages of tab widgets and stacked widgets are checked each in
// turn. Every problem names the widget (object name, else class and its parent's name), the
// text and the room it needs and has.
QStringList CutTexts(QWidget* window);

// The buttons of `window` that show only a picture and no tooltip says what they do: a user meets
// an unnamed control. The buttons of every page count, also of pages not shown; a button hidden
// otherwise does not.
QStringList UnexplainedButtons(QWidget* window);

// Checks `window` as it opens (its default size) and shrunk to its minimum size, for
// accelerators that two of its items share (ClashingAccelerators) and for buttons that show only a
// picture without a tooltip (UnexplainedButtons); each problem
// is prefixed with "<windowName> [<language>, default|minimum]". The window is shown first when
// it is not; it is left at its minimum size.
QStringList CutTextsAtDefaultAndMinimum(QWidget* window, const QString& windowName, const QString& language);

// The languages every window is checked in.
inline const QStringList kWindowFitLanguages{QStringLiteral("english"), QStringLiteral("czech")};

// A window of a guard test's table is opened the way the program opens it by a function that
// calls the check it is given with the window while it is open.
using WindowCheck = std::function<void(QWidget*)>;
using WindowOpener = std::function<void(const WindowCheck&)>;

// A modal window's next showing through the scripted dialogs answered by `check`, then closed
// unanswered.
void CheckWhenShown(ScriptedDialogs& dialogs, const WindowCheck& check);

// One modal window on the way to the one checked, or that one: its class, and what is done in it
// (opening the next one; for the last, whatever it is to show when checked).
struct ModalStep {
    const char* className;
    std::function<void(QDialog*)> work = {};
};

// Opens modal windows through `dialogs` as the program does: `show` shows the first window of
// `steps`, whose work shows the next, and so on; the last one, after its work, goes to `check`.
// Every window is closed unanswered. A window other than the expected one fails the test.
void CheckModalChain(ScriptedDialogs& dialogs, const QList<ModalStep>& steps, const WindowCheck& check,
                     const std::function<void()>& show);

// A window of a guard test's table: its name and how the program opens it.
struct FitWindow {
    const char* name;
    std::function<void(ScriptedDialogs& dialogs, const WindowCheck& check)> open;
};

// A window of a guard test's table that the program's command `command` opens modally, with the
// windows of `steps` one from the other (CheckModalChain); the last one is checked.
FitWindow CommandWindow(const char* name, const QString& command, const QList<ModalStep>& steps);

// The program's language `language` ("english" or "czech") with the locale of its users (United
// States, Czech Republic).
void UseWindowFitLanguage(TestEnvironment& env, const QString& language);

// The rows of a guard test's table: one per window and language, with the columns "window" (its
// index) and "language".
void AddWindowFitRows(const QList<FitWindow>& windows);

// The guard check of the running row: opens the row's window in its language, with the locale of
// its users, and fails the test with every cut text at its default and minimum size
// (CutTextsAtDefaultAndMinimum) and whatever `more` finds at its default size. The program makes
// most windows once for the run and the language may change in between, so the window is shown in
// the other language first. Leaves the default locale as it found it.
void VerifyWindowFitRow(TestEnvironment& env, const QList<FitWindow>& windows,
                        const std::function<QStringList(QWidget*)>& more = {});
