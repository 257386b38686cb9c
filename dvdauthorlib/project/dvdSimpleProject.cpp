// The project's life, settings and the file helpers the build stages share.
#include "dvdSimpleProject.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "CxImage.h"
#include "FileFacts.h"
#include "FolderPath.h"
#include "TitleFileTexts.h"
#include "dvdAuthorHelpBaseClass.h"

namespace {

// Plain files of `folder` (not recursive) whose names match `pattern`.
std::vector<std::string> MatchingFiles(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    wxDir dir;
    if (!wxDir::Exists(wxString::FromUTF8(folder.c_str())) || !dir.Open(wxString::FromUTF8(folder.c_str())))
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString::FromUTF8(pattern), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(folder + "/" + name.utf8_string());
    return names;
}

// Removes every plain file of `folder` matching "*.*" (the DVD folder's VIDEO_TS, which
// only dvdauthor writes into). A file that cannot be removed is passed over rather than
// searched for again and again.
void RemoveMatchingFiles(const std::string& folder) {
    for (const std::string& path : MatchingFiles(folder, "*.*")) unlink(path.c_str());
}

}  // namespace

dvdSimpleProject::dvdSimpleProject() = default;

dvdSimpleProject::~dvdSimpleProject() {
    CancelEarlyMenus();
    delete m_previewPage;
    std::free(m_deleteList);
    for (TitleVideoAudioFile* part : m_parts) delete part;
    clearHelper();
}

dvdSimpleProject::dvdSimpleProject(const DvdJob& job) : m_job(job) {
    m_job.titles.clear();
    m_menuTpl.SetTitleText(m_job.menuTitle.c_str());
    SetBurnPercent(m_job.burnPercent);
    for (const JobTitle& title : job.titles) m_titles.push_back(title.NewTitleFile());
}

DvdJob dvdSimpleProject::Job() const {
    DvdJob job = m_job;
    job.titles.clear();
    for (const TitleFile* title : m_titles) job.titles.push_back(JobTitle::Of(*title));
    return job;
}

bool dvdSimpleProject::SetDvdFolder(const char* folder) { return m_job.SetDvdFolder(folder); }
bool dvdSimpleProject::SetTempFolder(const char* folder) { return m_job.SetTempFolder(folder); }
void dvdSimpleProject::SetCmdFolder(const char* folder) { m_job.SetCmdFolder(folder); }
void dvdSimpleProject::SetVideoQuality(_VIDEO_QUALITY quality) { m_job.SetVideoQuality(quality); }
void dvdSimpleProject::SetMenuTplPath(const char* path) { m_job.SetMenuTplPath(path); }

void dvdSimpleProject::SetMenuTitle(const char* text) {
    m_job.menuTitle = text ? text : "";
    m_menuTpl.SetTitleText(m_job.menuTitle.c_str());
}

void dvdSimpleProject::SetMenuMusic(bool on, const char* path) { m_job.SetMenuMusic(on, path); }
void dvdSimpleProject::SetMenuFontCustom(bool on, unsigned long colour, int size) {
    m_job.SetMenuFontCustom(on, colour, size);
}
void dvdSimpleProject::SetMenuBackPictureCustom(bool on, const char* path) {
    m_job.SetMenuBackPictureCustom(on, path);
}

void dvdSimpleProject::SetBurnPercent(int percent) {
    m_job.burnPercent = percent;
    m_menusWeight = (500 - 5 * percent) / 70;
    m_conversionWeight = (4500 - 45 * percent) / 70;
    m_authoringWeight = (2000 - 20 * percent) / 70;
}

int dvdSimpleProject::AddTitle(TitleFile* title) {
    title->AddRef();
    m_titles.push_back(title);
    return static_cast<int>(m_titles.size()) - 1;
}

void dvdSimpleProject::DeleteAllVideo() {
    for (TitleFile* title : m_titles) title->Release();
    m_titles.clear();
}

int dvdSimpleProject::GetTotalTitlesDurationInSecond() const {
    int total = 0;
    for (const TitleFile* title : m_titles) total += title->GetDurationToBeConverted();
    return total;
}

int64_t dvdSimpleProject::getFileSize(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

uint64_t dvdSimpleProject::GetFilesSizeInFolder(const char* folder, const char* pattern) {
    uint64_t total = 0;
    for (const std::string& path : MatchingFiles(WithoutTrailingSlash(folder), pattern)) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += static_cast<uint64_t>(st.st_size);
    }
    return total;
}

void dvdSimpleProject::NoteWorkFiles(std::initializer_list<std::string> paths) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    for (const std::string& path : paths)
        if (std::find(m_workFiles.begin(), m_workFiles.end(), path) == m_workFiles.end()) m_workFiles.push_back(path);
}

uint64_t dvdSimpleProject::WorkFilesSize() const {
    std::lock_guard<std::mutex> hold(m_buildLock);
    uint64_t total = 0;
    for (const std::string& path : m_workFiles) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += static_cast<uint64_t>(st.st_size);
    }
    return total;
}

// The temporary folder may be one the user keeps other files in (or even the sources):
// only the files this project noted as its own work files go.
void dvdSimpleProject::DeleteTempFiles() {
    std::lock_guard<std::mutex> hold(m_buildLock);
    for (const std::string& path : m_workFiles) unlink(path.c_str());
    m_workFiles.clear();
}

bool dvdSimpleProject::DeleteDvdFiles(const char* folder) {
    const std::string f = WithoutTrailingSlash(folder);
    if (!IsFolder(f)) return false;
    RemoveMatchingFiles(f + "/VIDEO_TS");
    return true;
}

void dvdSimpleProject::AddToDeleteFile(const char* path) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_deleteList = appendstring_ze(m_deleteList, path);
}

void dvdSimpleProject::DeleteToDeleteFile() {
    if (m_deleteList) {
        for (const char* p = m_deleteList; *p; p += std::strlen(p) + 1) unlink(p);
    }
    std::free(m_deleteList);
    m_deleteList = nullptr;
}

void dvdSimpleProject::KeepRunner(dvdAuthorHelpBaseClass* runner) {
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_runners.push_back(runner);
}

void dvdSimpleProject::clearHelper() {
    for (dvdAuthorHelpBaseClass* runner : m_runners) delete runner;
    m_runners.clear();
}

char* dvdSimpleProject::strupr(char* text) { return TitleTextToUpper(text); }

void dvdSimpleProject::NoteFailure(const std::string& what, const std::string& why) {
    printf("run in : build failure -- %s %s\n", what.c_str(), why.c_str());
    std::lock_guard<std::mutex> hold(m_buildLock);
    m_failures.push_back({what, why});
}

std::vector<dvdSimpleProject::Failure> dvdSimpleProject::FailureReasons() const {
    std::lock_guard<std::mutex> hold(m_buildLock);
    return m_failures;
}

std::string dvdSimpleProject::ToolFailure(const dvdAuthorHelpBaseClass* runner, bool started) {
    if (!runner || !started) return "the program could not be started";
    const std::string said = runner->ToolReason();
    if (!said.empty()) return said;
    const int code = runner->GetExitCode();
    return code == -1 ? std::string("the program was ended by a signal") : "exit code " + std::to_string(code);
}

wxString dvdSimpleProject::TitleName(const TitleFile* title) {
    if (!title) return wxString();
    return wxString::FromUTF8(title->displayName.empty() ? title->path.c_str() : title->displayName.c_str());
}

void dvdSimpleProject::ResetBuildState(IdvdGenerateSink* sink) {
    CancelEarlyMenus();
    {
        std::lock_guard<std::mutex> hold(m_buildLock);
        m_failures.clear();
    }
    m_sink = sink;
    clearHelper();
    std::free(m_deleteList);
    m_deleteList = nullptr;
    const bool ntsc = m_job.videoFormat == NTSC;
    m_frameRateNum = ntsc ? 30000 : 25;
    m_frameRateDen = ntsc ? 1001 : 1;
    m_abort = 0;
    m_titleStop = 0;
    m_pageStop = 0;
    m_total = m_current = m_taskWeight = m_subTaskWeight = m_taskBase = m_subTaskBase = 0;
}
