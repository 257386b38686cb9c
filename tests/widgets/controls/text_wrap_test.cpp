#include <gtest/gtest.h>

#include "TextWrap.h"

namespace {

// Every character 10 pixels wide: a width of 100 holds ten.
int TenEach(const wxString& text) { return static_cast<int>(text.length()) * 10; }

}  // namespace

TEST(TextWrap, BreaksAtBlanksOrBetweenCharactersOfBlanklessScripts) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"short", 100, "short"},
        {"one two three four", 100, "one two\nthree four"},
        {"one  two", 50, "one\ntwo"},
        {"line\nbreaks stay", 100, "line\nbreaks\nstay"},
        {"ends with a break\n", 100, "ends with\na break\n"},
        {"", 100, ""},
        // A word wider than the width alone is broken between its characters.
        {"abcdefghijklmno pq", 100, "abcdefghij\nklmno pq"},
        // Chinese and Japanese break between any two characters...
        {"找不到源文件请点击重试", 50, "找不到源文\n件请点击重\n试"},
        // ...but never before closing punctuation or after opening punctuation.
        {"ファイルです。次へ", 50, "ファイルで\nす。次へ"},
        {"押して「再試行」を", 50, "押して「再\n試行」を"},
        {"file %s が見つかりません", 100, "file %s が見\nつかりません"},
        // A width that holds nothing still gives one character a line.
        {"abc", 5, "a\nb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wxString::FromUTF8(c.wrapped), WrapText(wxString::FromUTF8(c.text), c.width, TenEach));
    }
}

// A label of fixed size keeps the lines it shows whole (the first always); a line it
// stops inside says so with "…" and still fits the width.
TEST(TextWrap, KeepsTheLinesABoxShowsWholeAndMarksWhatIsLeftOut) {
    struct Case {
        const char* text;
        int width, height;  // lines are 10 pixels high
        const char* shown;
        bool whole;
    } cases[] = {
        {"one two three four", 100, 20, "one two\nthree four", true},
        {"one two three four", 100, 25, "one two\nthree four", true},
        {"one two three four five", 100, 29, "one two\nthree fou…", false},
        {"one two\nthree", 100, 10, "one two", false},
        {"a\nb\nc", 100, 25, "a\nb", false},
        {"a\n\nb c d e f g h", 60, 30, "a\n\nb c d…", false},
        {"找不到源文件请点击重试", 50, 10, "找不到源…", false},
        // A box lower than a line still shows the first.
        {"short", 100, 5, "short", true},
        {"", 100, 10, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool whole = !c.whole;
        EXPECT_EQ(wxString::FromUTF8(c.shown),
                  WrapToFit(wxString::FromUTF8(c.text), wxSize(c.width, c.height), TenEach,
                            [](const wxString&) { return 10; }, &whole));
        EXPECT_EQ(c.whole, whole);
    }
}
