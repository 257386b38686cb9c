// mplex, spumux, dvdauthor and M2VRequantiser run by their runners, for real, on streams
// made at test time, in folders whose names hold blanks and quotes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "M2VRequantiser.h"
#include "VobMplex.h"
#include "VobSpumux.h"
#include "dvdAuthor.h"
#include "fake_child.h"
#include "media_check.h"
#include "test_bundle.h"

namespace {

// `text` fit for an XML attribute value.
std::string Attr(const std::string& text) {
    // Escapes only the three characters that could break a double-quoted attribute; for example, a
    // quote in the work folder name becomes &quot;.
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += "&quot;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

class ToolRunnersE2E : public testing::Test {
protected:
    // dir is declared before work, so it is built first; work's name holds quotes and "$(x)" to
    // test quoting in real tools.
    ToolRunnersE2E() : work(dir.file("work \"dir\" $(x)")) { mkdir(work.c_str(), 0755); }

    // The real tools come from the built bundle's Contents/MacOS folder.
    std::string Tools() const { return BuildBundleDir() + "/Contents/MacOS"; }
    std::string File(const std::string& name) const { return work + "/" + name; }

    // A PAL 4:3 MPEG-2 stream and an AC-3 stream of `seconds`.
    void MakeStreams(const std::string& m2v, const std::string& ac3, int seconds = 2) {
        // One ffmpeg call writes both files: 720x576 at 25 frames per second with a GOP of 15 and
        // a 4:3 aspect, plus 48 kHz stereo AC-3 of the same length.
        const std::string d = std::to_string(seconds);
        // The "file:" prefix makes ffmpeg treat each output as a plain local path whatever
        // characters it holds.
        const CommandResult r = RunCommand(
            {"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
             "testsrc2=size=720x576:rate=25:duration=" + d, "-f", "lavfi", "-i",
             "sine=sample_rate=48000:duration=" + d, "-map", "0:v", "-c:v", "mpeg2video", "-b:v", "4000000",
             "-maxrate", "9000000", "-bufsize", "1835008", "-g", "15", "-aspect", "4:3", "-f", "mpeg2video",
             "file:" + m2v, "-map", "1:a", "-c:a", "ac3", "-ac", "2", "-ar", "48000", "-f", "ac3", "file:" + ac3});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    // Runs a started runner to its end and gives its verdict.
    template <class Runner>
    bool Finish(Runner& runner, bool started) {
        EXPECT_TRUE(started);
        // The abort word is never raised here, so WaitEnd only returns when the tool ends.
        std::atomic<int> abort{0};
        runner.WaitEnd(&abort);
        return runner.IsSucceed();
    }

    bool Mplex(const std::string& vob, const std::string& m2v, const std::string& ac3, unsigned rate) {
        VobMplex mplex(nullptr, nullptr);
        // Runners echo their command on standard output; capturing it keeps the test log clean,
        // and it is discarded afterwards.
        testing::internal::CaptureStdout();
        const bool started = mplex.Start(Tools().c_str(), vob.c_str(), m2v.c_str(), ac3.c_str(), rate);
        const bool ok = Finish(mplex, started);
        testing::internal::GetCapturedStdout();
        return ok;
    }

    TempDir dir;
    std::string work;
};

// The produced VOB must hold an MPEG-2 video stream and an AC-3 audio stream, as reported by
// StreamInfo.
TEST_F(ToolRunnersE2E, MplexMakesADvdProgramStream) {
    const std::string m2v = File("t 1.m2v"), ac3 = File("t 1.ac3"), vob = File("t 1.vob");
    MakeStreams(m2v, ac3);
    ASSERT_TRUE(Mplex(vob, m2v, ac3, 25000));
    EXPECT_EQ(StreamInfo(vob, "v:0", "codec_name")["codec_name"], "mpeg2video");
    EXPECT_EQ(StreamInfo(vob, "a:0", "codec_name")["codec_name"], "ac3");

    // A missing stream: mplex fails and so does the runner.
    EXPECT_FALSE(Mplex(File("bad.vob"), File("missing.m2v"), ac3, 25000));
}

TEST_F(ToolRunnersE2E, SpumuxAddsButtonsAndRefusesPicturesItCannotUse) {
    const std::string m2v = File("m.m2v"), ac3 = File("m.ac3"), tmp = File("menu_0_01.vob.tmp");
    MakeStreams(m2v, ac3, 1);
    // Multiplexes the 1-second streams into the temporary menu VOB that spumux reads.
    ASSERT_TRUE(Mplex(tmp, m2v, ac3, 9000));
    auto picture = [this](const std::string& name, const std::string& box) {
        const std::string path = File(name);
        // The background colour 0x080808 is the colour the descriptions mark as transparent.
        std::string filter = "color=c=0x080808:size=720x576";
        // A filled 200x60 box at (100,100), which matches the button rectangle written below.
        if (!box.empty()) filter += ",drawbox=x=100:y=100:w=200:h=60:color=" + box + ":t=fill";
        const CommandResult r = RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", filter,
                                            "-frames:v", "1", "-pix_fmt", "rgb24", "file:" + path});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return path;
    };
    // The background has no box, the highlight picture has a blue box, and the select picture has
    // a red box.
    const std::string back = picture("back.png", ""), high = picture("high.png", "0x0000FF"),
                      sel = picture("sel.png", "0xFF0000");
    // Many colours: spumux cannot pick button masks from this one.
    const std::string busy = File("busy.png");
    ASSERT_EQ(RunCommand({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=720x576", "-frames:v", "1", "file:" + busy})
                  .exitCode,
              0);
    // Writes a spumux XML file with one forced subpicture and one button; the highlight picture is
    // the only part that varies per case.
    auto description = [this, &back, &sel](const std::string& name, const std::string& highlight) {
        const std::string path = File(name);
        WriteWholeFile(path, "<subpictures><stream><spu start=\"00:00:00.00\" image=\"" + Attr(back) +
                                 "\" highlight=\"" + Attr(highlight) + "\" select=\"" + Attr(sel) +
                                 "\" transparent=\"080808\" force=\"yes\"><button name=\"1\" x0=\"100\" "
                                 "y0=\"100\" x1=\"300\" y1=\"160\"/></spu></stream></subpictures>");
        return path;
    };
    struct Case {
        std::string xml;
        bool succeeds;
    };
    // The good description must succeed, and the one using the many-coloured picture as highlight
    // must fail.
    const Case cases[] = {{description("good_spu.xml", high), true}, {description("busy_spu.xml", busy), false}};
    for (const auto& c : cases) {
        const std::string vob = File("menu_0_01.vob");
        VobSpumux spumux(nullptr, nullptr);
        spumux.SetTelevisionStandard(PAL);
        testing::internal::CaptureStdout();
        // Both cases write the same output VOB from the same temporary input.
        const bool started = spumux.Start(Tools().c_str(), c.xml.c_str(), tmp.c_str(), vob.c_str());
        const bool ok = Finish(spumux, started);
        testing::internal::GetCapturedStdout();
        // A case passes when the runner's verdict matches its expected outcome, whichever it is.
        EXPECT_EQ(ok, c.succeeds) << c.xml;
        if (c.succeeds) {
            EXPECT_EQ(StreamInfo(vob, "s:0", "codec_name")["codec_name"], "dvd_subtitle");
        }
    }
}

TEST_F(ToolRunnersE2E, DvdauthorBuildsAFolderThatLibdvdreadReads) {
    const std::string m2v = File("t.m2v"), ac3 = File("t.ac3"), vob = File("title0_01_00.vob");
    MakeStreams(m2v, ac3);
    ASSERT_TRUE(Mplex(vob, m2v, ac3, 25000));
    // The output folder's name holds a blank, and it is handed to the runner with a trailing
    // slash.
    const std::string dvd = File("DVD out");
    struct Case {
        std::string vobPath;
        bool succeeds;
    };
    // A VOB path that does not exist must make dvdauthor, and so the runner, fail.
    const Case cases[] = {{vob, true}, {File("missing.vob"), false}};
    for (const auto& c : cases) {
        const std::string xml = File("author.xml");
        WriteWholeFile(xml, "<dvdauthor><vmgm/><titleset><titles><video format=\"pal\" aspect=\"4:3\"/><pgc>"
                            "<vob file=\"" + Attr(c.vobPath) + "\"/></pgc></titles></titleset></dvdauthor>");
        dvdAuthor author(nullptr, nullptr, 0);
        author.SetTelevisionStandard(PAL);
        testing::internal::CaptureStdout();
        const bool started = author.Start(Tools().c_str(), (dvd + "/").c_str(), xml.c_str());
        const bool ok = Finish(author, started);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ok, c.succeeds) << c.vobPath;
        // Folder checks apply only to the succeeding case.
        if (!c.succeeds) continue;
        EXPECT_TRUE(PathExists(dvd + "/VIDEO_TS/VIDEO_TS.IFO"));
        EXPECT_TRUE(PathExists(dvd + "/VIDEO_TS/VTS_01_1.VOB"));
        // The listing check runs only where lsdvd is installed.
        if (ProgramAvailable("lsdvd")) {
            const CommandResult listing = RunCommand({"lsdvd", dvd});
            EXPECT_NE(listing.output.find("Title: 01"), std::string::npos) << listing.output;
        }
    }
}

TEST_F(ToolRunnersE2E, RequantiserShrinksTheVideoStream) {
    const std::string input = File("title 1_temp.m2v"), output = File("title 1.m2v");
    MakeStreams(input, File("unused.ac3"));
    struct stat info {};
    ASSERT_EQ(stat(input.c_str(), &info), 0);
    // The input's size in bytes is handed to the runner as text.
    const std::string size = std::to_string(info.st_size);
    M2VRequantiser requantiser(nullptr, nullptr);
    testing::internal::CaptureStdout();
    // Requantises by a factor of "1.5"; the output must be a smaller, non-empty MPEG-2 video
    // stream.
    const bool started = requantiser.Start(Tools().c_str(), input.c_str(), output.c_str(), "1.5", size.c_str());
    const bool ok = Finish(requantiser, started);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    struct stat shrunk {};
    ASSERT_EQ(stat(output.c_str(), &shrunk), 0);
    EXPECT_GT(shrunk.st_size, 0);
    EXPECT_LT(shrunk.st_size, info.st_size);
    EXPECT_EQ(StreamInfo(output, "v:0", "codec_name")["codec_name"], "mpeg2video");
}

}  // namespace
