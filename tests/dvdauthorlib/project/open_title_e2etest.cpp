// Opening a title as the main window does: the isolated probe tool judges the file before
// anything in the application opens it, what is not a regular file is refused at once,
// and the probe tool gets a time limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/image.h>

#include "AppPref.h"
#include "ProbeTool.h"
#include "ProbeVerdicts.h"
#include "dvdSimpleProject.h"
#include "dvd_authoring.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "test_bundle.h"

namespace {

class OpenTitleTest : public testing::Test {
protected:
    void SetUp() override { g_pref = new CAppPref((BuildBundleDir() + "/Contents/MacOS/Mavelin").c_str()); }
    void TearDown() override {
        delete g_pref;
        g_pref = nullptr;
    }
    TempDir work;
};

uint32_t BigEndian32(const std::string& d, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
    return v;
}

}  // namespace

// libdvdread crashes on one of these and frees twice on the other: only the probe child
// may meet them, and a refused file is never opened by the preview player either.
TEST_F(OpenTitleTest, DamagedDvdTitlesAndFilesThatAreNoFilesAreRefusedSafely) {
    std::string log;
    ASSERT_TRUE(AuthorDvdFolder(work.path(), work.file("dvd"), DvdClipSpec{}, &log)) << log;
    const std::string videoTs = work.file("dvd/VIDEO_TS");
    const std::string ifo = ReadWholeFile(videoTs + "/VTS_01_0.IFO");
    // A copy of the DVD folder whose title IFO has one field changed; its IFO's path.
    auto DamagedCopy = [&](const std::string& name, const std::function<void(std::string&)>& damage) {
        std::string d = ifo;
        damage(d);
        const std::string folder = work.file(name + "/VIDEO_TS");
        std::filesystem::create_directories(folder);
        std::filesystem::copy(videoTs, folder);
        WriteWholeFile(folder + "/VTS_01_0.IFO", d);
        return folder + "/VTS_01_0.IFO";
    };
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the path to open
    } const cases[] = {
        {"program chain count", [&] { return DamagedCopy("count", [](std::string& d) {
             d[BigEndian32(d, 0xCC) * 2048 + 1] = '\xFF';
         }); }},
        {"video manager header", [&] { return DamagedCopy("vmg", [](std::string& d) { d.replace(9, 3, "VMG"); }); }},
        {"FIFO named like a film",
         [&] {
             ::mkfifo(work.file("pipe.mp4").c_str(), 0600);
             return work.file("pipe.mp4");
         }},
        {"FIFO named like a title",
         [&] {
             ::mkfifo(work.file("VTS_02_0.IFO").c_str(), 0600);
             return work.file("VTS_02_0.IFO");
         }},
        {"folder", [&] { return work.path(); }},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        testing::internal::CaptureStdout();
        TitleFile* title = dvdSimpleProject::OpenTitle(path.c_str());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, title) << c.name;
        if (title) title->Release();
    }
    EXPECT_TRUE(media_probe_refused(work.file("count/VIDEO_TS/VTS_01_0.IFO").c_str()));
    EXPECT_TRUE(media_probe_refused(work.file("vmg/VIDEO_TS/VTS_01_0.IFO").c_str()));

    TitleFile* good = dvdSimpleProject::OpenTitle((videoTs + "/VTS_01_0.IFO").c_str());
    ASSERT_NE(nullptr, good) << "the undamaged title opens";
    EXPECT_FALSE(media_probe_refused((videoTs + "/VTS_01_0.IFO").c_str()));
    good->Release();
}

// A probe tool that never ends is ended at the time limit and the file refused.
TEST_F(OpenTitleTest, AProbeThatNeverEndsIsStoppedAtTheTimeLimit) {
    const std::string tool = work.file("stuck-probe");
    WriteWholeFile(tool, "#!/bin/sh\nexec sleep 600\n");
    ::chmod(tool.c_str(), 0700);
    WriteWholeFile(work.file("clip.mp4"), "any");
    EXPECT_FALSE(ProbeToolAccepts(tool.c_str(), work.file("clip.mp4").c_str(), 300));
}

// libdvdread warns on standard output about a reserved byte of a navigation packet that is
// not zero; the title plays, and the warning neither hides nor fakes the probe's verdict.
TEST_F(OpenTitleTest, LibraryWarningsDoNotHideTheProbesVerdict) {
    std::string log;
    ASSERT_TRUE(AuthorDvdFolder(work.path(), work.file("dvd"), DvdClipSpec{}, &log)) << log;
    const std::string vob = work.file("dvd/VIDEO_TS/VTS_01_1.VOB");
    std::string data = ReadWholeFile(vob);
    int marked = 0;
    for (size_t sector = 0; sector + 2048 <= data.size(); sector += 2048) {
        // A navigation pack: its first packet is the PCI (private stream 2, sub-stream 0).
        if (data.compare(sector + 0x26, 4, std::string("\0\0\1\xBF", 4)) != 0 || data[sector + 0x2C] != 0) continue;
        data[sector + 0x2D + 6] = 1;  // a reserved field of the PCI's general information
        ++marked;
    }
    ASSERT_GT(marked, 0);
    WriteWholeFile(vob, data);
    TitleFile* title = dvdSimpleProject::OpenTitle(work.file("dvd/VIDEO_TS/VTS_01_0.IFO").c_str());
    EXPECT_NE(nullptr, title);
    if (title) title->Release();

    // Only the verdict itself, alone on standard output with a clean exit, is a verdict.
    struct Case {
        const char* script;
        bool accepted;
    } const cases[] = {
        {"printf success", true},
        {"printf success; exit 1", false},
        {"echo noise; printf success", false},
        {"echo success; echo success", false},
    };
    for (const Case& c : cases) {
        const std::string tool = work.file("probe.sh");
        WriteWholeFile(tool, std::string("#!/bin/sh\n") + c.script + "\n");
        ::chmod(tool.c_str(), 0700);
        EXPECT_EQ(c.accepted, ProbeToolAccepts(tool.c_str(), vob.c_str())) << c.script;
    }
}

// The title keeps its thumbnail while it is listed: at most a DVD frame, in its own shape.
TEST_F(OpenTitleTest, TheThumbnailIsScaledDownToADvdFrame) {
    ClipSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.seconds = 0.5;
    spec.audio = false;
    ASSERT_TRUE(MakeClip(work.file("wide.mp4"), spec));
    TitleFile* title = dvdSimpleProject::OpenTitle(work.file("wide.mp4").c_str());
    ASSERT_NE(nullptr, title);
    ASSERT_NE(nullptr, title->thumbnail);
    EXPECT_EQ(720, title->thumbnail->GetWidth());
    EXPECT_EQ(405, title->thumbnail->GetHeight());
    EXPECT_EQ(1920, title->info.first_width) << "the probe record keeps the source's size";
    title->Release();
}

// A raw stream states no length: the title gets the one its pictures last, not the probe's
// stand-in, so the list, the size estimate and the build's progress see the real length.
TEST_F(OpenTitleTest, ARawStreamGetsItsMeasuredLength) {
    ClipSpec spec;
    spec.seconds = 10;
    spec.audio = false;
    spec.videoCodec = "libx264";
    spec.container = "h264";
    ASSERT_TRUE(MakeClip(work.file("raw.h264"), spec));
    TitleFile* title = dvdSimpleProject::OpenTitle(work.file("raw.h264").c_str());
    ASSERT_NE(nullptr, title);
    EXPECT_NEAR(10000000, title->info.duration, 40000);
    EXPECT_EQ(10, title->GetDurationToBeConverted());
    title->Release();
}

// What is no title is refused with the reason the message list gives: pictures, sound
// alone or with a cover picture, a video of one picture, a file nothing can read, what is
// no file, and a name that is not UTF-8. A video is accepted.
TEST_F(OpenTitleTest, FilesThatAreNoTitlesAreRefusedWithWhy) {
    ClipSpec video;
    video.seconds = 1;
    ASSERT_TRUE(MakeClip(work.file("clip.mp4"), video));
    ClipSpec onePicture = video;
    onePicture.seconds = 0.04;
    ASSERT_TRUE(MakeClip(work.file("one picture.mp4"), onePicture));
    ASSERT_TRUE(MakePicture(work.file("picture.png"), 160, 120));
    ASSERT_TRUE(MakePicture(work.file("photo.jpg"), 160, 120));
    auto ffmpeg = [](std::vector<std::string> args) {
        std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv).exitCode == 0;
    };
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "ac3", work.file("sound.ac3")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-i", work.file("picture.png"), "-map", "0", "-map",
                        "1", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v:0", "attached_pic",
                        work.file("song with cover.mp3")}));
    WriteWholeFile(work.file("notes.avi"), "this is not a video");
    const std::string notUtf8 = work.file("f\xE9te.mp4");
    std::filesystem::copy_file(work.file("clip.mp4"), notUtf8);

    struct Case {
        std::string path;
        TitleRefusal why;
    } const cases[] = {
        {work.file("clip.mp4"), TitleRefusal::None},
        {work.file("picture.png"), TitleRefusal::NoVideo},
        {work.file("photo.jpg"), TitleRefusal::NoVideo},
        {work.file("sound.ac3"), TitleRefusal::NoVideo},
        {work.file("song with cover.mp3"), TitleRefusal::NoVideo},
        {work.file("one picture.mp4"), TitleRefusal::NoVideo},
        {work.file("notes.avi"), TitleRefusal::Unreadable},
        {work.file("missing.mp4"), TitleRefusal::NotAFile},
        {work.path(), TitleRefusal::NotAFile},
        {notUtf8, TitleRefusal::NameNotUtf8},
    };
    for (const Case& c : cases) {
        TitleRefusal why = TitleRefusal::Unreadable;
        testing::internal::CaptureStdout();
        TitleFile* title = dvdSimpleProject::OpenTitle(c.path.c_str(), &why);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(static_cast<int>(c.why), static_cast<int>(why)) << c.path;
        EXPECT_EQ(c.why == TitleRefusal::None, title != nullptr) << c.path;
        if (title) title->Release();
    }
}
