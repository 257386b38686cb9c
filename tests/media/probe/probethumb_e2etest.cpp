// The probethumb child program: its verdict on standard output and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "av_probe.h"
#include "huge_frame_clip.h"
#include "probe_test_media.h"
#include "test_bundle.h"

namespace {

std::string ProbeThumb() { return BuildBundleDir() + "/Contents/MacOS/probethumb"; }

// Runs probethumb on `file` and keeps its standard output apart from its diagnostics.
// Returns the exit code (-1 when it could not run or a signal ended it); *peakKb, when
// given, receives the child's largest resident size.
int RunForVerdict(const std::string& file, std::string* verdict, long* peakKb = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string program = ProbeThumb();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) verdict->append(buf, n);
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    if (peakKb) *peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProbeThumb, SaysSuccessOnlyForFilesWithADecodablePicture) {
    TempDir dir;
    const std::string clip = dir.file("my clip $(touch x) `y` 100%.avi");
    ASSERT_TRUE(MakeClip(clip, ClipSpec{}));
    const std::string sound = dir.file("sound.mka");
    ASSERT_TRUE(MakeAudioOnlyClip(sound, 0.5));
    const std::string picture = dir.file("picture.png");
    ASSERT_TRUE(MakePicture(picture, 64, 48));
    WriteWholeFile(dir.file("notes.avi"), "not a film\n");
    WriteTruncatedCopy(clip, dir.file("cut.avi"), 3000);
    // Nothing ever writes into it: a read would wait for ever.
    ASSERT_EQ(0, ::mkfifo(dir.file("pipe.mp4").c_str(), 0600));

    struct {
        std::string file;
        int exitCode;
        const char* verdict;
    } cases[] = {
        {clip, 0, "success"},
        // Files that open but hold nothing that moves say so.
        {sound, 1, "novideo"},
        {picture, 1, "novideo"},
        {dir.file("notes.avi"), 1, ""},
        {dir.file("cut.avi"), 1, ""},
        {dir.file("missing.avi"), 1, ""},
        {dir.file("pipe.mp4"), 1, ""},
        {dir.path(), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string verdict;
        EXPECT_EQ(c.exitCode, RunForVerdict(c.file, &verdict));
        EXPECT_EQ(c.verdict, verdict);
    }
    EXPECT_FALSE(PathExists(dir.file("x"))) << "the file name is data, never a command";
}

// A picture size no DVD source has is refused before the decoder allocates it: the probe
// stays within a few hundred megabytes instead of gigabytes.
TEST(ProbeThumb, HugeDeclaredPictureIsRefusedWithoutItsMemory) {
    TempDir dir;
    const std::string huge = dir.file("huge.h264");
    ASSERT_TRUE(MakeHugeFrameH264(huge, 16000));
    std::string verdict;
    long peakKb = 0;
    EXPECT_EQ(1, RunForVerdict(huge, &verdict, &peakKb));
    EXPECT_EQ("", verdict);
    EXPECT_LT(peakKb, 200 * 1024) << "peak resident size in kB";
    EXPECT_EQ(nullptr, v2p_open(huge.c_str())) << "refused in the application too";
}

TEST(ProbeThumb, WrongCommandLineIsAUsageError) {
    EXPECT_EQ(2, RunCommand({ProbeThumb()}).exitCode);
    EXPECT_EQ(2, RunCommand({ProbeThumb(), "a", "b"}).exitCode);
}

}  // namespace
