/*
 * Checks CSkinInfo, which reads whole numbers from a skin folder's skin.ini by key and section,
 * and CSkinMgr, which keeps the current skin folder. The fixture gives each test a temporary
 * folder and a language object that it can make global through g_language. The tests cover number
 * parsing and limits, the per-language file, re-reading after edits, folders lacking a file or a
 * name, damaged input, and falling back to the shipped default skin.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Language.h"
#include "Skin.h"
#include "test_bundle.h"

namespace {

class SkinTest : public testing::Test {
protected:
    // lang dies with the fixture, so g_language is cleared on both sides of each test.
    void SetUp() override { g_language = nullptr; }
    void TearDown() override { g_language = nullptr; }
    wxString folder() const { return wxString::FromUTF8(dir.path()); }
    void useLanguageCode(const std::string& code) {
        // An empty code writes an empty file, so the language has no LANGCODE line at all.
        WriteWholeFile(dir.path() + "/lang/X.lang", code.empty() ? "" : "LANGCODE=" + code + "\n");
        lang.Init(folder(), "X");
        g_language = &lang;
    }
    TempDir dir;
    QMBLanguage lang;
};

}  // namespace

TEST_F(SkinTest, ReadsWholeNumbersWithDefaults) {
    WriteWholeFile(dir.path() + "/skin.ini",
                   "[Main]\nName=Test\nMainDialog_Width=640\nPadded=  12  \nJunk=12px\nEmpty=\n"
                   "FontSize=2147483647\nLeft=-2147483648\nBeyondLong=99999999999999999999\n"
                   "[PopUp]\nAboutDlgSizeW=300\n");
    CSkinInfo skin(folder());
    EXPECT_TRUE(skin.m_loaded);
    EXPECT_EQ("Test", skin.GetName());
    struct {
        const char* key;
        const char* section;
        int expected;
    } cases[] = {
        {"MainDialog_Width", "", 640}, {"mainDIALOG_width", "main", 640}, {"Padded", "Main", 12},
        {"Junk", "Main", -7},          {"Empty", "Main", -7},             {"Missing", "Main", -7},
        {"AboutDlgSizeW", "popup", 300}, {"AboutDlgSizeW", "Main", -7},
        // Absurd sizes are held at the limit rather than handed to the toolkit.
        {"FontSize", "Main", kSkinValueLimit}, {"Left", "Main", -kSkinValueLimit}, {"BeyondLong", "Main", -7},
    };
    // An empty section reads Main, and keys and sections match regardless of case. Padding is
    // trimmed. Junk, an empty value, or a number beyond the range of long gives the default.
    // Values past kSkinValueLimit are held at plus or minus that limit.
    for (const auto& c : cases) EXPECT_EQ(c.expected, skin.GetInt(c.key, -7, c.section)) << c.key << " in " << c.section;
}

TEST_F(SkinTest, ThePerLanguageFileWinsWhenItExists) {
    WriteWholeFile(dir.path() + "/skin.ini", "[Main]\nName=Plain\nW=1\n");
    WriteWholeFile(dir.path() + "/skin_DE.ini", "[Main]\nName=German\nW=2\n");
    // The skin is built before any language is set, yet the next read after useLanguageCode sees
    // skin_DE.ini, so the file is chosen at each read.
    CSkinInfo skin(folder());
    EXPECT_EQ(1, skin.GetInt("W", 0, ""));
    useLanguageCode("DE");
    EXPECT_EQ(2, skin.GetInt("W", 0, ""));
    useLanguageCode("FR");
    EXPECT_EQ(1, skin.GetInt("W", 0, "")) << "no skin_FR.ini: the plain file";
    useLanguageCode("");
    EXPECT_EQ(1, skin.GetInt("W", 0, ""));
}

// The parsed file is kept between reads, yet every read sees the file as it is then.
TEST_F(SkinTest, AnEditedOrRemovedLayoutFileIsSeenOnTheNextRead) {
    const std::string file = dir.path() + "/skin.ini";
    WriteWholeFile(file, "[Main]\nName=Test\nW=1\n");
    CSkinInfo skin(folder());
    EXPECT_EQ(1, skin.GetInt("W", 0, ""));
    WriteWholeFile(file, "[Main]\nName=Test\nW=2\n");  // same size, same moment
    EXPECT_EQ(2, skin.GetInt("W", 0, ""));
    WriteWholeFile(file, "[Main]\nName=Test\n[Other]\nW=3\n");
    // W now sits under Other, so the Main lookup gives the default 0.
    EXPECT_EQ(0, skin.GetInt("W", 0, ""));
    EXPECT_EQ(3, skin.GetInt("W", 0, "Other"));
    std::remove(file.c_str());
    EXPECT_EQ(-1, skin.GetInt("W", -1, "Other"));
    EXPECT_TRUE(skin.GetName().empty());
}

TEST_F(SkinTest, AMissingFolderIsRefusedAndAMissingNameStillReadsValues) {
    CSkinInfo missing(folder() + "/nope");
    EXPECT_FALSE(missing.m_loaded);
    // A missing folder is not kept. A skin.ini lacking Name keeps its folder and its values, but
    // m_loaded is false in both cases.
    EXPECT_TRUE(missing.m_skinFolder.empty());
    EXPECT_EQ(5, missing.GetInt("Anything", 5, ""));

    WriteWholeFile(dir.path() + "/skin.ini", "[Main]\nW=3\n");
    CSkinInfo nameless(folder());
    EXPECT_FALSE(nameless.m_loaded);
    EXPECT_EQ(folder(), nameless.m_skinFolder);
    EXPECT_EQ(3, nameless.GetInt("W", 0, ""));
}

TEST_F(SkinTest, ADamagedFileGivesDefaults) {
    // The length is passed so that the string keeps its leading NUL byte and everything after it.
    WriteWholeFile(dir.path() + "/skin.ini", std::string("\x00\xff[[[\n=\n[Main\nName\n", 20));
    CSkinInfo skin(folder());
    EXPECT_EQ(9, skin.GetInt("Name", 9, ""));
}

TEST(SkinMgr, LoadSkinMakesTheFolderCurrent) {
    CSkinMgr mgr;
    EXPECT_TRUE(mgr.LoadSkin("/some/Skin/Default"));
    EXPECT_EQ("/some/Skin/Default", mgr.m_currentSkin);
}

TEST(ShippedSkin, TheDefaultSkinHasAName) {
    TestBundle bundle;
    CSkinInfo skin(wxString::FromUTF8(bundle.skinDir()));
    EXPECT_TRUE(skin.m_loaded);
}

// A layout file that is missing or gives a width or height below 0 or beyond any screen
// cannot be used: every value then comes from the built-in default skin (the shipped
// Default/skin.ini), and the reason names the file or the key.
TEST_F(SkinTest, AnUnusableLayoutFallsBackToTheDefaultSkinsValues) {
    TestBundle bundle;
    CSkinInfo shipped(wxString::FromUTF8(bundle.skinDir()));
    // The shipped skin must itself be usable; its values are what an unusable layout must
    // reproduce.
    ASSERT_FALSE(shipped.UsesDefaultLayout());
    const int width = shipped.GetInt("MainDialog_Width", -1, "Main");
    const int progress = shipped.GetInt("ProgressDlgW", -1, "PROGRESSDLG");
    ASSERT_GT(width, 0);
    struct Case {
        const char* name;
        const char* file;  // null: no skin.ini
        bool usable;
        const char* problem;
    } cases[] = {
        {"Missing", nullptr, false, "skin.ini is missing"},
        {"Empty", "", false, "skin.ini is missing"},
        {"NegativeWidth", "[Main]\nName=X\nMainDialog_Width=-5\n", false, "MainDialog_Width=-5"},
        {"HugeHeight", "[Main]\nName=X\n[PROGRESSDLG]\nProgressDlgH=60000\n", false, "ProgressDlgH=60000"},
        {"HugeLowerCase", "[Main]\nName=X\nPlayViewWindow_heigth=99999999\n", false, "heigth=99999999"},
        {"Fine", "[Main]\nName=X\nMainDialog_Width=640\nButton_Left=-20\nFontSize=9999\n", true, ""},
        {"LargestSize", "[Main]\nName=X\nMainDialog_Width=8192\n", true, ""},
    };
    // Only width and height keys are judged. A negative Button_Left and a FontSize of 9999 leave
    // the layout usable, and 8192 is still an allowed size.
    for (const Case& c : cases) {
        // Each case starts with no skin.ini, so the Missing case really has none.
        std::remove((dir.path() + "/skin.ini").c_str());
        if (c.file) WriteWholeFile(dir.path() + "/skin.ini", c.file);
        CSkinInfo skin(folder());
        EXPECT_EQ(!c.usable, skin.UsesDefaultLayout()) << c.name;
        // A usable case expects an empty problem, which any text contains, so a reason is only
        // checked for unusable layouts.
        EXPECT_TRUE(skin.LayoutProblem().Contains(c.problem)) << c.name << ": " << skin.LayoutProblem();
        EXPECT_EQ(folder(), skin.m_skinFolder) << "the pictures still come from the skin's folder";
        if (c.usable) {
            // A usable layout is not merged with the default skin: a key it lacks gives the
            // caller's default.
            EXPECT_EQ(-1, skin.GetInt("ProgressDlgW", -1, "PROGRESSDLG")) << c.name;
            continue;
        }
        EXPECT_EQ(width, skin.GetInt("MainDialog_Width", -1, "Main")) << c.name;
        EXPECT_EQ(progress, skin.GetInt("ProgressDlgW", -1, "PROGRESSDLG")) << c.name;
    }
}
