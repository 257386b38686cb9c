#pragma once
// The skinned time slider of the media editor: a track with a thumb, and the cut ranges
// the user marks on it (a range is opened at the thumb and closed later). Thumb moves
// and whether the thumb lies right of an open range's start are posted to the parent as
// wxCusterEvent (EVT_SLIDER_POSITION, EVT_SLIDER_MARK). Pictures come from the current
// skin; a missing one counts as 0 x 0. Main thread only.
#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

struct SelRange {
    int start;  // pixel position of the beginning
    int end;    // pixel position of the end
    wxString label;
    int startTime;
    int endTime;
};

class VarnSlider : public wxWindow {
public:
    // The control is as wide as its pictures, or `size`'s width when they are wider (the
    // track is then cut); it never grows to `size`.
    VarnSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

    // Moves the thumb to value / 10,000 of the width.
    void SetValue(int value);
    // Opens a range at the thumb; `value` is kept as the range's start.
    void AddSelStartPos(int value);
    // Closes the open range at `end`, replacing every range it overlaps; ranges stay
    // sorted by startTime (equal ones in the order added).
    void AddSelEndPos(int end, const wxString& label, int startTime, int endTime);
    // Removes every range (all), or the index-th one; a negative index does nothing.
    void DeleteList(bool all, int index);
    // The index-th range in list order; outputs untouched for an index outside the list.
    void GetStartEndTime(int index, int& startTime, int& endTime, wxString& label) const;

    int GetThumbPos() const { return m_thumb; }
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    const std::vector<SelRange>& GetRanges() const { return m_ranges; }
    bool IsRangeOpen() const { return m_open; }

    // Draws the control into `dc` (what a paint shows).
    void Draw(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void PostMark();
    int TrackY() const;

    wxBitmap m_thumbPicture, m_trackPicture, m_beginMark, m_endMark, m_snapPicture, m_rangePiece,
        m_openMark;
    int m_thumb;
    std::vector<SelRange> m_ranges;
    int m_openStart = 0;
    int m_openStartPixel = 0;
    bool m_open = false;

    wxDECLARE_EVENT_TABLE();
};
