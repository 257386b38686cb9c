// What a viewer of the built disc notices of sound, rate and chapters: a clip without
// sound is silent for its whole length, detailed footage at High quality fits the DVD
// mux rate, and chapter marks leave no tiny chapter at a title's end.
#include <gtest/gtest.h>

#include <string>

#include "dvd_checker.h"
#include "dvd_remote.h"
#include "media_check.h"
#include "title_pipeline_fixture.h"
#include "xmlnode.h"

namespace {

using TitleSoundAndChapters = TitlePipelineTest;

TEST_F(TitleSoundAndChapters, AClipWithoutSoundIsSilentForItsWholeLength) {
    ClipSpec silent;
    silent.width = 176;
    silent.height = 144;
    silent.seconds = 20;
    silent.audio = false;
    AddAll({Clip("silent.mp4", silent)});
    xmlnode_t* titles = project.RunTitleStage(&sink);
    ASSERT_NE(nullptr, titles);
    xmlnode_free(titles);
    const std::string vob = Temp("title0_01_00.vob");
    EXPECT_NEAR(20.0, StreamSpan(vob, "v:0"), 0.5);
    EXPECT_NEAR(20.0, StreamSpan(vob, "a:0"), 0.5);
    EXPECT_TRUE(PathExists(silence)) << "the shared silence track is left as it was";
}

// Grainy high-definition footage makes the encoder spend the most it may on every
// picture: the video's peak, the sound and the packs' headers still fit the multiplexer's
// rate, so mplex reports no under-run (it fails the part when it does).
TEST_F(TitleSoundAndChapters, GrainyFootageAtHighQualityMultiplexesWithoutAnUnderRun) {
    ClipSpec grainy;
    grainy.width = 1280;
    grainy.height = 720;
    grainy.seconds = 4;
    grainy.extraArgs = {"-vf", "noise=alls=80:allf=t+u", "-q:v", "2"};
    AddAll({Clip("grainy.mp4", grainy)});
    project.SetVideoQuality(VIDEO_QUALITY_HIGH);
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;
    const DvdContents dvd = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    ASSERT_EQ(1u, dvd.titles.size());
    EXPECT_NEAR(4.0, dvd.titles[0].seconds, 0.5);
}

// A chapter every minute on a title of 3:00: the mark at 3:00 would start a chapter of a
// few hundredths of a second; it is left out.
TEST_F(TitleSoundAndChapters, AChapterMarkCloseToTheEndIsLeftOut) {
    ClipSpec three;
    three.width = 64;
    three.height = 48;
    three.seconds = 180;
    three.audio = false;
    AddAll({Clip("three minutes.mp4", three)});
    project.SetChapterMinutes(1);
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;
    const DvdRemoteSession remote = PlayDiscWithRemote(work.file("dvd"), 1);
    SCOPED_TRACE(remote.Joined());
    ASSERT_TRUE(remote.finished);
    const std::vector<double> starts = remote.ChapterStarts(1);
    ASSERT_EQ(3u, starts.size());
    EXPECT_NEAR(0.0, starts[0], 0.1);
    EXPECT_NEAR(60.0, starts[1], 0.5);
    EXPECT_NEAR(120.0, starts[2], 0.5);
    EXPECT_NEAR(180.0, remote.TitleLength(1), 0.5);
}

}  // namespace
