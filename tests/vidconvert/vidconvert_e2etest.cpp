// vidconvert started as the authoring engine starts it: its verdicts, and ffmpeg never
// outliving it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ChildSpawn.h"
#include "media_fixtures.h"
#include "run_command.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

std::string VidConvert() { return BuildBundleDir() + "/Contents/MacOS/vidconvert"; }

// Processes whose command line mentions `text`.
int ProcessesMentioning(const std::string& text) {
    int count = 0;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        if (ReadWholeFile(std::string("/proc/") + entry->d_name + "/cmdline").find(text) != std::string::npos)
            ++count;
    }
    closedir(proc);
    return count;
}

TEST(VidConvertE2E, RefusesABadCommandLineWithoutRunningFfmpeg) {
    const CommandResult r = RunCommand({VidConvert(), "-y", "-i", "a.mp4", "-bogus", "1", "o.m2v", "-@"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("vidconvert: unknown option -bogus"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("running"), std::string::npos) << r.output;
}

// ffmpeg would truncate the source before reading it: an output that is the source under
// another name is refused before ffmpeg runs, and the source stays whole.
TEST(VidConvertE2E, RefusesAnOutputThatIsTheSourceUnderAnotherName) {
    TempDir dir;
    const std::string source = dir.file("same.m2v");
    ClipSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.seconds = 0.5;
    spec.audio = false;
    spec.videoCodec = "mpeg2video";
    std::string log;
    ASSERT_TRUE(MakeClip(source, spec, &log)) << log;
    const std::string original = ReadWholeFile(source);
    ::mkdir(dir.file("sub").c_str(), 0755);
    ASSERT_EQ(0, ::link(source.c_str(), dir.file("hard.m2v").c_str()));
    ASSERT_EQ(0, ::symlink(source.c_str(), dir.file("soft.m2v").c_str()));
    for (const std::string& output : {dir.path() + "/./same.m2v", dir.file("sub/../same.m2v"), dir.file("hard.m2v"),
                                      dir.file("soft.m2v")}) {
        const CommandResult r = RunCommand({VidConvert(), "-y", "-i", source, "-f", "mpeg2video", output, "-@"});
        EXPECT_EQ(2, r.exitCode) << output << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find("is the source itself")) << r.output;
        EXPECT_EQ(original, ReadWholeFile(source)) << output;
    }
}

TEST(VidConvertE2E, ExitsWithFfmpegsResult) {
    TempDir dir;
    const CommandResult r =
        RunCommand({VidConvert(), "-y", "-i", dir.file("missing.mp4"), "-f", "ac3", dir.file("o.ac3"), "-@"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_FALSE(PathExists(dir.file("o.ac3")));
}

TEST(VidConvertE2E, FfmpegEndsWithVidconvert) {
    TempDir dir;
    ClipSpec spec;
    spec.seconds = 120;
    spec.width = 160;
    spec.height = 120;
    spec.audio = false;
    spec.videoCodec = "mpeg2video";
    const std::string source = dir.file("long.mpg");
    ASSERT_TRUE(MakeClip(source, spec));
    for (int signalNumber : {SIGTERM, SIGKILL}) {
        ChildSpawnOptions options;
        options.pipeStderr = false;
        options.dieWithParent = false;
        SpawnedChild child;
        std::string error;
        ASSERT_TRUE(SpawnChild({VidConvert(), "-y", "-i", source, "-r", "25", "-s", "720x576",
                                dir.file("out.m2v"), "-@"},
                               options, &child, &error))
            << error;
        // Stop it once it reports progress, with ffmpeg surely running.
        char buffer[256];
        ASSERT_GT(read(child.stdoutFd, buffer, sizeof buffer), 0);
        EXPECT_EQ(std::string(buffer, 9), "|Time>>> ");
        kill(child.pid, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << signalNumber;
        // The progress pipe stays open, so only its parent's end can stop ffmpeg this soon
        // (the whole conversion takes far longer).
        for (int i = 0; i < 100 && ProcessesMentioning(dir.path()) > 0; ++i) usleep(20 * 1000);
        EXPECT_EQ(ProcessesMentioning(dir.path()), 0) << "signal " << signalNumber;
        close(child.stdoutFd);
    }
}

}  // namespace
