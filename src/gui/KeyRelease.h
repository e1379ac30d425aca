#pragma once

class QKeyEvent;

// A key that acts on its release acts only where it was pressed. The release of a key pressed
// elsewhere arrives without its press: the Enter that closed a message box or a dialog, or the
// Esc that closed a drop-down list, is released in the window below, in whatever control has the
// focus there. Every window that acts on a key's release asks this first.
//
// True when `release`, the key release being delivered now, reached the control that its press
// reached: the press was not taken by another window, a pop-up or a shortcut, and the focus stayed
// where it was.
bool ReleasedWherePressed(const QKeyEvent* release);
