// The title stage with the real converter, requantiser and multiplexer.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "title_pipeline_fixture.h"
#include "xmlnode.h"

namespace {

// Prints a script node, or (null) when the stage returned none, so failure messages show what came
// back.
std::string Xml(xmlnode_t* node) { return node ? xmlnode2str(node) : std::string("(null)"); }

// Each search starts one past the last hit, so overlapping occurrences count too.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A 176x144 clip spec with the given length and sound.
ClipSpec Small(double seconds, bool audio) {
    ClipSpec s;
    s.width = 176;
    s.height = 144;
    s.seconds = seconds;
    s.audio = audio;
    return s;
}

}  // namespace

TEST_F(TitlePipelineTest, TitlesWithAndWithoutSoundBecomeChainsOfVobs) {
    ClipSpec ntscRate = Small(2, false);
    ntscRate.rate = "30000/1001";
    // The second clip runs at the NTSC frame rate, has no sound, and has shell-sensitive
    // characters in its name.
    AddAll({Clip("with sound.mp4", Small(2, true)), Clip("silent $(x) 'q'.avi", ntscRate)});
    project.SetChapterMinutes(1);
    xmlnode_t* titles = project.RunTitleStage(&sink);
    const std::string xml = Xml(titles);
    xmlnode_free(titles);
    // Each title becomes one pgc. The first jumps to title 2, and the last calls the first menu.
    EXPECT_EQ(2, Count(xml, "<pgc>")) << xml;
    EXPECT_EQ(1, Count(xml, "<post>jump title 2;</post>")) << xml;
    EXPECT_EQ(1, Count(xml, "<post>call vmgm menu 1;</post>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<video format='pal' aspect='4:3'/>")) << xml;
    // Every whole-minute mark lies past the end of these 2-second titles: none is written.
    EXPECT_EQ(0, Count(xml, "chapters=")) << xml;
    // Output VOBs are named title0_NN_SS.vob, where NN is the title's place counted from 01 and SS
    // is 00 for a title without segments.
    EXPECT_GT(dvdSimpleProject::getFileSize(Temp("title0_01_00.vob").c_str()), 0);
    EXPECT_GT(dvdSimpleProject::getFileSize(Temp("title0_02_00.vob").c_str()), 0);
    // The intermediate video and sound files are deleted once each VOB exists.
    EXPECT_FALSE(PathExists(Temp("title0_01_00.vob.m2v")));
    EXPECT_FALSE(PathExists(Temp("title0_01_00.vob.ac3")));
    EXPECT_FALSE(PathExists(Temp("title0_02_00.vob.ac3"))) << "the silent title's own silence goes too";
    EXPECT_TRUE(PathExists(silence)) << "the shared silence track survives the stage";
    CommandResult probe = RunCommand({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                                      Temp("title0_02_00.vob")});
    EXPECT_NE(std::string::npos, probe.output.find("mpeg2video")) << probe.output;
    EXPECT_NE(std::string::npos, probe.output.find("ac3")) << "silence fills the sound track: " << probe.output;
    // One sub-task is reported per title.
    EXPECT_EQ(2u, sink.eventsOf("subtask").size());
}

TEST_F(TitlePipelineTest, WidescreenOnlyFor16By9) {
    // Aspect 1 gives the 16:9 video element with widescreen='nopanscan'.
    project.SetAspect(1);
    AddAll({Clip("a.mp4", Small(1, true))});
    xmlnode_t* titles = project.RunTitleStage(&sink);
    EXPECT_NE(std::string::npos, Xml(titles).find("<video format='pal' widescreen='nopanscan' aspect='16:9'/>"));
    xmlnode_free(titles);
}

TEST_F(TitlePipelineTest, KeptSegmentsMakeOneChainWithAVobEach) {
    TitleFile* title = Clip("long.mp4", Small(4, true));
    title->AddSegment(0, 1);
    title->AddSegment(2, 4);
    AddAll({title});
    project.SetSkipMenu(true);
    xmlnode_t* titles = project.RunTitleStage(&sink);
    const std::string xml = Xml(titles);
    xmlnode_free(titles);
    EXPECT_EQ(1, Count(xml, "<pgc>")) << xml;
    // Both kept parts, 0–1 s and 2–4 s, go into one chain that sets g2 to 1 first, with one VOB
    // per segment numbered from 01.
    EXPECT_EQ(1, Count(xml, "<pre>g2 = 1;</pre>")) << xml;
    EXPECT_EQ(2, Count(xml, "<vob ")) << xml;
    EXPECT_GT(dvdSimpleProject::getFileSize(Temp("title0_01_01.vob").c_str()), 0);
    EXPECT_GT(dvdSimpleProject::getFileSize(Temp("title0_01_02.vob").c_str()), 0);
    CommandResult d = RunCommand({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                  Temp("title0_01_02.vob")});
    EXPECT_NEAR(2.0, atof(d.output.c_str()), 0.6) << "the second segment lasts two seconds";
}

TEST_F(TitlePipelineTest, AMissingSourceIsSkippedOnIgnoreAndTriedAgainNextBuild) {
    TitleFile* a = Clip("a.mp4", Small(1, true));
    TitleFile* b = Clip("b.mp4", Small(1, true));
    TitleFile* c = Clip("c.mp4", Small(1, true));
    // Extra holders keep the three titles alive after the project lets go of them, so they can be
    // added again below.
    a->AddRef();
    b->AddRef();
    c->AddRef();
    AddAll({a, b, c});
    ASSERT_EQ(0, rename(work.file("b.mp4").c_str(), work.file("b.moved").c_str()));
    // The sink answers the single missing-file question with Ignore.
    sink.retryIgnoreCancel = {SINK_ANSWER_IGNORE};
    xmlnode_t* titles = project.RunTitleStage(&sink);
    const std::string xml = Xml(titles);
    xmlnode_free(titles);
    ASSERT_EQ(1u, sink.eventsOf("retry").size());
    EXPECT_NE(std::string::npos, sink.eventsOf("retry")[0].find(work.file("b.mp4")));
    EXPECT_EQ(2, Count(xml, "<pgc>")) << xml;
    // Output names keep each title's original place: c is still 03 and no 02 file exists, while
    // the project's list shrinks to a and c.
    EXPECT_TRUE(PathExists(Temp("title0_03_00.vob")));
    EXPECT_FALSE(PathExists(Temp("title0_02_00.vob")));
    ASSERT_EQ(2u, project.Titles().size());
    EXPECT_EQ(c, project.Titles()[1]);

    // The next build in the same process, with the file back.
    ASSERT_EQ(0, rename(work.file("b.moved").c_str(), work.file("b.mp4").c_str()));
    project.DeleteAllVideo();
    AddAll({a, b, c});
    RecordingSink second;
    titles = project.RunTitleStage(&second);
    EXPECT_EQ(3, Count(Xml(titles), "<pgc>"));
    xmlnode_free(titles);
    EXPECT_TRUE(second.eventsOf("retry").empty());
    // The rebuild with b back asks nothing, and b is enabled again.
    EXPECT_TRUE(b->enabled);
}

TEST_F(TitlePipelineTest, RetryFindsASourceThatCameBack) {
    TitleFile* a = Clip("a.mp4", Small(1, true));
    AddAll({a});
    ASSERT_EQ(0, rename(work.file("a.mp4").c_str(), work.file("a.moved").c_str()));
    sink.retryIgnoreCancel = {SINK_ANSWER_RETRY};
    // The question handler puts the file back before Retry is acted on, so the second look finds
    // it.
    sink.onQuestion = [this](const std::string&) { rename(work.file("a.moved").c_str(), work.file("a.mp4").c_str()); };
    xmlnode_t* titles = project.RunTitleStage(&sink);
    EXPECT_EQ(1, Count(Xml(titles), "<pgc>"));
    xmlnode_free(titles);
}

TEST_F(TitlePipelineTest, CancelOnAMissingSourceEndsTheStage) {
    AddAll({Clip("a.mp4", Small(1, true))});
    unlink(work.file("a.mp4").c_str());
    sink.retryIgnoreCancel = {SINK_ANSWER_CANCEL};
    // Standard output is captured to check the message printed when the stage gives up.
    testing::internal::CaptureStdout();
    xmlnode_t* titles = project.RunTitleStage(&sink);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, titles);
    EXPECT_NE(std::string::npos, out.find("run in : GenerateTitlesConvert -- Source file is not exist.")) << out;
}

TEST_F(TitlePipelineTest, AFailedConversionIsSkippedOnYesAndAllFailingEndsWithoutAQuestion) {
    TitleFile* good = Clip("good.mp4", Small(1, true));
    TitleFile* bad = Clip("bad.mp4", Small(1, true));
    WriteWholeFile(work.file("bad.mp4"), "this is no longer a video");
    AddAll({good, bad});
    // The only question, about the broken file, is answered Yes, which drops that title and goes
    // on with the other.
    sink.yesNo = {SINK_ANSWER_YES};
    xmlnode_t* titles = project.RunTitleStage(&sink);
    EXPECT_EQ(1, Count(Xml(titles), "<pgc>"));
    xmlnode_free(titles);
    EXPECT_EQ(1u, sink.eventsOf("yesno").size());
    EXPECT_EQ(1u, project.Titles().size());

    project.DeleteAllVideo();
    AddAll({Clip("bad2.mp4", Small(1, true))});
    WriteWholeFile(work.file("bad2.mp4"), "broken");
    RecordingSink second;
    testing::internal::CaptureStdout();
    // With every conversion failing, the stage returns null without asking anything.
    titles = project.RunTitleStage(&second);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, titles);
    EXPECT_TRUE(second.eventsOf("yesno").empty());
    EXPECT_NE(std::string::npos, out.find("All file convert failed.")) << out;
}

TEST_F(TitlePipelineTest, AnOverflowingProjectIsShrunkUntilItFits) {
    ClipSpec full = Small(10, true);
    full.width = 720;
    full.height = 576;
    AddAll({Clip("a.mp4", full)});
    project.SetVideoQuality(VIDEO_QUALITY_HIGH);
    // First measure what the titles need without shrinking.
    project.SetCapacityMB(8500);
    xmlnode_free(project.RunTitleStage(&sink));
    const uint64_t natural = dvdSimpleProject::GetFilesSizeInFolder(Temp("").c_str(), "*.vob");
    ASSERT_GT(natural, 3000000u) << "the clip must be a few megabytes";
    // A disc that leaves about 60 % of what the titles need beside the 200 MB reserve.
    project.SetCapacityMB(200 + static_cast<int>(natural * 6 / 10 / 1000000));
    const int64_t room = static_cast<int64_t>(project.Job().capacityMB) * 1000000 - 200000000;
    ASSERT_LT(room, static_cast<int64_t>(natural));
    // MPEG-2 video of the user's own in the temporary folder is neither counted nor shrunk.
    const std::string own(3000000, 'u');
    WriteWholeFile(Temp("own.m2v"), own);
    RecordingSink second;
    xmlnode_t* titles = project.RunTitleStage(&second);
    ASSERT_NE(nullptr, titles);
    xmlnode_free(titles);
    EXPECT_EQ(own, ReadWholeFile(Temp("own.m2v")));
    EXPECT_FALSE(PathExists(Temp("own_temp.m2v")));
    const uint64_t shrunk = dvdSimpleProject::GetFilesSizeInFolder(Temp("").c_str(), "*.vob");
    // The requantiser aims at the room; multiplexing adds about a per cent, which the
    // 200 MB reserve of a real disc absorbs.
    EXPECT_LE(static_cast<double>(shrunk), room * 1.05) << "natural " << natural << " shrunk " << shrunk;
    // The requantiser's intermediate file is gone after the stage.
    EXPECT_FALSE(PathExists(Temp("title0_01_00.vob_temp.m2v")));
    CommandResult d = RunCommand({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                  Temp("title0_01_00.vob")});
    EXPECT_NEAR(10.0, atof(d.output.c_str()), 0.6) << "the shrunk title still plays whole";
}

TEST_F(TitlePipelineTest, TitlesThatCannotFitAtAllFailInsteadOfShrinking) {
    AddAll({Clip("a.mp4", Small(1, true))});
    // 200 MB equals the reserve, leaving no room at all.
    project.SetCapacityMB(200);
    testing::internal::CaptureStdout();
    xmlnode_t* titles = project.RunTitleStage(&sink);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, titles);
    EXPECT_NE(std::string::npos, out.find("do not fit")) << out;
}

TEST_F(TitlePipelineTest, AbortStopsTheConverterAtOnce) {
    ClipSpec big = Small(40, true);
    big.width = 640;
    big.height = 480;
    AddAll({Clip("big.mp4", big)});
    // Starts as a non-null marker, so the null check below proves the stage itself returned null
    // after the abort.
    xmlnode_t* titles = reinterpret_cast<xmlnode_t*>(1);
    std::thread build([&] { titles = project.RunTitleStage(&sink); });
    // Waits until progress has been reported and a process naming the output file is running, so
    // the abort lands mid-conversion.
    while (!sink.AnyCurrent() || !ProcessMentioning(Temp("title0_01_00.vob")))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    project.Abort();
    build.join();
    EXPECT_EQ(nullptr, titles);
    EXPECT_FALSE(ProcessMentioning(Temp("title0_01_00.vob"))) << "no converter left running";
    // The partly written VOB is removed as well.
    EXPECT_FALSE(PathExists(Temp("title0_01_00.vob")));
}
