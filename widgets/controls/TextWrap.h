#pragma once
// Breaks a text into lines no wider than a given width, for texts a window draws or shows
// in a label of fixed width. Lines break at blanks; Chinese and Japanese, written without
// blanks, break between any two of their characters, except before the punctuation that
// may not open a line ("。", "、", "」"...). A word wider than the width alone is broken
// between characters. Line breaks already in the text stay. Also what such a text takes
// on a label of fixed size, and its drawn size. Main thread (measures with the toolkit's
// text extents).
#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxWindow;

// `textWidth` gives the width of a piece of text in the font it is drawn in.
wxString WrapText(const wxString& text, int width, const std::function<int(const wxString&)>& textWidth);
// The same, measured in the font `dc` draws with.
wxString WrapText(const wxString& text, int width, wxDC& dc);
// The same, measured in `window`'s font.
wxString WrapText(const wxString& text, int width, wxWindow* window);

// `text` wrapped to `box`'s width and kept to the lines its height shows whole (the first
// line always), for a label whose size the layout fixes: a line that does not fit would be
// cut through its letters. `lineHeight` gives the height of one line of text. When lines
// are left out *whole is false, and the caller shows the whole text elsewhere; a kept line
// that stops short of a line of `text` ends in "…".
wxString WrapToFit(const wxString& text, const wxSize& box, const std::function<int(const wxString&)>& textWidth,
                   const std::function<int(const wxString&)>& lineHeight, bool* whole);
// The same, measured in `label`'s font and fitted to its size.
wxString WrapToFit(const wxString& text, wxWindow* label, bool* whole);

// The size `label`'s text takes drawn in the label's own font. The toolkit's best size
// may still be that of an earlier font, and may stand lower than lines of Chinese or
// Japanese beside empty ones.
wxSize DrawnTextSize(wxWindow* label);
