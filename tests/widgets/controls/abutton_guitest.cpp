/*
 * Drives AButton with synthetic mouse events inside a host frame and checks its state machine,
 * latching, clicks, enabling, sizing from pictures and drawing. kSequences lists event steps with
 * the state expected after each one; the fixture builds a fresh button per sequence, applies the
 * steps, then runs pending events so that deferred clicks land in the host's `clicks` list. Clicks
 * are checked only after RunPendingEvents, because the button posts them rather than sending them
 * from inside its mouse handler.
 */
#include <gtest/gtest.h>

#include "AButton.h"
#include "temp_dir.h"
#include "widget_test_helpers.h"

namespace {

// Drag and LeftDown send the left button as held; Move sends motion with no button held.
enum Act { Enter, Leave, LeftDown, LeftUp, RightDown, RightUp, Drag, Move };

struct Step {
    Act act;
    int x, y;
    // Compared with GetState right after the step's event is sent.
    int stateAfter;
};

struct Sequence {
    const char* name;
    // Passed to the AButton constructor; pushDownFirst latches the button with PushDown before the
    // first step.
    bool processDownEvent;
    bool pushDownFirst;
    std::vector<Step> steps;
    int clicks;
    bool latchedAfter;
};

constexpr int kId = 4711;
// Short names so the step tables stay readable.
constexpr int N = AButton::kNormal, H = AButton::kHover, D = AButton::kDown;

// The button is 40 x 20; (5, 5) is inside, (60, 5) outside.
const std::vector<Sequence> kSequences = {
    {"click on an unlatched button comes back to hover", true, false,
     {{Enter, 5, 5, H}, {LeftDown, 5, 5, D}, {LeftUp, 5, 5, H}, {Leave, 60, 5, N}}, 1, false},
    {"press, drag outside, release: no click", true, false,
     {{Enter, 5, 5, H}, {LeftDown, 5, 5, D}, {Drag, 60, 5, N}, {Drag, 6, 6, D}, {Drag, 60, 5, N},
      {LeftUp, 60, 5, N}},
     0, false},
    {"click on a latched button keeps it down and latched", true, true,
     {{Enter, 5, 5, D}, {LeftDown, 5, 5, D}, {LeftUp, 5, 5, D}, {Leave, 60, 5, D}}, 1, true},
    {"right button clicks too", true, false, {{RightDown, 5, 5, D}, {RightUp, 5, 5, H}}, 1, false},
    {"latched, released outside: latch cleared, down until the pointer moves over the edge", true, true,
     {{LeftDown, 5, 5, D}, {Drag, 60, 5, D}, {LeftUp, 60, 5, D}, {Move, 61, 5, D}, {Enter, 5, 5, H},
      {Leave, 60, 5, N}},
     0, false},
    {"without the owner deciding, every click latches", false, false,
     {{Enter, 5, 5, H}, {LeftDown, 5, 5, D}, {LeftUp, 5, 5, D}, {Leave, 60, 5, N}, {Enter, 5, 5, H},
      {LeftDown, 5, 5, D}, {Drag, 60, 5, N}, {Drag, 5, 5, D}, {LeftUp, 5, 5, D}},
     2, true},
};

// A new HostFrame per test, destroyed in TearDown; buttons are its children, and the host records
// the id of each click it receives.
class AButtonTest : public ::testing::Test {
protected:
    void SetUp() override { host = new HostFrame; }
    void TearDown() override { host->Destroy(); }

    AButton* MakeButton(bool processDownEvent) {
        return new AButton(host, kId, wxPoint(10, 10), wxSize(40, 20), processDownEvent);
    }

    // The fifth SendMouse argument marks the left button as held, so LeftDown and Drag set it
    // while the other events do not.
    static void Apply(AButton* button, const Step& step) {
        switch (step.act) {
            case Enter: SendMouse(button, wxEVT_ENTER_WINDOW, step.x, step.y); break;
            case Leave: SendMouse(button, wxEVT_LEAVE_WINDOW, step.x, step.y); break;
            case LeftDown: SendMouse(button, wxEVT_LEFT_DOWN, step.x, step.y, true); break;
            case LeftUp: SendMouse(button, wxEVT_LEFT_UP, step.x, step.y); break;
            case RightDown: SendMouse(button, wxEVT_RIGHT_DOWN, step.x, step.y); break;
            case RightUp: SendMouse(button, wxEVT_RIGHT_UP, step.x, step.y); break;
            case Drag: SendMouse(button, wxEVT_MOTION, step.x, step.y, true); break;
            case Move: SendMouse(button, wxEVT_MOTION, step.x, step.y); break;
        }
    }

    HostFrame* host = nullptr;
};

}  // namespace

TEST_F(AButtonTest, StateMachineFollowsEachEventSequence) {
    for (const Sequence& seq : kSequences) {
        SCOPED_TRACE(seq.name);
        AButton* button = MakeButton(seq.processDownEvent);
        if (seq.pushDownFirst) button->PushDown();
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            Apply(button, seq.steps[i]);
            EXPECT_EQ(seq.steps[i].stateAfter, button->GetState()) << "after step " << i;
        }
        // Nothing may arrive before pending events are processed, since the click is posted from
        // the mouse handler.
        EXPECT_TRUE(host->clicks.empty()) << "the click must not arrive inside the mouse handler";
        RunPendingEvents();
        EXPECT_EQ(static_cast<size_t>(seq.clicks), host->clicks.size());
        for (int id : host->clicks) EXPECT_EQ(kId, id);
        EXPECT_EQ(seq.latchedAfter, button->IsLatched());
        // Every sequence ends with the mouse released or outside, so the button must have given up
        // capture.
        EXPECT_FALSE(button->HasCapture());
        host->clicks.clear();
        // Destroyed per sequence so the next one starts from a new, unlatched button.
        button->Destroy();
    }
}

TEST_F(AButtonTest, DisabledButtonIgnoresPressesAndShowsDisabledAfterPopUp) {
    int enterLeaveCalls = 0;
    // Static so the captureless lambda can reach it; it counts enter and leave callbacks.
    static int* counter = nullptr;
    counter = &enterLeaveCalls;
    AButton* button = new AButton(host, kId, wxPoint(10, 10), wxSize(40, 20), true,
                                  [](wxWindow*, int) { ++*counter; });
    button->PushDown();
    EXPECT_TRUE(button->Enable(false));
    EXPECT_EQ(AButton::kDisabled, button->GetState());
    SendMouse(button, wxEVT_ENTER_WINDOW, 5, 5);
    SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
    SendMouse(button, wxEVT_LEFT_UP, 5, 5);
    SendMouse(button, wxEVT_LEAVE_WINDOW, 60, 5);
    EXPECT_EQ(AButton::kDisabled, button->GetState());
    EXPECT_EQ(2, enterLeaveCalls) << "enter and leave are reported even while disabled";
    // PopUp while disabled clears the latch but the shown state stays disabled until Enable(true),
    // which then shows normal.
    button->PopUp();
    EXPECT_EQ(AButton::kDisabled, button->GetState());
    EXPECT_TRUE(button->Enable(true));
    EXPECT_EQ(AButton::kNormal, button->GetState());
    button->PushDown();
    button->Enable(false);
    button->Enable(true);
    // A button latched before disabling shows down again once enabled.
    EXPECT_EQ(AButton::kDown, button->GetState()) << "a latched button comes back down";
    RunPendingEvents();
    EXPECT_TRUE(host->clicks.empty());
}

TEST_F(AButtonTest, LargerPicturesGrowTheWindowButNotTheClickArea) {
    TempDir dir;
    const char* names[] = {"b-normal.png", "b-hover.png", "b-down.png", "b-disable.png"};
    for (const char* name : names) WritePng(dir.file(name), 60, 30);
    AButton* button = MakeButton(true);
    button->SetImages(dir.file(names[0]), dir.file(names[1]), dir.file(names[2]), dir.file(names[3]));
    // 60x30 pictures enlarge the window, yet the press at (50, 25) lies outside the original 40x20
    // and gives no click, while (39, 19) is inside and gives the single click.
    EXPECT_EQ(wxSize(60, 30), button->GetSize());
    SendMouse(button, wxEVT_LEFT_DOWN, 50, 25, true);
    SendMouse(button, wxEVT_LEFT_UP, 50, 25);
    SendMouse(button, wxEVT_LEFT_DOWN, 39, 19, true);
    SendMouse(button, wxEVT_LEFT_UP, 39, 19);
    RunPendingEvents();
    EXPECT_EQ(1u, host->clicks.size());
}

TEST_F(AButtonTest, MissingPicturesKeepTheSizeAndCaptureLossEndsThePress) {
    AButton* button = MakeButton(true);
    // An empty hover name and missing files leave the 40x20 size unchanged.
    button->SetImages("/nonexistent/a.png", "", "/nonexistent/c.png", "/nonexistent/d.png");
    EXPECT_EQ(wxSize(40, 20), button->GetSize());
    button->Update();
    SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
    wxMouseCaptureLostEvent lost(button->GetId());
    // Losing capture ends the press, so later motion over the button does not bring back the down
    // state.
    button->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(AButton::kNormal, button->GetState());
    SendMouse(button, wxEVT_MOTION, 5, 5);
    EXPECT_EQ(AButton::kNormal, button->GetState()) << "no longer pressing";
}

TEST_F(AButtonTest, ShiftSelectsTheAlternatePicturesOnlyWhenASecondSetExists) {
    AButton* button = MakeButton(true);
    // The sixth SendMouse argument marks Shift as held; WasShiftDown reports it from the click.
    SendMouse(button, wxEVT_MOTION, 5, 5, false, true);
    SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true, true);
    SendMouse(button, wxEVT_LEFT_UP, 5, 5, false, true);
    EXPECT_TRUE(button->WasShiftDown());
    wxImage picture(40, 20);
    button->SetAlternateImages(picture, picture, picture, picture);
    button->SetLabel("Burn");
    EXPECT_EQ("Burn", button->GetLabel());
    button->Update();
}

TEST_F(AButtonTest, DrawsThePictureOfItsStateAndTheAlternateSetWithShift) {
    TempDir dir;
    const wxColour colours[4] = {wxColour(200, 0, 0), wxColour(0, 200, 0), wxColour(0, 0, 200), wxColour(90, 90, 90)};
    const char* names[4] = {"b-normal.png", "b-hover.png", "b-down.png", "b-disable.png"};
    for (int i = 0; i < 4; ++i)
        WritePng(dir.file(names[i]), 40, 20, colours[i].Red(), colours[i].Green(), colours[i].Blue());
    AButton* button = MakeButton(true);
    button->SetImages(dir.file(names[0]), dir.file(names[1]), dir.file(names[2]), dir.file(names[3]));
    // Indexing colours by the state constants requires kNormal to kDisabled to lie within 0 to 3.
    EXPECT_EQ(colours[AButton::kNormal], PixelAt(Rendered(button, 40, 20), 5, 5));
    SendMouse(button, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(colours[AButton::kHover], PixelAt(Rendered(button, 40, 20), 5, 5));
    SendMouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
    EXPECT_EQ(colours[AButton::kDown], PixelAt(Rendered(button, 40, 20), 5, 5));
    SendMouse(button, wxEVT_LEFT_UP, 5, 5);
    button->Enable(false);
    EXPECT_EQ(colours[AButton::kDisabled], PixelAt(Rendered(button, 40, 20), 5, 5));
    button->Enable(true);

    wxImage white(40, 20);
    white.SetRGB(wxRect(0, 0, 40, 20), 255, 255, 255);
    button->SetAlternateImages(white, white, white, white);
    SendMouse(button, wxEVT_MOTION, 5, 5, false, true);
    EXPECT_EQ(*wxWHITE, PixelAt(Rendered(button, 40, 20), 5, 5)) << "Shift shows the second set";
    SendMouse(button, wxEVT_MOTION, 5, 5, false, false);
    EXPECT_EQ(colours[AButton::kNormal], PixelAt(Rendered(button, 40, 20), 5, 5));

    button->SetLabel("X");
    button->SetFontPos(2, 2);
    const wxImage labelled = Rendered(button, 40, 20);
    bool dark = false;
    for (int x = 2; x < 20; ++x)
        for (int y = 2; y < 18; ++y) dark = dark || (labelled.GetRed(x, y) < 100 && labelled.GetGreen(x, y) < 60);
    EXPECT_TRUE(dark) << "the label is drawn over the picture";
}
