#pragma once
// The progress dialog's side of a build: forwards the build's reports to a window of
// type T and turns its questions into message boxes on the main thread.
//
// T is a wxWindow with, callable on the main thread:
//   void SetTaskInfo(const wxString&);  void SetTotalPos(int);
//   void SetCurrentTaskInfo(const wxString&);  void SetCurrentPos(int);
// and the answer words a question handler fills on the main thread:
//   std::atomic<bool> m_answered;  std::atomic<int> m_answer;  (a wxID_* value)
// and, callable from any thread, whether the job is being stopped:
//   bool StopRequested() const;
// T handles EVT_GENERATE_QUESTION (integer 0: yes/no box, 1: retry/ignore/cancel box,
// the string is the question), stores the button's id in m_answer and then sets
// m_answered.
#include <atomic>
#include <chrono>
#include <thread>

#include <wx/defs.h>
#include <wx/string.h>
#include <wx/window.h>

#include "CusterEvent.h"
#include "IdvdGenerateSink.h"

template <class T>
class tSimpleGeSink : public IdvdGenerateSink {
public:
    explicit tSimpleGeSink(T* window) : m_window(window) {}

    // Display calls come from the generation thread and the tools' reader threads:
    // they are handed to the main thread, which alone touches the window.
    void SetTaskInfo(const char* text) override {
        const wxString copy = wxString::FromUTF8(text ? text : "");
        m_window->CallAfter([w = m_window, copy] { w->SetTaskInfo(copy); });
    }
    void SetTotalPos(int percent) override {
        m_window->CallAfter([w = m_window, percent] { w->SetTotalPos(percent); });
    }
    void SetCurrentTaskInfo(const char* text) override {
        const wxString copy = wxString::FromUTF8(text ? text : "");
        m_window->CallAfter([w = m_window, copy] { w->SetCurrentTaskInfo(copy); });
    }
    void SetCurrentPos(int percent) override {
        m_window->CallAfter([w = m_window, percent] { w->SetCurrentPos(percent); });
    }

    // Generation thread only; returns once the user has answered, or with no and cancel
    // as soon as the job is stopped (the main thread may be waiting for this thread then,
    // so no answer would ever come).
    int ShowMsgBoxYesNo(const char* text) override {
        return Ask(0, text) == wxID_YES ? SINK_ANSWER_YES : SINK_ANSWER_NO;
    }
    int ShowMsgBoxRetryIgnoreCancel(const char* text) override {
        switch (Ask(1, text)) {
        case wxID_RETRY: return SINK_ANSWER_RETRY;
        case wxID_IGNORE: return SINK_ANSWER_IGNORE;
        default: return SINK_ANSWER_CANCEL;
        }
    }

private:
    int Ask(int kind, const char* text) {
        // The flag is cleared before the question goes out, so a quick answer is not lost.
        m_window->m_answered = false;
        PostCusterEvent(m_window, EVT_GENERATE_QUESTION, kind, wxString::FromUTF8(text ? text : ""));
        while (!m_window->m_answered) {
            if (m_window->StopRequested()) return wxID_CANCEL;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_window->m_answer;
    }

    T* m_window;
};
