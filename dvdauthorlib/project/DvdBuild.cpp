// A build's life and the state it keeps while it runs: work files, the delete list,
// runners, failures.
#include "DvdBuild.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "ProjectTexts.h"
#include "dvdAuthorHelpBaseClass.h"

namespace {

// The shares of the overall gauge the build's tasks take, out of what the burn leaves.
int StageWeight(int full, int burnPercent) { return (100 * full - full * burnPercent) / 70; }

}  // namespace

// The three weights are each task's share of 70, scaled to 100 minus the burn's share: with
// burnPercent 20, menus get 400 / 70 = 5, conversion 3600 / 70 = 51 and authoring 1600 / 70 = 22,
// integer division dropping the rest.
DvdBuild::DvdBuild(dvdSimpleProject& project, IdvdGenerateSink* sink)
    : m_project(project),
      m_job(project.m_job),
      m_titles(project.m_titles),
      m_menuTpl(project.m_menuTpl),
      m_sink(sink),
      m_menusWeight(StageWeight(5, project.m_job.burnPercent)),
      m_conversionWeight(StageWeight(45, project.m_job.burnPercent)),
      m_authoringWeight(StageWeight(20, project.m_job.burnPercent)) {
    const bool ntsc = m_job.videoFormat == NTSC;
    // The frame rate as a fraction: 30000/1001 (about 29.97) for NTSC, 25/1 for PAL.
    m_frameRateNum = ntsc ? 30000 : 25;
    m_frameRateDen = ntsc ? 1001 : 1;
    m_project.Attach(this);
}

DvdBuild::~DvdBuild() {
    // The early pages' threads report to this build until they have ended.
    CancelEarlyMenus();
    // The project gets the failures and warnings before the delete list, parts and runners are
    // freed.
    m_project.Detach(this, Failures(), Warnings());
    std::free(m_deleteList);
    for (TitleVideoAudioFile* part : m_parts) delete part;
    clearHelper();
}

// Returned as copies under the lock, so the caller can read them while other threads keep adding.
std::vector<DvdBuild::Failure> DvdBuild::Failures() const {
    std::lock_guard<std::mutex> hold(m_buildLock);
    return m_failures;
}

std::vector<std::string> DvdBuild::Warnings() const {
    std::lock_guard<std::mutex> hold(m_buildLock);
    return m_warnings;
}

void DvdBuild::NoteWorkFiles(std::initializer_list<std::string> paths) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    // A path already noted is not added again, so it is counted once by WorkFilesSize and unlinked
    // once.
    for (const std::string& path : paths)
        if (std::find(m_workFiles.begin(), m_workFiles.end(), path) == m_workFiles.end()) m_workFiles.push_back(path);
}

uint64_t DvdBuild::WorkFilesSize() const {
    std::lock_guard<std::mutex> hold(m_buildLock);
    uint64_t total = 0;
    for (const std::string& path : m_workFiles) {
        struct stat st;
        // lstat with S_ISREG: a missing file, a folder or a symbolic link adds nothing, and a
        // link's target is never counted.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += static_cast<uint64_t>(st.st_size);
    }
    return total;
}

// The temporary folder may be one the user keeps other files in (or even the sources):
// only the files this build noted as its own work files go.
void DvdBuild::DeleteTempFiles() {
    std::lock_guard<std::mutex> hold(m_buildLock);
    for (const std::string& path : m_workFiles) unlink(path.c_str());
    // Cleared, so a second call unlinks nothing.
    m_workFiles.clear();
}

void DvdBuild::AddToDeleteFile(const char* path) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_deleteList = appendstring_ze(m_deleteList, path);
}

void DvdBuild::DeleteToDeleteFile() {
    if (m_deleteList) {
        // The list is read as strings each ended by a zero byte, one after another, until an empty
        // one.
        for (const char* p = m_deleteList; *p; p += std::strlen(p) + 1) unlink(p);
    }
    std::free(m_deleteList);
    m_deleteList = nullptr;
}

void DvdBuild::KeepRunner(dvdAuthorHelpBaseClass* runner) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_runners.push_back(runner);
}

void DvdBuild::clearHelper() {
    // Every runner handed to KeepRunner is owned here and deleted with the build.
    for (dvdAuthorHelpBaseClass* runner : m_runners) delete runner;
    m_runners.clear();
}

void DvdBuild::NoteFailure(const std::string& what, const std::string& why) {
    printf("run in : build failure -- %s %s\n", what.c_str(), why.c_str());
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_failures.push_back({what, why});
}

std::string DvdBuild::ToolFailure(const dvdAuthorHelpBaseClass* runner, bool started, const std::string& folder) {
    // Reasons are tried from the plainest cause: not started, then a full disk, then the tool's
    // own words, then its exit code, with -1 standing for a signal.
    if (!runner || !started) return "the program could not be started";
    if (runner->SawDiskFull()) return ProjectText(TEXT_DISK_FULL, {wxString::FromUTF8(folder.c_str())});
    const std::string said = runner->ToolReason();
    if (!said.empty()) return said;
    const int code = runner->GetExitCode();
    return code == -1 ? std::string("the program was ended by a signal") : "exit code " + std::to_string(code);
}

wxString DvdBuild::TitleName(const TitleFile* title) {
    if (!title) return wxString();
    // The display name when set, else the file's path.
    return wxString::FromUTF8(title->displayName.empty() ? title->path.c_str() : title->displayName.c_str());
}

std::string DvdBuild::WriteFailure(int error, const std::string& folder, const std::string& file) {
    // A full disk names the folder; any other error names the file.
    if (error == ENOSPC) return ProjectText(TEXT_DISK_FULL, {wxString::FromUTF8(folder.c_str())});
    return ProjectText(TEXT_FAILED_WRITE, {wxString::FromUTF8(file.c_str())});
}
