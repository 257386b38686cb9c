/*
 * These tests check SpawnChild, WaitChild and ReapChildUnder: where a child's standard output and
 * error go under each combination of options, how an appended log file is created, that stray
 * descriptors do not reach the child, how exit codes and signals are reported, and the locking
 * order used when reaping. Each spawn test reads the pipes that SpawnedChild holds, where -1 means
 * no pipe was made, to their end, and only then reaps the child once with WaitChild.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "ChildSpawn.h"
#include "temp_dir.h"

namespace {

// Everything the descriptor gives until its end; closes it.
std::string ReadToEnd(int fd) {
    // A negative descriptor means no pipe was made and gives empty text; otherwise the loop reads
    // until end of file or an error, then closes the descriptor, so each pipe is read only once.
    std::string text;
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// One line goes to each stream, so every case can tell where out and err each ended up.
const char* const kPrintBoth = "echo out; echo err >&2";

struct OutputCase {
    const char* name;
    bool toFile;         // stdoutPath set
    bool append;         // appendStdout
    bool errToOut;       // stderrToStdout
    bool pipeErr;        // pipeStderr
    const char* before;  // the file's contents before the run
    const char* file;    // expected file contents afterwards
    const char* out;     // expected on the output pipe
    const char* err;     // expected on the error pipe
};

class ChildOutput : public ::testing::TestWithParam<OutputCase> {};

}  // namespace

// Where a child's two output streams end up, for every combination callers use.
TEST_P(ChildOutput, GoesWhereTheOptionsSay) {
    const OutputCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.file("log");
    // The file holds "old\n" before every run, so a case can tell whether output was appended, as
    // in "old\nout\n", or replaced it.
    WriteWholeFile(file, c.before);
    ChildSpawnOptions options;
    if (c.toFile) options.stdoutPath = file;
    options.appendStdout = c.append;
    options.stderrToStdout = c.errToOut;
    options.pipeStderr = c.pipeErr;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild({"sh", "-c", kPrintBoth}, options, &child, &error)) << error;
    // stdoutFd is negative when output goes to a file, and an error pipe exists only when
    // pipeStderr is set and stderr is not merged into stdout.
    EXPECT_EQ(c.toFile, child.stdoutFd < 0);
    EXPECT_EQ(c.pipeErr && !c.errToOut, child.stderrFd >= 0);
    // Both pipes are read to their end before WaitChild, so the child is never left waiting on a
    // full pipe while the test waits on it.
    const std::string out = ReadToEnd(child.stdoutFd);
    const std::string err = ReadToEnd(child.stderrFd);
    EXPECT_EQ(0, WaitChild(child.pid));
    EXPECT_EQ(c.out, out);
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(c.file, ReadWholeFile(file));
}

// LogAppended sets no error pipe and merges stderr into stdout, so both lines are appended to the
// file after "old"; PipesTogether merges them into the one output pipe and leaves the error pipe
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildOutput,
    ::testing::Values(OutputCase{"Pipes", false, false, false, true, "old\n", "old\n", "out\n", "err\n"},
                      OutputCase{"PipesTogether", false, false, true, true, "old\n", "old\n", "out\nerr\n", ""},
                      OutputCase{"FileReplaced", true, false, false, true, "old\n", "out\n", "", "err\n"},
                      OutputCase{"FileAppended", true, true, false, true, "old\n", "old\nout\n", "", "err\n"},
                      OutputCase{"LogAppended", true, true, true, false, "old\n", "old\nout\nerr\n", "", ""}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST(ChildSpawn, AnAppendedLogIsNewlyMadePrivateAndNeverFollowedThroughALink) {
    TempDir dir;
    ChildSpawnOptions options;
    options.stdoutPath = dir.file("log");
    options.appendStdout = true;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild({"true"}, options, &child, &error)) << error;
    EXPECT_EQ(0, WaitChild(child.pid));
    struct stat st {};
    ASSERT_EQ(0, stat(options.stdoutPath.c_str(), &st));
    // A newly created log file gets permission 0600.
    EXPECT_EQ(0600u, st.st_mode & 0777u);

    WriteWholeFile(dir.file("target"), "kept");
    ASSERT_EQ(0, symlink(dir.file("target").c_str(), dir.file("link").c_str()));
    options.stdoutPath = dir.file("link");
    // When the log path is a symbolic link, the spawn fails with a message and the link's target
    // keeps its contents.
    EXPECT_FALSE(SpawnChild({"echo", "written"}, options, &child, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ("kept", ReadWholeFile(dir.file("target")));
}

// A descriptor some library opened without close-on-exec must not reach the program.
TEST(ChildSpawn, TheChildKeepsOnlyItsStandardStreams) {
    // Descriptor 50 is opened without close-on-exec; the child's shell checks its own
    // /proc/$$/fd/50 and must see it closed.
    const int stray = dup2(open("/dev/null", O_RDONLY), 50);
    ASSERT_EQ(50, stray);
    ChildSpawnOptions options;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild({"sh", "-c", "if [ -e /proc/$$/fd/50 ]; then echo open; else echo closed; fi"}, options,
                           &child, &error))
        << error;
    EXPECT_EQ("closed\n", ReadToEnd(child.stdoutFd));
    // The default options also make an error pipe, which is drained and closed here.
    ReadToEnd(child.stderrFd);
    EXPECT_EQ(0, WaitChild(child.pid));
    close(stray);
}

TEST(ChildSpawn, AnInheritedStandardOutputIsOursAndNoPipeIsMade) {
    TempDir dir;
    const int file = open(dir.file("ours").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Buffered output is flushed and descriptor 1 is saved before redirecting, then restored
    // before any assertion, so gtest's own output never lands in the file.
    fflush(stdout);
    const int saved = dup(1);
    dup2(file, 1);
    ChildSpawnOptions options;
    options.inheritStdout = true;
    options.stderrToStdout = true;
    SpawnedChild child;
    std::string error;
    const bool started = SpawnChild({"sh", "-c", kPrintBoth}, options, &child, &error);
    // -2 stands for a spawn that did not start, kept apart from WaitChild's -1.
    const int code = started ? WaitChild(child.pid) : -2;
    dup2(saved, 1);
    close(saved);
    close(file);
    ASSERT_TRUE(started) << error;
    EXPECT_EQ(-1, child.stdoutFd);
    EXPECT_EQ(-1, child.stderrFd);
    EXPECT_EQ(0, code);
    // The merged stderr follows the inherited stdout, so both lines reach the test's own file in
    // order.
    EXPECT_EQ("out\nerr\n", ReadWholeFile(dir.file("ours")));
}

TEST(ChildSpawn, WaitChildGivesTheExitCodeOrMinusOneForASignal) {
    ChildSpawnOptions options;
    options.pipeStderr = false;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild({"sh", "-c", "exit 3"}, options, &child, &error)) << error;
    // With pipeStderr off only the output pipe exists; it is closed here because nothing reads it.
    close(child.stdoutFd);
    EXPECT_EQ(3, WaitChild(child.pid));
    // A second wait on a child that has already been reaped gives -1.
    EXPECT_EQ(-1, WaitChild(child.pid)) << "reaped already";

    ASSERT_TRUE(SpawnChild({"sleep", "30"}, options, &child, &error)) << error;
    close(child.stdoutFd);
    kill(child.pid, SIGKILL);
    EXPECT_EQ(-1, WaitChild(child.pid));
}

// The reaping thread forgets the pid under the lock a killer takes, and only then is
// the id given back to the system: a kill that checks the record never hits another
// process.
TEST(ChildSpawn, ReapChildUnderForgetsThePidUnderTheLockBeforeTheIdIsGivenBack) {
    // lock and live stand for a caller's record of the running child, which a killer reads only
    // while holding lock.
    std::mutex lock;
    pid_t live = -1;
    ChildSpawnOptions options;
    options.pipeStderr = false;
    SpawnedChild child;
    std::string error;
    ASSERT_TRUE(SpawnChild({"sleep", "30"}, options, &child, &error)) << error;
    close(child.stdoutFd);
    {
        std::lock_guard<std::mutex> guard(lock);
        live = child.pid;
    }
    std::atomic<bool> stillAChild{false};
    std::thread reaper([&] {
        // According to the checks, the callback runs while lock is held, after the child has ended
        // and before it is reaped; waitid with WNOWAIT looks at the child without reaping it, so
        // stillAChild shows the id had not yet been returned. The code is -1 because a signal
        // ended the child.
        const int code = ReapChildUnder(lock, child.pid, [&] {
            // The process has ended but is not yet reaped: its id cannot be reused.
            siginfo_t info{};
            stillAChild = waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                          info.si_pid == child.pid;
            live = -1;
        });
        EXPECT_EQ(-1, code);
    });
    {
        // The child sleeps for 30 s and ends only through this kill, so the reaper's callback
        // cannot have run yet and live still holds the pid.
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(child.pid, live);
        kill(live, SIGKILL);
    }
    reaper.join();
    EXPECT_TRUE(stillAChild);
    std::lock_guard<std::mutex> guard(lock);
    // After join, the callback has run under the lock and cleared the record.
    EXPECT_EQ(-1, live);
}
