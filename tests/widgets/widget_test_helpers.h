#pragma once
// Helpers for the widget GUI tests: a shown host frame that records the command events
// reaching it, synthetic mouse events, and PNG pictures made on the spot.
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "CusterEvent.h"

class HostFrame : public wxFrame {
public:
    struct Custer {
        int code;
        int value;
    };

    HostFrame() : wxFrame(nullptr, wxID_ANY, "host") {
        SetClientSize(600, 400);
        Show();
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
        Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCusterEvent& e) { custer.push_back({e.GetId(), e.GetInt()}); });
    }
    ~HostFrame() override = default;

    std::vector<int> clicks;
    std::vector<Custer> custer;
};

// Sends a mouse event straight to the window's handler, as the toolkit would.
inline void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftHeld = false,
                      bool shift = false, bool control = false) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftHeld;
    event.SetShiftDown(shift);
    event.SetControlDown(control);
    window->GetEventHandler()->ProcessEvent(event);
}

// A PNG of one colour, written for the test (no picture is taken from anywhere).
inline void WritePng(const std::string& path, int width, int height,
                     unsigned char r = 200, unsigned char g = 40, unsigned char b = 40) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

inline void RunPendingEvents() { wxTheApp->ProcessPendingEvents(); }

// What a widget's Draw(dc) puts into a `width` x `height` picture cleared to black.
template <typename Widget>
wxImage Rendered(Widget* widget, int width, int height) {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        widget->Draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
