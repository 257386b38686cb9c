/*
 * A skinned time slider drawn from pictures: a track, a thumb, and begin and end marks for each
 * cut range. SetValue or a mouse click or drag moves the thumb. Each such move posts
 * EVT_SLIDER_MARK to the parent, and mouse moves also post EVT_SLIDER_POSITION. AddSelStartPos
 * opens a range at the thumb and AddSelEndPos closes it, dropping the ranges it overlaps and
 * keeping the list ordered by startTime. The open start's pixel, kept by AddSelStartPos, is shared
 * by Draw, PostMark and DeleteList.
 */
#include "VarnSlider.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "CusterEvent.h"
#include "PngBitmap.h"

wxBEGIN_EVENT_TABLE(VarnSlider, wxWindow)
    EVT_PAINT(VarnSlider::OnPaint)
    EVT_MOUSE_EVENTS(VarnSlider::OnMouse)
wxEND_EVENT_TABLE()

VarnSlider::VarnSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, 0, wxPanelNameStr),
      m_thumbPicture(LoadSkinPicture("sliderblock.png")),
      m_trackPicture(LoadSkinPicture("sliderfore.png")),
      m_beginMark(LoadSkinPicture("cut-begin.png")),
      m_endMark(LoadSkinPicture("cut-end.png")),
      m_snapPicture(LoadSkinPicture("snap.png")),
      m_rangePiece(LoadSkinPicture("sliderfore-y.png")),
      m_openMark(LoadSkinPicture("cut-begin-x.png")),
      m_thumb(BitmapWidth(m_beginMark)) {
    // The pictures stack vertically: snap picture on top, then the thumb, then the marks below the
    // track. A missing picture adds 0.
    const int height = BitmapHeight(m_thumbPicture) + BitmapHeight(m_beginMark) + BitmapHeight(m_snapPicture);
    int width = BitmapWidth(m_trackPicture) + BitmapWidth(m_beginMark) + BitmapWidth(m_endMark);
    // The track is cut only when a non-negative size width is narrower than the pictures. It keeps
    // room for two begin-mark widths. If it cannot be cut (too narrow, or not loaded), the track
    // is dropped. wxDefaultSize's -1 never cuts.
    if (size.x >= 0 && width > size.x) {
        const int trackWidth = size.x - 2 * BitmapWidth(m_beginMark);
        if (trackWidth > 0 && m_trackPicture.IsOk() && trackWidth <= m_trackPicture.GetWidth())
            m_trackPicture = m_trackPicture.GetSubBitmap(wxRect(0, 0, trackWidth, m_trackPicture.GetHeight()));
        else
            m_trackPicture = wxBitmap();
        width = size.x;
    }
    SetSize(width, height);
}

void VarnSlider::SetValue(int value) {
    const int width = GetSize().x;
    // The value is in ten-thousandths of the width. For example, value 5000 at width 300 puts the
    // thumb at 150.
    m_thumb = static_cast<int>(static_cast<double>(value * width) * 0.0001);
    PostMark();
    Refresh();
}

void VarnSlider::AddSelStartPos(int value) {
    m_openStart = value;
    // The thumb's pixel, not `value`, is what Draw marks and PostMark compares against.
    m_openStartPixel = m_thumb;
    m_open = true;
    Refresh();
}

void VarnSlider::AddSelEndPos(int end, const wxString& label, int startTime, int endTime) {
    const int start = m_openStart;
    // A kept range r is dropped when the new range starts before r and reaches r's start, or
    // starts inside r. Against 50..80: 40..60 and 80..90 overlap, but 81..90 does not.
    auto overlaps = [start, end](const SelRange& r) {
        return (start < r.start && end >= r.start) || (start >= r.start && start <= r.end);
    };
    m_ranges.erase(std::remove_if(m_ranges.begin(), m_ranges.end(), overlaps), m_ranges.end());
    // Inserting before the first range with a later startTime puts equal startTimes after the
    // existing ones.
    auto later = std::find_if(m_ranges.begin(), m_ranges.end(),
                              [startTime](const SelRange& r) { return r.startTime > startTime; });
    m_ranges.insert(later, SelRange{start, end, label, startTime, endTime});
    m_open = false;
    Refresh();
}

void VarnSlider::DeleteList(bool all, int index) {
    if (all) {
        m_ranges.clear();
    } else {
        // An index past the end removes nothing but still reaches the empty-list reset below.
        if (index < 0) return;
        if (index < GetRangeCount()) m_ranges.erase(m_ranges.begin() + index);
    }
    // With no range left, the mark of the last opened start has nothing to refer to.
    if (m_ranges.empty()) {
        m_openStart = 0;
        m_openStartPixel = 0;
        m_open = false;
    }
    Refresh();
}

void VarnSlider::GetStartEndTime(int index, int& startTime, int& endTime, wxString& label) const {
    if (index < 0 || index >= GetRangeCount()) return;
    const SelRange& range = m_ranges[index];
    startTime = range.startTime;
    endTime = range.endTime;
    label = range.label;
}

int VarnSlider::TrackY() const { return BitmapHeight(m_thumbPicture) / 4 + BitmapHeight(m_snapPicture); }

void VarnSlider::Draw(wxDC& dc) {
    const int beginWidth = BitmapWidth(m_beginMark);
    const int pieceWidth = BitmapWidth(m_rangePiece);
    const int trackY = TrackY();
    const int markY = trackY + BitmapHeight(m_trackPicture);
    if (m_trackPicture.IsOk()) dc.DrawBitmap(m_trackPicture, beginWidth, trackY, false);
    for (const SelRange& range : m_ranges) {
        // A range is drawn in whole pieces, and a remainder shorter than one piece stays undrawn.
        // For example, 50 pixels with an 8-wide piece draws 6 pieces, covering 48 pixels.
        const int pieces = pieceWidth > 0 ? (range.end - range.start) / pieceWidth : 0;
        for (int k = 0; k < pieces; ++k)
            dc.DrawBitmap(m_rangePiece, range.start + beginWidth + k * pieceWidth, trackY, false);
        if (m_beginMark.IsOk()) dc.DrawBitmap(m_beginMark, range.start, markY, true);
        if (m_endMark.IsOk()) dc.DrawBitmap(m_endMark, range.end + pieceWidth, markY, true);
    }
    // The open mark stays drawn after AddSelEndPos, because only DeleteList resets m_openStart,
    // and only once the list is empty.
    if (m_openStart > 0 && m_openMark.IsOk()) dc.DrawBitmap(m_openMark, m_openStartPixel, markY, true);
    // Draw changes state here: a thumb at 0 is moved to just right of the begin mark.
    if (m_thumb == 0) m_thumb = beginWidth;
    const int width = GetSize().x;
    const int thumbWidth = BitmapWidth(m_thumbPicture);
    // The thumb picture is pulled left so it never crosses the right edge.
    const int x = m_thumb + thumbWidth >= width ? width - thumbWidth : m_thumb;
    if (m_thumbPicture.IsOk()) dc.DrawBitmap(m_thumbPicture, x, BitmapHeight(m_snapPicture), true);
}

void VarnSlider::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

void VarnSlider::OnMouse(wxMouseEvent& event) {
    if (event.LeftDown() || event.Dragging()) {
        // The thumb follows the pointer's x without clamping.
        m_thumb = event.GetX();
        PostMark();
        const int width = GetSize().x;
        // C++ keeps the sign of the dividend, so a drag left of the control posts a
        // negative position. A control without pictures may be 0 wide.
        PostCusterEvent(GetParent(), EVT_SLIDER_POSITION, width > 0 ? m_thumb % width : m_thumb);
        Refresh();
    } else if (event.LeftUp()) {
        // -1 on release tells the parent the drag has ended.
        PostCusterEvent(GetParent(), EVT_SLIDER_POSITION, -1);
    }
    event.Skip();
}

void VarnSlider::PostMark() {
    // Posts 1 only while a range is open and the thumb lies right of its start pixel, otherwise
    // -1.
    PostCusterEvent(GetParent(), EVT_SLIDER_MARK, m_open && m_thumb > m_openStartPixel ? 1 : -1);
}
