// The temporary folder setting and the folder each build works in: refused settings make
// nothing, a build makes its own folder (and the temporary folder when missing) and removes
// only that, the user's files in the temporary folder are never touched, and a start
// removes what killed runs left, whatever moment of a folder job's end they were killed at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppPref.h"
#include "DVDCopyConfig.h"
#include "DvdFolderPlace.h"
#include "OwnedFolders.h"
#include "killed_at_name_change.h"
#include "test_bundle.h"

namespace fs = std::filesystem;

namespace {

// A run killed with SIGKILL in the middle of a build, in a process of its own: it has made
// its build folder in the temporary folder the settings name, written a converted title
// there and, when `imagePart` is given, noted the image it was writing. Its build folder,
// or "" when it could not begin the build.
std::string BuildFolderOfAKilledRun(const std::string& imagePart, const std::string& destination = "") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        CDVDCopyConfig run;
        std::string folder;
        if (run.BeginBuild() == 0) {
            if (!imagePart.empty()) run.NoteImagePart(imagePart);
            WriteWholeFile(run.GetVidconvertDirectory() + "title0_01_00.vob.m2v", "video");
            // A folder destination's DVD being authored beside it.
            const std::string output = destination.empty() ? "" : run.BeginFolderOutput(destination);
            if (!output.empty()) WriteWholeFile(output + "/VIDEO_TS/VTS_01_1.VOB", "half a title");
            folder = run.GetBuildDirectory();
        }
        (void)!write(pipeFds[1], (folder + "\n").data(), folder.size() + 1);
        for (;;) pause();
    }
    close(pipeFds[1]);
    std::string folder;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') folder += c;
    close(pipeFds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return folder;
}

class TempFolderSetting : public ::testing::Test {
protected:
    TempFolderSetting() { g_pref = new CAppPref(m_bundle.exePath().c_str()); }
    ~TempFolderSetting() override {
        m_config.EndBuild();
        delete g_pref;
        g_pref = nullptr;
    }
    void Set(const std::string& temp) { m_bundle.writeConfig("[DVDConfig]\ntemp=" + temp + "\n"); }

    // The user's own files, as a temporary folder such as ~/Videos may hold them.
    void Canaries(const std::string& folder) {
        for (const char* name : {"temp/mine.m2v", "dvd/notes.txt", "dvd/VIDEO_TS/VTS_01_1.VOB", "keep.txt"}) {
            fs::create_directories(fs::path(folder + "/" + name).parent_path());
            WriteWholeFile(folder + "/" + name, name);
        }
    }
    std::string CanariesMissing(const std::string& folder) {
        std::string missing;
        for (const char* name : {"temp/mine.m2v", "dvd/notes.txt", "dvd/VIDEO_TS/VTS_01_1.VOB", "keep.txt"})
            if (!PathExists(folder + "/" + name) || ReadWholeFile(folder + "/" + name) != name) missing += name + std::string(" ");
        return missing;
    }

    static unsigned Mode(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
    }

    TestBundle m_bundle;
    CDVDCopyConfig m_config;
};

TEST_F(TempFolderSetting, ABuildWorksInAFolderOfItsOwnAndRemovesOnlyThat) {
    const std::string temp = m_bundle.root() + "/work area";
    ASSERT_EQ(0, mkdir(temp.c_str(), 0755));
    Canaries(temp);
    Set(temp);
    EXPECT_EQ(temp, m_config.GetTempDirectory());
    EXPECT_EQ("", m_config.GetDvdDirectory()) << "no build, no work folder";

    ASSERT_EQ(0, m_config.BeginBuild());
    const std::string build = m_config.GetBuildDirectory();
    EXPECT_EQ(0u, build.rfind(temp + "/Mavelin-" + std::to_string(getpid()) + "-", 0)) << build;
    EXPECT_EQ(build + "/dvd/", m_config.GetDvdDirectory());
    EXPECT_EQ(build + "/temp/", m_config.GetVidconvertDirectory());
    EXPECT_EQ(0700u, Mode(build));
    EXPECT_EQ(0700u, Mode(build + "/dvd"));
    EXPECT_EQ(0700u, Mode(build + "/temp"));
    EXPECT_EQ(0755u, Mode(temp)) << "the user's folder keeps its mode";
    EXPECT_EQ("", CanariesMissing(temp));

    // What the build writes, and a link to the user's files inside its folder.
    fs::create_directories(build + "/dvd/VIDEO_TS");
    WriteWholeFile(build + "/dvd/VIDEO_TS/VIDEO_TS.IFO", "ifo");
    fs::create_directory_symlink(temp + "/dvd", build + "/temp/link");
    m_config.EndBuild();
    EXPECT_FALSE(PathExists(build));
    EXPECT_EQ("", m_config.GetDvdDirectory());
    EXPECT_EQ("", CanariesMissing(temp)) << "a link is removed, never followed";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"dvd", "keep.txt", "temp"}), left);
}

// The shipped default lies in the user's cache folder, missing on a fresh system: the
// first build makes it with its parents, private.
TEST_F(TempFolderSetting, AMissingTemporaryFolderIsMadeWithItsParentsBeforeABuild) {
    const std::string temp = m_bundle.root() + "/fresh/.cache/Mavelin";
    Set(temp);
    EXPECT_EQ(temp, m_config.GetTempDirectory());
    EXPECT_FALSE(PathExists(m_bundle.root() + "/fresh")) << "reading the setting makes nothing";
    ASSERT_EQ(0, m_config.BeginBuild());
    EXPECT_EQ(0700u, Mode(m_bundle.root() + "/fresh"));
    EXPECT_EQ(0700u, Mode(m_bundle.root() + "/fresh/.cache"));
    EXPECT_EQ(0700u, Mode(temp));
    m_config.EndBuild();
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(TempFolderSetting, TheHomeFolderAsTemporaryFolderKeepsItsFiles) {
    const std::string home = m_bundle.root() + "/home";
    fs::create_directories(home);
    Canaries(home);
    Set(home);
    ASSERT_EQ(0, m_config.BeginBuild());
    EXPECT_NE(home + "/dvd/", m_config.GetDvdDirectory());
    m_config.EndBuild();
    EXPECT_EQ("", CanariesMissing(home));
}

// Two runs with one settings file never share a work folder.
TEST_F(TempFolderSetting, TwoBuildsAtOnceGetFoldersOfTheirOwn) {
    Set(m_bundle.root());
    CDVDCopyConfig other;
    ASSERT_EQ(0, m_config.BeginBuild());
    ASSERT_EQ(0, other.BeginBuild());
    EXPECT_NE(m_config.GetBuildDirectory(), other.GetBuildDirectory());
    other.EndBuild();
    EXPECT_TRUE(PathExists(m_config.GetDvdDirectory())) << "one run's end leaves the other's folder";
}

TEST_F(TempFolderSetting, RefusedAndUnusableSettingsMakeNothing) {
    for (const char* setting : {"", "relative/work", "./work", "/", "//", "/.", "/..", "/./../"}) {
        Set(setting);
        EXPECT_EQ("", m_config.GetTempDirectory()) << '"' << setting << '"';
        EXPECT_EQ(CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE, m_config.BeginBuild()) << setting;
        EXPECT_EQ("", m_config.GetDvdDirectory()) << setting;
        EXPECT_EQ("", m_config.GetVidconvertDirectory()) << setting;
    }
    EXPECT_FALSE(PathExists("relative")) << "nothing is made relative to the working folder";
    // A file where the folder should be cannot become one.
    WriteWholeFile(m_bundle.root() + "/file", "x");
    Set(m_bundle.root() + "/file/below");
    EXPECT_EQ(CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE, m_config.BeginBuild());
    EXPECT_EQ("x", ReadWholeFile(m_bundle.root() + "/file"));
    EXPECT_EQ(CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE, 30149);
}

// A run killed on the way leaves its build folder and the image it was writing; the next
// start removes both, and nothing of a live run or of the user's.
TEST_F(TempFolderSetting, AStartRemovesWhatEndedRunsLeft) {
    const std::string temp = m_bundle.root() + "/tmp";
    fs::create_directories(temp);
    Set(temp);
    const std::string image = m_bundle.root() + "/out.iso";
    ASSERT_NE("", BuildFolderOfAKilledRun(image + ".part"));
    WriteWholeFile(image + ".part", "half an image");
    WriteWholeFile(m_bundle.root() + "/mine.iso.part", "the user's");

    ASSERT_EQ(0, m_config.BeginBuild());  // a live run's folder
    const std::string live = m_config.GetBuildDirectory();
    fs::create_directories(temp + "/Mavelin-mine");
    fs::create_directory_symlink(m_bundle.root(), temp + "/Mavelin-1-abcdef");

    EXPECT_EQ(1, m_config.SweepEndedBuilds());
    EXPECT_FALSE(PathExists(image + ".part"));
    EXPECT_TRUE(PathExists(m_bundle.root() + "/mine.iso.part"));
    EXPECT_TRUE(PathExists(live));
    EXPECT_TRUE(PathExists(temp + "/Mavelin-mine"));
    EXPECT_TRUE(fs::is_symlink(temp + "/Mavelin-1-abcdef"));
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(temp)) entries += entry.path().filename().string().rfind("Mavelin-", 0) == 0;
    EXPECT_EQ(3u, entries) << "the ended run's folder is gone";
}

// The user changed the temporary folder after a run was killed: the next start still finds
// that run's build folder in the old one and removes it with its image, and leaves a live
// run's folder and the user's folders there alone, also one now standing where a killed
// run's folder was and a link put there.
TEST_F(TempFolderSetting, AKilledRunsBuildFolderGoesAfterTheTemporaryFolderChanged) {
    const std::string old = m_bundle.root() + "/old", now = m_bundle.root() + "/new";
    fs::create_directories(old);
    fs::create_directories(now);
    Set(old);
    const std::string image = m_bundle.root() + "/out.iso";
    const std::string killed = BuildFolderOfAKilledRun(image + ".part");
    ASSERT_NE("", killed);
    WriteWholeFile(image + ".part", "half an image");
    const std::string replaced = BuildFolderOfAKilledRun("");
    const std::string linked = BuildFolderOfAKilledRun("");
    ASSERT_NE("", replaced);
    ASSERT_NE("", linked);
    fs::remove_all(replaced);
    WriteWholeFile(replaced + "/mine.txt", "the user's");
    fs::remove_all(linked);
    WriteWholeFile(m_bundle.root() + "/videos/mine.mkv", "the user's");
    fs::create_directory_symlink(m_bundle.root() + "/videos", linked);
    const std::string lookAlike = old + "/Mavelin-1-abcdef";
    WriteWholeFile(lookAlike + "/mine.txt", "the user's");
    CDVDCopyConfig live;
    ASSERT_EQ(0, live.BeginBuild());

    Set(now);
    CDVDCopyConfig next;
    EXPECT_EQ(1, next.SweepEndedBuilds());
    EXPECT_FALSE(PathExists(killed));
    EXPECT_FALSE(PathExists(image + ".part"));
    EXPECT_TRUE(PathExists(live.GetVidconvertDirectory()));
    for (const std::string& mine : {replaced + "/mine.txt", lookAlike + "/mine.txt", m_bundle.root() + "/videos/mine.mkv"})
        EXPECT_EQ("the user's", ReadWholeFile(mine)) << mine;
    EXPECT_TRUE(fs::is_symlink(linked));
    live.EndBuild();
}

// A run killed while it authored a folder destination's DVD leaves its work folder beside
// the destination; the next start removes it and leaves the earlier DVD there, and a live
// run's work folder, alone. A build's end removes its own.
TEST_F(TempFolderSetting, AKilledRunsWorkFolderBesideTheDestinationGoesAtTheNextStart) {
    const std::string temp = m_bundle.root() + "/tmp";
    fs::create_directories(temp);
    Set(temp);
    const std::string destination = m_bundle.root() + "/out/My DVD";
    WriteWholeFile(destination + "/VIDEO_TS/VTS_01_1.VOB", "the earlier DVD");
    ASSERT_NE("", BuildFolderOfAKilledRun("", destination));
    ASSERT_EQ(0, m_config.BeginBuild());
    const std::string live = m_config.BeginFolderOutput(destination);
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(m_bundle.root() + "/out", fs::path(live).parent_path().string()) << "beside the destination";

    CDVDCopyConfig next;
    next.SweepEndedBuilds();
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(m_bundle.root() + "/out")) beside.push_back(entry.path().string());
    std::sort(beside.begin(), beside.end());
    std::vector<std::string> expected{live, destination};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, beside) << "the killed run's work folder is gone";
    EXPECT_EQ("the earlier DVD", ReadWholeFile(destination + "/VIDEO_TS/VTS_01_1.VOB"));
    m_config.EndBuild();
    EXPECT_FALSE(PathExists(live)) << "a build's end takes its work folder with it";
}

// A DVD folder as dvdauthor leaves it, each file holding `which` and its name.
void WriteDvd(const std::string& folder, const std::string& which) {
    for (const char* name : {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VIDEO_TS.BUP", "VIDEO_TS/VTS_01_0.IFO",
                             "VIDEO_TS/VTS_01_1.VOB"})
        WriteWholeFile(folder + "/" + name, which + " " + name);
    fs::create_directories(folder + "/AUDIO_TS");
}

// Everything under `folder`: each file's bytes, each folder as "(folder)".
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        found[it->path().lexically_relative(folder).string()] =
            it->is_directory() ? std::string("(folder)") : ReadWholeFile(it->path().string());
    return found;
}

struct FolderJobEnd {
    const char* name;
    NameExchange exchange;  // Refused: the earlier VIDEO_TS goes aside in two renames
};

std::ostream& operator<<(std::ostream& out, const FolderJobEnd& c) { return out << c.name; }

class KilledFolderJob : public TempFolderSetting, public testing::WithParamInterface<FolderJobEnd> {};

// A folder job's end (the new VIDEO_TS put in place, the work folder beside the destination
// removed, then the build folder) killed as a crash or a power cut ends it, at each of its
// name changes in turn: after the next start the destination holds a whole DVD, the
// earlier or the new one, nothing of the run's is left beside it or in the temporary
// folder, and the user's folders named as the run's folders are stay.
TEST_P(KilledFolderJob, TheNextStartLeavesAWholeDvdAndNothingOfTheRun) {
    const std::string temp = m_bundle.root() + "/tmp", out = m_bundle.root() + "/out";
    const std::string destination = out + "/My DVD";
    fs::create_directories(temp);
    Set(temp);
    WriteDvd(m_bundle.root() + "/earlier", "earlier");
    WriteDvd(m_bundle.root() + "/new", "new");
    const auto earlier = Contents(m_bundle.root() + "/earlier"), fresh = Contents(m_bundle.root() + "/new");
    int moments = 0;
    for (bool finished = false; !finished; ++moments) {
        ASSERT_LT(moments, 200) << "the job's end never ended";
        fs::remove_all(destination);
        WriteDvd(destination, "earlier");
        const ChildEnd child = RunInChild([&] {
            CDVDCopyConfig run;
            const std::string work = run.BeginBuild() == 0 ? run.BeginFolderOutput(destination) : "";
            if (work.empty()) _exit(1);
            WriteWholeFile(run.GetVidconvertDirectory() + "title0_01_00.vob.m2v", "video");
            WriteWholeFile(run.GetVidconvertDirectory() + "author.xml", "script");
            WriteDvd(work, "new");
            KillAtNameChange(moments + 1, GetParam().exchange);
            std::string why;
            if (!PutDvdFolderInPlace(work, destination, &why)) _exit(2);
            RemoveOwnedFolder(work);
            run.EndBuild();
        });
        ASSERT_TRUE(child.killed || child.finished) << "before name change " << moments + 1;
        finished = child.finished;
        const std::string ours = "Mavelin-" + std::to_string(child.pid) + "-";
        WriteWholeFile(out + "/" + ours + "mine00/notes.txt", "mine");
        fs::create_directories(out + "/" + ours + "empty0");

        CDVDCopyConfig next;
        next.SweepEndedBuilds();
        const auto now = Contents(destination);
        EXPECT_TRUE(now == earlier || now == fresh)
            << "killed before name change " << moments + 1 << ", the destination holds " << now.size() << " entries";
        EXPECT_EQ((std::vector<std::string>{ours + "empty0", ours + "mine00"}), NamesStartingWith(out, ours))
            << "killed before name change " << moments + 1;
        EXPECT_EQ(std::vector<std::string>{}, NamesStartingWith(temp, ours)) << "killed before name change " << moments + 1;
        EXPECT_EQ("mine", ReadWholeFile(out + "/" + ours + "mine00/notes.txt"));
        fs::remove_all(out + "/" + ours + "mine00");
        fs::remove_all(out + "/" + ours + "empty0");
    }
    EXPECT_GT(moments, 15) << "each entry of the two folders was a moment to be killed at";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledFolderJob,
                         testing::Values(FolderJobEnd{"ExchangeInOneStep", NameExchange::Supported},
                                         FolderJobEnd{"TwoRenames", NameExchange::Refused}),
                         [](const testing::TestParamInfo<FolderJobEnd>& info) { return std::string(info.param.name); });

}  // namespace
