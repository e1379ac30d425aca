#pragma once

// Where the user's input goes while the program cannot take it yet: the one rule of the program's
// input, for every window.
//
// Keys, mouse buttons and the wheel reach the program's windows in the order they were given, and
// none is dropped because the program was busy or a window was opening:
// - A window that an action opens (a dialog, a box, another window) is shown at once but becomes
//   active only when the window system gets to it; until then the keys go to the window below,
//   which a modal window blocks and which would drop them. Keys given between the action and the
//   activation of the window it opened are held and reach that window, in their order, once it is
//   active: what is typed right after the key that opens an editor goes into the editor, and a
//   box's Return or Esc answers it. This holds however long the window takes to build (the first
//   time it opens in a run) and whatever started the action: a key, a button, or a command chosen
//   in a menu (the main menu, a tool button's menu, a context menu), whose pop-up gives the
//   keyboard up as the command starts: the keys the window system still reports to the closed
//   pop-up count as given in the window it belongs to. Clicks given on the opening window itself
//   follow the keys held before them. A window that takes no focus (a splash, a tool window, a
//   pop-up, one shown without activation) opens nothing in this sense, and one the window system
//   has not activated within a second counts as active.
// - While long work runs with nothing of it shown (quick work, and the moment before its progress
//   shows), all input is held, and it is handed over once the work has returned and its caller has
//   gone on, so that no command starts half-way through the work. What the work shows (its
//   progress, a question it asks) takes the input given once it shows; what was held before waits
//   for the end of the work, and a key or button pressed before and released after gets its
//   release held too, so that nothing stays held down.
// - Held input is handed over one event at a time: keys to the window that is active then (a box
//   the work's end showed, a window opened meanwhile, or the window they were given in), clicks and
//   the wheel to the place they were given. A click whose window a box covers by then waits until
//   the box is answered (the box's own input goes on meanwhile). Should a handed-over event open a
//   window, the rest waits for that window to be active and goes there.
// - Input given on a window that a modal window covered already is dropped, as it always is.
// - The window that has the keyboard stays the active one: a window that closes before the window
//   manager gave it the keyboard leaves it on the window below, which Qt would otherwise count as
//   inactive (no focus event comes for it). A window that is opening is never made active this
//   way, ahead of the keys given before it: its own focus event comes after them.
//
// The window system's events are seen before Qt hands them to its windows, so that keys meant for
// a window that is opening are not lost to the window below (and, on X, before Qt reads them, so
// that those reported to a closed pop-up are not lost with its window). Window thread only.
namespace HeldInput
{

// Long work that holds the input while nothing of it shows.
class Work
{
public:
    virtual ~Work() = default;
    virtual bool holdsInput() const = 0;
};

// The work has begun: from now on input is held while work.holdsInput() says so.
void beginWork(const Work* work);
// Something of the work shows (its progress, a question) and takes the input given from now on;
// what was held waits for the end of the work.
void workShows();
// The work has returned: what it held goes on once the window thread is free again.
void endWork(const Work* work);

// For tests: how long a shown window may take to become active before it counts as active
// (milliseconds), and the program's own bound.
void setActivationBoundForTesting(int milliseconds);
constexpr int kActivationBoundMilliseconds = 1000;

} // namespace HeldInput
