#pragma once
// The skinned push button: one of four pictures (normal, hover, down, disabled) with an
// optional text over it. A click is posted to the parent as an ordinary button-click
// command event with the button's id, so the parent's handler runs later, never inside
// the mouse handler. Owners of a radio group latch one button with PushDown and release
// the others with PopUp. GUI thread only.
#include <wx/bitmap.h>
#include <wx/window.h>

class AButton : public wxWindow {
public:
    enum State { kNormal = 0, kHover = 1, kDown = 2, kDisabled = 3 };
    // Told (parent, 1) when the pointer enters and (parent, 0) when it leaves.
    using EnterLeaveCallback = void (*)(wxWindow* parent, int entered);

    // With processDownEvent a click never changes the latch by itself: the owner latches
    // and releases buttons when it handles the click. The size given here is the area in
    // which a release counts as a click, even after pictures resize the window.
    AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, bool processDownEvent = true,
            EnterLeaveCallback enterLeave = nullptr);
    ~AButton() override;

    // Loads the four PNG files (normal, hover, down, disabled) and takes the normal
    // picture's size. A missing file draws nothing; without a normal picture the window
    // keeps its size.
    void SetImages(const wxString& normal, const wxString& hover, const wxString& down,
                   const wxString& disabled);
    // A second set, shown while Shift is held.
    virtual void SetAlternateImages(const wxImage& normal, const wxImage& hover, const wxImage& down,
                                    const wxImage& disabled);
    virtual void SetAlternate(bool useAlternate);
    void SetFontPos(int x, int y);
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_label; }
    // Always returns true. The window itself stays enabled so that it keeps receiving
    // mouse events, which a disabled button ignores.
    bool Enable(bool enable = true) override;
    virtual void PushDown();
    virtual void PopUp();
    // The Shift key's state at the last click.
    virtual bool WasShiftDown();
    void SetProcessDownEvent(bool processDownEvent) { m_processDownEvent = processDownEvent; }

    int GetState() const { return m_state; }
    bool IsLatched() const { return m_latched; }
    bool IsButtonEnabled() const { return m_enabled; }

    // Draws what a paint shows: the picture of the state, then the label.
    void Draw(wxDC& dc) const;

protected:
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnMouseEvent(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
    void HandleRelease(const wxMouseEvent& event);
    void TrackPointer(const wxMouseEvent& event);
    bool InHitArea(const wxPoint& point) const;
    void ReleaseMouseIfHeld();
    void PostClick();

    wxBitmap m_images[4];
    wxBitmap m_alternateImages[4];
    bool m_hasAlternate = false;
    bool m_showAlternate = false;
    int m_state = kNormal;
    bool m_enabled = true;
    bool m_latched = false;
    bool m_pressing = false;
    bool m_processDownEvent;
    bool m_shiftDown = false;
    int m_hitWidth = 0;
    int m_hitHeight = 0;
    wxString m_label;
    int m_labelX = 0;
    int m_labelY = 0;
    EnterLeaveCallback m_enterLeave;

    wxDECLARE_EVENT_TABLE();
};
