// A build that fails says what failed and why: each cause, made for real, against the
// reason the build gives (a language text naming the title, page, template or picture,
// and the tool's own line or the system's reason).
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <zlib.h>

#include "ProjectTexts.h"
#include "file_size_limit.h"
#include "small_tmpfs.h"
#include "menu_tpl_fixture.h"
#include "title_pipeline_fixture.h"

namespace {

// A PNG that claims `width` x `height` pixels and holds none: enough for a reader to
// judge its size before it allocates anything.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
    };
    const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", "");
}

// A one-page template whose button pictures are named `buttonFile`.
void WriteTemplate(const std::string& path, const std::string& buttonFile) {
    const std::string xml = "<MENU name='T'><PAL><BACKGROUND file='bg.png'/><VIDEOBTS>"
                            "<BUTTON name='v' left='20' top='100' file='" + buttonFile +
                            "' showvideo='1' v_left='10' v_top='10' v_right='150' v_bottom='110'/>"
                            "</VIDEOBTS></PAL></MENU>";
    WriteTemplateFolder(path, {{"Menu.xml", xml},
                               {"bg.png", PngBytes(720, 576, 0x503010)},
                               {"frame.png", PngBytes(160, 120, 0xC0C0C0)}});
}

struct Cause {
    const char* name;
    // Sets the cause up on the project, which holds one title "clip" (the test's folder
    // is given); returns what the reason's first line must be.
    std::function<std::string(PipelineProject&, const std::string& work)> arrange;
    const char* why;  // a part of the reason's second line
    std::function<void(RecordingSink&)> answers = nullptr;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

std::ostream& operator<<(std::ostream& out, const Cause& c) { return out << c.name; }

std::string Text(unsigned long number, const std::string& argument) {
    return ProjectText(number, {wxString::FromUTF8(argument)});
}

std::vector<Cause> Causes() {
    auto menu = [](PipelineProject& p, const std::string& templatePath) {
        p.SetHasMenu(true);
        p.SetMenuSeconds(0);
        p.SetMenuTplPath(templatePath.c_str());
    };
    return {
        {"FullTemporaryVolume",
         [](PipelineProject&, const std::string&) { return Text(TEXT_FAILED_CONVERSION, "clip"); },
         "too large", nullptr, 64 * 1024},
        {"DamagedTemplate",
         [menu](PipelineProject& p, const std::string& work) {
             WriteTemplate(work + "/Bad.menu", "../frame.png");
             WriteWholeFile(work + "/frame.png", PngBytes(160, 120, 0xC0C0C0));
             menu(p, work + "/Bad.menu");
             return Text(TEXT_FAILED_TEMPLATE, work + "/Bad.menu");
         },
         "../frame.png"},
        {"HugeBackground",
         [menu](PipelineProject& p, const std::string& work) {
             WriteTemplate(work + "/Good.menu", "frame.png");
             WriteWholeFile(work + "/huge.png", PngHeaderOnly(60000, 60000));
             menu(p, work + "/Good.menu");
             p.SetMenuBackPictureCustom(true, (work + "/huge.png").c_str());
             return Text(TEXT_FAILED_BACKGROUND, work + "/huge.png");
         },
         "32 million pixels"},
        {"SourceGone",
         [](PipelineProject&, const std::string& work) {
             std::filesystem::remove(work + "/clip.mp4");
             return Text(TEXT_FAILED_SOURCE, work + "/clip.mp4");
         },
         "No such file", [](RecordingSink& sink) { sink.retryIgnoreCancel = {SINK_ANSWER_CANCEL}; }},
    };
}

class FailureReasons : public TitlePipelineTest, public testing::WithParamInterface<Cause> {};

}  // namespace

TEST_P(FailureReasons, TheFailedBuildNamesWhatFailedAndWhy) {
    const Cause& c = GetParam();
    ClipSpec spec;
    spec.width = 176;
    spec.height = 144;
    spec.seconds = 1;
    AddAll({Clip("clip.mp4", spec)});
    const std::string what = c.arrange(project, work.path());
    if (c.answers) c.answers(sink);
    int result = 0;
    {
        FileSizeLimit limit(c.fileSizeLimit);
        result = project.Generate(&sink, nullptr);
    }
    EXPECT_NE(0, result);
    const std::vector<dvdSimpleProject::Failure> reasons = project.FailureReasons();
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(what, reasons[0].what);
    EXPECT_NE(std::string::npos, reasons[0].why.find(c.why)) << reasons[0].why;
    EXPECT_FALSE(std::filesystem::exists(work.file("dvd/VIDEO_TS/VIDEO_TS.IFO")));
}

INSTANTIATE_TEST_SUITE_P(Causes, FailureReasons, testing::ValuesIn(Causes()),
                         [](const testing::TestParamInfo<Cause>& i) { return std::string(i.param.name); });

// A build that succeeds after one that failed carries none of the old reasons.
TEST_F(TitlePipelineTest, ASuccessfulBuildClearsTheReasonsOfTheLastFailure) {
    ClipSpec spec;
    spec.width = 176;
    spec.height = 144;
    spec.seconds = 1;
    AddAll({Clip("clip.mp4", spec)});
    sink.retryIgnoreCancel = {SINK_ANSWER_CANCEL};
    std::filesystem::rename(work.file("clip.mp4"), work.file("away.mp4"));
    EXPECT_NE(0, project.Generate(&sink, nullptr));
    EXPECT_EQ(1u, project.FailureReasons().size());
    std::filesystem::rename(work.file("away.mp4"), work.file("clip.mp4"));
    EXPECT_EQ(0, project.Generate(&sink, nullptr));
    EXPECT_TRUE(project.FailureReasons().empty());
}

namespace {

// A folder of the build on a disk that fills up: the step that writes into it fails, and
// the reason is that disk, named by the folder, not the tool's exit code.
struct FullDisk {
    const char* name;
    const char* folder;                          // under the test's folder, made full
    unsigned long what;                          // the failed step's text
    std::string (*named)(const std::string& work);  // what that text names
};

std::ostream& operator<<(std::ostream& out, const FullDisk& c) { return out << c.name; }

class FullDiskReasons : public TitlePipelineTest, public testing::WithParamInterface<FullDisk> {};

}  // namespace

TEST_P(FullDiskReasons, TheFullDiskIsNamedAsTheCause) {
    const FullDisk& c = GetParam();
    ClipSpec spec;
    spec.width = 176;
    spec.height = 144;
    spec.seconds = 1;
    AddAll({Clip("clip.mp4", spec)});
    // The DVD folder's own check of free space would refuse the job before any write.
    project.SetFreeSpaceProbe([](const char*, uint64_t* bytes) {
        *bytes = uint64_t(1) << 40;
        return 0;
    });
    const std::string folder = work.file(c.folder);
    SmallTmpfs disk(folder, 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << disk.Error();
    EXPECT_NE(0, project.Generate(&sink, nullptr));
    const std::vector<dvdSimpleProject::Failure> reasons = project.FailureReasons();
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(Text(c.what, c.named(work.path())), reasons[0].what);
    EXPECT_EQ(Text(TEXT_DISK_FULL, folder), reasons[0].why);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FullDiskReasons,
    testing::Values(FullDisk{"TemporaryFolder", "temp", TEXT_FAILED_CONVERSION,
                             [](const std::string&) { return std::string("clip"); }},
                    FullDisk{"DvdFolder", "dvd", TEXT_FAILED_AUTHORING,
                             [](const std::string& work) { return work + "/dvd"; }}),
    [](const testing::TestParamInfo<FullDisk>& i) { return std::string(i.param.name); });
