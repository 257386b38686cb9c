#pragma once
// The progress bar of the progress and burn dialogs: a horizontal bar with its value
// written as "N %" beside the filled part. It draws everything itself (a native gauge
// gets no paint events of its own under GTK 3, so it could not add the text). Callers
// create it with range 100, so the value is a percentage. GUI thread only.
#include <wx/control.h>
#include <wx/gauge.h>

class VarnGauge : public wxControl {
public:
    VarnGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxGA_HORIZONTAL);

    void SetRange(int range);
    int GetRange() const { return m_range; }
    // Values outside 0..range are clamped; the text follows at the next paint.
    void SetValue(int value);
    int GetValue() const { return m_value; }

    // Where the percentage text starts, in the gauge's own coordinates, for a gauge of
    // `width` pixels: 5 pixels per percent plus 5, kept at least 35 pixels from the right,
    // and further left when a text `textWidth` pixels wide would not end 3 pixels inside.
    static wxPoint TextPosition(int value, int width, int textWidth = 0);
    // Draws the bar and the text into `dc` over the gauge's whole client area.
    void Draw(wxDC& dc) const;

protected:
    virtual void OnPaint(wxPaintEvent& event);
    wxSize DoGetBestSize() const override;

private:
    int m_range;
    int m_value = 0;

    wxDECLARE_EVENT_TABLE();
};
