/*
 * Tests `RemoveTempWorkFolders`, which, given a folder, removes only its "temp" and "dvd"
 * subfolders with their contents and returns how many it removed. Empty, relative and root-like
 * paths, the home folder in any spelling, and a link to it are refused with 0, and nothing is
 * deleted. A "dvd" that is a link is neither removed nor counted, and links inside a removed
 * folder are not followed. `HomeGuard` restores `$HOME` after a case points it at a test folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempWorkFolders.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A work folder with a file in it, as a job leaves it.
void MakeWork(const fs::path& folder) {
    fs::create_directories(folder / "sub");
    WriteWholeFile((folder / "sub" / "a.vob").string(), "data");
}

// Restores $HOME when a case has changed it.
class HomeGuard {
public:
    // An unset `HOME` is stored as an empty string.
    HomeGuard() : m_home(std::getenv("HOME") ? std::getenv("HOME") : "") {}
    ~HomeGuard() { setenv("HOME", m_home.c_str(), 1); }

private:
    std::string m_home;
};

}  // namespace

TEST(TempWorkFolders, RemovesOnlyTheTwoWorkFolders) {
    TempDir dir;
    const fs::path temp = dir.file("tmp");
    MakeWork(temp / "temp");
    MakeWork(temp / "dvd");
    MakeWork(temp / "mine");
    WriteWholeFile((temp / "notes.txt").string(), "keep");

    // "mine" and "notes.txt" sit beside the work folders but are not counted or touched.
    EXPECT_EQ(2, RemoveTempWorkFolders(temp.string()));
    EXPECT_FALSE(fs::exists(temp / "temp"));
    EXPECT_FALSE(fs::exists(temp / "dvd"));
    EXPECT_TRUE(fs::exists(temp / "mine" / "sub" / "a.vob"));
    EXPECT_TRUE(fs::exists(temp / "notes.txt"));
    EXPECT_EQ(0, RemoveTempWorkFolders(temp.string())) << "nothing left to remove";
}

TEST(TempWorkFolders, RefusedFoldersKeepEverything) {
    HomeGuard guard;
    TempDir dir;
    const fs::path home = dir.file("home");
    MakeWork(home / "dvd");
    MakeWork(home / "temp");
    // A link to home reaches the same folder under another name, so the refusal cannot rest on the
    // spelling alone.
    fs::create_symlink(home, dir.file("link-to-home"));
    setenv("HOME", home.c_str(), 1);
    const std::string cases[] = {"", "relative/folder", "/", "//", "/..", home.string(), home.string() + "/",
                                 home.string() + "/.", dir.file("link-to-home")};
    for (const std::string& folder : cases) {
        EXPECT_EQ(0, RemoveTempWorkFolders(folder)) << "\"" << folder << "\"";
        EXPECT_TRUE(fs::exists(home / "dvd" / "sub" / "a.vob")) << folder;
    }
}

TEST(TempWorkFolders, LinksAreNeverFollowed) {
    TempDir dir;
    const fs::path temp = dir.file("tmp");
    const fs::path elsewhere = dir.file("elsewhere");
    MakeWork(elsewhere);
    fs::create_directories(temp);
    // A "dvd" that is a link to another folder, and a link inside "temp".
    fs::create_directory_symlink(elsewhere, temp / "dvd");
    MakeWork(temp / "temp");
    fs::create_directory_symlink(elsewhere, temp / "temp" / "inner");

    // Only "temp" counts: the "dvd" link stays, and the inner link is removed without its target
    // being emptied.
    EXPECT_EQ(1, RemoveTempWorkFolders(temp.string()));
    EXPECT_FALSE(fs::exists(temp / "temp"));
    EXPECT_TRUE(fs::is_symlink(temp / "dvd")) << "a link is not a folder the job made";
    EXPECT_TRUE(fs::exists(elsewhere / "sub" / "a.vob"));
}
