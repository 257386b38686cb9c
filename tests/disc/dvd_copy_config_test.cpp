// The temporary folder setting: usable folders get their work folders, settings that
// would put work folders at the root or relative to wherever the program runs are refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "AppPref.h"
#include "DVDCopyConfig.h"
#include "test_bundle.h"

namespace {

class TempFolderSetting : public ::testing::Test {
protected:
    TempFolderSetting() { g_pref = new CAppPref(m_bundle.exePath().c_str()); }
    ~TempFolderSetting() override {
        delete g_pref;
        g_pref = nullptr;
    }
    void Set(const std::string& temp) { m_bundle.writeConfig("[DVDConfig]\ntemp=" + temp + "\n"); }

    TestBundle m_bundle;
    CDVDCopyConfig m_config;
};

TEST_F(TempFolderSetting, MakesBothWorkFoldersAndRemembersThem) {
    const std::string temp = m_bundle.root() + "/work area";
    ASSERT_EQ(0, mkdir(temp.c_str(), 0700));
    Set(temp);
    EXPECT_EQ(temp, m_config.GetTempDirectory());
    EXPECT_EQ(temp + "/dvd/", m_config.GetDvdDirectory());
    EXPECT_EQ(temp + "/temp/", m_config.GetVidconvertDirectory());
    struct stat st;
    EXPECT_EQ(0, stat((temp + "/dvd").c_str(), &st));
    EXPECT_EQ(0, stat((temp + "/temp").c_str(), &st));

    // A second call leaves the existing folders and their contents alone.
    WriteWholeFile(temp + "/dvd/keep", "x");
    EXPECT_EQ(temp, m_config.GetTempDirectory());
    EXPECT_EQ("x", ReadWholeFile(temp + "/dvd/keep"));
}

TEST_F(TempFolderSetting, RefusesEmptyRelativeAndRootSettings) {
    for (const char* setting : {"", "relative/work", "./work", "/", "//", "/.", "/..", "/./../"}) {
        Set(setting);
        m_config.SetDvdDirectory("/old/dvd/");
        EXPECT_EQ("", m_config.GetTempDirectory()) << '"' << setting << '"';
        EXPECT_EQ("", m_config.GetDvdDirectory()) << setting;
        EXPECT_EQ("", m_config.GetVidconvertDirectory()) << setting;
    }
    EXPECT_FALSE(PathExists("relative")) << "nothing is made relative to the working folder";
    EXPECT_EQ(CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE, 30149);
}

}  // namespace
