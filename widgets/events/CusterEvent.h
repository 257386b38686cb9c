#pragma once
// The one notification type the system sends between threads and windows. The event's
// id is the code below, its integer the value and its string a text (questions only).
// Post it with PostCusterEvent from any thread; the handler runs later on the main thread.
#include <wx/event.h>

enum CusterEventCode {
    EVT_DRIVE_LIST_READY = 10084,
    EVT_BURN_PROGRESS = 10085,        // percent; 101 finished; -1 failed
    EVT_PREVIEW_POSITION = 10090,     // slider step
    EVT_EDIT_PREVIEW_POSITION = 10091,
    EVT_SLIDER_POSITION = 10092,      // thumb x modulo width; -1 on release
    EVT_SLIDER_MARK = 20000,          // 1 right of an open cut start, else -1
    EVT_LANGUAGE_CHANGED = 20001,
    EVT_QUALITY_CHANGED = 20002,
    EVT_GENERATE_QUESTION = 20008,    // 0 yes/no, 1 retry/ignore/cancel; the text
    EVT_WAIT_FOR_DISC = 20050,
};

class wxCusterEvent;
wxDECLARE_EVENT(wxEVT_COMMAND_CUSTEREVENT, wxCusterEvent);

class wxCusterEvent : public wxCommandEvent {
public:
    explicit wxCusterEvent(wxEventType commandType = wxEVT_NULL, int id = 0);
    wxCusterEvent(const wxCusterEvent& other);
    ~wxCusterEvent() override;
    wxEvent* Clone() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxCusterEvent);
};

typedef void (wxEvtHandler::*wxCusterEventFunction)(wxCusterEvent&);
#define wxCusterEventHandler(func) wxEVENT_HANDLER_CAST(wxCusterEventFunction, func)
// Event-table entry for one code.
#define EVT_CUSTER_EVENT(code, func) \
    wx__DECLARE_EVT1(wxEVT_COMMAND_CUSTEREVENT, code, wxCusterEventHandler(func))

// Queues a copy of the event on `target` (thread-safe; the text is deep-copied). A null
// target posts nothing.
void PostCusterEvent(wxEvtHandler* target, int code, int value, const wxString& text = wxString());
