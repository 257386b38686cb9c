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
