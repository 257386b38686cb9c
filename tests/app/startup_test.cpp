#include <gtest/gtest.h>

#include <wx/intl.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"
#include "Skin.h"
#include "Startup.h"
#include "test_bundle.h"

TEST(ChooseStartLanguage, PicksFromTheSystemLanguageWhenItsFileExists) {
    const std::vector<wxString> all = {"Chinese(Simplified)", "Deutsch", "English", "Japanese"};
    const std::vector<wxString> englishOnly = {"English"};
    struct {
        int system;
        const std::vector<wxString>* available;
        const char* expected;
    } cases[] = {
        {wxLANGUAGE_GERMAN, &all, "Deutsch"},
        {wxLANGUAGE_GERMAN_AUSTRIAN, &all, "Deutsch"},
        {wxLANGUAGE_JAPANESE, &all, "Japanese"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, &all, "Chinese(Simplified)"},
        {wxLANGUAGE_FRENCH, &all, "English"},
        {wxLANGUAGE_GERMAN, &englishOnly, "English"},
        {wxLANGUAGE_UNKNOWN, &englishOnly, "English"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ChooseStartLanguage(c.system, *c.available)) << c.system;
}

namespace {
class StartupTest : public testing::Test {
protected:
    void TearDown() override {
        delete g_pref;
        delete g_language;
        delete g_skinMgr;
        g_pref = nullptr;
        g_language = nullptr;
        g_skinMgr = nullptr;
    }
    TestBundle bundle;
};
}  // namespace

TEST_F(StartupTest, FirstRunWritesALanguageAndLoadsEverything) {
    bundle.writeConfig("[DVDConfig]\nlanguage=UNDIFINED\ntemp=/keep\n[LinkStuff]\nProductVersion=9\n");
    wxString error;
    ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error)) << error;
    EXPECT_EQ("English", g_pref->GetString("language", "DVDConfig", ""));
    EXPECT_EQ("/keep", g_pref->GetString("temp", "DVDConfig", ""));
    ASSERT_NE(nullptr, g_language);
    EXPECT_EQ("English", g_language->GetLanguage());
    EXPECT_EQ("9", g_pref->GetAppInfo()->productVersion);
    EXPECT_EQ("Dorvo Mavelin", g_pref->GetAppInfo()->productTitle);
    EXPECT_NE(nullptr, g_skinMgr);
    const uint32_t one = 1;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&one), 4), ReadWholeFile(bundle.appDir() + ".log/Mavelin_ctl.log"))
        << "a first run takes two log numbers";
}

TEST_F(StartupTest, AChosenLanguageIsKept) {
    bundle.writeLanguage("Deutsch", "#7536# \"Hallo\"\n");
    bundle.writeConfig("[DVDConfig]\nlanguage=Deutsch\n");
    wxString error;
    ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error));
    EXPECT_EQ("Deutsch", g_language->GetLanguage());
    EXPECT_EQ("Hallo", g_language->GetString(30006));
}

TEST_F(StartupTest, TheShippedConfigStartsCleanly) {
    wxString error;
    ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error)) << error;
    EXPECT_EQ("English", g_language->GetLanguage());
    for (const char* key : {"temp", "deletetemp", "skipmenu", "addchapter", "chapterminutes", "durationseconds",
                            "videominiature", "videoformat", "aspectration", "resizemethod", "videoquality",
                            "burnspeed"}) {
        EXPECT_FALSE(g_pref->GetString(key, "DVDConfig", "").empty()) << key;
    }
}
