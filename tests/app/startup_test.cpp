/*
 * These tests cover the start-up path. ChooseStartLanguage turns a toolkit language id and the
 * names of the available language files into the language to store. RunStartup, given the bundle's
 * executable path, reads the config, settles and stores the language, and fills the globals
 * g_pref, g_language and g_skinMgr. SystemLocale sets the locale variables for one scope so that a
 * first run sees a chosen system language. The fixture deletes and clears the globals after each
 * test, and tests that run start-up several times call TearDown themselves between runs.
 */
#include <gtest/gtest.h>

#include <wx/intl.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"
#include "Skin.h"
#include "Startup.h"
#include "test_bundle.h"

// All German variants map to Deutsch. Plain, Simplified and Singapore Chinese map to
// Chinese(Simplified), while Taiwan and Hong Kong fall back to English. A language that matches
// but has no file in the list also gives English.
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
        {wxLANGUAGE_GERMAN_SWISS, &all, "Deutsch"},
        {wxLANGUAGE_JAPANESE, &all, "Japanese"},
        {wxLANGUAGE_JAPANESE_JAPAN, &all, "Japanese"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, &all, "Chinese(Simplified)"},
        {wxLANGUAGE_CHINESE_SINGAPORE, &all, "Chinese(Simplified)"},
        {wxLANGUAGE_CHINESE, &all, "Chinese(Simplified)"},
        {wxLANGUAGE_CHINESE_TAIWAN, &all, "English"},
        {wxLANGUAGE_CHINESE_HONGKONG, &all, "English"},
        {wxLANGUAGE_FRENCH, &all, "English"},
        {wxLANGUAGE_FRENCH_FRANCE, &all, "English"},
        {wxLANGUAGE_ENGLISH_US, &all, "English"},
        {wxLANGUAGE_DEFAULT, &all, "English"},
        {wxLANGUAGE_GERMAN, &englishOnly, "English"},
        {wxLANGUAGE_UNKNOWN, &englishOnly, "English"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ChooseStartLanguage(c.system, *c.available)) << c.system;
}

namespace {
// Sets the locale variables the toolkit reads the system language from, for one scope.
class SystemLocale {
public:
    // Each variable's old value is kept together with whether it was set at all, so the destructor
    // can unset the ones that were absent.
    explicit SystemLocale(const char* locale) {
        for (const char* name : kVariables) {
            const char* old = getenv(name);
            m_saved.emplace_back(old != nullptr, old ? old : "");
            setenv(name, locale, 1);
        }
    }
    // Restores by index into kVariables, in the same order the constructor saved them.
    ~SystemLocale() {
        for (size_t i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i].first)
                setenv(kVariables[i], m_saved[i].second.c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

private:
    // All four get the same locale, so none of them can override the chosen one.
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<bool, std::string>> m_saved;
};
}  // namespace

namespace {
class StartupTest : public testing::Test {
protected:
    // Deleting null is harmless and the pointers are cleared, so calling TearDown again, or after
    // a start-up that failed early, is safe.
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
    SystemLocale english("en_US.UTF-8");
    // This language value leads to a first run, which has to replace it while leaving the stored
    // temp folder as it is.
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
    // The log file is compared to the four raw bytes of the integer 1 in host byte order.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&one), 4), ReadWholeFile(bundle.logFolder() + "/Mavelin_ctl.log"))
        << "a first run takes two log numbers";
}

TEST_F(StartupTest, AChosenLanguageIsKept) {
    // No SystemLocale is set here, because a language already stored must win whatever the
    // environment's locale is.
    bundle.writeLanguage("Deutsch", "#7536# \"Hallo\"\n");
    bundle.writeConfig("[DVDConfig]\nlanguage=Deutsch\n");
    wxString error;
    ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error));
    EXPECT_EQ("Deutsch", g_language->GetLanguage());
    EXPECT_EQ("Hallo", g_language->GetString(30006));
}

TEST_F(StartupTest, TheShippedConfigStartsCleanly) {
    SystemLocale english("en_US.UTF-8");  // the shipped config makes a first run
    wxString error;
    ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error)) << error;
    EXPECT_EQ("English", g_language->GetLanguage());
    for (const char* key : {"temp", "deletetemp", "skipmenu", "addchapter", "chapterminutes", "durationseconds",
                            "videominiature", "videoformat", "aspectration", "resizemethod", "videoquality",
                            "burnspeed"}) {
        // Each key read from the shipped config must have a value after start-up.
        EXPECT_FALSE(g_pref->GetString(key, "DVDConfig", "").empty()) << key;
    }
}

// A first run over the shipped language files stores the system's language when it ships,
// and English for any other.
TEST_F(StartupTest, AFirstRunStoresTheSystemsLanguage) {
    const struct {
        const char* locale;
        const char* stored;
    } cases[] = {
        {"de_DE.UTF-8", "Deutsch"},
        {"de_AT.UTF-8", "Deutsch"},
        {"ja_JP.UTF-8", "Japanese"},
        {"zh_CN.UTF-8", "Chinese(Simplified)"},
        {"fr_FR.UTF-8", "English"},
        {"en_US.UTF-8", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        SystemLocale system(c.locale);
        // The config is rewritten on each pass, so every run is a first run.
        bundle.writeConfig("[DVDConfig]\nlanguage=Undifined\n");
        wxString error;
        ASSERT_TRUE(RunStartup(bundle.exePath().c_str(), &error)) << error;
        EXPECT_EQ(c.stored, g_pref->GetString("language", "DVDConfig", ""));
        EXPECT_EQ(c.stored, g_language->GetLanguage());
        // The chosen language's strings must really be loaded, not just its name stored.
        EXPECT_FALSE(g_language->GetString(30030).empty());
        // Frees the globals before the next pass; the fixture calls TearDown again at the end,
        // which is safe because the pointers are cleared.
        TearDown();
    }
}
