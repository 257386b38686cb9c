/*
 * Tests that start child processes through RecordingRunner and check four things: how exit status
 * and termination are reported, how output is cut into lines, how standard streams are redirected,
 * and how the command line is split into arguments. Each test writes a small shell script into a
 * folder whose name holds a blank, and starts it by its double-quoted path. A test first calls
 * StartChildProcess, then waits with WaitUntilEnded, and only then reads the recorded lines and
 * the exit code. The tests share no state beyond the temporary folder that each fixture owns.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "fake_child.h"

namespace {

// Fixture whose TempDir outlives every runner a test creates, so scripts and pid files stay
// readable until the test ends.
class QMBRedirectTest : public testing::Test {
protected:
    // A script in a folder whose name has a blank, started through its quoted path.
    std::string Script(const std::string& name, const std::string& body) {
        // The folder is created on every call; mkdir's failure once it exists is ignored, so
        // several scripts can share it.
        const std::string folder = dir.file("tool folder");
        mkdir(folder.c_str(), 0755);
        const std::string path = folder + "/" + name;
        WriteScript(path, body);
        return path;
    }
    // Without the quotes, the blank in "tool folder" would split the command into two words.
    std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

    TempDir dir;
};

// One row of the exit table: a script body and the exit code the runner must report for it.
struct ExitCase {
    const char* body;
    int exitCode;
};

TEST_F(QMBRedirectTest, ReportsTheChildsExitCode) {
    // A normal exit gives its status, and death by a signal gives -1, whether the signal is
    // SIGKILL after some output or SIGTERM.
    const ExitCase cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"echo dying; kill -9 $$", -1},
        {"kill -TERM $$", -1},
    };
    // A fresh runner per row, so Terminations counts only that row's single end.
    for (const auto& c : cases) {
        RecordingRunner runner;
        ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(Script("exit.sh", c.body))), ""));
        runner.WaitUntilEnded();
        EXPECT_EQ(runner.GetExitCode(), c.exitCode) << c.body;
        EXPECT_EQ(runner.Terminations(), 1) << c.body;
    }
}

// Line breaks on both streams: "a\rb\rc\n" gives a, b and c; "d\r\n" is one break, not two;
// "e\n\n" keeps the empty line between; a trailing "\r" ends "f".
TEST_F(QMBRedirectTest, CutsLinesAtLineFeedCarriageReturnOrBoth) {
    RecordingRunner runner;
    const std::string path = Script("lines.sh",
                                    "printf 'a\\rb\\rc\\n'; printf 'd\\r\\ne\\n\\nf\\r'\n"
                                    "printf 'err1\\rerr2' >&2");
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(path)), ""));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.Out(), (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f"}));
    // "err2" has no line break after it, yet it is still delivered once the stream closes.
    EXPECT_EQ(runner.Err(), (std::vector<std::string>{"err1", "err2"}));
}

// The script writes 100000 lines (about 590 KB) to standard error before any standard output,
// which is far more than a pipe holds, so the child only reaches "echo out-after" if standard
// error is read while it runs.
TEST_F(QMBRedirectTest, ReadsALargeStandardErrorBesideStandardOutput) {
    RecordingRunner runner;
    const std::string path = Script("big.sh", "seq 1 100000 >&2; echo out-after; seq 1 3");
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(path)), ""));
    runner.WaitUntilEnded();
    const auto err = runner.Err();
    ASSERT_EQ(err.size(), 100000u);
    EXPECT_EQ(err.back(), "100000");
    EXPECT_EQ(runner.Out(), (std::vector<std::string>{"out-after", "1", "2", "3"}));
    EXPECT_EQ(runner.GetExitCode(), 0);
}

// Checks that output written moments before exit arrives before WaitUntilEnded returns, including
// a final unterminated line, and that nothing trickles in afterwards.
TEST_F(QMBRedirectTest, DeliversOutputPrintedJustBeforeExitAndNothingAfterTheEnd) {
    RecordingRunner runner;
    const std::string path = Script("last.sh", "seq 1 2000; printf 'verdict without end' >&2; exit 5");
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(path)), ""));
    runner.WaitUntilEnded();
    // Snapshots are taken right at the end; the 200 ms sleep then gives any late delivery time to
    // show up in Out or LateLines.
    const auto out = runner.Out();
    const auto err = runner.Err();
    usleep(200 * 1000);
    EXPECT_EQ(runner.Out().size(), 2000u);
    EXPECT_EQ(out.size(), 2000u);
    EXPECT_EQ(err, (std::vector<std::string>{"verdict without end"}));
    EXPECT_EQ(runner.LateLines(), 0);
    EXPECT_EQ(runner.GetExitCode(), 5);
}

TEST_F(QMBRedirectTest, KillsAChildThatNeverEnds) {
    RecordingRunner runner;
    const std::string pidFile = dir.file("pid");
    // exec makes sleep take over the shell's pid, so the pid written to the file is the process
    // that must be killed.
    const std::string path = Script("forever.sh", "echo $$ > '" + pidFile + "'; echo started; exec sleep 1000");
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(path)), ""));
    while (runner.Out().empty()) usleep(10 * 1000);
    EXPECT_TRUE(runner.IsChildRunning());
    runner.TerminateChildProcess();
    // Read before waiting; the test accepts either of two values at this moment, but only -1 once
    // the end has been processed.
    const int right_after = runner.GetExitCode();
    EXPECT_TRUE(right_after == 65535 || right_after == -1) << right_after;
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.GetExitCode(), -1);
    // kill with signal 0 only tests whether the pid exists; failure shows the child was killed and
    // collected.
    const pid_t pid = std::stoi(ReadWholeFile(pidFile));
    EXPECT_NE(kill(pid, 0), 0);  // reaped, not a zombie

    runner.TerminateChildProcess();  // ended: nothing to kill, nothing changes
    EXPECT_EQ(runner.GetExitCode(), -1);
    EXPECT_EQ(runner.Terminations(), 1);
}

// The runner goes out of scope while its child still sleeps; its destructor must kill the child.
TEST_F(QMBRedirectTest, DestroyingARunnerKillsItsChild) {
    const std::string pidFile = dir.file("pid");
    const std::string path = Script("forever.sh", "echo $$ > '" + pidFile + "'; exec sleep 1000");
    pid_t pid = 0;
    {
        RecordingRunner runner;
        ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(path)), ""));
        while (ReadWholeFile(pidFile).empty()) usleep(10 * 1000);
        pid = std::stoi(ReadWholeFile(pidFile));
    }
    EXPECT_NE(kill(pid, 0), 0);
}

// Each argument carries text that a shell would act on: a command substitution, backticks, a
// printf-like %d, an escaped quote, and a semicolon beside non-ASCII letters.
TEST_F(QMBRedirectTest, PassesArgumentsAsDataNeverToAShell) {
    RecordingRunner runner;
    const std::string marker = dir.file("ran");
    const std::string path = Script("args.sh", "for a in \"$@\"; do echo \"[$a]\"; done");
    // Here the path is escaped rather than quoted, so this test also checks that backslash-escaped
    // blanks stay inside one word.
    const std::string command = EscapeBlanks(path) + " \"$(touch " + marker + ")\" '`touch " + marker +
                                "`' 100%d \"quote \\\" inside\" ünï;echo";
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(command), ""));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.Out(), (std::vector<std::string>{"[$(touch " + marker + ")]", "[`touch " + marker + "`]",
                                                      "[100%d]", "[quote \" inside]", "[ünï;echo]"}));
    // Had any shell expanded $(...) or the backticks, touch would have created the marker file.
    EXPECT_FALSE(PathExists(marker));
}

// Standard input and output both go to files whose names hold blanks, and the environment variable
// must reach the child.
TEST_F(QMBRedirectTest, RedirectsStandardStreamsToFilesAndSetsTheEnvironment) {
    const std::string in = dir.file("in put.bin");
    const std::string out = dir.file("out put.bin");
    // 300000 bytes plus "\nend" with no final line break, so the output file is only equal if cat
    // copies it byte for byte.
    std::string data(300000, 'x');
    data += "\nend";
    WriteWholeFile(in, data);
    RecordingRunner runner;
    runner.RedirectStdIn(wxString::FromUTF8(in));
    runner.RedirectStdOut(wxString::FromUTF8(out));
    runner.SetChildEnvironment("VIDEO_FORMAT", "NTSC");
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(Script("cat.sh", "echo \"$VIDEO_FORMAT\" >&2; cat"))), ""));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.GetExitCode(), 0);
    EXPECT_EQ(ReadWholeFile(out), data);
    EXPECT_EQ(runner.Err(), (std::vector<std::string>{"NTSC"}));
    // Standard output went to the file, so no lines were recorded from it.
    EXPECT_TRUE(runner.Out().empty());
}

// Refused starts return false and start nothing; a program that cannot be executed is still
// started and reported by its exit code.
TEST_F(QMBRedirectTest, RefusesWhatCannotStart) {
    RecordingRunner missingInput;
    missingInput.RedirectStdIn(wxString::FromUTF8(dir.file("missing")));
    EXPECT_FALSE(missingInput.StartChildProcess("/bin/cat", ""));
    EXPECT_FALSE(missingInput.IsChildRunning());

    RecordingRunner empty;
    // A command of blanks alone has no words.
    EXPECT_FALSE(empty.StartChildProcess("   ", ""));
    std::string tooMany = "/bin/true";
    // 126 extra words plus the program make 127 words, which the runner refuses.
    for (int i = 0; i < 126; ++i) tooMany += " x";
    EXPECT_FALSE(empty.StartChildProcess(tooMany, ""));
    EXPECT_FALSE(empty.IsChildRunning());
    // None of the refused starts reports an end.
    EXPECT_EQ(empty.Terminations(), 0);

    // A program that cannot be executed ends like a failed command.
    RecordingRunner missingProgram;
    ASSERT_TRUE(missingProgram.StartChildProcess(wxString::FromUTF8(Quoted(dir.file("no such tool"))), ""));
    missingProgram.WaitUntilEnded();
    EXPECT_EQ(missingProgram.GetExitCode(), 127);
}

// The background sleep inherits the script's pipes, so they stay open after the script exits; the
// runner must still end on the script's exit, with its status and output.
TEST_F(QMBRedirectTest, EndsWhenADescendantKeepsThePipesOpen) {
    RecordingRunner runner;
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(Script("bg.sh", "sleep 6 & echo parent-done; exit 4"))), ""));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.GetExitCode(), 4);
    EXPECT_EQ(runner.Out(), (std::vector<std::string>{"parent-done"}));
}

// One runner runs two children in turn: lines from both runs accumulate, while the exit code is
// that of the latest run (0, not 2).
TEST_F(QMBRedirectTest, RunsOneChildAfterAnother) {
    RecordingRunner runner;
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(Script("one.sh", "echo one; exit 2"))), ""));
    runner.WaitUntilEnded();
    ASSERT_TRUE(runner.StartChildProcess(wxString::FromUTF8(Quoted(Script("two.sh", "echo two"))), ""));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.GetExitCode(), 0);
    EXPECT_EQ(runner.Out(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
