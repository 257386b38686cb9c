/*
 * Checks PostCusterEvent and wxCusterEvent. A posted event is queued rather than handled inside
 * the call. Once pending events are processed, it reaches a handler bound to the target in posting
 * order, carrying the code as its id, the value as GetInt and the text as GetString. Sink is a
 * frame that records each event it receives. Further tests post with a null target and from a
 * worker thread, and check that Clone keeps type, id, integer and string.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "CusterEvent.h"

namespace {

// One received event, holding the id, integer and string read in the handler.
struct Received {
    int code;
    int value;
    wxString text;
};

class Sink : public wxFrame {
public:
    Sink() : wxFrame(nullptr, wxID_ANY, "sink") {
        Bind(wxEVT_COMMAND_CUSTEREVENT, [this](wxCusterEvent& ce) {
            received.push_back({ce.GetId(), ce.GetInt(), ce.GetString()});
        });
    }
    std::vector<Received> received;
};

}  // namespace

TEST(CusterEvent, ArrivesLaterInPostingOrderWithItsOwnValues) {
    Sink* sink = new Sink;
    PostCusterEvent(sink, EVT_BURN_PROGRESS, 10);
    PostCusterEvent(sink, EVT_BURN_PROGRESS, 20, "second");
    PostCusterEvent(sink, EVT_GENERATE_QUESTION, 1, "");
    // Nothing is recorded until ProcessPendingEvents runs on the main thread.
    EXPECT_TRUE(sink->received.empty()) << "never delivered inside the sender's call";
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(3u, sink->received.size());
    EXPECT_EQ(EVT_BURN_PROGRESS, sink->received[0].code);
    EXPECT_EQ(10, sink->received[0].value);
    EXPECT_EQ(20, sink->received[1].value);
    EXPECT_EQ("second", sink->received[1].text);
    EXPECT_EQ(EVT_GENERATE_QUESTION, sink->received[2].code);
    EXPECT_TRUE(sink->received[2].text.empty());
    sink->Destroy();
}

TEST(CusterEvent, NullTargetPostsNothingAndWorkerThreadsMayPost) {
    // A null target must be accepted and must post nothing: the sink created afterwards receives
    // only the worker's 100 events.
    PostCusterEvent(nullptr, EVT_BURN_PROGRESS, 5);
    Sink* sink = new Sink;
    std::thread worker([sink] {
        for (int i = 0; i < 100; ++i) PostCusterEvent(sink, EVT_BURN_PROGRESS, i, wxString::Format("t%d", i));
    });
    // Joining before processing queues all 100 posts first; their order and texts must survive the
    // move from the worker thread.
    worker.join();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(100u, sink->received.size());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(i, sink->received[i].value);
        EXPECT_EQ(wxString::Format("t%d", i), sink->received[i].text);
    }
    sink->Destroy();
}

TEST(CusterEvent, CloneKeepsTypeIdIntegerAndString) {
    // Type and id come from the constructor; Clone must return a wxCusterEvent, not a plain
    // wxEvent, for the dynamic_cast to succeed.
    wxCusterEvent e(wxEVT_COMMAND_CUSTEREVENT, EVT_WAIT_FOR_DISC);
    e.SetInt(-1);
    e.SetString("x");
    std::unique_ptr<wxEvent> copy(e.Clone());
    auto* c = dynamic_cast<wxCusterEvent*>(copy.get());
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(wxEVT_COMMAND_CUSTEREVENT, c->GetEventType());
    EXPECT_EQ(EVT_WAIT_FOR_DISC, c->GetId());
    EXPECT_EQ(-1, c->GetInt());
    EXPECT_EQ("x", c->GetString());
}
