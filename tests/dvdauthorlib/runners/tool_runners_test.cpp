/*
 * Tests dvdAuthorHelpBaseClass and the mplex, spumux, dvdauthor and M2VRequantiser runners against
 * fake tool scripts, with no real tools involved. Each fake script first writes its arguments to
 * args.txt, one per line, and then runs its body. Most bodies print fixture logs on standard
 * error. Each test captures the command line a runner echoes on standard output and compares it
 * with the arguments the script actually received. Each test also checks the runner's success
 * verdict. All runners share the fixture's abortWord, which only the abort test raises.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "CommandSplit.h"
#include "M2VRequantiser.h"
#include "VobMplex.h"
#include "VobSpumux.h"
#include "dvdAuthor.h"
#include "fake_child.h"
#include "test_bundle.h"

namespace {

// Reads a stored tool log from the fixtures folder in the source tree.
std::string Fixture(const std::string& name) { return ReadWholeFile(SourceDir() + "/tests/dvdauthorlib/fixtures/" + name); }

// Records the one-line parser calls of the base class.
class LineRunner : public dvdAuthorHelpBaseClass {
public:
    // Ends any child still running before the runner goes away.
    ~LineRunner() override { EndChild(); }
    bool Start(const std::string& command) {
        // The same text serves as both of StartTool's two arguments.
        return StartTool(wxString::FromUTF8(command), wxString::FromUTF8(command));
    }
    // These overrides receive the lines the base class hands to its parsers; the integer argument
    // is ignored.
    void OnChildStdOutWrite(const wxString& line, int) override { out.push_back(line.utf8_string()); }
    void OnChildStdErrWrite(const wxString& line, int) override { err.push_back(line.utf8_string()); }
    using dvdAuthorHelpBaseClass::OnChildStdErrWrite;
    using dvdAuthorHelpBaseClass::OnChildStdOutWrite;
    // Lines received, in order, kept separately for standard output and standard error.
    std::vector<std::string> out, err;
};

// A folder of fake tools with a blank, quotes and a backslash in its name, handed over as
// it is: every runner must start its tool from there.
class ToolRunnersTest : public testing::Test {
protected:
    // Every runner must start its tool from this folder, whose name holds a blank, quotes and a
    // backslash.
    ToolRunnersTest() : folder(dir.file("tools \"dir\" \\ x")) { mkdir(folder.c_str(), 0755); }
    std::string Tool(const std::string& name, const std::string& body) {
        // The quoted printf writes each argument on its own line, so an argument containing blanks
        // stays whole in args.txt.
        WriteScript(folder + "/" + name, "printf '%s\\n' \"$@\" > '" + ArgsFile() + "'\n" + body);
        // The folder, not the script path, is returned, because runners take the tools folder and
        // add the tool name.
        return folder;
    }
    std::string ArgsFile() const { return dir.file("args.txt"); }
    std::string Args() const { return ReadWholeFile(ArgsFile()); }
    // `text` as a script fragment that prints it on standard error.
    std::string PrintOnStdErr(const std::string& text) {
        // Each call gets a new numbered file, so several texts in one test never overwrite each
        // other.
        const std::string file = dir.file("stderr" + std::to_string(++m_files) + ".txt");
        WriteWholeFile(file, text);
        // Printing from a file spares quoting arbitrary log text inside the script.
        return "cat '" + file + "' >&2\n";
    }

    TempDir dir;
    std::string folder;
    int m_files = 0;
    // Shared abort flag handed to every WaitEnd; zero means keep waiting.
    std::atomic<int> abortWord{0};
};

// Checks that line breaks split lines while empty lines are dropped before the parsers see them.
TEST_F(ToolRunnersTest, HandsOnlyNonEmptyLinesToTheParsers) {
    LineRunner runner;
    testing::internal::CaptureStdout();
    const std::string lines = Tool("lines", "printf 'a\\rb\\n\\nc'; printf '\\r\\nx\\r' >&2") + "/lines";
    ASSERT_TRUE(runner.Start(QuoteCommandWord(lines)));
    runner.WaitEnd(&abortWord);
    testing::internal::GetCapturedStdout();
    // "a\rb\n\nc" gives a, b and c: the empty line between the two "\n" is dropped, and the
    // unterminated "c" is still delivered.
    EXPECT_EQ(runner.out, (std::vector<std::string>{"a", "b", "c"}));
    // "\r\nx\r" yields only "x", because both line breaks around it produce empty lines that are
    // dropped.
    EXPECT_EQ(runner.err, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(runner.IsSucceed());
}

// With no child started, WaitEnd must not block.
TEST_F(ToolRunnersTest, WaitEndReturnsAtOnceWithoutAChild) {
    LineRunner runner;
    abortWord = 0;
    runner.WaitEnd(&abortWord);
    EXPECT_FALSE(runner.IsChildRunning());
}

// Every case must end with the runner failing, including one whose earlier successful run must not
// lend its success to a later failed start.
TEST_F(ToolRunnersTest, ARunnerWhoseChildNeverStartedFails) {
    const std::string ok = QuoteCommandWord(Tool("ok", "exit 0") + "/ok");
    struct Case {
        const char* name;
        std::string firstCommand;   // started and waited for first; empty: none
        std::string command;        // the start that counts; empty: Start is never called
        std::string stdinPath;      // redirected standard input for that start
    } cases[] = {
        {"never asked to start", "", "", ""},
        {"a command of no words", "", " ", ""},
        {"standard input missing", "", ok, dir.file("no such input")},
        {"failed start after a good run", ok, ok, dir.file("no such input")},
    };
    // A fresh runner per case, so no earlier state leaks between cases.
    for (const Case& c : cases) {
        LineRunner runner;
        testing::internal::CaptureStdout();
        // Stays true when no first run is requested.
        bool firstSucceeded = true;
        if (!c.firstCommand.empty()) {
            firstSucceeded = runner.Start(c.firstCommand);
            runner.WaitEnd(&abortWord);
            firstSucceeded = firstSucceeded && runner.IsSucceed();
        }
        // Called in every case; only the two cases with a missing input file should make the start
        // fail.
        runner.RedirectStdIn(wxString::FromUTF8(c.stdinPath));
        // Start is skipped when the command is empty.
        const bool started = !c.command.empty() && runner.Start(c.command);
        runner.WaitEnd(&abortWord);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(firstSucceeded) << c.name;
        EXPECT_FALSE(started) << c.name;
        EXPECT_FALSE(runner.IsSucceed()) << c.name;
    }
}

// Another thread raises abortWord after 300 ms while WaitEnd waits; the runner must kill the
// sleeping child, report -1 and fail.
TEST_F(ToolRunnersTest, AbortKillsTheChildAndFails) {
    LineRunner runner;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runner.Start(QuoteCommandWord(Tool("forever", "echo started; exec sleep 1000") + "/forever")));
    testing::internal::GetCapturedStdout();
    std::thread stopper([this] {
        usleep(300 * 1000);
        abortWord = 1;
    });
    runner.WaitEnd(&abortWord);
    stopper.join();
    EXPECT_FALSE(runner.IsChildRunning());
    EXPECT_EQ(runner.GetExitCode(), -1);
    EXPECT_FALSE(runner.IsSucceed());
}

// A fake mplex's standard error, its exit status, and whether the runner must succeed.
struct MplexCase {
    std::string standardError;
    int exitCode;
    bool succeeds;
};

// The verdict follows the exit status only: an under-run error line with exit 0 still succeeds,
// and any non-zero exit fails, whatever is printed.
TEST_F(ToolRunnersTest, MplexIsJudgedByItsExitStatusAlone) {
    const std::string underRun = "**ERROR: [mplex] MUX STATUS: Frame data under-runs detected!\n";
    const MplexCase cases[] = {
        {Fixture("mplex.stderr.log"), 0, true},
        {"   INFO: [mplex] something\n", 1, false},
        {underRun, 0, true},
        {underRun, 1, false},
        {underRun + "**ERROR: [mplex] Could not write output\n", 1, false},
        {"**ERROR: [mplex] Could not open file\n", 1, false},
        {underRun, 3, false},
        {"**ERROR: [mplex] MUX STATUS: Frame data under-runs\n", 1, false},
    };
    for (const auto& c : cases) {
        // A new script is written per case, replacing the previous one at the same path.
        const std::string tools =
            Tool("mplex", PrintOnStdErr(c.standardError) + "exit " + std::to_string(c.exitCode));
        VobMplex mplex(nullptr, nullptr);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(mplex.Start(tools.c_str(), "/o/t.vob", "/o/t.m2v", "/o/t.ac3", 25000));
        mplex.WaitEnd(&abortWord);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(mplex.IsSucceed(), c.succeeds) << c.standardError << " exit " << c.exitCode;
    }
}

// Names holding quotes, $(...), backticks and % must reach mplex unchanged, with no shell
// expansion.
TEST_F(ToolRunnersTest, MplexEchoesItsCommandAndPassesNamesWhole) {
    const std::string tools = Tool("mplex", "");
    VobMplex mplex(nullptr, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(mplex.Start(tools.c_str(), "/o/a \"b\".vob", "/o/$(x).m2v", "/o/`y` 100%.ac3", 25000));
    mplex.WaitEnd(&abortWord);
    // The echoed line quotes the tool and each file name as given, and is followed by an empty
    // line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\"" + tools + "/mplex\" -f 8 -r 25000 -S 0 -o \"/o/a \"b\".vob\" \"/o/$(x).m2v\" \"/o/`y` 100%.ac3\"\n\n");
    EXPECT_EQ(Args(), "-f\n8\n-r\n10080\n-S\n0\n-o\n/o/a \"b\".vob\n/o/$(x).m2v\n/o/`y` 100%.ac3\n");
}

struct SpumuxCase {
    std::string fixture;
    bool succeeds;
};

// Spumux reads the input VOB on standard input and writes the output on standard output; the fake
// tool copies one to the other with cat.
TEST_F(ToolRunnersTest, SpumuxStreamsThroughFilesAndFailsOnErrorLines) {
    const SpumuxCase cases[] = {
        {"spumux.stderr.log", true},
        {"spumux_fail_too_many_colours.stderr.log", false},
    };
    for (const auto& c : cases) {
        const std::string tools =
            Tool("spumux", PrintOnStdErr(Fixture(c.fixture)) + "echo \"$VIDEO_FORMAT\" >&2; cat");
        const std::string in = dir.file("menu 1.vob.tmp"), out = dir.file("menu \"1\".vob");
        WriteWholeFile(in, "vob data");
        VobSpumux spumux(nullptr, nullptr);
        // The NTSC setting only shows in the environment the fake prints, which this test does not
        // compare.
        spumux.SetTelevisionStandard(NTSC);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(spumux.Start(tools.c_str(), "/x/m_spu.xml", in.c_str(), out.c_str()));
        spumux.WaitEnd(&abortWord);
        // Both files appear in the echoed command, yet the tool itself only receives the XML path.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\"" + tools + "/spumux\" -i \"" + in + "\" -o \"" + out + "\" \"/x/m_spu.xml\"\n\n");
        EXPECT_EQ(spumux.IsSucceed(), c.succeeds) << c.fixture;
        // Both cases exit with 0, so the too-many-colours case fails only because of its error
        // lines.
        EXPECT_EQ(spumux.GetExitCode(), 0);
        // The input and output travel through redirection, so the XML path is the only argument.
        EXPECT_EQ(Args(), "/x/m_spu.xml\n");
        EXPECT_EQ(ReadWholeFile(out), "vob data");
    }
}

// One trailing slash is removed: "/out/dvd/" becomes "/out/dvd", "/out/dvd" is left as it is, and
// "/out/d v d//" keeps one slash as "/out/d v d/".
TEST_F(ToolRunnersTest, DvdauthorGetsTheFolderWithoutItsTrailingSlash) {
    const char* folders[][2] = {{"/out/dvd/", "/out/dvd"}, {"/out/dvd", "/out/dvd"}, {"/out/d v d//", "/out/d v d/"}};
    for (const auto& f : folders) {
        const std::string tools = Tool("dvdauthor", PrintOnStdErr(Fixture("dvdauthor.stderr.log")));
        dvdAuthor author(nullptr, nullptr, 0);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(author.Start(tools.c_str(), f[0], "/t/author.xml"));
        author.WaitEnd(&abortWord);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\"" + tools + "/dvdauthor\" -o \"" + f[1] + "\" -x \"/t/author.xml\"\n\n");
        EXPECT_EQ(Args(), std::string("-o\n") + f[1] + "\n-x\n/t/author.xml\n");
        EXPECT_TRUE(author.IsSucceed());
    }
}

// The requantiser reads the input through standard input and writes the output through standard
// output, so only the factor and the size reach it as arguments.
TEST_F(ToolRunnersTest, RequantiserReadsAndWritesFilesWithBlanksInTheirNames) {
    const std::string in = dir.file("tmp dir/title_temp.m2v"), out = dir.file("tmp dir/title.m2v");
    mkdir(dir.file("tmp dir").c_str(), 0755);
    WriteWholeFile(in, std::string(5000, 'v'));
    // head -c 3000 copies the first 3000 of the 5000 input bytes to the output file.
    const std::string tools = Tool("M2VRequantiser", PrintOnStdErr(Fixture("m2vrequantiser.stderr.log")) + "head -c 3000");
    M2VRequantiser requantiser(nullptr, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(requantiser.Start(tools.c_str(), in.c_str(), out.c_str(), "1.5", "5000"));
    requantiser.WaitEnd(&abortWord);
    // Unlike the other runners, this echo quotes nothing and shows a "3" that is not among the
    // tool's arguments.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              tools + "/M2VRequantiser 1.5 3 5000 " + in + " " + out + "\n\n");
    EXPECT_EQ(Args(), "1.5\n5000\n");
    EXPECT_EQ(ReadWholeFile(out), std::string(3000, 'v'));
    EXPECT_TRUE(requantiser.IsSucceed());
}

// An exit status of 0 alone is not enough: a requantiser that writes no output must fail.
TEST_F(ToolRunnersTest, RequantiserThatWritesNothingFails) {
    const std::string in = dir.file("in.m2v"), out = dir.file("out.m2v");
    WriteWholeFile(in, "data");
    const std::string tools = Tool("M2VRequantiser", "exit 0");
    M2VRequantiser requantiser(nullptr, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(requantiser.Start(tools.c_str(), in.c_str(), out.c_str(), "1.5", "4"));
    requantiser.WaitEnd(&abortWord);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(requantiser.GetExitCode(), 0);
    EXPECT_FALSE(requantiser.IsSucceed());
}

}  // namespace
