// Folders that belong to one process: made private, told apart from those of processes
// that are gone (a reused pid included), and removed without following links, also by the
// next start when a removal is killed half-way. The user folders follow the XDG variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OwnedFolders.h"
#include "UserFolders.h"
#include "killed_at_name_change.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A folder made by a process that then ended without removing it.
std::string FolderOfAnEndedProcess(const std::string& parent, const std::string& prefix) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        const std::string made = CreateOwnedFolder(parent, prefix);
        (void)!write(fds[1], made.data(), made.size());
        _exit(0);
    }
    close(fds[1]);
    char buffer[512];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return n > 0 ? std::string(buffer, n) : "";
}

// What a DVD folder's work folder holds, with links to the user's files among it.
void FillLikeADvdFolder(const std::string& folder, const std::string& users) {
    for (const char* name : {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VIDEO_TS.BUP", "VIDEO_TS/VTS_01_0.IFO",
                             "VIDEO_TS/VTS_01_0.BUP", "VIDEO_TS/VTS_01_1.VOB", "VIDEO_TS/VTS_01_2.VOB",
                             "VIDEO_TS.earlier/VIDEO_TS.IFO", "VIDEO_TS.earlier/VTS_01_1.VOB", "author.xml"})
        WriteWholeFile(folder + "/" + name, name);
    fs::create_directories(folder + "/AUDIO_TS");
    fs::create_directory_symlink(users, folder + "/dvd");
    fs::create_symlink(users + "/video.mkv", folder + "/title.mkv");
}

}  // namespace

TEST(OwnedFolders, AFolderIsPrivateAndNamedForItsProcess) {
    TempDir dir;
    const std::string folder = CreateOwnedFolder(dir.path(), "Test");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(0u, folder.rfind(dir.path() + "/Test-" + std::to_string(getpid()) + "-", 0));
    struct stat st;
    ASSERT_EQ(0, lstat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777u);
    EXPECT_FALSE(OwnerHasEnded(folder));
    EXPECT_TRUE(RemoveOwnedFolder(folder));
    EXPECT_FALSE(PathExists(folder));
}

TEST(OwnedFolders, TheSweepRemovesOnlyFoldersOfEndedProcesses) {
    TempDir dir;
    const std::string ended = FolderOfAnEndedProcess(dir.path(), "Test");
    ASSERT_FALSE(ended.empty());
    EXPECT_TRUE(OwnerHasEnded(ended));
    const std::string live = CreateOwnedFolder(dir.path(), "Test");
    // A folder whose pid now runs another program: its mark names another start.
    const std::string reused = dir.path() + "/Test-" + std::to_string(getppid()) + "-abcdef";
    fs::create_directories(reused);
    std::ofstream(reused + "/owner") << getppid() << " 1 not-this-boot\n";
    // A live process's folder whose mark is not written yet.
    const std::string starting = dir.path() + "/Test-" + std::to_string(getpid()) + "-ghijkl";
    fs::create_directories(starting);
    // Not ours by name, or a link.
    fs::create_directories(dir.file("Test-user-folder"));
    fs::create_directories(dir.file("Other-1-abcdef"));
    fs::create_directories(dir.file("target"));
    WriteWholeFile(dir.file("target/keep"), "x");
    fs::create_directory_symlink(dir.file("target"), dir.file("Test-999999-abcdef"));
    WriteWholeFile(ended + "/left.m2v", "data");

    std::vector<std::string> told;
    EXPECT_EQ(2, SweepEndedFolders(dir.path(), "Test", [&](const std::string& f) { told.push_back(f); }));
    std::sort(told.begin(), told.end());
    std::vector<std::string> expected{ended, reused};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, told);
    EXPECT_FALSE(PathExists(ended));
    EXPECT_FALSE(PathExists(reused));
    for (const std::string& kept : {live, starting, dir.file("Test-user-folder"), dir.file("Other-1-abcdef")})
        EXPECT_TRUE(PathExists(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(dir.file("Test-999999-abcdef")));
    EXPECT_EQ("x", ReadWholeFile(dir.file("target/keep")));
    RemoveOwnedFolder(live);
}

TEST(OwnedFolders, RemovalNeverFollowsALink) {
    TempDir dir;
    fs::create_directories(dir.file("user"));
    WriteWholeFile(dir.file("user/video.mkv"), "mine");
    const std::string folder = CreateOwnedFolder(dir.path(), "Test");
    fs::create_directory_symlink(dir.file("user"), folder + "/dvd");
    fs::create_symlink(dir.file("user/video.mkv"), folder + "/file");
    EXPECT_TRUE(RemoveOwnedFolder(folder));
    EXPECT_EQ("mine", ReadWholeFile(dir.file("user/video.mkv")));
    EXPECT_FALSE(RemoveOwnedFolder(dir.file("user"))) << "a folder that was not made as ours stays";
    fs::create_directories(dir.file("Test-1-abcdef"));
    EXPECT_FALSE(RemoveOwnedFolder(dir.file("Test-1-abcdef"))) << "a folder of our name without our mark stays";
    EXPECT_TRUE(PathExists(dir.file("user/video.mkv")));
    EXPECT_TRUE(PathExists(dir.file("Test-1-abcdef")));
}

// A removal killed as a crash or a power cut ends it, at each of its calls in turn: the
// next start's sweeps take what is left of the folder and its record entry, and never what
// a link in it names nor a folder of the user's named as that process's folders are (with
// files, or empty) that was not recorded and holds no mark.
TEST(OwnedFolders, ARemovalKilledAtAnyMomentIsFinishedByTheNextStart) {
    TempDir dir;
    WriteWholeFile(dir.file("user/video.mkv"), "mine");
    int moments = 0;
    for (bool finished = false; !finished; ++moments) {
        ASSERT_LT(moments, 200) << "the removal never ended";
        const ChildEnd child = RunInChild([&] {
            const std::string folder = CreateOwnedFolder(dir.path(), "Test");
            FillLikeADvdFolder(folder, dir.file("user"));
            KillAtNameChange(moments + 1);
            RemoveOwnedFolder(folder);
        });
        ASSERT_TRUE(child.killed || child.finished) << "before name change " << moments + 1;
        finished = child.finished;
        const std::string ours = "Test-" + std::to_string(child.pid) + "-";
        WriteWholeFile(dir.file(ours + "mine00/notes.txt"), "mine");
        fs::create_directories(dir.file(ours + "empty0"));

        SweepRecordedFolders();
        SweepEndedFolders(dir.path(), "Test");
        EXPECT_EQ((std::vector<std::string>{ours + "empty0", ours + "mine00"}), NamesStartingWith(dir.path(), ours))
            << "killed before name change " << moments + 1;
        EXPECT_EQ("mine", ReadWholeFile(dir.file(ours + "mine00/notes.txt")));
        EXPECT_EQ("mine", ReadWholeFile(dir.file("user/video.mkv")));
        EXPECT_EQ(std::vector<std::string>{},
                  NamesStartingWith(UserStateFolder() + "/folders", std::to_string(child.pid) + "-"))
            << "its record entry outlived the sweep; killed before name change " << moments + 1;
        fs::remove_all(dir.file(ours + "mine00"));
        fs::remove_all(dir.file(ours + "empty0"));
    }
    EXPECT_GT(moments, 15) << "each entry of the folder was a moment to be killed at";
}

// Each case sets the variables it names and unsets the others, then restores them.
TEST(UserFolderPaths, FollowTheXdgVariablesAndFallBackToHome) {
    const char* const names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "\x01");
    struct Case {
        const char* config;
        const char* state;
        const char* cache;
        std::string wantConfig, wantLogs, wantCache;
    } cases[] = {
        {nullptr, nullptr, nullptr, "/h/.config/Mavelin", "/h/.local/state/Mavelin/logs", "/h/.cache/Mavelin"},
        {"/c", "/s", "/k", "/c/Mavelin", "/s/Mavelin/logs", "/k/Mavelin"},
        {"relative", "", "~/x", "/h/.config/Mavelin", "/h/.local/state/Mavelin/logs", "/h/.cache/Mavelin"},
    };
    for (const Case& c : cases) {
        setenv("HOME", "/h", 1);
        auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        set("XDG_CONFIG_HOME", c.config);
        set("XDG_STATE_HOME", c.state);
        set("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(c.wantConfig, UserConfigFolder());
        EXPECT_EQ(c.wantLogs, UserLogFolder());
        EXPECT_EQ(c.wantCache, UserCacheFolder());
    }
    for (const auto& [name, value] : saved)
        value == "\x01" ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
}

TEST(UserFolderPaths, MakeFolderWithParentsMakesOnlyWhatIsMissingPrivate) {
    TempDir dir;
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string deep = dir.path() + "/a/b/c";
    ASSERT_TRUE(MakeFolderWithParents(deep));
    for (const std::string& f : {dir.path() + "/a", dir.path() + "/a/b", deep}) {
        struct stat st;
        ASSERT_EQ(0, stat(f.c_str(), &st));
        EXPECT_EQ(0700u, st.st_mode & 07777u) << f;
    }
    struct stat st;
    ASSERT_EQ(0, stat(dir.path().c_str(), &st));
    EXPECT_EQ(0755u, st.st_mode & 07777u);
    WriteWholeFile(dir.file("file"), "x");
    EXPECT_FALSE(MakeFolderWithParents(dir.file("file/below")));
    EXPECT_FALSE(MakeFolderWithParents("relative/x"));
}
