#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <wx/app.h>
#include <wx/frame.h>

#include "tSimpleGeSink.h"

namespace {

// Stands in for the progress dialog: records what it shows and answers questions with
// a prepared button.
class FakeProgressWindow : public wxFrame {
public:
    FakeProgressWindow() : wxFrame(nullptr, wxID_ANY, "progress") {
        Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCusterEvent& e) {
            if (e.GetId() != EVT_GENERATE_QUESTION) return;
            kinds.push_back(e.GetInt());
            texts.push_back(e.GetString());
            if (!answers) return;
            questions.Answer(nextAnswer);
        });
    }
    void SetTaskInfo(const wxString& t) { task = t; }
    void SetTotalPos(int p) { total = p; }
    void SetCurrentTaskInfo(const wxString& t) { subTask = t; }
    void SetCurrentPos(int p) {
        current = p;
        currentsShown.push_back(p);
    }
    QuestionLine& Questions() { return questions; }

    QuestionLine questions;
    int nextAnswer = wxID_YES;
    bool answers = true;  // false: the questions stay unanswered
    std::vector<int> kinds;
    std::vector<wxString> texts;
    wxString task, subTask;
    int total = -1, current = -1;
    std::vector<int> currentsShown;
};

// Runs `work` on a worker thread while the main thread keeps handling events.
template <class F>
void RunOnWorker(F work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    worker.join();
    wxTheApp->ProcessPendingEvents();
}

}  // namespace

TEST(SimpleGeSink, DisplayCallsReachTheWindowOnTheMainThread) {
    auto* window = new FakeProgressWindow;
    tSimpleGeSink<FakeProgressWindow> sink(window);
    RunOnWorker([&] {
        sink.SetTaskInfo("Converting");
        sink.SetTotalPos(12);
        sink.SetCurrentTaskInfo("Title 1 of 2");
        sink.SetCurrentPos(40);
    });
    EXPECT_EQ("Converting", window->task);
    EXPECT_EQ(12, window->total);
    EXPECT_EQ("Title 1 of 2", window->subTask);
    EXPECT_EQ(40, window->current);
    window->Destroy();
}

// A tool reports many times a second: what the main thread has not shown yet is shown
// once, as the latest of each report; what was not reported stays as the window has it.
TEST(SimpleGeSink, ReportsReachTheWindowAsOneSnapshotOfTheLatest) {
    auto* window = new FakeProgressWindow;
    tSimpleGeSink<FakeProgressWindow> sink(window);
    std::thread reporter([&] {
        sink.SetTaskInfo("Converting");
        for (int percent = 1; percent <= 500; ++percent) sink.SetCurrentPos(percent % 101);
    });
    reporter.join();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(std::vector<int>{500 % 101}, window->currentsShown);
    EXPECT_EQ("Converting", window->task);
    EXPECT_EQ(-1, window->total) << "never reported";
    EXPECT_EQ("", window->subTask) << "never reported";

    std::thread next([&] { sink.SetTotalPos(9); });
    next.join();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(9, window->total);
    EXPECT_EQ(1u, window->currentsShown.size()) << "a snapshot holds only what was reported since the last";
    window->Destroy();
}

TEST(SimpleGeSink, QuestionsBlockUntilAnsweredAndMapTheButtons) {
    auto* window = new FakeProgressWindow;
    tSimpleGeSink<FakeProgressWindow> sink(window);
    struct {
        int kind;
        int button;
        int expected;
    } cases[] = {
        {0, wxID_YES, SINK_ANSWER_YES},      {0, wxID_NO, SINK_ANSWER_NO},
        {1, wxID_RETRY, SINK_ANSWER_RETRY},  {1, wxID_IGNORE, SINK_ANSWER_IGNORE},
        {1, wxID_CANCEL, SINK_ANSWER_CANCEL}, {1, wxID_CLOSE, SINK_ANSWER_CANCEL},
    };
    for (const auto& c : cases) {
        window->nextAnswer = c.button;
        int got = -100;
        RunOnWorker([&] {
            got = c.kind == 0 ? sink.ShowMsgBoxYesNo("Skip it?") : sink.ShowMsgBoxRetryIgnoreCancel("Missing");
        });
        EXPECT_EQ(c.expected, got) << "button " << c.button;
        EXPECT_EQ(c.kind, window->kinds.back());
    }
    EXPECT_EQ("Skip it?", window->texts.front());
    window->Destroy();
}

// The main thread may be blocked waiting for the job to end: a stop must free a worker
// that waits for an answer which will never come.
TEST(SimpleGeSink, AStopEndsAnUnansweredQuestion) {
    for (int kind : {0, 1}) {
        auto* window = new FakeProgressWindow;  // a stop is for good: a fresh job each time
        window->answers = false;
        tSimpleGeSink<FakeProgressWindow> sink(window);
        std::atomic<int> got{-100};
        std::thread worker([&] { got = kind == 0 ? sink.ShowMsgBoxYesNo("Go on?") : sink.ShowMsgBoxRetryIgnoreCancel("Missing"); });
        wxMilliSleep(100);
        EXPECT_EQ(-100, got.load()) << "still waiting";
        window->questions.Stop();
        worker.join();  // without the stop this would never return
        EXPECT_EQ(kind == 0 ? int{SINK_ANSWER_NO} : int{SINK_ANSWER_CANCEL}, got.load());
        window->Destroy();
    }
}
