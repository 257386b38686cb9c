#pragma once
// The progress dialog's side of a build: hands the build's reports to a window of type T
// as snapshots and its questions to the user through the job's question line.
//
// T is a wxWindow with, callable on the main thread:
//   void SetTaskInfo(const wxString&);  void SetTotalPos(int);
//   void SetCurrentTaskInfo(const wxString&);  void SetCurrentPos(int);
// and, callable from the generation thread, the job's question line:
//   QuestionLine& Questions();
// T handles EVT_GENERATE_QUESTION (integer 0: yes/no box, 1: retry/ignore/cancel box,
// the string is the question) and answers it with the button's id (a wxID_* value)
// through Questions().Answer. A stop of the line answers cancel.
#include <memory>
#include <mutex>

#include <wx/defs.h>
#include <wx/string.h>
#include <wx/window.h>

#include "CusterEvent.h"
#include "IdvdGenerateSink.h"
#include "JobProgress.h"
#include "QuestionLine.h"

template <class T>
class tSimpleGeSink : public IdvdGenerateSink {
public:
    explicit tSimpleGeSink(T* window) : m_window(window), m_progress(std::make_shared<Progress>()) {}

    // Display calls come from the generation thread and the tools' reader threads. Each
    // goes into the snapshot; one snapshot at a time is on its way to the main thread,
    // which alone touches the window, so a tool reporting many times a second does not
    // flood the event loop.
    void SetTaskInfo(const char* text) override {
        const wxString copy = wxString::FromUTF8(text ? text : "");
        Report([&copy](JobProgress& p) {
            p.task = copy;
            p.reported |= JobProgress::TASK;
        });
    }
    void SetTotalPos(int percent) override {
        Report([percent](JobProgress& p) {
            p.total = percent;
            p.reported |= JobProgress::TOTAL;
        });
    }
    void SetCurrentTaskInfo(const char* text) override {
        const wxString copy = wxString::FromUTF8(text ? text : "");
        Report([&copy](JobProgress& p) {
            p.currentTask = copy;
            p.reported |= JobProgress::CURRENT_TASK;
        });
    }
    void SetCurrentPos(int percent) override {
        Report([percent](JobProgress& p) {
            p.current = percent;
            p.reported |= JobProgress::CURRENT;
        });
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
    // Shared with the snapshot's way to the main thread, which may outlive the sink.
    struct Progress {
        std::mutex lock;
        JobProgress latest;     // what was reported since the last snapshot was taken
        bool onItsWay = false;  // a snapshot is posted and not yet taken
    };

    template <class F>
    void Report(F change) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(m_progress->lock);
            change(m_progress->latest);
            post = !m_progress->onItsWay;
            m_progress->onItsWay = true;
        }
        if (!post) return;
        m_window->CallAfter([w = m_window, progress = m_progress] {
            JobProgress snapshot;
            {
                std::lock_guard<std::mutex> lock(progress->lock);
                snapshot = progress->latest;
                progress->latest.reported = 0;
                progress->onItsWay = false;
            }
            snapshot.ShowOn(*w);
        });
    }

    int Ask(int kind, const char* text) {
        const wxString question = wxString::FromUTF8(text ? text : "");
        return m_window->Questions().Ask(
            [this, kind, &question] { PostCusterEvent(m_window, EVT_GENERATE_QUESTION, kind, question); },
            wxID_CANCEL);
    }

    T* m_window;
    std::shared_ptr<Progress> m_progress;
};
