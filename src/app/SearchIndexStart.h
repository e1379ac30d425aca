#pragma once

class QWidget;

// The start's part in building missing search indexes: the connection made before the main
// window shows only asks for them (see SearchIndexes::HoldBackgroundBuilds), and the build begins
// once `window` has painted for the first time, so that the first paint never waits for it. A
// window that gets no paint (shown minimised, or covered) releases the build after a short while
// all the same.
void BuildSearchIndexesAfterFirstPaint(QWidget* window);
