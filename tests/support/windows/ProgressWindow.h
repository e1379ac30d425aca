#pragma once

class QWidget;

// The progress window of long work while it shows; none otherwise.
QWidget* VisibleProgressWindow();
