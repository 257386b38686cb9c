// Whole builds into a VIDEO_TS folder with the real tools, read back through libdvdread
// and played through libdvdnav as a remote control would:
// titles, their lengths, chapters, video and audio, the main menu's chains and the first
// menu's buttons with the commands they run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "dvd_authoring.h"
#include "dvd_checker.h"
#include "dvd_remote.h"
#include "title_pipeline_fixture.h"

namespace {

struct ButtonSpec {
    int x0, y0, x1, y1;
    const char* command;  // as dvd_commands.h spells it
};

struct BuildCase {
    const char* name;
    VideoFormat standard;
    unsigned aspect;       // 0 4:3, 1 16:9
    const char* menu;      // a shipped template, or null for a disc without a menu
    int menuSeconds;       // 0: the buttons show a still picture of their titles
    int chapterMinutes;
    bool trimFirst;        // the first title keeps its first and its last second only
    int menuChains;
    std::vector<std::vector<ButtonSpec>> pages;  // from the template's description and pictures
};

// Three clips of different sizes and frame rates, with and without sound.
struct ClipCase {
    const char* file;
    int width, height;
    const char* rate;
    double seconds;
    bool audio;
};
const ClipCase kClips[] = {
    {"holiday.mp4", 320, 240, "25", 3.0, true},
    {"silent clip.avi", 176, 144, "30000/1001", 2.0, false},
    {"wide.mkv", 480, 270, "24", 2.5, true},
};

const BuildCase kCases[] = {
    // Two video buttons a page: three titles make two pages; the first page's "previous"
    // button hides itself, "next" leads to the second page.
    {"PalWideMotionMenu", PAL, 1, "Ember.menu", 2, 1, false, 2,
     {{{80, 160, 340, 356, "jump title 1"}, {380, 160, 640, 356, "jump title 2"}, {592, 460, 640, 508, "jump vmgm pgc 2"}},
      // The last page: one video button for the third title; "next" hides, "previous" shows.
      {{80, 160, 340, 356, "jump title 3"}, {80, 460, 128, 508, "jump vmgm pgc 1"}}}},
    // Four video buttons, one page: both page-turning buttons hide, "play" starts title 1.
    {"NtscStillMenu", NTSC, 0, "Aurora.menu", 0, 0, false, 1,
     {{{100, 108, 300, 234, "jump title 1"},
       {420, 108, 620, 234, "jump title 2"},
       {100, 256, 300, 382, "jump title 3"},
       {312, 410, 408, 458, "jump title 1"}}}},
    {"NtscNoMenu", NTSC, 0, nullptr, 5, 0, true, 1, {}},
};

// Records when the converter has reported progress, so a test can stop the build in the
// middle of a conversion.
class ConversionWatchSink : public RecordingSink {
public:
    void SetTaskInfo(const char* text) override {
        RecordingSink::SetTaskInfo(text);
        converting = text && std::string(text) == "Converting the titles";
    }
    void SetCurrentPos(int p) override {
        RecordingSink::SetCurrentPos(p);
        if (converting && p > 0) converterReported = true;
    }
    std::atomic<bool> converting{false};
    std::atomic<bool> converterReported{false};
};

// The title pipeline's project, with the silence track the application ships.
class GenerateFixture : public TitlePipelineTest {
protected:
    void SetUp() override {
        TitlePipelineTest::SetUp();
        project.SetSilenceFile((BuildBundleDir() + "/Contents/Resources/MenuTpl/silence.ac3").c_str());
        project.SetBurnPercent(0);
    }

    void AddClip(const std::string& file, const ClipSpec& spec) {
        TitleFile* title = Clip(file, spec);
        ASSERT_NE(nullptr, title);
        AddAll({title});
    }

    std::string VideoTs() const { return work.file("dvd/VIDEO_TS"); }
    // The number of pictures in the main menu's video, all pages together.
    std::string MenuVideoFrames() const {
        CommandResult r = RunCommand({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                                      "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                      VideoTs() + "/VIDEO_TS.VOB"});
        return r.output.substr(0, r.output.find_first_of("\n,"));
    }
    int FilesIn(const std::string& folder) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
};

// Plays the disc through libdvdnav with a remote control's keys: the menus' buttons lead
// where the pages say, MENU, Escape, the title-menu and the chapter-menu keys return to the
// first page during every title, each title goes on to the next and the last back to the
// menu, and chapters lie where the setting puts them.
void ExpectRemotePlaysAsBuilt(const BuildCase& c, const std::string& disc, size_t titles) {
    const DvdRemoteSession remote = PlayDiscWithRemote(disc, static_cast<int>(titles));
    SCOPED_TRACE(remote.Joined());
    ASSERT_TRUE(remote.finished);
    const std::string firstPlace = c.menu ? "page 1" : "title 1";
    EXPECT_TRUE(remote.Has("power on: " + firstPlace));
    for (size_t page = 0; page < c.pages.size(); ++page) {
        for (size_t b = 0; b < c.pages[page].size(); ++b) {
            std::string where = c.pages[page][b].command;
            for (const char* verb : {"jump title ", "jump vmgm pgc "}) {
                if (where.rfind(verb, 0) == 0)
                    where = (std::string(verb) == "jump title " ? "title " : "page ") + where.substr(std::strlen(verb));
            }
            EXPECT_TRUE(remote.Has("page " + std::to_string(page + 1) + " button " + std::to_string(b + 1) + ": " + where));
        }
    }
    for (const std::string& line : KeysAndEndsAsBuilt(static_cast<int>(titles), c.menu != nullptr))
        EXPECT_TRUE(remote.Has(line)) << line;
    for (size_t t = 1; t <= titles; ++t) {
        const std::string title = "title " + std::to_string(t);
        // Chapters every whole setting's minutes, none within 2 s of the end; a trimmed
        // title's kept segments are chapters of their own, whatever their length.
        const std::vector<double> starts = remote.ChapterStarts(static_cast<int>(t));
        const double length = remote.TitleLength(static_cast<int>(t));
        ASSERT_FALSE(starts.empty()) << title;
        EXPECT_DOUBLE_EQ(0.0, starts[0]);
        if (c.trimFirst && t == 1) continue;
        for (size_t k = 1; k < starts.size(); ++k) {
            EXPECT_NEAR(c.chapterMinutes * 60.0 * static_cast<double>(k), starts[k], 0.5) << title;
            EXPECT_GE((k + 1 < starts.size() ? starts[k + 1] : length) - starts[k], 2.0) << title;
        }
    }
}

class GenerateCases : public GenerateFixture, public testing::WithParamInterface<BuildCase> {};

void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

TEST_P(GenerateCases, BuildsADiscThatReadsBackAsAuthored) {
    const BuildCase& c = GetParam();
    for (const ClipCase& clip : kClips) {
        ClipSpec spec;
        spec.width = clip.width;
        spec.height = clip.height;
        spec.rate = clip.rate;
        spec.seconds = clip.seconds;
        spec.audio = clip.audio;
        ASSERT_NO_FATAL_FAILURE(AddClip(clip.file, spec));
    }
    if (c.trimFirst) {
        project.Titles()[0]->AddSegment(0, 1);
        project.Titles()[0]->AddSegment(2, 3);
    }
    project.SetVideoFormat(c.standard);
    project.SetAspect(c.aspect);
    project.SetChapterMinutes(c.chapterMinutes);
    project.SetMenuSeconds(c.menuSeconds);
    project.SetHasMenu(c.menu != nullptr);
    if (c.menu) project.SetMenuTplPath((SourceDir() + "/resources/MenuTpl/menus/" + c.menu).c_str());
    project.SetMenuTitle("Summer 2026");

    RecordingSink sink;
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;

    // The sink saw the three tasks in order and the bar ends where the burn would start.
    std::vector<std::string> tasks = sink.eventsOf("task");
    const std::vector<std::string> expectedTasks = {"Converting the titles", "Creating the menus", "Authoring the DVD"};
    EXPECT_EQ(expectedTasks, tasks);
    ASSERT_FALSE(sink.totals.empty());
    EXPECT_EQ(99, sink.totals.back());
    if (c.menu) {
        std::vector<std::string> pages = sink.eventsOf("subtask");
        int menuPages = 0;
        for (const auto& p : pages) menuPages += p.rfind("Menu page ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(c.menuChains, menuPages);
    }
    EXPECT_EQ(0, FilesIn(work.file("temp"))) << "a successful build leaves no work files";

    const DvdContents dvd = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(3u, dvd.titles.size());
    for (size_t i = 0; i < dvd.titles.size(); ++i) {
        const DvdTitle& t = dvd.titles[i];
        SCOPED_TRACE("title " + std::to_string(i + 1));
        // A trimmed title plays its kept segments, each a chapter of its own; chapter
        // marks lie whole minutes in, past the end of these clips.
        const bool trimmed = c.trimFirst && i == 0;
        EXPECT_NEAR(trimmed ? 2.0 : kClips[i].seconds, t.seconds, 0.5);
        EXPECT_EQ(trimmed ? 2 : 1, t.chapters);
        EXPECT_EQ(trimmed ? 2 : 1, t.cells);
        EXPECT_EQ(c.standard == PAL, t.pal);
        EXPECT_EQ(c.aspect == 1, t.wide);
        EXPECT_EQ(720, t.width);
        EXPECT_EQ(c.standard == PAL ? 576 : 480, t.height);
        EXPECT_EQ(1, t.audioStreams) << "titles without sound get the silent track";
        EXPECT_TRUE(t.ac3);
        const std::string next = i + 1 < dvd.titles.size() ? "jump vts title " + std::to_string(i + 2) : "call vmgm pgc 1";
        EXPECT_TRUE(t.post.Contains(next)) << t.post.Joined();
    }

    ASSERT_NO_FATAL_FAILURE(ExpectRemotePlaysAsBuilt(c, work.file("dvd"), dvd.titles.size()));

    ASSERT_EQ(c.menuChains, dvd.menuChains);
    ASSERT_FALSE(dvd.menus.empty());
    const DvdMenuChain& first = dvd.menus[0];
    if (!c.menu) {
        // No menu: the only chain sends the player on to title 1 through dvdauthor's jump
        // pad (title 1 of title set 1 passed in g15 to the title set's entry menu).
        EXPECT_TRUE(dvd.firstMenuButtons.empty());
        EXPECT_EQ(0, first.cells);
        EXPECT_TRUE(first.post.Contains("g15 = " + std::to_string(0x8000 | 1 << 8 | 2))) << first.post.Joined();
        EXPECT_TRUE(first.post.Contains("jump vmgm menu 2")) << first.post.Joined();
        EXPECT_TRUE(first.pre.Contains("if (...) jump titleset 1 menu 7")) << first.pre.Joined();
        return;
    }
    for (const DvdMenuChain& m : dvd.menus) {
        EXPECT_EQ(1, m.cells);
        EXPECT_TRUE(m.post.Contains("link cell 1")) << "menus loop: " << m.post.Joined();
        // A still menu lasts as long as its silent sound track.
        if (c.menuSeconds > 0) {
            EXPECT_NEAR(c.menuSeconds, m.seconds, 0.5);
        }
    }
    // A motion menu is a picture for every frame of its seconds (and one more), a still
    // one a single picture.
    const int num = c.standard == PAL ? 25 : 30000, den = c.standard == PAL ? 1 : 1001;
    const int framesPerPage = c.menuSeconds > 0 ? num * c.menuSeconds / den + 1 : 1;
    EXPECT_EQ(std::to_string(c.menuChains * framesPerPage), MenuVideoFrames());
    for (size_t page = 0; page < c.pages.size(); ++page) {
        const std::vector<DvdButton>& buttons = dvd.menus[page].buttons;
        ASSERT_EQ(c.pages[page].size(), buttons.size()) << "page " << page + 1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const ButtonSpec& want = c.pages[page][i];
            const DvdButton& got = buttons[i];
            SCOPED_TRACE("page " + std::to_string(page + 1) + " button " + std::to_string(i + 1));
            EXPECT_EQ(want.x0, got.x0);
            EXPECT_EQ(want.y0, got.y0);
            EXPECT_EQ(want.x1, got.x1);
            EXPECT_EQ(want.y1, got.y1);
            EXPECT_EQ(want.command, got.Command()) << got.CommandHex();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DvdBuilds, GenerateCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

using GenerateStop = GenerateFixture;

TEST_F(GenerateStop, AStopDuringConversionReturnsTheAbortCodeAndLeavesNoDiscBehind) {
    // The DVD folder still holds a whole disc from an earlier build.
    std::string log;
    ::mkdir(work.file("earlier").c_str(), 0755);
    ASSERT_TRUE(AuthorDvdFolder(work.file("earlier"), work.file("dvd"), DvdClipSpec{}, &log)) << log;
    ASSERT_TRUE(ReadDvd(work.file("dvd")).ok);
    ClipSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.seconds = 30;
    ASSERT_NO_FATAL_FAILURE(AddClip("long.mp4", spec));
    ConversionWatchSink sink;
    std::atomic<int> rc{1};
    testing::internal::CaptureStdout();
    std::thread build([&] { rc = project.Generate(&sink, nullptr); });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!sink.converterReported && rc == 1 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    project.Abort();
    build.join();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sink.converterReported) << "the build never reached the conversion: " << out;
    EXPECT_EQ(-18, rc.load()) << out;
    EXPECT_NE(std::string::npos, out.find("Abort by user")) << out;
    EXPECT_FALSE(PathExists(VideoTs() + "/VIDEO_TS.IFO"));
    EXPECT_FALSE(ReadDvd(work.file("dvd")).ok);
    EXPECT_EQ(std::vector<std::string>{"Converting the titles"}, sink.eventsOf("task"));
}

// A stop that comes before the build has begun (the thread still loading the template, say)
// is not forgotten when the build starts: nothing converts and no disc is left.
TEST_F(GenerateStop, AStopBeforeTheBuildBeginsIsKept) {
    ClipSpec spec;
    spec.seconds = 10;
    ASSERT_NO_FATAL_FAILURE(AddClip("clip.mp4", spec));
    RecordingSink sink;
    project.Abort();
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(-18, rc) << out;
    EXPECT_FALSE(ProcessMentioning(work.file("temp"))) << "no tool outlives the build";
    EXPECT_FALSE(PathExists(VideoTs() + "/VIDEO_TS.IFO"));
}

// Titles convert side by side, and motion-menu pages are made meanwhile: a stop ends every
// one of their tools at once and leaves no disc.
TEST_F(GenerateStop, AStopWhileTitlesConvertSideBySideLeavesNoToolAndNoDisc) {
    std::string log;
    ::mkdir(work.file("earlier").c_str(), 0755);
    ASSERT_TRUE(AuthorDvdFolder(work.file("earlier"), work.file("dvd"), DvdClipSpec{}, &log)) << log;
    ClipSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.seconds = 20;
    for (const char* name : {"first.mp4", "second.mp4", "third.mp4"}) ASSERT_NO_FATAL_FAILURE(AddClip(name, spec));
    project.SetHasMenu(true);
    project.SetMenuSeconds(2);
    project.SetMenuTplPath((SourceDir() + "/resources/MenuTpl/menus/Ember.menu").c_str());
    RecordingSink sink;
    std::atomic<int> rc{1};
    testing::internal::CaptureStdout();
    std::thread build([&] { rc = project.Generate(&sink, nullptr); });
    const std::string temp = work.file("temp");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool both = false;
    while (!both && rc == 1 && std::chrono::steady_clock::now() < give_up) {
        both = ProcessMentioning(temp + "/title0_01_00.vob") && ProcessMentioning(temp + "/title0_02_00.vob");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    project.Abort();
    build.join();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(both) << "two titles never converted at once: " << out;
    EXPECT_EQ(-18, rc.load()) << out;
    EXPECT_FALSE(ProcessMentioning(temp)) << "no converter or menu tool outlives the build";
    EXPECT_FALSE(PathExists(VideoTs() + "/VIDEO_TS.IFO"));
    EXPECT_FALSE(ReadDvd(work.file("dvd")).ok);
}

// A title failing while another still converts brings the question at once; skipping it
// leaves a disc of the others in list order, with menus made for them alone.
TEST_F(GenerateStop, ATitleFailingWhileAnotherConvertsIsAskedAboutAndSkipped) {
    ClipSpec longer;
    longer.width = 640;
    longer.height = 480;
    longer.seconds = 15;
    ClipSpec shorter;
    shorter.seconds = 2;
    ASSERT_NO_FATAL_FAILURE(AddClip("long.mp4", longer));
    ASSERT_NO_FATAL_FAILURE(AddClip("broken.mp4", shorter));
    ASSERT_NO_FATAL_FAILURE(AddClip("short.mp4", shorter));
    WriteWholeFile(work.file("broken.mp4"), "no longer a video");
    project.SetHasMenu(true);
    project.SetMenuSeconds(2);
    project.SetMenuTplPath((SourceDir() + "/resources/MenuTpl/menus/Ember.menu").c_str());
    RecordingSink sink;
    sink.yesNo = {SINK_ANSWER_YES};
    bool longConverting = false;
    const std::string longVob = work.file("temp/title0_01_00.vob");
    sink.onQuestion = [&](const std::string&) { longConverting = ProcessMentioning(longVob); };
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;
    const std::vector<std::string> asked = sink.eventsOf("yesno");
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find("broken.mp4")) << asked[0];
    EXPECT_TRUE(longConverting) << "the question waited for the other conversion";

    const DvdContents dvd = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(2u, dvd.titles.size());
    EXPECT_NEAR(15.0, dvd.titles[0].seconds, 0.5);
    EXPECT_NEAR(2.0, dvd.titles[1].seconds, 0.5);
    // Two titles fit Ember's one page of two video buttons; both page-turning buttons hide.
    ASSERT_EQ(1, dvd.menuChains);
    ASSERT_EQ(2u, dvd.firstMenuButtons.size());
    EXPECT_EQ("jump title 1", dvd.firstMenuButtons[0].Command());
    EXPECT_EQ("jump title 2", dvd.firstMenuButtons[1].Command());
    EXPECT_EQ(std::to_string(2 * 25 + 1), MenuVideoFrames());
}

}  // namespace
