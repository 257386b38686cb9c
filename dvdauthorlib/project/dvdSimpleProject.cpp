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
#include "DvdBuild.h"
#include "FileFacts.h"
#include "FolderPath.h"
#include "TitleFileTexts.h"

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

dvdSimpleProject::~dvdSimpleProject() { delete m_previewPage; }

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

void dvdSimpleProject::SetBurnPercent(int percent) { m_job.burnPercent = percent; }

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

// Without an interval the title gets no marks, also when an earlier build gave it some.
void dvdSimpleProject::SetChapterDurationInTitle(TitleFile* title, int minutes) {
    if (!title) return;
    std::string text;
    for (int b = minutes; minutes > 0 && b < 120; b += minutes) {
        char mark[16];
        snprintf(mark, sizeof mark, "%02d:00", b);
        text += mark;
        if (b + minutes < 120) text += ",";
    }
    title->chaptersText = text.c_str();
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

bool dvdSimpleProject::DeleteDvdFiles(const char* folder) {
    const std::string f = WithoutTrailingSlash(folder);
    if (!IsFolder(f)) return false;
    RemoveMatchingFiles(f + "/VIDEO_TS");
    return true;
}

char* dvdSimpleProject::strupr(char* text) { return TitleTextToUpper(text); }

int dvdSimpleProject::Generate(IdvdGenerateSink* sink, void* /*data*/) {
    DvdBuild build(*this, sink);
    return build.Run();
}

void dvdSimpleProject::Abort() {
    std::lock_guard<std::mutex> hold(m_runLock);
    m_stopAsked = true;
    if (m_running) m_running->Abort();
}

// A stop that came before the build began (while the template loaded, or before the
// generation thread had the build in hand) is kept: the build ends at its first check
// instead of running to its end.
void dvdSimpleProject::Attach(DvdBuild* build) {
    std::lock_guard<std::mutex> hold(m_runLock);
    m_running = build;
    m_failures.clear();
    m_warnings.clear();
    if (m_stopAsked) build->Abort();
}

// The stop was this build's alone: the same project built again starts unstopped.
void dvdSimpleProject::Detach(DvdBuild* build, std::vector<Failure> failures, std::vector<std::string> warnings) {
    std::lock_guard<std::mutex> hold(m_runLock);
    if (m_running != build) return;
    m_running = nullptr;
    m_stopAsked = false;
    m_failures = std::move(failures);
    m_warnings = std::move(warnings);
}

std::vector<dvdSimpleProject::Failure> dvdSimpleProject::FailureReasons() const {
    std::lock_guard<std::mutex> hold(m_runLock);
    return m_running ? m_running->Failures() : m_failures;
}

std::vector<std::string> dvdSimpleProject::BuildWarnings() const {
    std::lock_guard<std::mutex> hold(m_runLock);
    return m_running ? m_running->Warnings() : m_warnings;
}
