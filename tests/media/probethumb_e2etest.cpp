// The probethumb child program: its verdict on standard output and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "probe_test_media.h"
#include "test_bundle.h"

namespace {

// probethumb is run from inside the built bundle's Contents/MacOS directory.
std::string ProbeThumb() { return BuildBundleDir() + "/Contents/MacOS/probethumb"; }

// Runs probethumb on `file` and keeps its standard output apart from its diagnostics.
// Returns the exit code (-1 when it could not run or a signal ended it).
int RunForVerdict(const std::string& file, std::string* verdict) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string program = ProbeThumb();
    // The child sends its standard output into the pipe and its diagnostics to /dev/null, then
    // runs the program with execl and no shell, so the file name arrives as one argument;
    // _exit(127) runs if exec fails.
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
    // The parent closes the write end so that read ends once the child exits, and it reads all the
    // output before waiting, so a child that fills the pipe cannot block.
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) verdict->append(buf, n);
    close(fds[0]);
    int status = 0;
    // pid is negative when fork failed; -1 then also covers a child ended by a signal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProbeThumb, SaysSuccessOnlyForFilesWithADecodablePicture) {
    TempDir dir;
    // The shell characters in the name would create the file x if the name ever reached a shell;
    // the last check looks for it.
    const std::string clip = dir.file("my clip $(touch x) `y` 100%.avi");
    ASSERT_TRUE(MakeClip(clip, ClipSpec{}));
    const std::string sound = dir.file("sound.mka");
    ASSERT_TRUE(MakeAudioOnlyClip(sound, 0.5));
    WriteWholeFile(dir.file("notes.avi"), "not a film\n");
    WriteTruncatedCopy(clip, dir.file("cut.avi"), 3000);

    struct {
        std::string file;
        int exitCode;
        const char* verdict;
    } cases[] = {
        {clip, 0, "success"},
        {sound, 1, ""},
        {dir.file("notes.avi"), 1, ""},
        {dir.file("cut.avi"), 1, ""},
        {dir.file("missing.avi"), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string verdict;
        EXPECT_EQ(c.exitCode, RunForVerdict(c.file, &verdict));
        EXPECT_EQ(c.verdict, verdict);
    }
    EXPECT_FALSE(PathExists(dir.file("x"))) << "the file name is data, never a command";
}

TEST(ProbeThumb, WrongCommandLineIsAUsageError) {
    // No argument, or two arguments, both give exit code 2.
    EXPECT_EQ(2, RunCommand({ProbeThumb()}).exitCode);
    EXPECT_EQ(2, RunCommand({ProbeThumb(), "a", "b"}).exitCode);
}

}  // namespace
