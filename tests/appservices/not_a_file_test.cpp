// Settings, language and skin files that are folders or FIFOs: a folder made the stream
// read throw and a FIFO blocked start-up. Both read as missing, with a message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AppPref.h"
#include "Language.h"
#include "Skin.h"
#include "test_bundle.h"

namespace {

// A way to put something that is not a regular file at a path; make returns true when it
// succeeded.
struct Replacement {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

// Each test runs once per entry, with fresh files: a folder made by mkdir and a FIFO made by
// mkfifo.
const Replacement kReplacements[] = {
    {"folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }},
    {"FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
};

// Puts a folder or a FIFO where `path` was and runs `read`, expecting the message.
void ExpectReadAsMissing(const std::string& path, const Replacement& r, const std::function<void()>& read) {
    // The regular file goes first, because mkdir and mkfifo fail on a path that already exists;
    // the parent folders are made in case the path never existed.
    std::filesystem::remove(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(r.make(path)) << path;
    // Stderr is captured only around read, so the message found must come from that read, and it
    // must name the path.
    testing::internal::CaptureStderr();
    read();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find(path)) << r.name << ": " << said;
}

}  // namespace

TEST(NotAFile, SettingsFileReadsAsDefaultsAndRefusesWrites) {
    for (const Replacement& r : kReplacements) {
        TestBundle bundle;
        CAppPref pref(bundle.exePath().c_str());
        ExpectReadAsMissing(bundle.configPath(), r, [&] {
            EXPECT_EQ("fallback", pref.GetString("TempFolder", "Setting", "fallback").utf8_string()) << r.name;
            EXPECT_FALSE(pref.PutString("TempFolder", "/tmp", "Setting")) << r.name;
        });
        // lstat looks at the path itself, so any write would show up as a regular file in place of
        // the folder or FIFO.
        struct stat st;
        ASSERT_EQ(0, ::lstat(bundle.configPath().c_str(), &st));
        EXPECT_FALSE(S_ISREG(st.st_mode)) << r.name << ": nothing written in its place";
    }
}

TEST(NotAFile, LanguageFileReadsAsMissing) {
    for (const Replacement& r : kReplacements) {
        TempDir dir;
        WriteWholeFile(dir.file("lang/English.lang"), "#7536# \"Hello\"\n");
        QMBLanguage lang;
        ExpectReadAsMissing(dir.file("lang/English.lang"), r, [&] {
            // The test expects Init to return 1 when the file can't be read. 30006 is 0x7536, the
            // number of the entry written above, so its text must not come through.
            EXPECT_EQ(1, lang.Init(wxString::FromUTF8(dir.path()), "English")) << r.name;
            EXPECT_NE("Hello", lang.GetString(30006)) << r.name;
        });
    }
}

TEST(NotAFile, SkinLayoutReadsAsMissing) {
    for (const Replacement& r : kReplacements) {
        TempDir dir;
        WriteWholeFile(dir.file("skin.ini"), "[Main]\nName=Test\nW=5\n");
        ExpectReadAsMissing(dir.file("skin.ini"), r, [&] {
            // The skin is built inside read, so messages from its constructor land in the captured
            // stderr.
            CSkinInfo skin(wxString::FromUTF8(dir.path()));
            EXPECT_FALSE(skin.m_loaded) << r.name;
            EXPECT_EQ(7, skin.GetInt("W", 7, "")) << r.name;
        });
    }
}
