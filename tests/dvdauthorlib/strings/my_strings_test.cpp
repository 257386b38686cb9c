/*
 * Checks the string helpers from myStrings.h on empty, null, self-referencing and overlong input.
 * Covered are the growable mstring, the fixed-capacity CConstString, safestrcmp, the heap-growing
 * append_string and appendstring_ze, and the UTF-8 conversions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "myStrings.h"

TEST(Mstring, CopiesAssignsAndAppends) {
    mstring empty;
    EXPECT_EQ(nullptr, empty.m_sString);
    EXPECT_EQ(0, empty.size());
    mstring a("ab");
    // size() counts the terminating NUL, so "ab" gives 3 and "abcd" gives 5.
    EXPECT_EQ(3, a.size());
    mstring b(a);
    // The copy gets a buffer of its own, so appending to b leaves a as "ab".
    EXPECT_NE(a.m_sString, b.m_sString);
    b.Append("cd");
    EXPECT_STREQ("abcd", b.m_sString);
    EXPECT_EQ(5, b.size());
    b.Append(nullptr);
    EXPECT_STREQ("abcd", b.m_sString);
    EXPECT_EQ(5, b.size());
    b = b.m_sString;  // its own buffer
    EXPECT_STREQ("abcd", b.m_sString);
    // Appending an empty string to an unallocated mstring allocates nothing.
    empty.Append("");
    EXPECT_EQ(nullptr, empty.m_sString);
    empty.Append("x");
    EXPECT_STREQ("x", empty.m_sString);
    // The numeric constructor reserves that many bytes holding an empty string, and 0 reserves
    // nothing.
    mstring sized(10);
    EXPECT_EQ(10, sized.size());
    EXPECT_STREQ("", sized.m_sString);
    mstring none(0);
    EXPECT_EQ(nullptr, none.m_sString);
}

TEST(CConstString, CutsAtCapacityAndRefusesOverlongAssignment) {
    // The capacity includes the NUL. A 30-character assignment is refused whole, while 29
    // characters fit.
    CConstString<30> s(" -s %dx%d ", 720, 576);
    EXPECT_STREQ(" -s 720x576 ", s);
    s = std::string(30, 'x').c_str();
    EXPECT_STREQ(" -s 720x576 ", s) << "an assignment that does not fit keeps the old text";
    s = std::string(29, 'y').c_str();
    EXPECT_EQ(29u, s.length());

    // Formatting and append cut at capacity minus one: 1000 plus 100 characters end at 1023.
    CConstString<1024> cmd("%s", std::string(1000, 'a').c_str());
    cmd.append(std::string(100, 'b').c_str());
    EXPECT_EQ(1023u, cmd.length());
    CConstString<1024> big("%s", std::string(2000, 'c').c_str());
    EXPECT_EQ(1023u, big.length());
    big.Format("%d", 5);
    EXPECT_STREQ("5", big);
}

TEST(SafeStrCmp, HandlesNulls) {
    const char* a = "a";
    // A null first argument gives 1 even against null, a null second argument alone gives -1, and
    // the same pointer gives 0.
    EXPECT_EQ(1, safestrcmp(nullptr, nullptr));
    EXPECT_EQ(1, safestrcmp(nullptr, "a"));
    EXPECT_EQ(-1, safestrcmp("a", nullptr));
    EXPECT_EQ(0, safestrcmp(a, a));
    EXPECT_LT(safestrcmp("a", "b"), 0);
}

TEST(AppendString, GrowsOrCopies) {
    // A null list with an empty item stays null, and a null item returns the pointer unchanged.
    // The result is freed with free.
    char* s = append_string(nullptr, "");
    EXPECT_EQ(nullptr, s);
    s = append_string(nullptr, "ab");
    s = append_string(s, "cd");
    EXPECT_STREQ("abcd", s);
    EXPECT_EQ(s, append_string(s, nullptr));
    free(s);
}

TEST(AppendStringZe, BuildsANulSeparatedList) {
    // Each item is followed by its NUL, and the whole list ends with one more NUL. An empty item
    // returns the list as it was.
    char* list = appendstring_ze(nullptr, "a");
    EXPECT_EQ(0, memcmp(list, "a\0\0", 3));
    list = appendstring_ze(list, "bc");
    EXPECT_EQ(0, memcmp(list, "a\0bc\0\0", 6));
    char* same = appendstring_ze(list, "");
    EXPECT_EQ(list, same);
    EXPECT_EQ(nullptr, appendstring_ze(nullptr, ""));
    free(list);
}

TEST(Utf8Conversion, CopiesValidTextAndRejectsMalformedOrEmpty) {
    // The result is a heap copy freed with free. A truncated sequence, an overlong form, and empty
    // or null input all give null.
    char* s = utf8_to_str("Gr\xc3\xbc\xc3\x9f");
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("Gr\xc3\xbc\xc3\x9f", s);
    free(s);
    EXPECT_EQ(nullptr, str_to_utf8(""));
    EXPECT_EQ(nullptr, str_to_utf8(nullptr));
    EXPECT_EQ(nullptr, utf8_to_str("\xc3"));
    EXPECT_EQ(nullptr, utf8_to_str("\xc0\xaf"));  // overlong "/"
}
