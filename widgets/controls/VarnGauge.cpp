/*
 * Draws a horizontal progress bar itself: a frame, a highlighted fill in proportion to value over
 * range, and the value written as "N %". SetRange and SetValue keep the value within 0..range and
 * ask for a repaint without erasing. The paint handler hands a buffered DC to Draw. Draw places
 * the text through the static TextPosition, which takes the value as a percentage.
 */
#include "VarnGauge.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(VarnGauge, wxControl)
    EVT_PAINT(VarnGauge::OnPaint)
wxEND_EVENT_TABLE()

VarnGauge::VarnGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos, const wxSize& size,
                     long style)
    : wxControl(parent, id, pos, size, (style & ~wxGA_HORIZONTAL) | wxBORDER_NONE, wxDefaultValidator, "gauge"),
      m_range(std::max(range, 1)) {
    // wxAutoBufferedPaintDC needs the paint background style. Draw covers the whole client area,
    // so no erase is wanted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString()));
    SetInitialSize(size);
}

void VarnGauge::SetRange(int range) {
    m_range = std::max(range, 1);
    // Shrinking the range pulls the value down with it. For example, value 80 with a new range of
    // 50 becomes 50. A range of 0 or less becomes 1, so Draw never divides by zero.
    m_value = std::min(m_value, m_range);
    Refresh(false);
}

void VarnGauge::SetValue(int value) {
    value = std::clamp(value, 0, m_range);
    // An unchanged value skips the repaint.
    if (value == m_value) return;
    m_value = value;
    Refresh(false);
}

wxPoint VarnGauge::TextPosition(int value, int width, int textWidth) {
    // For example, at width 200: value 10 gives 5*10+5 = 55, which is below 165, so x is 55. Value
    // 40 gives 205, so x is 165.
    int x = 5 * value + 5 < width - 35 ? 5 * value + 5 : width - 35;
    // A text wider than the 35 pixels kept free ("100 %") ends inside the frame all the same.
    x = std::max(1, std::min(x, width - 3 - textWidth));
    return wxPoint(x, 1);
}

void VarnGauge::Draw(wxDC& dc) const {
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The fill spans the inner width inside the 1-pixel frame, scaled by value/range, with the
    // product widened so it cannot overflow int. For example, width 102, value 50 and range 100
    // give 100*50/100 = 50 pixels.
    const int filled = static_cast<int>(static_cast<long long>(size.x - 2) * m_value / m_range);
    if (filled > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(1, 1, filled, size.y - 2);
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    // The value is clamped to 0 or more, so the unsigned cast keeps it unchanged.
    const wxString text = wxString::Format("%u %%", static_cast<unsigned>(m_value));
    const wxPoint at = TextPosition(m_value, size.x, dc.GetTextExtent(text).x);
    dc.DrawText(text, at.x, at.y);
}

void VarnGauge::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

wxSize VarnGauge::DoGetBestSize() const { return wxSize(100, 16); }
