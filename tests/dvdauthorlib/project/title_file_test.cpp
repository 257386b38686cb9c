// The title record: holders, trim segments, the seconds a build converts, and the texts
// the title list shows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <wx/image.h>

#include "TitleFile.h"
#include "TitleFileTexts.h"
#include "temp_dir.h"

namespace {

TEST(TitleFile, StartsWithOneHolderAndTheDocumentedDefaults) {
    TitleFile* title = new TitleFile;
    EXPECT_EQ(0, title->info.duration);
    EXPECT_EQ(0, title->info.video_count);
    EXPECT_EQ(VIDEO_ZOOM_NONE, title->zoomMode);
    EXPECT_TRUE(title->enabled);
    EXPECT_FALSE(title->HasSegment());
    EXPECT_EQ(0, title->menuVideoStart);
    EXPECT_EQ(5, title->menuVideoLength);
    EXPECT_TRUE(title->path.empty());
    title->Release();
}

TEST(TitleFile, LastReleaseDestroysTheTitleAndItsThumbnail) {
    TitleFile* title = new TitleFile;
    title->thumbnail = new wxImage(8, 8);  // freed by the title (a leak checker sees it)
    EXPECT_EQ(2, title->AddRef());
    title->Release();
    // AddRef returned 2. After one Release the thumbnail is still readable, and the last Release
    // frees both the title and its image.
    EXPECT_EQ(8, title->thumbnail->GetWidth()) << "one holder is left";
    title->Release();
}

TEST(TitleFile, SegmentsGiveTheSecondsToConvert) {
    TitleFile* title = new TitleFile;
    title->info.duration = 125400000;
    // 125,400,000 µs is cut down to 125 whole seconds.
    EXPECT_EQ(125, title->GetDurationToBeConverted()) << "no segments: the whole file";
    EXPECT_EQ(0, title->GetTotalSegmentSeconds());

    title->AddSegment(0, 60);
    title->AddSegment(120, 150);
    EXPECT_TRUE(title->HasSegment());
    // Kept seconds are the sum of end minus start: 60 + 30 = 90. An index outside 0 to 1 gives 0.
    EXPECT_EQ(90, title->GetTotalSegmentSeconds());
    EXPECT_EQ(60, title->GetSegmentSeconds(0));
    EXPECT_EQ(30, title->GetSegmentSeconds(1));
    EXPECT_EQ(0, title->GetSegmentSeconds(-1));
    EXPECT_EQ(0, title->GetSegmentSeconds(2));
    EXPECT_EQ(90, title->GetDurationToBeConverted());

    // GetSegments hands back a value, so clearing the title leaves this copy with both segments.
    DVD_SINGLE_VIDEO_EDIT copy = title->GetSegments();
    title->ClearSegment();
    EXPECT_FALSE(title->HasSegment());
    EXPECT_EQ(0, title->GetTotalSegmentSeconds());
    EXPECT_EQ(125, title->GetDurationToBeConverted()) << "cleared: the whole file again";
    ASSERT_EQ(2u, copy.segments.size()) << "the copy does not follow the title";
    EXPECT_TRUE(copy.hasSegments);
    EXPECT_EQ(120u, copy.segments[1].start);
    title->Release();
}

TEST(TitleFile, DurationOfHoursDoesNotOverflow) {
    TitleFile* title = new TitleFile;
    title->info.duration = 2500000000LL * 1000;  // the guessed length of a 1 GB file, in us
    // The microsecond count does not fit in 32 bits, yet the seconds still come out as 2,500,000.
    EXPECT_EQ(2500000, title->GetDurationToBeConverted());
    title->Release();
}

TEST(TitleFileTexts, NameAndTypeComeFromThePath) {
    struct {
        const char* path;
        const char* name;
        const char* type;
    } cases[] = {
        {"/x/movie.avi", "movie", "AVI"},
        {"/a.b/clip", "clip", "B/CLIP"},
        {"/Movies/holiday.2007/clip", "clip", "2007/CLIP"},
        {"/Movies/clip", "clip", ""},
        {"clip.mpg", "clip", "MPG"},
        {"/x/film.tar.mkv", "film.tar", "MKV"},
        {"/x/ürlaub.mov", "ürlaub", "MOV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TitleFile* title = new TitleFile;
        title->path = c.path;
        // The name drops only the last extension. The type is the uppercased text after the path's
        // last dot, which reaches into a folder name when the file has none, as B/CLIP shows; with
        // no dot at all it is empty.
        TitleFileSetDisplayName(title);
        TitleFileSetType(title);
        EXPECT_STREQ(c.name, title->displayName.c_str());
        EXPECT_STREQ(c.type, title->type.c_str());
        title->Release();
    }
}

TEST(TitleFileTexts, CreateTimeIsTheModificationTimeInUtc) {
    TempDir dir;
    const std::string path = dir.file("clip.avi");
    WriteWholeFile(path, "x");
    struct utimbuf times = {1181815402, 1181815402};  // 14 June 2007, 10:03:22 UTC
    ASSERT_EQ(0, utime(path.c_str(), &times));
    TitleFile* title = new TitleFile;
    title->path = path.c_str();
    TitleFileSetCreateTime(title);
    // The modification time is read as UTC, and the month is written without a leading zero.
    EXPECT_STREQ("2007-6-14 10:03:22", title->timeText.c_str());

    title->path = dir.file("missing.avi").c_str();
    title->timeText = "";
    TitleFileSetCreateTime(title);
    EXPECT_STREQ("", title->timeText.c_str()) << "an unreadable time leaves the text empty";
    title->Release();
}

}  // namespace
