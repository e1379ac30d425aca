#pragma once

class QWidget;

// Tells a start-up measurement when a window became visible. Only when the environment variable
// VOZLOG_SHOWN_FD names an open file descriptor: once the window's first paint has reached the
// screen, the line "shown" is written to that descriptor and it is closed. Without the variable
// nothing is watched. The variable is taken out of the environment and the descriptor is not
// inherited, so programs started later never see either.
void NotifyWhenFirstPainted(QWidget* window);
