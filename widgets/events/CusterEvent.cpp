/*
 * Defines the wxCusterEvent type and class, and the helper that queues a copy of the event on a
 * target handler for later processing.
 */
#include "CusterEvent.h"

wxDEFINE_EVENT(wxEVT_COMMAND_CUSTEREVENT, wxCusterEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxCusterEvent, wxCommandEvent);

wxCusterEvent::wxCusterEvent(wxEventType commandType, int id) : wxCommandEvent(commandType, id) {}

wxCusterEvent::wxCusterEvent(const wxCusterEvent& other) : wxCommandEvent(other) {}

wxCusterEvent::~wxCusterEvent() = default;

// Clone must return the derived class, since queued events are copied through it.
wxEvent* wxCusterEvent::Clone() const { return new wxCusterEvent(*this); }

void PostCusterEvent(wxEvtHandler* target, int code, int value, const wxString& text) {
    if (!target) return;
    wxCusterEvent event(wxEVT_COMMAND_CUSTEREVENT, code);
    event.SetInt(value);
    // The text is deep-copied so the queued event shares no string buffer with the posting thread.
    event.SetString(text.Clone());
    // wxQueueEvent takes ownership of the clone.
    wxQueueEvent(target, event.Clone());
}
