#pragma once
// The media editor's preview callback: the player calls it on its own thread after every
// refresh; it posts the position as EVT_EDIT_PREVIEW_POSITION to the editor window.

// `window` is the media editor (a wxEvtHandler) or null. Posts -2 once the position is
// past the length, 0 when the position step (position x 10000 / length) has not changed
// since the last post, else the new step.
void staticPlayView(void* window);

// The value staticPlayView posts for a position and length; false when there is nothing
// to post (no length yet). `last` is the step posted before and is updated.
bool EditPreviewValue(double position, double length, int* last, int* value);
