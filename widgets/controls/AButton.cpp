/*
 * Draws a skinned button from four pictures indexed by its state and turns mouse events into a
 * state, a latch and a posted click. OnMouseEvent swaps the Shift pictures and reports enter and
 * leave; while enabled it passes a release to HandleRelease and every other event to TrackPointer.
 * Both of these write m_state, m_pressing and m_latched, which Draw reads on the next paint.
 * PushDown, PopUp and Enable set the same fields from the owner's side.
 */
#include "AButton.h"

#include <wx/dcclient.h>

#include "PngBitmap.h"

wxBEGIN_EVENT_TABLE(AButton, wxWindow)
    EVT_MOUSE_EVENTS(AButton::OnMouseEvent)
    EVT_PAINT(AButton::OnPaint)
    EVT_MOUSE_CAPTURE_LOST(AButton::OnCaptureLost)
wxEND_EVENT_TABLE()

AButton::AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 bool processDownEvent, EnterLeaveCallback enterLeave)
    : wxWindow(parent, id, pos, size, 0, "panel"),
      m_processDownEvent(processDownEvent),
      m_enterLeave(enterLeave) {
    GetSize(&m_hitWidth, &m_hitHeight);
}

// Gives back the pointer if the button is destroyed mid-press.
AButton::~AButton() { ReleaseMouseIfHeld(); }

void AButton::SetImages(const wxString& normal, const wxString& hover, const wxString& down,
                        const wxString& disabled) {
    const wxString* files[4] = {&normal, &hover, &down, &disabled};
    // Slot order follows State, so m_images[m_state] in Draw picks the current state's picture.
    for (int i = 0; i < 4; ++i) m_images[i] = LoadPngBitmap(*files[i]);
    if (m_images[kNormal].IsOk()) SetSize(m_images[kNormal].GetWidth(), m_images[kNormal].GetHeight());
    Refresh(false);
}

void AButton::SetAlternateImages(const wxImage& normal, const wxImage& hover, const wxImage& down,
                                 const wxImage& disabled) {
    const wxImage* images[4] = {&normal, &hover, &down, &disabled};
    for (int i = 0; i < 4; ++i) m_alternateImages[i] = images[i]->IsOk() ? wxBitmap(*images[i]) : wxBitmap();
    // No refresh here: the set shows from a later paint once Shift or SetAlternate selects it.
    m_hasAlternate = true;
}

void AButton::SetAlternate(bool useAlternate) {
    m_showAlternate = useAlternate;
    Refresh(false);
}

void AButton::SetFontPos(int x, int y) {
    m_labelX = x;
    m_labelY = y;
    // Erasing the background clears the label drawn at its old position.
    Refresh(true);
}

void AButton::SetLabel(const wxString& label) {
    m_label = label;
    Refresh(false);
}

bool AButton::Enable(bool enable) {
    if (enable == m_enabled) return true;
    if (enable) {
        m_enabled = true;
        m_state = m_latched ? kDown : kNormal;
    } else {
        m_enabled = false;
        m_state = kDisabled;
        ReleaseMouseIfHeld();
    }
    Refresh(false);
    return true;
}

void AButton::PushDown() {
    m_latched = true;
    m_state = kDown;
    Refresh(false);
}

void AButton::PopUp() {
    m_latched = false;
    m_state = m_enabled ? kNormal : kDisabled;
    ReleaseMouseIfHeld();
    Refresh(false);
}

bool AButton::WasShiftDown() { return m_shiftDown; }

void AButton::Draw(wxDC& dc) const {
    const wxBitmap& picture = (m_showAlternate && m_hasAlternate) ? m_alternateImages[m_state] : m_images[m_state];
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
    if (!m_label.empty()) {
        dc.SetFont(GetFont());
        dc.DrawText(m_label, m_labelX, m_labelY);
    }
}

void AButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

void AButton::OnMouseEvent(wxMouseEvent& event) {
    // Shift swaps picture sets on any mouse event, except while the button shows pressed.
    if (m_hasAlternate && m_state != kDown && event.ShiftDown() != m_showAlternate) {
        m_showAlternate = event.ShiftDown();
        Refresh(false);
    }
    if (m_enterLeave) {
        if (event.Leaving()) m_enterLeave(GetParent(), 0);
        if (event.Entering()) m_enterLeave(GetParent(), 1);
    }
    if (m_enabled) {
        if (event.ButtonUp())
            HandleRelease(event);
        else
            TrackPointer(event);
    }
    // Repaints after every mouse event, since any branch above may have changed the state.
    Refresh(false);
}

void AButton::HandleRelease(const wxMouseEvent& event) {
    m_pressing = false;
    // Toggled first, so below m_latched true means the button was unlatched before this press.
    m_latched = !m_latched;
    ReleaseMouseIfHeld();
    // A release outside the hit area posts no click and leaves the button unlatched.
    if (!InHitArea(event.GetPosition())) {
        m_latched = false;
        return;
    }
    // Example with processDownEvent: an unlatched button toggles to true and ends hovered and
    // unlatched; a latched one toggles to false, takes the else branch and stays down and latched.
    // Without processDownEvent every click inside latches.
    if (m_processDownEvent && m_latched) {
        // The button was not latched: the owner decides whether it latches now.
        m_state = kHover;
        m_latched = false;
    } else {
        m_state = kDown;
        m_latched = true;
    }
    m_shiftDown = event.ShiftDown();
    PostClick();
}

void AButton::TrackPointer(const wxMouseEvent& event) {
    if (event.ButtonDown()) {
        m_pressing = true;
        m_state = kDown;
        // Capture keeps the release coming here even when the pointer is let go outside the
        // window.
        if (!HasCapture()) CaptureMouse();
    }
    // Used when the pointer is pressed outside the hit area or leaves.
    const int outside = (m_processDownEvent && m_latched) ? kDown : kNormal;
    if (m_pressing) {
        m_state = InHitArea(event.GetPosition()) ? kDown : outside;
    } else if (event.Entering()) {
        m_state = (m_processDownEvent && m_latched) ? kDown : kHover;
    } else if (event.Leaving()) {
        m_state = outside;
    }
    if (m_state == kNormal && !m_enabled) m_state = kDisabled;
}

bool AButton::InHitArea(const wxPoint& point) const {
    return point.x >= 0 && point.x < m_hitWidth && point.y >= 0 && point.y < m_hitHeight;
}

void AButton::ReleaseMouseIfHeld() {
    if (HasCapture()) ReleaseMouse();
}

void AButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the pointer mid-press: no release will come, so no click.
    m_pressing = false;
    m_state = m_latched ? kDown : (m_enabled ? kNormal : kDisabled);
    Refresh(false);
}

void AButton::PostClick() {
    wxWindow* parent = GetParent();
    if (!parent) return;
    // Heap-allocated because wxQueueEvent takes ownership of the event.
    wxQueueEvent(parent->GetEventHandler(), new wxCommandEvent(wxEVT_BUTTON, GetId()));
}
