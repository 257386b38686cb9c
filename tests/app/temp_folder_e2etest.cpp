// The temporary folder may be one the user keeps files in (~/Videos, the home folder):
// a build, a stopped build and a failed one from the main window work in a folder of their
// own inside it, and the user's "temp", "dvd" and "dvd/VIDEO_TS" files are there before,
// during and after each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "burn_window_fixture.h"
#include "dvd_checker.h"

namespace fs = std::filesystem;

namespace {

const char* const kCanaries[] = {"temp/title0_01_00.vob.m2v", "temp/author.xml", "dvd/notes.txt",
                                 "dvd/VIDEO_TS/VIDEO_TS.IFO", "dvd/VIDEO_TS/VTS_01_1.VOB", "keep.txt"};

void PlantCanaries(const std::string& folder) {
    for (const char* name : kCanaries) {
        fs::create_directories(fs::path(folder + "/" + name).parent_path());
        WriteWholeFile(folder + "/" + name, std::string("the user's ") + name);
    }
}

// The canaries that are gone or changed, by name; "" when all are there as planted.
std::string MissingCanaries(const std::string& folder) {
    std::string missing;
    for (const char* name : kCanaries) {
        const std::string path = folder + "/" + name;
        if (!PathExists(path) || ReadWholeFile(path) != std::string("the user's ") + name) missing += std::string(name) + " ";
    }
    return missing;
}

// The entries of `folder` whose names start with "Mavelin-" (a build's own folder).
std::vector<std::string> BuildFolders(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Mavelin-", 0) == 0) found.push_back(entry.path().string());
    return found;
}

class UserTempFolder : public BurnWindowTest {
protected:
    // The user's folder as the temporary folder; deletetemp as shipped.
    void UseTempFolder(const std::string& folder) {
        fs::create_directories(folder);
        PlantCanaries(folder);
        m_temp = folder;
        bundle.writeConfig("[DVDConfig]\nlanguage=English\ntemp=" + folder +
                           "\ndeletetemp=1\nvideoquality=Low\nvideominiature=0\n");
    }

    // An image job of one clip; the canaries are looked at on every tick of the job.
    JobWatcher* Job(BurnWindow* window, const std::string& image, double seconds) {
        ClipSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.seconds = seconds;
        AddTitle(window, "clip.mkv", spec);
        window->imageAnswers = {wxString::FromUTF8(image)};
        Choose(window, MainDialogDriver(window).ImageEntry());
        m_watcher = std::make_unique<JobWatcher>(window);
        return m_watcher.get();
    }
    void CheckDuring(CProgressDialog*) {
        const std::string missing = MissingCanaries(m_temp);
        if (!missing.empty() && m_lostDuring.empty()) m_lostDuring = missing;
        m_sawBuildFolder |= BuildFolders(m_temp).size() == 1;
    }

    std::string m_temp;
    std::string m_lostDuring;
    bool m_sawBuildFolder = false;
    std::unique_ptr<JobWatcher> m_watcher;
};

}  // namespace

TEST_F(UserTempFolder, ABuildKeepsTheUsersFiles) {
    UseTempFolder(work.file("Videos"));
    BurnWindow* window = OpenWindow();
    fs::create_directories(work.file("out"));
    JobWatcher* watcher = Job(window, work.file("out/disc"), 1);
    watcher->onTick = [&](CProgressDialog* dialog) {
        CheckDuring(dialog);
        return false;
    };
    PressBurn(window);
    EXPECT_TRUE(watcher->finished) << watcher->message;
    EXPECT_EQ("", m_lostDuring) << "lost during the build";
    EXPECT_TRUE(m_sawBuildFolder) << "the build worked in a folder of its own";
    EXPECT_EQ("", MissingCanaries(m_temp));
    EXPECT_TRUE(BuildFolders(m_temp).empty()) << "the build's folder goes with the dialog";
    const DvdContents dvd = ReadDvd(work.file("out/disc.iso"));
    ASSERT_TRUE(dvd.ok) << dvd.error;
    EXPECT_EQ(1u, dvd.titles.size());
}

TEST_F(UserTempFolder, AStoppedBuildKeepsTheUsersFiles) {
    UseTempFolder(work.file("Videos"));
    BurnWindow* window = OpenWindow();
    fs::create_directories(work.file("out"));
    JobWatcher* watcher = Job(window, work.file("out/disc"), 20);
    bool exitPressed = false;
    watcher->onTick = [&](CProgressDialog* dialog) {
        CheckDuring(dialog);
        if (exitPressed) return true;
        // Stop once the conversion has written into the build's folder.
        const std::vector<std::string> builds = BuildFolders(m_temp);
        if (builds.size() != 1 || fs::is_empty(builds[0] + "/temp")) return false;
        boxes.script = {wxID_YES};
        exitPressed = true;
        wxCommandEvent exit(wxEVT_BUTTON, CProgressDialog::ID_EXIT);
        dialog->GetEventHandler()->ProcessEvent(exit);
        return true;
    };
    PressBurn(window);
    watcher->Stop();
    ASSERT_TRUE(exitPressed) << "the job ended before it could be stopped: " << watcher->message;
    EXPECT_EQ("", m_lostDuring);
    EXPECT_EQ("", MissingCanaries(m_temp));
    EXPECT_TRUE(BuildFolders(m_temp).empty());
    EXPECT_FALSE(PathExists(work.file("out/disc.iso")));
}

// The image cannot be written (its folder went away after it was chosen): the job fails,
// and only its own folder goes.
TEST_F(UserTempFolder, AFailedBuildKeepsTheUsersFiles) {
    UseTempFolder(work.file("Videos"));
    BurnWindow* window = OpenWindow();
    fs::create_directories(work.file("out"));
    JobWatcher* watcher = Job(window, work.file("out/disc"), 1);
    window->freeBytes = {{work.file("out"), int64_t{1} << 40}};
    fs::remove_all(work.file("out"));
    watcher->onTick = [&](CProgressDialog* dialog) {
        CheckDuring(dialog);
        return false;
    };
    PressBurn(window);
    EXPECT_TRUE(watcher->failed) << watcher->message;
    EXPECT_EQ("", m_lostDuring);
    EXPECT_EQ("", MissingCanaries(m_temp));
    EXPECT_TRUE(BuildFolders(m_temp).empty());
}

// The home folder as the temporary folder: its own "dvd/VIDEO_TS" is neither emptied nor
// given the new DVD, and nothing of the build stays in it.
TEST_F(UserTempFolder, TheHomeFolderAsTemporaryFolderKeepsItsFiles) {
    const std::string home = work.file("home");
    const char* before = std::getenv("HOME");
    const std::string savedHome = before ? before : "";
    setenv("HOME", home.c_str(), 1);
    UseTempFolder(home);
    BurnWindow* window = OpenWindow();
    fs::create_directories(work.file("out"));
    JobWatcher* watcher = Job(window, work.file("out/disc"), 1);
    watcher->onTick = [&](CProgressDialog* dialog) {
        CheckDuring(dialog);
        return false;
    };
    PressBurn(window);
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_TRUE(watcher->finished) << watcher->message;
    EXPECT_EQ("", m_lostDuring);
    EXPECT_EQ("", MissingCanaries(home));
    EXPECT_TRUE(BuildFolders(home).empty());
    EXPECT_EQ(2u, static_cast<size_t>(std::distance(fs::directory_iterator(home + "/dvd/VIDEO_TS"), fs::directory_iterator())));
}
