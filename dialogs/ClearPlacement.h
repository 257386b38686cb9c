#pragma once
// Where a window opened beside another goes so that it leaves part of that window
// uncovered (its buttons, say). Plain geometry in screen pixels; any thread.
#include <wx/gdicmn.h>

// The top-left corner for a window of `size` next to `owner` (right of it, else left,
// below, above), inside `area` (the display's usable part) and `gap` pixels clear of
// `keepClear`. When no side has the room, the first side pushed back into `area` that
// still leaves `keepClear` uncovered; when none does, the right side pushed into `area`.
wxPoint PlaceClearOf(const wxRect& owner, const wxRect& keepClear, const wxSize& size, const wxRect& area, int gap);
