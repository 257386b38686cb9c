// Every way a preview ends leaves no thread of the player behind.
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player_session.h"
#include "process_table.h"
#include "temp_dir.h"

namespace {

enum class Ending { StopWhilePlaying, EndsByItself };

struct EndingCase {
    const char* name;
    // Makes the file in the folder; returns its path (empty on failure).
    std::function<std::string(const TempDir&)> make;
    Ending ending;
    double length;           // what avp_get_length reports
    bool showsPictures;      // the surface gets pictures
};

std::string Made(bool ok, const std::string& path) { return ok ? path : std::string(); }

const EndingCase kCases[] = {
    {"StopInTheMiddle",
     [](const TempDir& d) {
         return Made(MakeColourClip(d.file("a.mp4"), {"0xFF0000", "0x00FF00", "0x0000FF"}, 64, 48,
                                    true),
                     d.file("a.mp4"));
     },
     Ending::StopWhilePlaying, 3, true},
    {"WithoutSound",
     [](const TempDir& d) {
         return Made(MakeColourClip(d.file("b.mp4"), {"0xFF0000", "0x00FF00"}, 64, 48, false),
                     d.file("b.mp4"));
     },
     Ending::StopWhilePlaying, 2, true},
    {"WithoutDuration",
     [](const TempDir& d) {
         return Made(MakeColourClip(d.file("c.m2v"), {"0xFF0000", "0x00FF00"}, 64, 48, false,
                                    {"-c:v", "mpeg2video"}),
                     d.file("c.m2v"));
     },
     Ending::StopWhilePlaying, 0, true},
    {"SoundOnly",
     [](const TempDir& d) { return Made(MakeSoundClip(d.file("d.wav"), 3), d.file("d.wav")); },
     Ending::StopWhilePlaying, 3, false},
    {"CorruptFile",
     [](const TempDir& d) {
         std::string junk(50000, '\0');
         for (size_t i = 0; i < junk.size(); i++) junk[i] = static_cast<char>(i * 7919 % 251);
         WriteWholeFile(d.file("e.mp4"), junk);
         return d.file("e.mp4");
     },
     Ending::EndsByItself, 0, false},
    {"MissingFile", [](const TempDir& d) { return d.file("none.mp4"); }, Ending::EndsByItself,
     0, false},
};

class PlayerEnding : public testing::TestWithParam<EndingCase> {};

}  // namespace

TEST_P(PlayerEnding, EndsCleanlyWithNoThreadLeft) {
    const EndingCase& c = GetParam();
    TempDir dir;
    const std::string file = c.make(dir);
    ASSERT_FALSE(file.empty());
    const std::set<int> threadsBefore = OwnThreadIds();
    {
        PreviewRun run(file, 64, 48);
        if (c.ending == Ending::EndsByItself) {
            EXPECT_TRUE(WaitUntil([&] { return run.PlayerThreadEnded(); }));
            EXPECT_EQ(avp_get_length(), 0);
            EXPECT_EQ(avp_capture(dir.file("x.bmp").c_str()), 0);
        } else {
            EXPECT_TRUE(WaitUntil([] { return avp_get_cur_pos() > 0.5; }));
            EXPECT_EQ(avp_get_length(), c.length);
            EXPECT_FALSE(run.PlayerThreadEnded());
            const bool pictures = run.ColourAt(32, 24) != Colour::Black;
            EXPECT_EQ(pictures, c.showsPictures);
            // The loop goes on refreshing; how many refreshes fit in half a second depends
            // on the file (sound-only files refresh slowly) and on the machine's load.
            EXPECT_TRUE(WaitUntil([&] { return run.Refreshes() > 5; }));
        }
        run.Stop();
    }
    EXPECT_EQ(avp_get_cur_pos(), 0);
    EXPECT_EQ(avp_set_cur_pos(1), 0);
    EXPECT_TRUE(WaitUntil([&] { return OwnThreadsSince(threadsBefore).empty(); }, 10))
        << OwnThreadsSince(threadsBefore).size() << " thread(s) of the preview left";
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerEnding, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EndingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlayerEndingEarly, AStopBeforeTheLoopStartsEndsItAtOnce) {
    TempDir dir;
    const std::string file = dir.file("f.mp4");
    ASSERT_TRUE(MakeColourClip(file, {"0xFF0000"}, 64, 48, true));
    const std::set<int> threadsBefore = OwnThreadIds();
    ASSERT_NE(avp_init(64, 48), nullptr);
    ASSERT_EQ(avp_open(file.c_str()), 1);
    EXPECT_EQ(avp_stop(), 1);
    EXPECT_EQ(avp_open(file.c_str()), 0);
    EXPECT_EQ(avp_run(nullptr, nullptr), 1);
    avp_deinit();
    EXPECT_TRUE(WaitUntil([&] { return OwnThreadsSince(threadsBefore).empty(); }, 10))
        << OwnThreadsSince(threadsBefore).size() << " thread(s) of the preview left";
}

// Other threads (the window's among them) read the process's environment without a lock,
// and adding or removing a variable may move its table and free the old one under them.
// A preview with sound, from its start to its end, leaves the table where it is and every
// entry as it was (no driver left named for the programs we start). The table is a copy
// of our own here, so any change shows as the C library putting a fresh one in its place.
TEST(PlayerEnvironment, APreviewLeavesTheProcessEnvironmentAsItIs) {
    TempDir dir;
    const std::string file = dir.file("g.mp4");
    ASSERT_TRUE(MakeColourClip(file, {"0xFF0000", "0x00FF00"}, 64, 48, true));
    std::vector<char*> table;
    std::vector<std::string> texts;
    for (char** entry = environ; *entry; ++entry) {
        table.push_back(*entry);
        texts.emplace_back(*entry);
    }
    table.push_back(nullptr);
    const std::vector<char*> entries = table;
    char** const original = environ;
    environ = table.data();
    bool played = false;
    {
        PreviewRun run(file, 64, 48);
        played = WaitUntil([] { return avp_get_cur_pos() > 0.5; });
        run.Stop();
    }
    const bool sameTable = environ == table.data() && table == entries;
    environ = original;
    EXPECT_TRUE(played);
    ASSERT_TRUE(sameTable) << "the preview changed the environment's table";
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], entries[i]);
}
