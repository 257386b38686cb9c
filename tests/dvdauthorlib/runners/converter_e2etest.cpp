// The title converter end to end: MediaConvertor starting our vidconvert, which runs
// Debian's ffmpeg, on clips made at test time.
#include <atomic>
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "MediaConvertor.h"
#include "fake_child.h"
#include "media_check.h"
#include "media_fixtures.h"
#include "test_bundle.h"

namespace {

// Bit rate for every Start call here: 10 × 1048576 = 10485760, the same figure the command test
// expects after -b.
const int kHigh = 10 * 1048576;

// A probe built by hand instead of read from the file. Duration is in microseconds, so 2 s gives
// 2000000. There is one video stream of the given size and one or no sound stream. memset leaves
// every other field at zero, including the pixel shape.
av_info_s ProbeOf(int width, int height, bool audio, double seconds) {
    av_info_s probe;
    memset(&probe, 0, sizeof probe);
    probe.duration = static_cast<int64_t>(seconds * 1000000);
    probe.video_count = 1;
    probe.first_width = width;
    probe.first_height = height;
    probe.audio_count = audio ? 1 : 0;
    return probe;
}

// Progress callback: `user` must point to a std::vector<int>, which collects every percentage in
// the order reported.
void Collect(int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); }

class ConverterE2E : public testing::Test {
protected:
    // The tools' folder as the project hands it over: the path as it is.
    std::string Tools() const { return BuildBundleDir() + "/Contents/MacOS"; }

    struct Result {
        bool started = false, succeeded = false;
        std::vector<int> percents;
    };
    // Runs one conversion to completion. Start launches vidconvert from Tools(), and WaitEnd
    // blocks until the child ends or the abort word turns non-zero. IsSucceed is read only after
    // that. Quality bounds are fixed at 2 and 31, and a start and end of 0 convert the whole clip.
    Result Convert(const std::string& source, const std::string& m2v, const std::string& ac3, VideoFormat format,
                   const av_info_s* probe, int zoom, unsigned aspect, unsigned start = 0, unsigned end = 0,
                   const std::atomic<int>* abortWord = nullptr) {
        Result result;
        MediaConvertor convertor(Collect, &result.percents);
        // Stands in when the caller passes no abort word, so the conversion is never stopped from
        // outside.
        std::atomic<int> noAbort{0};
        // The convertor echoes its command to standard output, which is captured here and dropped
        // once the child has ended.
        testing::internal::CaptureStdout();
        result.started = convertor.Start(Tools().c_str(), source.c_str(), m2v.c_str(), ac3.c_str(), format, probe,
                                         zoom, kHigh, aspect, 2, 31, start, end);
        convertor.WaitEnd(abortWord ? abortWord : &noAbort);
        testing::internal::GetCapturedStdout();
        result.succeeded = convertor.IsSucceed();
        return result;
    }

    TempDir dir;
};

struct LegalCase {
    VideoFormat format;
    unsigned aspect;
    int width, height;
    const char* rate;
    bool audio;
    const char* size;
    const char* frameRate;
    const char* displayAspect;
    int longestGroup;
};

TEST_F(ConverterE2E, ConvertedTitlesAreDvdLegal) {
    // Aspect 0 asks for a 4:3 frame and 1 for 16:9. The third case feeds a 30 fps clip into PAL,
    // so the output must still come out at 25/1.
    const LegalCase cases[] = {
        {PAL, 0, 320, 240, "25", true, "720x576", "25/1", "4:3", 15},
        {NTSC, 1, 320, 180, "30000/1001", false, "720x480", "30000/1001", "16:9", 18},
        {PAL, 1, 352, 288, "30", true, "720x576", "25/1", "16:9", 15},
    };
    for (const auto& c : cases) {
        ClipSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.rate = c.rate;
        spec.audio = c.audio;
        spec.seconds = 2;
        const std::string source = dir.file("source.mp4");
        ASSERT_TRUE(MakeClip(source, spec));
        const std::string m2v = dir.file("t.m2v"), ac3 = dir.file("t.ac3");
        // Every case reuses the same sound path. Without this removal, the silent second case
        // would still find the first case's file.
        remove(ac3.c_str());
        const av_info_s probe = ProbeOf(c.width, c.height, c.audio, 2);
        const Result r = Convert(source, m2v, ac3, c.format, &probe, VIDEO_ZOOM_LETTERBOX, c.aspect);
        ASSERT_TRUE(r.started);
        ASSERT_TRUE(r.succeeded) << c.size;

        auto video = StreamInfo(m2v, "v:0", "codec_name,width,height,r_frame_rate,display_aspect_ratio");
        EXPECT_EQ(video["codec_name"], "mpeg2video");
        EXPECT_EQ(video["width"] + "x" + video["height"], c.size);
        EXPECT_EQ(video["r_frame_rate"], c.frameRate);
        EXPECT_EQ(video["display_aspect_ratio"], c.displayAspect);
        const auto types = PictureTypes(m2v);
        // Two seconds at 25 or about 30 pictures per second give 50 to 60 pictures. The floor of
        // 45 leaves a margin below that.
        EXPECT_GE(types.size(), 45u);
        EXPECT_LE(LongestGroup(types), c.longestGroup);
        if (c.audio) {
            auto audio = StreamInfo(ac3, "a:0", "codec_name,sample_rate,channels");
            EXPECT_EQ(audio["codec_name"], "ac3");
            EXPECT_EQ(audio["sample_rate"], "48000");
            EXPECT_EQ(audio["channels"], "2");
        } else {
            // With no sound stream in the probe, no sound file may be written at all.
            EXPECT_FALSE(PathExists(ac3));
        }
        // The last reported percentage must be at least 90, so progress was still being reported
        // near the end.
        ASSERT_FALSE(r.percents.empty());
        EXPECT_GE(r.percents.back(), 90);
    }
}

struct ZoomCase {
    int mode;
    bool barsAbove;     // black at the top of the frame
    bool redAtTheSide;  // the source's red side bands still show
};

TEST_F(ConverterE2E, ZoomModesGiveTheirFrameGeometry) {
    // A 16:9 grey picture with red bands of 120 columns at both sides, into a 4:3 frame.
    ClipSpec spec;
    spec.width = 960;
    spec.height = 540;
    spec.seconds = 1;
    spec.audio = false;
    // Grey fills the whole picture first. Red bands 120 columns wide (1/8 of 960 each) are then
    // drawn over both edges.
    spec.extraArgs = {"-vf",
                      "drawbox=x=0:y=0:w=iw:h=ih:color=gray:t=fill,"
                      "drawbox=x=0:y=0:w=120:h=ih:color=red:t=fill,"
                      "drawbox=x=iw-120:y=0:w=120:h=ih:color=red:t=fill"};
    const std::string source = dir.file("wide.mp4");
    ASSERT_TRUE(MakeClip(source, spec));
    const av_info_s probe = ProbeOf(960, 540, false, 1);
    // Letterbox shrinks the wide picture, keeping both bands, with bars above and below. Pan-scan
    // cuts the sides until only grey remains. Resize stretches to the full frame with no bars.
    // Crop-and-pad cuts part of the sides but keeps some red, and adds shorter bars.
    const ZoomCase cases[] = {
        {VIDEO_ZOOM_LETTERBOX, true, true},
        {VIDEO_ZOOM_PAN_SCAN, false, false},
        {VIDEO_ZOOM_RESIZE, false, true},
        {VIDEO_ZOOM_CROP_AND_PAD, true, true},
    };
    for (const auto& c : cases) {
        // Each file name carries the mode's number. The reads after the loop take zoom1 and zoom4
        // as the letterbox and crop-and-pad outputs.
        const std::string m2v = dir.file("zoom" + std::to_string(c.mode) + ".m2v");
        ASSERT_TRUE(Convert(source, m2v, dir.file("unused.ac3"), PAL, &probe, c.mode, 0).succeeded) << c.mode;
        // Pixels come from the first picture scaled to 720x576: top and bottom centre (rows 12 and
        // 563), the very middle, and the far left and right of the middle row.
        const auto px = Pixels(m2v, {{360, 12}, {360, 288}, {8, 288}, {711, 288}, {360, 563}});
        EXPECT_EQ(px[0].IsBlack(), c.barsAbove) << "mode " << c.mode;
        EXPECT_EQ(px[4].IsBlack(), c.barsAbove) << "mode " << c.mode;
        EXPECT_TRUE(px[1].IsGrey()) << "mode " << c.mode;
        EXPECT_EQ(px[2].IsRed(), c.redAtTheSide) << "mode " << c.mode;
        EXPECT_EQ(px[3].IsRed(), c.redAtTheSide) << "mode " << c.mode;
        // Where the bands are cut away, the left edge must show grey, not merely lack red.
        if (!c.redAtTheSide) {
            EXPECT_TRUE(px[2].IsGrey()) << "mode " << c.mode;
        }
    }
    // Letterbox bars are 72 lines each, crop-and-pad bars 42 above: line 60 tells them apart.
    const auto letterbox = Pixels(dir.file("zoom1.m2v"), {{360, 60}});
    const auto cropAndPad = Pixels(dir.file("zoom4.m2v"), {{360, 60}});
    EXPECT_TRUE(letterbox[0].IsBlack());
    EXPECT_TRUE(cropAndPad[0].IsGrey());
}

TEST_F(ConverterE2E, ASegmentGivesTheSegmentsLength) {
    ClipSpec spec;
    spec.seconds = 6;
    const std::string source = dir.file("long.mp4");
    ASSERT_TRUE(MakeClip(source, spec));
    const av_info_s probe = ProbeOf(320, 240, true, 6);
    const std::string m2v = dir.file("seg.m2v"), ac3 = dir.file("seg.ac3");
    ASSERT_TRUE(Convert(source, m2v, ac3, PAL, &probe, VIDEO_ZOOM_LETTERBOX, 0, 2, 4).succeeded);
    // Two seconds at PAL's 25 pictures per second is 50. The range 48 to 53 allows a few pictures
    // either way at the cut points.
    const auto frames = PictureTypes(m2v).size();
    EXPECT_GE(frames, 48u);
    EXPECT_LE(frames, 53u);
    const double audioSeconds = std::stod(StreamInfo(ac3, "a:0", "duration")["duration"]);
    EXPECT_NEAR(audioSeconds, 2.0, 0.1);
}

// Folder and file names carry shell syntax, quotes, a percent sign, a backslash and non-ASCII
// text. The conversion must still succeed. None of the embedded commands may create its marker
// file, which is checked in the working directory, the temp folder and the clip folder.
TEST_F(ConverterE2E, AwkwardFileNamesAreDataAndRunNothing) {
    const std::string folder = dir.file("my clips $(touch pwned) `touch pwned2`");
    mkdir(folder.c_str(), 0755);
    const std::string source = folder + "/Fête \"d'été\" 100% ; $HOME \\ 'x'.mp4";
    ClipSpec spec;
    spec.seconds = 1;
    ASSERT_TRUE(MakeClip(dir.file("plain.mp4"), spec));
    // The clip is made under a plain name and then renamed, so only the convertor has to cope with
    // the awkward name.
    ASSERT_EQ(rename(dir.file("plain.mp4").c_str(), source.c_str()), 0);
    const std::string m2v = folder + "/out %d \"q\" `id`.m2v", ac3 = folder + "/out $(id) 名前.ac3";
    const av_info_s probe = ProbeOf(320, 240, true, 1);
    const Result r = Convert(source, m2v, ac3, PAL, &probe, VIDEO_ZOOM_LETTERBOX, 0);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(StreamInfo(m2v, "v:0", "codec_name")["codec_name"], "mpeg2video");
    EXPECT_EQ(StreamInfo(ac3, "a:0", "codec_name")["codec_name"], "ac3");
    EXPECT_FALSE(PathExists("pwned"));
    EXPECT_FALSE(PathExists("pwned2"));
    EXPECT_FALSE(PathExists(dir.file("pwned")));
    EXPECT_FALSE(PathExists(folder + "/pwned"));
}

// Four sources that cannot become a title: a missing file, an empty one, plain text, and sound
// without video. Start still reports success because it only launches the child, so the failure
// must show up in IsSucceed after WaitEnd.
TEST_F(ConverterE2E, BadSourcesFailNeverSucceed) {
    const std::string empty = dir.file("empty.mpg"), text = dir.file("notes.avi"), sound = dir.file("song.ac3");
    WriteWholeFile(empty, "");
    WriteWholeFile(text, "this is not a video\n");
    ClipSpec spec;
    spec.seconds = 1;
    // The probe still claims a 320x240 video stream, so the convertor tries a video conversion
    // that the source cannot satisfy.
    ASSERT_TRUE(MakeClip(sound, spec));  // an .ac3 file: the sound alone
    const std::string sources[] = {dir.file("missing.mp4"), empty, text, sound};
    for (const auto& source : sources) {
        const av_info_s probe = ProbeOf(320, 240, true, 1);
        const Result r = Convert(source, dir.file("bad.m2v"), dir.file("bad.ac3"), PAL, &probe,
                                 VIDEO_ZOOM_LETTERBOX, 0);
        EXPECT_TRUE(r.started) << source;
        EXPECT_FALSE(r.succeeded) << source;
    }
}

// Processes whose command line mentions `text`.
int ProcessesMentioning(const std::string& text) {
    // Each process's cmdline holds its arguments separated by NUL bytes. Searching it for the temp
    // folder's path finds every process with an argument inside that folder.
    int count = 0;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        // Only the numeric entries under /proc are processes.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::string cmdline = ReadWholeFile(std::string("/proc/") + entry->d_name + "/cmdline");
        if (cmdline.find(text) != std::string::npos) ++count;
    }
    closedir(proc);
    return count;
}

// The stopper sets the abort word 0.7 s into a 60-second, 640x480 MPEG-2 conversion, so WaitEnd
// has to return through the abort path. The sound path is empty because the clip has no sound.
TEST_F(ConverterE2E, AStoppedConversionFailsAndLeavesNoFfmpegBehind) {
    ClipSpec spec;
    spec.seconds = 60;
    spec.width = 640;
    spec.height = 480;
    spec.audio = false;
    spec.videoCodec = "mpeg2video";
    const std::string source = dir.file("stop me.mpg");
    ASSERT_TRUE(MakeClip(source, spec));
    const av_info_s probe = ProbeOf(640, 480, false, 60);
    std::atomic<int> abortWord{0};
    std::thread stopper([&abortWord] {
        usleep(700 * 1000);
        abortWord = 1;
    });
    const Result r = Convert(source, dir.file("stopped.m2v"), "", PAL, &probe, VIDEO_ZOOM_LETTERBOX, 0, 0, 0,
                             &abortWord);
    stopper.join();
    EXPECT_FALSE(r.succeeded);
    // ffmpeg goes with vidconvert; the kernel delivers the signal and ends it when the
    // machine gives it time, which on a busy machine may take a while.
    for (int i = 0; i < 500 && ProcessesMentioning(dir.path()) > 0; ++i) usleep(20 * 1000);
    // The wait above gives up after 500 tries of 20 ms, about 10 s. This check then fails if any
    // process still has the temp folder among its arguments.
    EXPECT_EQ(ProcessesMentioning(dir.path()), 0);
}

// Runs a hand-written vidconvert command through StartChildProcess instead of Start. A second
// command, whose input is text with an .mp3 name, must end unsucceeded.
TEST_F(ConverterE2E, MenuMusicBecomesDvdAudio) {
    ClipSpec spec;
    spec.seconds = 2;
    spec.audio = true;
    const std::string music = dir.file("tune.mp4");
    ASSERT_TRUE(MakeClip(music, spec));
    const std::string target = dir.file("menu.ac3");
    // The menu pipeline's own command, run through the plain child-process runner.
    const std::string command = "\"" + Tools() + "/vidconvert\" -ss \"00:00:00\" -y -i \"" + music +
                                "\" -f ac3 -ac 2 -r 25 -ar 48000 \"" + target + "\" -@";
    // With a null callback and user pointer, no progress is collected.
    MediaConvertor convertor(nullptr, nullptr);
    ASSERT_TRUE(convertor.StartChildProcess(wxString::FromUTF8(command), ""));
    std::atomic<int> stop{0};
    convertor.WaitEnd(&stop);
    EXPECT_TRUE(convertor.IsSucceed());
    auto audio = StreamInfo(target, "a:0", "codec_name,sample_rate,channels");
    EXPECT_EQ(audio["codec_name"], "ac3");
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_EQ(audio["channels"], "2");

    const std::string notMusic = dir.file("readme.mp3");
    WriteWholeFile(notMusic, "no sound here");
    MediaConvertor failing(nullptr, nullptr);
    ASSERT_TRUE(failing.StartChildProcess(
        wxString::FromUTF8("\"" + Tools() + "/vidconvert\" -ss \"00:00:00\" -y -i \"" + notMusic +
                           "\" -f ac3 -ac 2 -r 25 -ar 48000 \"" + dir.file("menu2.ac3") + "\" -@"),
        ""));
    failing.WaitEnd(&stop);
    EXPECT_FALSE(failing.IsSucceed());
}

}  // namespace
