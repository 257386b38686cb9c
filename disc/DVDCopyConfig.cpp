#include "DVDCopyConfig.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "AppPref.h"
#include "EarlierDvdAside.h"
#include "OwnedFolders.h"
#include "UserFolders.h"

CDVDCopyConfig CDVDCopyConfig::g_config;
const char* const CDVDCopyConfig::BUILD_FOLDER_PREFIX = "Mavelin";

namespace {

const char* const IMAGE_PART_RECORD = "/image-part";

// Removes the image a killed run was writing: only a regular file of ours with the
// temporary name, never a link or what it names.
void RemoveRecordedPart(const std::string& buildFolder) {
    std::ifstream record(buildFolder + IMAGE_PART_RECORD);
    std::string part;
    if (!std::getline(record, part) || part.size() <= 5 || part.compare(part.size() - 5, 5, ".part") != 0) return;
    struct stat st;
    if (lstat(part.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(part.c_str());
}

// What a killed run's folder says it left undone outside it: the image it was writing, or
// the earlier DVD of a folder destination set aside for the new one.
void TidyUpAfterEndedBuild(const std::string& folder) {
    RemoveRecordedPart(folder);
    PutEarlierDvdBack(folder);
}

// The process's file-creation mask as the kernel reports it; a change of the mask to read
// it would race with the other threads' new files.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

}  // namespace

bool CDVDCopyConfig::IsUsableTempSetting(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // "/", "//", "/./" and "/.." all name the root.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    return !normal.relative_path().empty();
}

std::string CDVDCopyConfig::GetTempDirectory() {
    const wxString setting = g_pref ? g_pref->GetString("temp", "DVDConfig", wxString()) : wxString();
    const wxScopedCharBuffer utf8 = setting.utf8_str();
    m_tempFolder.assign(utf8.data(), utf8.length());
    if (!IsUsableTempSetting(m_tempFolder)) {
        fprintf(stderr, "\nthe temporary folder must be an absolute path below the root: \"%s\".\n",
                m_tempFolder.c_str());
        m_tempFolder.clear();
    }
    return m_tempFolder;
}

int CDVDCopyConfig::BeginBuild() {
    EndBuild();
    const std::string temp = GetTempDirectory();
    if (temp.empty()) return MISSING_TEMP_FOLDER_MESSAGE;
    // The shipped default lies in the user's cache folder, which a fresh system may not
    // have yet.
    if (!MakeFolderWithParents(temp)) {
        fprintf(stderr, "\ncannot make the temporary folder \"%s\".\n", temp.c_str());
        return MISSING_TEMP_FOLDER_MESSAGE;
    }
    const std::string build = CreateOwnedFolder(temp, BUILD_FOLDER_PREFIX);
    if (build.empty() || mkdir((build + "/temp").c_str(), 0700) != 0 || mkdir((build + "/dvd").c_str(), 0700) != 0) {
        fprintf(stderr, "\ncannot make a work folder in the temporary folder \"%s\".\n", temp.c_str());
        RemoveOwnedFolder(build);
        return TEMP_FOLDER_NO_ACCESS_MESSAGE;
    }
    m_buildFolder = build;
    m_dvdFolder = build + "/dvd/";
    m_converterFolder = build + "/temp/";
    return 0;
}

void CDVDCopyConfig::EndBuild() {
    if (!m_outputFolder.empty()) RemoveOwnedFolder(m_outputFolder);
    if (!m_buildFolder.empty()) {
        RemoveRecordedPart(m_buildFolder);
        RemoveOwnedFolder(m_buildFolder);
    }
    m_outputFolder.clear();
    m_buildFolder.clear();
    m_dvdFolder.clear();
    m_converterFolder.clear();
}

std::string CDVDCopyConfig::BeginFolderOutput(const std::string& destination) {
    if (m_buildFolder.empty()) return std::string();
    const size_t slash = destination.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : destination.substr(0, slash);
    m_outputFolder = CreateOwnedFolder(parent.empty() ? std::string("/") : parent, BUILD_FOLDER_PREFIX);
    return m_outputFolder;
}

void CDVDCopyConfig::NoteImagePart(const std::string& partPath) const {
    if (m_buildFolder.empty()) return;
    std::ofstream record(m_buildFolder + IMAGE_PART_RECORD);
    record << partPath << "\n";
}

std::string CDVDCopyConfig::MakeImagePart(const std::string& image) const {
    std::string part = image + ".XXXXXX.part";
    const int fd = mkostemps(&part[0], 5, O_CLOEXEC);
    if (fd < 0) return std::string();
    fchmod(fd, 0666 & ~CurrentUmask());
    close(fd);
    NoteImagePart(part);
    return part;
}

int CDVDCopyConfig::SweepEndedBuilds() {
    // The record finds them wherever they were made, also in a temporary folder the user
    // has left since; the temporary folder's own look also takes those made before records.
    const int recorded = SweepRecordedFolders(TidyUpAfterEndedBuild);
    const std::string temp = GetTempDirectory();
    if (temp.empty()) return recorded;
    return recorded + SweepEndedFolders(temp, BUILD_FOLDER_PREFIX, TidyUpAfterEndedBuild);
}

void CDVDCopyConfig::SetTempDirectory(const char* path) {
    const std::string text = path ? path : "";
    if (g_pref) g_pref->PutString("temp", wxString::FromUTF8(text.c_str()), "DVDConfig");
    m_tempFolder = text;
}
