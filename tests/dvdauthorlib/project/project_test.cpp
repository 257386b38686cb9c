/*
 * Tests for project settings, the title list, size and chapter helpers, folder and file helpers,
 * progress bookkeeping, per-build stop and failure state, and pieces of the author script.
 * BuildProbe opens DvdBuild's protected progress fields and NoteFailure so the tests can read what
 * a build derives from its project. Each test makes its own dvdSimpleProject and then any build
 * from it, because a build reads the project's settings, stop and failure list when it is made.
 * Titles come from MakeTitle holding one reference, and each test releases the ones it made.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "AuthorScript.h"
#include "DvdBuild.h"
#include "dvdSimpleProject.h"
#include "recording_sink.h"
#include "temp_dir.h"
#include "xmlnode.h"

namespace {

// Reaches a build's progress state for checks.
class BuildProbe : public DvdBuild {
public:
    using DvdBuild::DvdBuild;
    using DvdBuild::m_authoringWeight;
    using DvdBuild::m_conversionWeight;
    using DvdBuild::m_current;
    using DvdBuild::m_menusWeight;
    using DvdBuild::m_subTaskBase;
    using DvdBuild::m_subTaskWeight;
    using DvdBuild::m_taskBase;
    using DvdBuild::m_taskWeight;
    using DvdBuild::m_total;
    using DvdBuild::NoteFailure;
};

// Returns a new title whose only reference belongs to the caller, with just its size in bytes and
// its duration in microseconds set.
TitleFile* MakeTitle(int64_t fileSize, int64_t durationMicroseconds) {
    auto* title = new TitleFile;
    title->info.file_size = fileSize;
    title->info.duration = durationMicroseconds;
    return title;
}

}  // namespace

// The three weights follow the burn share. At 30 per cent, menus, conversion and authoring get 5,
// 45 and 20, which with the burn make 100. At 100 per cent nothing is left for them.
TEST(ProjectSettings, BurnPercentSharesTheProgressBar) {
    struct {
        int percent, menus, conversion, authoring;
    } cases[] = {{30, 5, 45, 20}, {0, 7, 64, 28}, {100, 0, 0, 0}};
    for (const auto& c : cases) {
        dvdSimpleProject project;
        project.SetBurnPercent(c.percent);
        // No call follows construction, so the build must take its weights from the project when
        // it is made; the setting therefore has to come first.
        BuildProbe p(project, nullptr);
        EXPECT_EQ(c.menus, p.m_menusWeight) << c.percent;
        EXPECT_EQ(c.conversion, p.m_conversionWeight) << c.percent;
        EXPECT_EQ(c.authoring, p.m_authoringWeight) << c.percent;
    }
}

TEST(ProjectSettings, FoldersMustExistAndLoseOneTrailingSlash) {
    TempDir dir;
    dvdSimpleProject p;
    // One trailing slash is dropped, so the stored folder equals the directory's path.
    ASSERT_TRUE(p.SetDvdFolder((dir.path() + "/").c_str()));
    EXPECT_EQ(dir.path(), p.DvdFolder().c_str());
    // A folder that does not exist is refused.
    EXPECT_FALSE(p.SetDvdFolder((dir.path() + "/missing").c_str()));
    EXPECT_EQ(dir.path(), p.DvdFolder().c_str()) << "the old value stays";
    // A path longer than a thousand characters is refused as well; here it is a slash and 1100
    // letters.
    EXPECT_FALSE(p.SetTempFolder(("/" + std::string(1100, 'x')).c_str()));
    // The command folder is stored even though this path need not exist, and it still loses its
    // trailing slash.
    p.SetCmdFolder("/opt/Mavelin 2.app/Contents/MacOS/");
    EXPECT_STREQ("/opt/Mavelin 2.app/Contents/MacOS", p.CmdFolder().c_str());
}

TEST(ProjectSettings, QualityFontAndTemplate) {
    dvdSimpleProject p;
    const struct {
        _VIDEO_QUALITY q;
        int rate;
    } rates[] = {{VIDEO_QUALITY_HIGH, 10485760}, {VIDEO_QUALITY_MEDIUM, 6291456}, {VIDEO_QUALITY_LOW, 3145728},
                 {static_cast<_VIDEO_QUALITY>(7), 10485760}};
    // Any value outside the three qualities falls back to the high rate, 10485760.
    for (const auto& r : rates) {
        p.SetVideoQuality(r.q);
        EXPECT_EQ(r.rate, p.VideoBitRate());
    }
    // With the custom flag off, the colour and size passed are ignored and both stay 0.
    p.SetMenuFontCustom(false, 0xFF, 40);
    EXPECT_EQ(0, p.Job().fontSize);
    EXPECT_EQ(0u, p.Job().fontColour);
    p.SetMenuFontCustom(true, 0xFF, 40);
    EXPECT_EQ(40, p.Job().fontSize);
    EXPECT_EQ(0xFFu, p.Job().fontColour);
    p.SetMenuTplPath("");
    EXPECT_TRUE(p.Job().menuTplPath.empty());
}

TEST(ProjectTitles, AddTitleHoldsAReferenceUntilDeleteAllVideo) {
    dvdSimpleProject p;
    TitleFile* title = MakeTitle(1000, 10000000);
    // AddTitle returns the new title's index and takes a reference each time, even for a title
    // already in the list.
    EXPECT_EQ(0, p.AddTitle(title));
    EXPECT_EQ(1, p.AddTitle(title));
    // AddRef returns the new count, so this line both checks and adds a holder; the Release below
    // undoes it.
    EXPECT_EQ(4, title->AddRef()) << "two holders in the project, the caller's, and this one";
    title->Release();
    // DeleteAllVideo drops both of the project's references, leaving the caller's and this
    // check's, hence 2.
    p.DeleteAllVideo();
    EXPECT_TRUE(p.Titles().empty());
    EXPECT_EQ(2, title->AddRef());
    title->Release();
    // These two Releases end the check's hold and then the caller's, which destroys the title.
    title->Release();
}

TEST(ProjectTitles, SizeEstimates) {
    struct {
        const char* name;
        int64_t bytes;
        int64_t seconds;
        _VIDEO_QUALITY quality;
        uint64_t expected;
    } cases[] = {
        {"HighRateDivides", 100000000, 100, VIDEO_QUALITY_MEDIUM, 75000000},
        {"LowRateBucket", 6000000, 100, VIDEO_QUALITY_HIGH, 90000000},
        {"LowRateBucketLowQuality", 6000000, 100, VIDEO_QUALITY_LOW, 48000000},
        {"RateExactlyOne", 75000000, 100, VIDEO_QUALITY_HIGH, 75000000},                  // B=750, r=1
        {"RateFourTenths", 30000000, 100, VIDEO_QUALITY_HIGH, 30000000 * 2 + 15000000},   // r=0.4, g=2
        {"RateQuarter", 18750000, 100, VIDEO_QUALITY_HIGH, 18750000 * 2 + 9375000},       // r=0.25, g=2
        // No whole second to convert: no room on the disc, and no division by zero.
        {"ZeroLength", 100000, 0, VIDEO_QUALITY_HIGH, 0},
    };
    // MakeTitle stores microseconds, so each case's seconds are scaled by 1,000,000.
    for (const auto& c : cases) {
        TitleFile* t = MakeTitle(c.bytes, c.seconds * 1000000);
        // The estimate depends on quality and bytes per second. 100,000,000 bytes over 100 s at
        // medium gives 75,000,000. 6,000,000 bytes over 100 s gives 90,000,000 at high and
        // 48,000,000 at low.
        EXPECT_EQ(c.expected, dvdSimpleProject::CaculateTitleSize(c.quality, t)) << c.name;
        t->Release();
    }
    // A null title is estimated at 0.
    EXPECT_EQ(0u, dvdSimpleProject::CaculateTitleSize(VIDEO_QUALITY_HIGH, nullptr));
}

TEST(ProjectTitles, ChapterMarks) {
    struct {
        int minutes;
        const char* expected;
    } cases[] = {
        {10, "10:00,20:00,30:00,40:00,50:00,60:00,70:00,80:00,90:00,100:00,110:00"},
        {50, "50:00,100:00"},
        {7, "07:00,14:00,21:00,28:00,35:00,42:00,49:00,56:00,63:00,70:00,77:00,84:00,91:00,98:00,105:00,112:00,119:00"},
        {120, ""},
        {0, ""},
    };
    for (const auto& c : cases) {
        TitleFile* t = MakeTitle(1, 1);
        t->chaptersText = "05:00";  // from an earlier build
        // Marks fall every given number of minutes, with at least two digits, and stop before 120
        // minutes. 7 gives 07:00 up to 119:00, while 120 and 0 give none. The earlier 05:00 is
        // replaced in every case.
        dvdSimpleProject::SetChapterDurationInTitle(t, c.minutes);
        EXPECT_STREQ(c.expected, t->chaptersText.c_str()) << c.minutes;
        t->Release();
    }
}

TEST(ProjectFiles, DeleteListAndFolderHelpers) {
    TempDir dir;
    WriteWholeFile(dir.file("a.vob"), "aaaa");
    WriteWholeFile(dir.file("b.m2v"), "bb");
    WriteWholeFile(dir.file("noext"), "c");
    ::mkdir(dir.file("sub.d").c_str(), 0755);
    // Only names with a dot match *.*, giving 4 + 2 = 6 bytes. The one-byte noext file and the
    // sub.d folder are not counted, and a trailing slash on the folder is accepted.
    EXPECT_EQ(6u, dvdSimpleProject::GetFilesSizeInFolder((dir.path() + "/").c_str(), "*.*"));
    EXPECT_EQ(2u, dvdSimpleProject::GetFilesSizeInFolder(dir.path().c_str(), "*.m2v"));
    // A folder that does not exist gives 0.
    EXPECT_EQ(0u, dvdSimpleProject::GetFilesSizeInFolder(dir.file("none").c_str(), "*.*"));
    EXPECT_EQ(4, dvdSimpleProject::getFileSize(dir.file("a.vob").c_str()));
    WriteWholeFile(dir.file("empty"), "");
    // getFileSize reports an empty file and a missing file alike as -1.
    EXPECT_EQ(-1, dvdSimpleProject::getFileSize(dir.file("empty").c_str()));
    EXPECT_EQ(-1, dvdSimpleProject::getFileSize(dir.file("gone").c_str()));

    dvdSimpleProject p;
    {
        // Files on the delete list are removed when DeleteToDeleteFile runs. The block ends the
        // build before the checks.
        DvdBuild build(p, nullptr);
        build.AddToDeleteFile(dir.file("a.vob").c_str());
        build.AddToDeleteFile(dir.file("b.m2v").c_str());
        build.DeleteToDeleteFile();
    }
    EXPECT_FALSE(PathExists(dir.file("a.vob")));
    EXPECT_FALSE(PathExists(dir.file("b.m2v")));
    EXPECT_TRUE(PathExists(dir.file("noext")));

    WriteWholeFile(dir.file("VIDEO_TS/VTS_01_1.VOB"), "v");
    // DeleteDvdFiles removes the files under VIDEO_TS but keeps the folder itself. It fails for a
    // folder that does not exist.
    EXPECT_TRUE(p.DeleteDvdFiles(dir.path().c_str()));
    EXPECT_FALSE(PathExists(dir.file("VIDEO_TS/VTS_01_1.VOB")));
    EXPECT_TRUE(PathExists(dir.file("VIDEO_TS")));
    EXPECT_FALSE(p.DeleteDvdFiles(dir.file("missing").c_str()));
}

TEST(ProjectProgress, OperationsMoveBothBars) {
    dvdSimpleProject project;
    RecordingSink sink;
    BuildProbe p(project, &sink);
    p.newTask(45, "Converting");
    p.newSubTask(20, "one");
    p.newSubTask(40, "two");
    // A new sub-task starts where the last one's weight ended: 0 + 20.
    EXPECT_EQ(20, p.m_subTaskBase);
    p.subProgress(50);
    // 50 per cent of a 40-wide sub-task starting at 20 puts the current bar at 40. The overall bar
    // is 45 × 40 / 100 = 18.
    EXPECT_EQ(40, p.m_current);
    EXPECT_EQ(18, p.m_total);
    p.subProgress(0);
    EXPECT_EQ(18, p.m_total) << "the overall bar never moves back within a sub-task";
    p.taskProgress(10);
    // 10 per cent of the 45-point task is 4.5, with the fraction dropped.
    EXPECT_EQ(4, p.m_total) << "a task's own percentage may move it back";
    p.newTask(5, "Menus");
    // A new task starts from the sum of the earlier tasks' weights, here 45.
    EXPECT_EQ(45, p.m_total);
    p.newTask(20, "Authoring");
    p.allTaskEnd();
    // allTaskEnd fills the last task: 45 + 5 + 20 = 70, and the current bar reports 100.
    EXPECT_EQ(70, p.m_total);
    EXPECT_EQ(70, sink.totals.back());
    EXPECT_EQ(100, sink.currents.back());
    EXPECT_EQ((std::vector<std::string>{"Converting", "Menus", "Authoring"}), sink.eventsOf("task"));
}

TEST(ProjectProgress, ToolProgressPassesOnlyChanges) {
    dvdSimpleProject project;
    RecordingSink sink;
    BuildProbe p(project, &sink);
    p.newTask(100, "t");
    p.newSubTask(100, "s");
    const size_t before = sink.currents.size();
    CGenProgress record{0, 80, 0, &p};
    // In both records the first value is where the range starts and the second is its width. 0 +
    // 80 × 50 / 100 = 40, and the repeated 50 sends nothing; below, 66 + 100 × 10 / 100 = 76.
    CGenProgress::progress(50, &record);
    CGenProgress::progress(50, &record);
    EXPECT_EQ(before + 1, sink.currents.size());
    EXPECT_EQ(40, sink.currents.back());
    CGenProgress offset{66, 100, 0, &p};
    CGenProgress::progress(10, &offset);
    EXPECT_EQ(76, p.m_current);
    CGenProgress::progress(500, &offset);
    EXPECT_EQ(100, p.m_current) << "clamped";
}

// The stop words are one build's: a stop asked for before the build was made ends it, and
// once it has ended the project and its next build are unstopped.
TEST(ProjectBuilds, AStopBelongsToTheBuildItWasMeantFor) {
    dvdSimpleProject project;
    // The stop is set on the project before any build exists.
    project.Abort();
    EXPECT_TRUE(project.IsAborted());
    {
        DvdBuild build(project, nullptr);
        EXPECT_TRUE(build.IsAborted()) << "a stop before the build began is kept";
    }
    // Ending that build clears the project's stop.
    EXPECT_FALSE(project.IsAborted());
    DvdBuild next(project, nullptr);
    EXPECT_FALSE(next.IsAborted());
    project.Abort();
    EXPECT_TRUE(next.IsAborted()) << "the project's stop reaches the running build";
}

// The causes of failure are read after the build has ended, and the next build starts
// without them.
TEST(ProjectBuilds, FailuresOutliveTheirBuildUntilTheNextOneStarts) {
    dvdSimpleProject project;
    {
        BuildProbe build(project, nullptr);
        // Standard output is captured around NoteFailure so whatever it prints stays out of the
        // test log.
        testing::internal::CaptureStdout();
        build.NoteFailure("what", "why");
        testing::internal::GetCapturedStdout();
        // The failure shows on the project at once, not only after the build ends.
        ASSERT_EQ(1u, project.FailureReasons().size()) << "seen while the build runs";
    }
    const std::vector<dvdSimpleProject::Failure> reasons = project.FailureReasons();
    ASSERT_EQ(1u, reasons.size());
    EXPECT_EQ("what", reasons[0].what);
    EXPECT_EQ("why", reasons[0].why);
    // Making a build empties the project's list of failures.
    DvdBuild next(project, nullptr);
    EXPECT_TRUE(project.FailureReasons().empty());
}

TEST(AuthorScriptPieces, ChapterMarksLeaveNoChapterShorterThanTwoSecondsAtTheEnd) {
    const struct {
        const char* marks;
        double seconds;
        const char* kept;
    } cases[] = {
        {"01:00,02:00,03:00", 180.08, "01:00,02:00"},  // a 3:00 PAL title
        {"01:00,02:00,03:00", 180.53, "01:00,02:00"},  // the same in NTSC
        {"01:00,02:00,03:00", 182.0, "01:00,02:00,03:00"},
        {"01:00,02:00,03:00", 181.9, "01:00,02:00"},
        {"01:00,02:00", 30.0, ""},            // every mark past a short part's end
        {"05:00,10:00", 0.0, "05:00,10:00"},  // no known length: kept
        {"", 100.0, ""},
        {"01:00:00,119:00", 7200.0, "01:00:00,119:00"},
    };
    // A mark is kept only if at least two seconds remain after it. At 182.0 s the 03:00 mark
    // leaves exactly 2 s and stays; at 181.9 s it goes. A length of 0 keeps every mark, and hour
    // marks like 01:00:00 are read too.
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, ChapterMarksBefore(c.marks, c.seconds)) << c.marks << " in " << c.seconds << " s";
}

TEST(AuthorScriptPieces, JumppadAndStartChains) {
    // The jumppad is used only when the first value is at most 30 and the second at most 10800.
    EXPECT_TRUE(UseJumppad(30, 10800));
    EXPECT_FALSE(UseJumppad(31, 100));
    EXPECT_FALSE(UseJumppad(1, 10801));

    xmlnode root = NewAuthorScript(false);
    xmlnode titles = xmlnode_new_tag("titles");
    AppendTitleset(root, titles, false);
    xmlnode menus = NewMenusElement(NTSC);
    AddStartChain(menus, false);
    // Without a title set, the start chain ends in jump title 1; given true, it names title set 1
    // title 1. NTSC menus carry 720x480, while PAL leaves the resolution out.
    AppendVmgm(root, menus, true);
    EXPECT_STREQ("<dvdauthor jumppad='0'><titleset><menus><pgc entry='root'><pre>resume;</pre></pgc></menus>"
                 "<titles/></titleset><vmgm><fpc>jump title 1;</fpc>"
                 "<menus><video format='ntsc' resolution='720x480'/><pgc><post>jump title 1;</post></pgc>"
                 "</menus></vmgm></dvdauthor>",
                 xmlnode2str(root));
    xmlnode pal = NewMenusElement(PAL);
    AddStartChain(pal, true);
    EXPECT_STREQ("<menus><video format='pal'/><pgc><post>jump titleset 1 title 1;</post></pgc></menus>",
                 xmlnode2str(pal));
    xmlnode_free(pal);
    xmlnode_free(menus);

    // A disc with a menu: the title set's root menu sends the player back to the first page.
    xmlnode withMenu = NewAuthorScript(true);
    AppendTitleset(withMenu, titles, true);
    EXPECT_STREQ("<dvdauthor jumppad='1'><titleset><menus><pgc entry='root'><pre>jump vmgm menu 1;</pre></pgc>"
                 "</menus><titles/></titleset></dvdauthor>",
                 xmlnode2str(withMenu));
    xmlnode_free(withMenu);
    xmlnode_free(titles);
    xmlnode_free(root);
}
