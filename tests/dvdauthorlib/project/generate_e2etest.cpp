// Generate with the real tools: the DVD folder, its clean-up, the free-space question and
// stops, with a DVD folder that still holds an earlier build.
#include <dirent.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "ProjectTexts.h"
#include "title_pipeline_fixture.h"

namespace {

// A one-second 176x144 clip, so each build here stays short; the caller chooses whether it carries
// sound.
ClipSpec Tiny(bool audio) {
    ClipSpec s;
    s.width = 176;
    s.height = 144;
    s.seconds = 1;
    s.audio = audio;
    return s;
}

// Collects entry names, skipping every name that starts with a dot (".", ".." and hidden files). A
// folder that cannot be opened yields an empty set, which the tests read as "nothing left".
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.insert(e->d_name);
        closedir(dir);
    }
    return names;
}

// Free space the test's volume reports: none for the first `g_fullAnswers` measurements.
std::atomic<int> g_measurements{0};
int g_fullAnswers = 0;
// Each call counts one measurement and reports zero bytes free while the count is at most
// g_fullAnswers, then the largest value. With g_fullAnswers = 2, calls 1 and 2 report 0 and call 3
// reports room.
int FullThenFree(const char*, uint64_t* freeBytes) {
    *freeBytes = ++g_measurements <= g_fullAnswers ? 0 : UINT64_MAX;
    return 0;
}
// Counts the call, leaves freeBytes unwritten and returns -1, the failure the build is expected to
// ride over.
int CannotMeasure(const char*, uint64_t*) {
    ++g_measurements;
    return -1;
}

class GenerateTest : public TitlePipelineTest {
protected:
    // The counters are globals shared with the probe functions, so they are reset for each test;
    // otherwise one test's counts would carry into the next.
    void SetUp() override {
        TitlePipelineTest::SetUp();
        g_measurements = 0;
        g_fullAnswers = 0;
    }
    std::string VideoTs() const { return work.file("dvd/VIDEO_TS"); }
    // A DVD folder left by an earlier, complete build.
    void LeaveEarlierBuild() {
        // The files hold a short text, not DVD data, so an earlier build's VOB is far below 2048
        // bytes and a later size check can tell it from a real title.
        std::filesystem::create_directories(VideoTs());
        for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB"})
            WriteWholeFile(VideoTs() + "/" + name, "earlier build");
    }
    void AddOneTitle() { AddAll({Clip("clip.mp4", Tiny(true))}); }
};

}  // namespace

TEST_F(GenerateTest, OneTitleWithoutMenuBecomesADvdFolderAndTheWorkFilesGo) {
    LeaveEarlierBuild();
    AddOneTitle();
    ASSERT_EQ(0, project.Generate(&sink, nullptr));
    const std::set<std::string> files = FilesIn(VideoTs());
    EXPECT_TRUE(files.count("VIDEO_TS.IFO") && files.count("VTS_01_0.IFO")) << files.size();
    EXPECT_GT(dvdSimpleProject::getFileSize((VideoTs() + "/VTS_01_1.VOB").c_str()), 2048)
        << "the title, not the earlier build's file";
    // Google Test builds the message only when the check fails, so begin() is read only when a
    // leftover name exists.
    EXPECT_TRUE(FilesIn(work.file("temp")).empty()) << *FilesIn(work.file("temp")).begin();
    EXPECT_EQ((std::vector<std::string>{ProjectText(TEXT_TASK_CONVERSION), ProjectText(TEXT_TASK_MENUS),
                                        ProjectText(TEXT_TASK_AUTHORING)}),
              sink.eventsOf("task"));
    ASSERT_FALSE(sink.totals.empty());
    EXPECT_EQ(70, sink.totals.back()) << "the default weights leave 30 to the burn";
    EXPECT_EQ(100, sink.currents.back());
    EXPECT_TRUE(sink.eventsOf("yesno").empty());
}

TEST_F(GenerateTest, TooLittleSpaceAsksUntilThereIsEnoughOrTheUserGivesUp) {
    AddOneTitle();
    project.SetFreeSpaceProbe(FullThenFree);
    // Two full answers and two yes answers: measurements 1 and 2 each ask, measurement 3 finds
    // room. That gives 2 questions and 3 measurements.
    g_fullAnswers = 2;
    sink.yesNo = {SINK_ANSWER_YES, SINK_ANSWER_YES};
    ASSERT_EQ(0, project.Generate(&sink, nullptr));
    const std::vector<std::string> asked = sink.eventsOf("yesno");
    ASSERT_EQ(2u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find(work.file("dvd"))) << asked[0];
    EXPECT_NE(std::string::npos, asked[0].find(" MB are needed")) << asked[0];
    EXPECT_EQ(3, g_measurements.load());

    g_measurements = 0;
    // Every measurement now reports full. The first question is answered yes and the second no, so
    // the build stops after two measurements.
    g_fullAnswers = 100;
    sink.yesNo = {SINK_ANSWER_YES, SINK_ANSWER_NO};
    EXPECT_EQ(-20, project.Generate(&sink, nullptr));
    EXPECT_EQ(2, g_measurements.load());
    EXPECT_TRUE(FilesIn(VideoTs()).empty()) << "the first build's folder is gone with the failed one";
    EXPECT_TRUE(FilesIn(work.file("temp")).empty()) << "a failed build takes its work files with it";
}

// The temporary folder may be one the user keeps files in, the source video included:
// however a build ends, those stay as they were and the build's own files go.
TEST_F(GenerateTest, TheUsersFilesInTheTemporaryFolderOutliveEveryBuild) {
    const std::string temp = work.file("temp");
    TitleFile* title = Clip("temp/holiday.mp4", Tiny(true));
    ASSERT_NE(nullptr, title);
    const std::map<std::string, std::string> mine = {
        {"holiday.mp4", ReadWholeFile(temp + "/holiday.mp4")},
        {".hidden", "dot file"},
        {"notes.txt", "shopping list"},
        {"own.m2v", std::string(4096, 'm')},
        {"author.xml.bak", "<keep/>"},
    };
    // holiday.mp4 already exists because Clip made it, so only the other files are written.
    for (const auto& [name, data] : mine)
        if (name != "holiday.mp4") WriteWholeFile(temp + "/" + name, data);
    AddAll({title});
    struct Case {
        const char* end;
        std::function<void()> arrange;
        std::set<int> codes;
    } cases[] = {
        {"success", [] {}, {0}},
        {"no room, the user gives up",
         [&] {
             project.SetFreeSpaceProbe(FullThenFree);
             g_fullAnswers = 100;
             sink.yesNo = {SINK_ANSWER_NO};
         },
         {-20}},
        {"stopped while authoring",
         [&] {
             // The cases share one project and sink and run in order, so each arrange undoes what
             // the case before set up. Here it replaces the full-disk probe of the "no room" case.
             project.SetFreeSpaceProbe(nullptr);
             sink.onName = [&](const std::string& kind, const std::string& text) {
                 if (kind == "task" && text == ProjectText(TEXT_TASK_AUTHORING)) project.Abort();
             };
         },
         {-20, -23}},
    };
    for (const Case& c : cases) {
        c.arrange();
        const int code = project.Generate(&sink, nullptr);
        EXPECT_TRUE(c.codes.count(code)) << c.end << ": " << code;
        std::set<std::string> left;
        for (const std::string& name : FilesIn(temp)) left.insert(name);
        // FilesIn skips dot names, so the hidden file is counted separately by checking that it
        // exists.
        if (PathExists(temp + "/.hidden")) left.insert(".hidden");
        std::set<std::string> expected;
        for (const auto& [name, data] : mine) {
            expected.insert(name);
            EXPECT_EQ(data, ReadWholeFile(temp + "/" + name)) << c.end << ": " << name;
        }
        EXPECT_EQ(expected, left) << c.end << ": only the user's files stay";
    }
}

TEST_F(GenerateTest, FreeSpaceThatCannotBeMeasuredDoesNotStopTheBuild) {
    AddOneTitle();
    project.SetFreeSpaceProbe(CannotMeasure);
    EXPECT_EQ(0, project.Generate(&sink, nullptr));
    // A single failed measurement leads to no question and no repeat.
    EXPECT_EQ(1, g_measurements.load());
    EXPECT_TRUE(sink.eventsOf("yesno").empty());
}

TEST_F(GenerateTest, AStopLeavesNoDvdFolderThatLooksComplete) {
    struct Case {
        const char* when;
        std::string name;
        std::set<int> codes;
    } cases[] = {
        {"subtask", ProjectText(TEXT_SUBTASK_TITLE, {"1", "1"}), {-18}},
        // dvdauthor may finish between its start and the first look at the stop.
        {"task", ProjectText(TEXT_TASK_AUTHORING), {-20, -23}},
    };
    AddOneTitle();
    for (const Case& c : cases) {
        // The earlier build is laid down again before each case. An empty folder afterwards shows
        // that the stop removed the old files as well as its own.
        LeaveEarlierBuild();
        // The handler holds c by reference; the reference stays valid because Generate runs inside
        // this loop pass.
        sink.onName = [&](const std::string& kind, const std::string& text) {
            if (kind == c.when && text == c.name) project.Abort();
        };
        const int code = project.Generate(&sink, nullptr);
        EXPECT_TRUE(c.codes.count(code)) << c.name << ": " << code;
        EXPECT_TRUE(FilesIn(VideoTs()).empty()) << c.name;
    }
}
