/*
 * Checks QMBLanguage, which lists the .lang files in a base folder's lang subfolder, loads the
 * chosen one, and answers string and dialog texts by number, falling back to English texts.
 * LanguageTest gives each test a fresh temporary folder and language object. Init must run before
 * the lookups. The line cases pin down the entry format: a number in hex between '#' marks, then a
 * quoted text. The file also checks LangFormat and LangFormatList, which fill printf-style
 * conversions from their arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Language.h"
#include "test_bundle.h"

namespace {

// A language folder under a temporary base folder.
class LanguageTest : public testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        WriteWholeFile(dir.path() + "/lang/" + name + ".lang", text);
    }
    wxString base() const { return wxString::FromUTF8(dir.path()); }
    TempDir dir;
    QMBLanguage lang;
};

}  // namespace

TEST_F(LanguageTest, ListsLanguagesSortedAndLoadsTheChosenOne) {
    write("Japanese", "");
    write("English", "#7536# \"Hello\"\n");
    write("Deutsch", "#7536# \"Hallo\"\n");
    write("Chinese(Simplified)", "");
    WriteWholeFile(dir.path() + "/lang/readme.txt", "not a language");
    // readme.txt lacks the .lang ending, so it is not listed, which leaves four languages in
    // sorted order.
    EXPECT_EQ(1, lang.Init(base(), "Deutsch"));
    ASSERT_EQ(4u, lang.m_languages.size());
    EXPECT_EQ("Chinese(Simplified)", lang.GetLanguageString(0));
    EXPECT_EQ("Deutsch", lang.GetLanguageString(1));
    EXPECT_EQ("English", lang.GetLanguageString(2));
    EXPECT_EQ("Japanese", lang.GetLanguageString(3));
    EXPECT_EQ("Deutsch", lang.GetLanguage());
    // Entry #7536# is hex, so it answers number 30006.
    EXPECT_EQ("Hallo", lang.GetString(30006));
    lang.SetLanguage("English");
    EXPECT_EQ("Hello", lang.GetString(30006));
}

TEST_F(LanguageTest, ALanguageWithoutItsFileFallsBackToEnglishTexts) {
    WriteWholeFile(dir.path() + "/secret.lang", "#7536# \"outside\"\n");
    write("English", "#7536# \"Hello\"\n");
    write("Deutsch", "#7536# \"Hallo\"\n");
    write("Gone", "#7536# \"removed later\"\n");
    struct Case {
        const char* name;
        const char* selected;
    } cases[] = {
        {"Klingon", "english"},
        {"deutsch", "english"},  // listed as Deutsch; no file by this name here
        {"Gone", "Gone"},        // listed at start, its file removed since
        {"../secret", "english"},
        {"/etc/passwd", "english"},
        {"sub/../../secret", "english"},
    };
    lang.Init(base(), "English");
    std::remove((dir.path() + "/lang/Gone.lang").c_str());
    for (const Case& c : cases) {
        lang.SetLanguage(c.name);
        EXPECT_EQ(c.selected, lang.GetLanguage()) << c.name;
        EXPECT_EQ("Hello", lang.GetString(30006)) << c.name;
    }
}

// A partial or damaged translation shows English wherever it has no text of its own,
// never an empty text; what it does translate stays its own.
TEST_F(LanguageTest, TextsATranslationLacksComeFromEnglish) {
    write("English", "#7536# \"Burn\"\n#7537# \"File\"\n#7538# \"Edit\"\n#D860410# \"OK\"\n");
    std::string noise(4096, '\0');
    // Fills the buffer with fixed pseudo-random bytes, so the damaged-file case is the same on
    // every run.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case {
        const char* name;
        std::string file;
        const char* burn;
        const char* file30007;
        const char* dialog;
    } cases[] = {
        {"Half", "#7536# \"Brennen\"\n#D860410# \"Gut\"\n", "Brennen", "File", "Gut"},
        {"EmptyTexts", "#7536# \"\"\n#7537# \"\n#D860410# \"\"\n", "Burn", "File", "OK"},
        {"RandomBytes", noise, "Burn", "File", "OK"},
        {"Nothing", "", "Burn", "File", "OK"},
    };
    for (const Case& c : cases) {
        write(c.name, c.file);
        lang.Init(base(), c.name);
        EXPECT_EQ(c.name, lang.GetLanguage());
        EXPECT_EQ(wxString::FromUTF8(c.burn), lang.GetString(30006)) << c.name;
        EXPECT_EQ(wxString::FromUTF8(c.file30007), lang.GetString(30007)) << c.name;
        EXPECT_EQ("Edit", lang.GetString(30008)) << c.name;
        EXPECT_EQ(wxString::FromUTF8(c.dialog), lang.GetDialogString(0x860410)) << c.name;
        // Number 30009 is in neither file, so the fallback has nothing to supply.
        EXPECT_TRUE(lang.GetString(30009).empty()) << "a number English lacks too stays empty";
    }
    // Back in English nothing of the translation is left behind.
    lang.SetLanguage("English");
    EXPECT_EQ("Burn", lang.GetString(30006));
}

TEST_F(LanguageTest, ANameDiffersInCaseIsNotSelected) {
    write("Deutsch", "#7536# \"Hallo\"\n");
    lang.Init(base(), "deutsch");
    EXPECT_EQ("english", lang.GetLanguage());
}

TEST_F(LanguageTest, AnEmptyNameOpensTheFileNamedDotLang) {
    // An empty name writes lang/.lang, and Init with an empty name reads that file.
    write("", "#7536# \"nameless\"\n");
    lang.Init(base(), "");
    EXPECT_EQ("nameless", lang.GetString(30006));
}

struct LineCase {
    const char* name;
    std::string line;
    // Which lookup must find the text. Menu entries and lines that do not parse must be found by
    // neither lookup.
    char table;  // 'S' string, 'D' dialog, 'M' menu, '-' none
    unsigned long number;
    std::string text;
};

class LanguageLineTest : public LanguageTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LanguageLineTest, ReadsOneEntry) {
    const LineCase& c = GetParam();
    write("English", c.line + "\n");
    lang.Init(base(), "English");
    const wxString text = wxString::FromUTF8(c.text);
    if (c.table == 'S') {
        EXPECT_EQ(text, lang.GetString(c.number));
        EXPECT_TRUE(lang.GetDialogString(c.number).empty());
    } else if (c.table == 'D') {
        EXPECT_EQ(text, lang.GetDialogString(c.number));
        EXPECT_TRUE(lang.GetString(c.number).empty());
    } else {
        EXPECT_TRUE(lang.GetString(c.number).empty());
        EXPECT_TRUE(lang.GetDialogString(c.number).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLineTest,
    testing::Values(LineCase{"String", "#7536# \"Burn\"", 'S', 30006, "Burn"},
                    LineCase{"Dialog", "#D860410# \"OK\"", 'D', 0x860410, "OK"},
                    LineCase{"MenuIsNotAString", "#M1# \"File\"", 'M', 1, ""},
                    LineCase{"UpperHex", "#75E2# \"last\"", 'S', 30178, "last"},
                    LineCase{"QuotesAndHashInside", "#7537# \"say \"hi\" #1\"", 'S', 30007, "say \"hi\" #1"},
                    LineCase{"NoQuotes", "#7538# text", '-', 30008, ""},
                    LineCase{"EmptyText", "#7539# \"\"", 'S', 30009, ""},
                    LineCase{"OneQuote", "#753A# \"open ended", 'S', 30010, "open ended"},
                    LineCase{"Escapes", "#753B# \"Press/tEnter/nnow\"", 'S', 30011, "Press\tEnter\nnow"},
                    LineCase{"NonAscii", "#753C# \"Gr\xc3\xbc\xc3\x9f\xe4\xb8\xad\"", 'S', 30012,
                             "Gr\xc3\xbc\xc3\x9f\xe4\xb8\xad"},
                    LineCase{"ShortLine", "#1#\"x\"", '-', 1, ""},
                    LineCase{"NoNumber", "#D# \"x\"", '-', 0, ""}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST_F(LanguageTest, DuplicatesKeepTheFirstAndAllLineEndsWork) {
    // CRLF, a lone CR and LF each end a line. The second #7536# line is ignored because the first
    // entry is kept.
    write("English", "#7536# \"A\"\r\n#7536# \"B\"\r#7537# \"C\"\n");
    lang.Init(base(), "English");
    EXPECT_EQ("A", lang.GetString(30006));
    EXPECT_EQ("C", lang.GetString(30007));
}

TEST_F(LanguageTest, TheLanguageCodeStaysUntilAFileSetsIt) {
    write("Deutsch", "LANGCODE=DE\n");
    write("English", "CODEPAGE=65001\n");
    lang.Init(base(), "Deutsch");
    EXPECT_EQ("DE", lang.GetLanguageCode());
    lang.SetLanguage("English");
    // English.lang sets no LANGCODE, so the code from Deutsch stays after the switch.
    EXPECT_EQ("DE", lang.GetLanguageCode());
    // The code is inserted before the extension as "_DE", or added at the end when there is no
    // extension. An object without a code leaves the name as it was.
    EXPECT_EQ("/a/b/skin_DE.ini", QMBLanguage::GetLangFilename(&lang, "/a/b/skin.ini"));
    EXPECT_EQ("/a/b/skin_DE", QMBLanguage::GetLangFilename(&lang, "/a/b/skin"));
    QMBLanguage plain;
    EXPECT_EQ("/a/b/skin.ini", QMBLanguage::GetLangFilename(&plain, "/a/b/skin.ini"));
}

TEST_F(LanguageTest, MissingFolderOrUnreadableFileGivesEmptyTexts) {
    lang.Init(base() + "/nowhere", "English");
    EXPECT_TRUE(lang.m_languages.empty());
    EXPECT_EQ("english", lang.GetLanguage());
    EXPECT_TRUE(lang.GetString(30006).empty());
}

TEST(LangFormat, FillsOnlyTheExpectedConversion) {
    EXPECT_EQ("Title file.avi is missing", LangFormat("Title %s is missing", "file.avi"));
    // "%%" becomes one '%', and %d takes the long argument.
    EXPECT_EQ("100% of 5", LangFormat("100%% of %d", 5L));
    // Only conversions of the expected kind are filled: %n and %x stay as text, and the second %s
    // stays because there is only one argument.
    EXPECT_EQ("%n %x a %s", LangFormat("%n %x %s %s", "a"));
    EXPECT_EQ("no conversion", LangFormat("no conversion", "a"));
    // A lone '%' at the end is kept as it is.
    EXPECT_EQ("tail %", LangFormat("tail %", "a"));
}

TEST(ShippedLanguage, EnglishLoadsFromTheResources) {
    TestBundle bundle;
    QMBLanguage lang;
    lang.Init(wxString::FromUTF8(bundle.resourcesDir()), "English");
    EXPECT_EQ("English", lang.GetLanguage());
}

TEST(LangFormatList, FillsConversionsInOrderAndLeavesTheRestAsText) {
    EXPECT_EQ("Title 2 of 5", LangFormatList("Title %d of %d", {"2", "5"}));
    EXPECT_EQ("/dvd needs 12 MB", LangFormatList("%s needs %d MB", {"/dvd", "12"}));
    // Conversions with no argument left stay as text, just as %p and %n do in the next line.
    EXPECT_EQ("only a then %s", LangFormatList("only %s then %s", {"a"}));
    EXPECT_EQ("%p %n 1", LangFormatList("%p %n %d", {"1"}));
}
