/*
 * Checks the command-line splitter and the word quoter against tables of inputs. SplitCommandLine
 * turns one string into words, honouring double quotes, single quotes and backslash escapes, and
 * returns false to refuse a command. QuoteCommandWord must produce text that SplitCommandLine
 * reads back as that same single word. A separate case checks the cap on the number of words, and
 * a refused split always leaves the word list empty.
 */
#include <gtest/gtest.h>

#include "CommandSplit.h"

namespace {

// Expected words for one command line. An empty list means SplitCommandLine must refuse it, so
// blank input counts as refused.
struct SplitCase {
    const char* command;
    std::vector<std::string> words;  // empty: refused
};

TEST(CommandSplit, TurnsCommandLinesIntoWords) {
    const SplitCase cases[] = {
        {"\"/a b/mplex\" -f 8 -o \"x y.vob\"", {"/a b/mplex", "-f", "8", "-o", "x y.vob"}},
        {"/a\\ b/vidconvert -y", {"/a b/vidconvert", "-y"}},
        {"  lead\t\ttabs  trail  ", {"lead", "tabs", "trail"}},
        {"'single quoted' \"double 'inner'\"", {"single quoted", "double 'inner'"}},
        {"\"esc \\\" quote\" back\\\\slash", {"esc \" quote", "back\\slash"}},
        {"mid\"quote x", {"mid\"quote", "x"}},
        {"\"$(rm -rf /)\" `id` 100%", {"$(rm -rf /)", "`id`", "100%"}},
        {"\"\" empty", {"", "empty"}},
        {"\"unterminated word", {"unterminated word"}},
        {"\"a\"b", {"a", "b"}},
        {"ünïcödé \"名 前\"", {"ünïcödé", "名 前"}},
        {"", {}},
        {"   ", {}},
        {"ends in backslash\\", {}},
    };
    // Success is judged from the expected list alone: a non-empty list must split and an empty one
    // must be refused. The words must match exactly either way, so a refusal also has to clear the
    // list.
    for (const auto& c : cases) {
        std::vector<std::string> words;
        const bool ok = SplitCommandLine(c.command, &words);
        EXPECT_EQ(ok, !c.words.empty()) << c.command;
        EXPECT_EQ(words, c.words) << c.command;
    }
}

TEST(CommandSplit, AcceptsAtMost126Words) {
    std::string command = "tool";
    // The loop adds 125 words to "tool", 126 in all. The word appended below makes 127, which must
    // be refused and must clear the 126 words from the earlier call.
    for (int i = 1; i < 126; ++i) command += " w";
    std::vector<std::string> words;
    EXPECT_TRUE(SplitCommandLine(command, &words));
    EXPECT_EQ(words.size(), 126u);
    EXPECT_FALSE(SplitCommandLine(command + " one-too-many", &words));
    EXPECT_TRUE(words.empty());
}

TEST(CommandSplit, QuotedWordComesBackUnchanged) {
    const char* texts[] = {"plain", "with blank", "q\"uote", "back\\slash\\", "it's", "$(x) `y` %d",
                           "名前 ünï", ""};
    for (const char* text : texts) {
        std::vector<std::string> words;
        // Plain words on both sides check that the quoted text also ends cleanly, so the empty
        // string and a trailing backslash stay one word each without swallowing "end".
        ASSERT_TRUE(SplitCommandLine("tool " + QuoteCommandWord(text) + " end", &words)) << text;
        EXPECT_EQ(words, (std::vector<std::string>{"tool", text, "end"})) << text;
    }
}

}  // namespace
