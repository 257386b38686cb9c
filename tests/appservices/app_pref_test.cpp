/*
 * Checks CAppPref, which works out the bundle, resource, log and work-file locations from an
 * executable path and reads and writes INI-style settings, along with the app-info fill and
 * language-code lookup built on it. Each test makes its own TestBundle, so folders and config
 * files start fresh every time. Settings come first from the config shipped inside the bundle.
 * That config is then copied into a per-user config.ini, which all later reads and writes use.
 * Many checks read gpcb-prefixed path globals, so they look at them only after constructing a
 * CAppPref or calling GetAppDir has filled them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppInfo.h"
#include "AppPref.h"
#include "RunFolder.h"
#include "UserFolders.h"
#include "test_bundle.h"

namespace {
// Turns a wxString into a UTF-8 std::string so that it compares directly with the std::string
// paths the bundle helper returns.
std::string U(const wxString& s) { return s.utf8_string(); }
}  // namespace

TEST(AppPref, FindsTheBundleFoldersFromTheExecutablePathAndKeepsWorkFilesOutOfIt) {
    TestBundle bundle;
    CAppPref pref(bundle.exePath().c_str());
    EXPECT_STREQ("/Mavelin.app", pref.BundleName());
    EXPECT_EQ(bundle.appDir(), U(pref.GetAppDir()));
    EXPECT_EQ(bundle.resourcesDir(), U(pref.GetAppResourcesDir()));
    // The language files are looked up in the resources folder itself, with no subfolder of their
    // own.
    EXPECT_EQ(bundle.resourcesDir(), U(pref.GetAppLangDir()));
    EXPECT_EQ(bundle.resourcesDir() + "/Skin", U(pref.GetAppSkinDir()));
    EXPECT_EQ(bundle.resourcesDir() + "/MenuTpl", U(pref.GetAppMenuTplDir()));
    EXPECT_EQ(bundle.appDir() + "/Contents/MacOS/discagent", gpcbEXEC_FILENAME);
    // The work files lie in this run's private folder.
    const std::string run = RunFolder();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run + "/guitest.par", gpcbPARAM_FILENAME);
    EXPECT_EQ(run + "/dvd_src_info.out", gpcbDVD_SRC_INFO_OUTPUT_FILE);
    EXPECT_EQ(run + "/communicate.shm", gpcbSHRMEM_STRING_FILE);
    struct stat st;
    ASSERT_EQ(0, lstat(run.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 also keeps the setuid, setgid and sticky bits, so any extra permission bit
    // makes the check fail, not just group or other access.
    EXPECT_EQ(0700u, st.st_mode & 07777u);
    // rfind with start position 0 can only match at the beginning, so a result of 0 means the run
    // folder begins with the parent folder, the prefix and a dash.
    EXPECT_EQ(0u, run.rfind(RuntimeParentFolder() + "/" + RUN_FOLDER_PREFIX + "-", 0)) << run;
    // The logs in the user's state folder.
    EXPECT_EQ(bundle.logFolder() + "/Mavelin_Cmd_0.log", gpcbLOG_FILE_NAME_CMD);
    EXPECT_TRUE(PathExists(bundle.logFolder() + "/Mavelin_ctl.log"));
    // No log file may be left beside the bundle itself: the logs belong in the state folder only.
    EXPECT_FALSE(PathExists(bundle.appDir() + ".log"));
    EXPECT_TRUE(pref.WorkFileNamesFit());
}

// The log number belongs to the object. Calling GetAppDir again on the same object keeps number 0,
// while a new CAppPref takes the next number, 1.
TEST(AppPref, ASecondGetAppDirTakesNoNewLogNumber) {
    TestBundle bundle;
    CAppPref pref(bundle.exePath().c_str());
    const wxString first = pref.GetAppDir();
    EXPECT_EQ(first, pref.GetAppDir());
    EXPECT_EQ(bundle.logFolder() + "/Mavelin_ui_0.log", gpcbLOG_FILE_NAME_UI);
    CAppPref second(bundle.exePath().c_str());
    second.GetAppDir();
    EXPECT_EQ(bundle.logFolder() + "/Mavelin_ui_1.log", gpcbLOG_FILE_NAME_UI) << "a new object is a new start";
}

// The first start copies the bundle's settings into the user's own config.ini, with the
// user's cache folder as the temporary folder; from then on only the user's file is read
// and written, and the bundle's stays as shipped.
TEST(AppPref, TheFirstStartMakesTheUsersOwnSettingsFromTheShippedOnes) {
    TestBundle bundle;
    const std::string shipped = ReadWholeFile(bundle.shippedConfigPath());
    ASSERT_FALSE(PathExists(bundle.configPath()));
    {
        CAppPref pref(bundle.exePath().c_str());
        EXPECT_EQ("PAL", U(pref.GetString("videoformat", "DVDConfig", "")));
        EXPECT_EQ(bundle.cacheFolder(), U(pref.GetString("temp", "DVDConfig", "")));
        EXPECT_EQ("Dorvo Software", U(pref.GetString("CompanyLongName", "LinkStuff", "")));
        EXPECT_TRUE(pref.PutString("videoformat", "NTSC", "DVDConfig"));
    }
    struct stat st;
    ASSERT_EQ(0, stat(bundle.configPath().c_str(), &st));
    // The lambda reads the mode of the settings folder, which must be private to the user (0700)
    // just like the run folder.
    EXPECT_EQ(0700u, [&] {
        struct stat folder;
        stat((bundle.root() + "/config/Mavelin").c_str(), &folder);
        return folder.st_mode & 07777u;
    }());
    EXPECT_EQ(shipped, ReadWholeFile(bundle.shippedConfigPath())) << "the bundle's file is only read";
    CAppPref again(bundle.exePath().c_str());
    EXPECT_EQ("NTSC", U(again.GetString("videoformat", "DVDConfig", "")));
    EXPECT_EQ(bundle.cacheFolder(), U(again.GetString("temp", "DVDConfig", "")));
    // After a first start and a write, the settings folder must hold config.ini and nothing else,
    // so no temporary or backup file may remain.
    std::vector<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(bundle.root() + "/config/Mavelin"))
        inFolder.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"config.ini"}, inFolder);
}

// A settings folder that cannot be made (a file in its place) leaves the shipped
// settings readable.
TEST(AppPref, WithoutAUserFileTheShippedSettingsStillRead) {
    TestBundle bundle;
    WriteWholeFile(bundle.root() + "/config", "not a folder");
    CAppPref pref(bundle.exePath().c_str());
    EXPECT_EQ("PAL", U(pref.GetString("videoformat", "DVDConfig", "")));
    // With no user copy, the temporary folder is the shipped value as it stands, not the cache
    // folder that a user copy would have been given.
    EXPECT_EQ("/tmp/Mavelin", U(pref.GetString("temp", "DVDConfig", "")));
    EXPECT_FALSE(pref.PutString("videoformat", "NTSC", "DVDConfig")) << "a setting that cannot be kept is told";
}

// One bundle-name case: its gtest name, the executable path given, and the bundle name expected
// from it.
struct BundleNameCase {
    const char* name;
    std::string exe;
    std::string bundleName;
};

class BundleNameTest : public testing::TestWithParam<BundleNameCase> {};

TEST_P(BundleNameTest, UsesTheFirstMarkerOrTheDefault) {
    CAppPref pref(GetParam().exe.c_str());
    EXPECT_EQ(GetParam().bundleName, pref.BundleName());
}

// Plain takes the name before the executable folder marker. Twice shows that only the first marker
// counts. NoMarker falls back to the default name. NoSlashBefore shows that a leading slash is
// added when the path has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleNameTest,
    testing::Values(BundleNameCase{"Plain", "/Users/a/Apps/Mavelin.app/Contents/MacOS/Mavelin", "/Mavelin.app"},
                    BundleNameCase{"Twice", "/x/One.app/Contents/MacOS/y/Two.app/Contents/MacOS/Two", "/One.app"},
                    BundleNameCase{"NoMarker", "/usr/bin/mavelin", "/Mavelin.app"},
                    BundleNameCase{"NoSlashBefore", "Viewer.app/Contents/MacOS/Viewer", "/Viewer.app"}),
    [](const testing::TestParamInfo<BundleNameCase>& i) { return std::string(i.param.name); });

TEST(AppPref, RelativeExecutablePathIsTakenFromTheWorkingFolder) {
    TestBundle bundle;
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    // The working folder changes only for building the object and the GetAppDir call. It is
    // restored before any expectation runs, so a failure cannot leave later tests in the bundle
    // folder.
    ASSERT_EQ(0, chdir(bundle.root().c_str()));
    CAppPref pref("Mavelin.app/Contents/MacOS/Mavelin");
    const std::string appDir = U(pref.GetAppDir());
    ASSERT_EQ(0, chdir(cwd));
    EXPECT_EQ(bundle.appDir(), appDir);
}

TEST(AppPref, SettingsMatchInAnyCaseAndEveryWriteReachesTheDisk) {
    TestBundle bundle;
    // An empty user file is present from the start, so nothing is copied from the shipped file and
    // the test sees only its own write.
    bundle.writeConfig("");
    CAppPref pref(bundle.exePath().c_str());
    ASSERT_TRUE(pref.PutString("language", "Deutsch", "DVDConfig"));
    // Both the key and the section are looked up with a different case than they were written
    // with, and still match.
    EXPECT_EQ("Deutsch", U(pref.GetString("Language", "dvdconfig", "")));
    const std::string text = ReadWholeFile(bundle.configPath());
    EXPECT_NE(std::string::npos, text.find("[DVDConfig]"));
    EXPECT_NE(std::string::npos, text.find("language=Deutsch"));
    CAppPref other(bundle.exePath().c_str());
    EXPECT_EQ("Deutsch", U(other.GetString("language", "DVDConfig", "")));
}

// Without a shipped file the user's starts with the temporary folder alone.
TEST(AppPref, MissingFilesReadTheDefaults) {
    TestBundle bundle;
    std::remove(bundle.shippedConfigPath().c_str());
    CAppPref pref(bundle.exePath().c_str());
    EXPECT_EQ("fallback", U(pref.GetString("videoformat", "DVDConfig", "fallback")));
    // The whole file must be exactly this single section with one temp line, so no other key is
    // taken from anywhere.
    EXPECT_EQ("[DVDConfig]\ntemp=" + bundle.cacheFolder() + "\n", ReadWholeFile(bundle.configPath()));
    pref.PutString("videoformat", "NTSC", "DVDConfig");
    EXPECT_EQ("NTSC", U(pref.GetString("videoformat", "DVDConfig", "fallback")));
}

TEST(AppPref, AWriteBeforeAnyReadGoesIntoTheUsersFile) {
    TestBundle bundle;
    CAppPref pref(bundle.exePath().c_str());
    pref.PutString("skipmenu", "1", "DVDConfig");
    EXPECT_EQ("1", U(pref.GetString("skipmenu", "DVDConfig", "")));
    EXPECT_NE(std::string::npos, ReadWholeFile(bundle.configPath()).find("skipmenu=1"));
    EXPECT_EQ(std::string::npos, ReadWholeFile(bundle.shippedConfigPath()).find("skipmenu=1"));
}

TEST(AppPref, ADamagedFileLosesNoSettingOnWrite) {
    TestBundle bundle;
    bundle.writeConfig("garbage line without equals\n[DVDConfig\ntemp=/keep/me\n[LinkStuff]\nCopyRight=(C) me\n\xff\xfe\n");
    CAppPref pref(bundle.exePath().c_str());
    EXPECT_EQ("(C) me", U(pref.GetString("CopyRight", "LinkStuff", "")));
    pref.PutString("videoformat", "NTSC", "DVDConfig");
    const std::string text = ReadWholeFile(bundle.configPath());
    EXPECT_NE(std::string::npos, text.find("temp=/keep/me"));
    EXPECT_NE(std::string::npos, text.find("CopyRight=(C) me"));
    EXPECT_EQ("NTSC", U(pref.GetString("videoformat", "DVDConfig", "")));
}

TEST(AppPref, AKeyMarkedUnchangeableOrRepeatedIsStillWritten) {
    const std::string files[] = {
        "[DVDConfig]\n!videoformat=PAL\ntemp=/keep/me\n",
        "[DVDConfig]\n!videoformat=PAL\ntemp=/keep/me\n!videoformat=PAL\n",
        std::string("[DVDConfig]\n!videoformat=PAL\n!videoformat=PAL\ntemp=/keep/me\nvideoformat=\0\0x\n", 76),
    };
    // Every variant gets a fresh bundle, so no write from one file can leak into the next.
    for (const std::string& file : files) {
        TestBundle bundle;
        bundle.writeConfig(file);
        CAppPref pref(bundle.exePath().c_str());
        EXPECT_TRUE(pref.PutString("videoformat", "NTSC", "DVDConfig")) << file;
        EXPECT_EQ("NTSC", U(pref.GetString("videoformat", "DVDConfig", ""))) << file;
        EXPECT_EQ("/keep/me", U(pref.GetString("temp", "DVDConfig", ""))) << file;
    }
}

TEST(AppPref, ValuesAreTakenLiterally) {
    TestBundle bundle;
    bundle.writeConfig("[DVDConfig]\ntemp=/data/$HOME/tmp\n");
    CAppPref pref(bundle.exePath().c_str());
    // The $HOME in the value is returned as written, without environment expansion.
    EXPECT_EQ("/data/$HOME/tmp", U(pref.GetString("temp", "DVDConfig", "")));
}

TEST(AppPref, AnOverlongBundlePathLeavesTheWorkFileNamesEmpty) {
    TestBundle bundle;
    // The three long folder names alone add 500 characters to the bundle root before the bundle
    // part. Every work-file name built from this path is then too long, and each is left as an
    // empty string.
    const std::string deep = bundle.root() + "/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                             std::string(100, 'c') + "/Mavelin.app/Contents/MacOS/Mavelin";
    CAppPref pref(deep.c_str());
    EXPECT_FALSE(pref.WorkFileNamesFit());
    EXPECT_STREQ("", gpcbPARAM_FILENAME);
}

TEST(AppInfo, FillsFromLinkStuffAndAlwaysNamesTheProduct) {
    TestBundle bundle;
    bundle.writeConfig("[LinkStuff]\nCompanyUrl=https://dorvo.example/\nProductVersion=1.2\n");
    CAppPref pref(bundle.exePath().c_str());
    // InitAppInfo reads its settings through the global g_pref. The global is cleared straight
    // after, so nothing points at pref once the test ends.
    g_pref = &pref;
    InitAppInfo(0);
    g_pref = nullptr;
    const _AppInfo* info = pref.GetAppInfo();
    // The product title is filled even though LinkStuff has no key for it. Keys that are missing,
    // such as the long company name and the help page, stay empty.
    EXPECT_EQ("Dorvo Mavelin", info->productTitle);
    EXPECT_EQ("https://dorvo.example/", info->companyUrl);
    EXPECT_EQ("1.2", info->productVersion);
    EXPECT_TRUE(info->companyLongName.empty());
    EXPECT_TRUE(info->helpPage.empty());
}

TEST(AppInfo, LanguageCodes) {
    // The lookup ignores case: "JAPANESE" and "deutsch" both match, and English maps to 0.
    EXPECT_EQ(2u, AppInfoLanguageCode("Chinese(Simplified)"));
    EXPECT_EQ(1u, AppInfoLanguageCode("JAPANESE"));
    EXPECT_EQ(3u, AppInfoLanguageCode("deutsch"));
    EXPECT_EQ(0u, AppInfoLanguageCode("English"));
}

namespace {

timespec ModifiedAt(const std::string& path) {
    // The stat struct starts zeroed, so a path that cannot be read yields a zero time instead of
    // stack garbage.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim;
}

void SetModifiedAt(const std::string& path, timespec when) {
    // utimensat takes two times, access then modification. Both are set to the same value.
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

// A large config.ini is parsed once, not on every read: the parse is kept while the
// file's identity, size and modification time stay, and any change of them is seen.
TEST(AppPref, KeepsTheParsedSettingsUntilTheFileChanges) {
    TestBundle bundle;
    CAppPref pref(bundle.exePath().c_str());
    const std::string path = bundle.configPath();
    auto read = [&] { return U(pref.GetString("TempFolder", "Setting", "none")); };
    bundle.writeConfig("[Setting]\nTempFolder=/aaa\n");
    ASSERT_EQ("/aaa", read());

    // Same size, same time: the file is not parsed again.
    const timespec before = ModifiedAt(path);
    // "/bbb" has the same length as "/aaa", so size and, once restored, time are the same as
    // before and only the contents differ.
    bundle.writeConfig("[Setting]\nTempFolder=/bbb\n");
    SetModifiedAt(path, before);
    EXPECT_EQ("/aaa", read()) << "parsed again although size and time are unchanged";

    struct Change {
        const char* what;
        std::function<void()> make;
        const char* expected;
    } const changes[] = {
        {"another size", [&] { bundle.writeConfig("[Setting]\nTempFolder=/cccc\n"); }, "/cccc"},
        {"another time",
         [&] {
             const timespec t = ModifiedAt(path);
             // "/dddd" has the same size as "/cccc", and the time moves on by 5 seconds, so only
             // the time gives it away.
             bundle.writeConfig("[Setting]\nTempFolder=/dddd\n");
             SetModifiedAt(path, {t.tv_sec + 5, t.tv_nsec});
         },
         "/dddd"},
        {"another file",
         [&] {
             const timespec t = ModifiedAt(path);
             // The replacement has the same size and the copied time as the current file. The
             // rename gives the path a different file, so only the file's identity can give it
             // away.
             WriteWholeFile(path + ".new", "[Setting]\nTempFolder=/eeee\n");
             SetModifiedAt(path + ".new", t);
             ::rename((path + ".new").c_str(), path.c_str());
         },
         "/eeee"},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(c.expected, read()) << c.what;
    }

    // A write reaches the disk before PutString returns, and the next read sees it.
    ASSERT_TRUE(pref.PutString("TempFolder", "/fff", "Setting"));
    EXPECT_NE(std::string::npos, ReadWholeFile(path).find("TempFolder=/fff"));
    EXPECT_EQ("/fff", read());
}
