#pragma once
// One item of the icon list control and its geometry in the icon views. GUI thread only.
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxImageList;

namespace VARNHOLT {

// Rectangles of an item in the item area's own (unscrolled) coordinates.
struct GeometryInfo {
    wxRect all;        // the whole item
    wxRect label;      // the caption
    wxRect icon;       // the picture with its 4-pixel margin on each side
    wxRect highlight;  // what a selected item fills
};

// How the list draws its items at the moment.
struct LineDrawStyle {
    wxImageList* images;  // the view's list, or null
    wxBrush highlightBrush;
    wxColour highlightText;
    wxColour text;
};

class wxListLineData {
public:
    wxString m_text;
    int m_image = -1;  // -1: no picture
    wxUIntPtr m_data = 0;
    bool m_highlighted = false;
    GeometryInfo m_gi;

    bool HasImage() const { return m_image != -1; }

    // Sizes the item for a view whose spacing (item width) is `spacing`. `textSize` is the
    // caption measured in the control's font (ignored for an empty caption), `picture` the
    // size of the item's picture (0 x 0 when the view has no image list). An item with
    // neither caption nor picture keeps the height of its previous layout.
    void CalculateSize(int spacing, const wxSize& textSize, const wxSize& picture);
    // Places the sized item with its top left corner at (x, y).
    void SetPosition(int x, int y, int spacing);
    // Draws the item; the caption is clipped to its label rectangle, so a caption wider
    // than the spacing is cut.
    void Draw(wxDC& dc, const LineDrawStyle& style) const;
};

}  // namespace VARNHOLT
