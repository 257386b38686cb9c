// A title of an earlier DVD (its VTS IFO) added to a new project builds into the new disc:
// an NTSC 4:3 disc of ours with two titles becomes the first title of a PAL 16:9 disc with
// a motion menu, at the source title's length, with picture and AC-3 sound, and a flash and
// a beep that play together in the source still play together on the new disc.
#include <gtest/gtest.h>

#include <string>

#include "av_sync_measure.h"
#include "dvd_authoring.h"
#include "dvd_checker.h"
#include "title_pipeline_fixture.h"

namespace {

constexpr double kFlashAt = 2.0;      // seconds into the source title, flash and beep alike
constexpr double kOnePalFrame = 0.04;

class DvdTitleSource : public TitlePipelineTest {};

TEST_F(DvdTitleSource, AnEarlierDiscsTitleBuildsIntoANewDisc) {
    DvdClipSpec spec;
    spec.pal = false;
    spec.width = 352;
    spec.height = 240;
    spec.seconds = 4;
    spec.titles = 2;
    spec.flashAt = kFlashAt;
    std::string log;
    ::mkdir(work.file("earlier").c_str(), 0755);
    ASSERT_TRUE(AuthorDvdFolder(work.file("earlier"), work.file("earlier/disc"), spec, &log)) << log;
    const DvdContents source = ReadDvd(work.file("earlier/disc"));
    ASSERT_TRUE(source.ok) << source.error;
    ASSERT_EQ(2u, source.titles.size());
    ASSERT_FALSE(source.titles[0].pal);
    ASSERT_FALSE(source.titles[0].wide);
    double flash = 0, beep = 0;
    ASSERT_TRUE(MeasureFlashAndBeep(work.file("earlier/disc/VIDEO_TS/VTS_01_1.VOB"), &flash, &beep, &log)) << log;
    ASSERT_NEAR(flash, beep, kOnePalFrame) << "the source itself is in sync";

    TitleFile* title = dvdSimpleProject::OpenTitle(work.file("earlier/disc/VIDEO_TS/VTS_01_0.IFO").c_str());
    ASSERT_NE(nullptr, title) << "the probe reads the title";
    title->zoomMode = VIDEO_ZOOM_LETTERBOX;
    AddAll({title});
    project.SetVideoFormat(PAL);
    project.SetAspect(1);
    project.SetHasMenu(true);
    project.SetMenuSeconds(2);
    project.SetMenuTplPath((SourceDir() + "/resources/MenuTpl/menus/Ember.menu").c_str());
    project.SetMenuTitle("From an earlier disc");
    project.SetBurnPercent(0);
    testing::internal::CaptureStdout();
    const int rc = project.Generate(&sink, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, rc) << out;

    const DvdContents disc = ReadDvd(work.file("dvd"));
    ASSERT_TRUE(disc.ok) << disc.error;
    ASSERT_EQ(1u, disc.titles.size());
    const DvdTitle& t = disc.titles[0];
    EXPECT_NEAR(source.titles[0].seconds, t.seconds, 0.5);
    EXPECT_TRUE(t.pal);
    EXPECT_TRUE(t.wide);
    EXPECT_EQ(720, t.width);
    EXPECT_EQ(576, t.height);
    EXPECT_EQ(1, t.audioStreams);
    EXPECT_TRUE(t.ac3);
    EXPECT_GE(disc.menuChains, 1);

    ASSERT_TRUE(MeasureFlashAndBeep(work.file("dvd/VIDEO_TS/VTS_01_1.VOB"), &flash, &beep, &log)) << log;
    EXPECT_NEAR(flash, beep, kOnePalFrame) << "flash at " << flash << " s, beep at " << beep << " s";
    EXPECT_NEAR(kFlashAt, flash, 0.1) << "the picture keeps its place in the title";
}

}  // namespace
