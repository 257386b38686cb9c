// The whole build: titles, menus, the authoring script, the free-space check and
// dvdauthor into the DVD folder.
//
// A build that does not succeed leaves the DVD folder's VIDEO_TS empty: neither a half
// written folder nor the folder of an earlier build may be taken for this build's result.
// A folder destination is never that DVD folder: the build authors beside it and puts the
// new VIDEO_TS in place as its last step, so the earlier DVD there stays until then.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "AuthorScript.h"
#include "AutoTools.h"
#include "DvdBuild.h"
#include "DvdFolderPlace.h"
#include "FileFacts.h"
#include "ProjectTexts.h"
#include "dvdAuthor.h"
#include "xmlnode.h"

namespace {

const uint64_t MIB = 1048576;

}  // namespace

// The folder the user chose is the one to name in a question or a failure, not the work
// folder beside it.
wxString DvdBuild::ShownDvdFolder() const {
    const std::string& folder = m_job.dvdDestination.empty() ? m_job.dvdFolder : m_job.dvdDestination;
    return wxString::FromUTF8(folder.c_str());
}

int DvdBuild::Run() {
    const bool menuLoaded = m_job.hasMenu && m_project.LoadMenu_selfdef() == 0;
    if (m_titles.empty()) return -1;
    // A failed or stopped build must not leave its work files filling the disk either.
    struct WorkFilesGo {
        DvdBuild* build;
        ~WorkFilesGo() { build->DeleteTempFiles(); }
    } workFilesGo{this};

    m_jumppad = UseJumppad(static_cast<int>(m_titles.size()), m_project.GetTotalTitlesDurationInSecond());
    // The folder of an earlier build goes now, so that a build failing or stopped on the
    // way cannot leave it looking like its own result.
    m_project.DeleteDvdFiles(m_job.dvdFolder.c_str());

    // The user chose a menu: a disc without it is not what was asked for, and finding out
    // only after the titles were converted would waste the whole conversion.
    if (m_job.hasMenu && (!menuLoaded || m_menuTpl.GetVideoButtonCount() <= 0)) {
        printf("run in : Generate -- The menu template \"%s\" cannot be loaded or has no video buttons.\n",
               m_job.menuTplPath.c_str());
        NoteFailure(ProjectText(TEXT_FAILED_TEMPLATE, {wxString::FromUTF8(m_job.menuTplPath.c_str())}),
                    !m_menuTpl.Problem().empty() ? m_menuTpl.Problem()
                    : menuLoaded                 ? std::string("it has no video buttons")
                                                 : std::string("it cannot be loaded"));
        return -17;
    }

    // The user's own background is what the menu was chosen for: a page without it is
    // not the menu asked for.
    if (m_job.hasMenu && m_job.customBackground && !m_menuTpl.BackgroundLoaded()) {
        NoteFailure(ProjectText(TEXT_FAILED_BACKGROUND, {wxString::FromUTF8(m_job.backgroundPath.c_str())}),
                    m_menuTpl.Problem());
        return -17;
    }

    xmlnode root = NewAuthorScript(m_jumppad);
    // Motion-menu pages need only the source files: they are made while the titles convert.
    if (m_job.hasMenu) StartEarlyMenus();
    xmlnode titles = GenerateTitles();
    if (!titles) {
        CancelEarlyMenus();
        xmlnode_free(root);
        return -18;
    }
    AppendTitleset(root, titles, m_job.hasMenu);
    xmlnode_free(titles);

    xmlnode menus = GenerateMenus();
    if (!menus) {
        xmlnode_free(root);
        return -17;
    }
    AppendVmgm(root, menus, m_job.skipMenu);
    xmlnode_free(menus);

    const std::string scriptPath = std::string(m_job.tempFolder.c_str()) + "/author.xml";
    NoteWorkFiles({scriptPath});
    errno = 0;
    const int written = xmlnode_write_file(root, scriptPath.c_str(), true);
    const int writeError = errno;
    xmlnode_free(root);
    if (written != 0) {
        NoteFailure(ProjectText(TEXT_FAILED_WRITE, {wxString::FromUTF8(scriptPath.c_str())}),
                    writeError == ENOSPC ? WriteFailure(writeError, m_job.tempFolder, scriptPath)
                    : writeError       ? std::strerror(writeError)
                                       : "the write failed");
        return -20;
    }

    const std::string authoring = ProjectText(TEXT_TASK_AUTHORING);
    newTask(m_authoringWeight, authoring.c_str());
    newSubTask(100, authoring.c_str());
    AddToDeleteFile(scriptPath.c_str());

    const int authored = AuthorDvdFolder(scriptPath.c_str());
    if (authored != 0) return authored;

    DeleteToDeleteFile();
    if (!IsFolder(m_job.dvdFolder.c_str())) {
        NoteFailure(ProjectText(TEXT_FAILED_AUTHORING, {ShownDvdFolder()}), "the folder is gone");
        return -20;
    }
    if (!m_job.dvdDestination.empty()) {
        // A stop that came as dvdauthor ended still leaves the earlier DVD where it is.
        if (IsAborted()) return -23;
        std::string why;
        if (!PutDvdFolderInPlace(m_job.dvdFolder, m_job.dvdDestination, &why)) {
            NoteFailure(ProjectText(TEXT_FAILED_AUTHORING, {ShownDvdFolder()}), why);
            return -20;
        }
    }
    allTaskEnd();
    clearHelper();
    DeleteTempFiles();
    return 0;
}

int DvdBuild::AuthorDvdFolder(const char* scriptPath) {
    CGenProgress record = ProgressRecord(0, 100);
    auto* author = new dvdAuthor(CGenProgress::progress, &record, 0);
    KeepRunner(author);
    author->SetTelevisionStandard(m_job.videoFormat);
    m_project.DeleteDvdFiles(m_job.dvdFolder.c_str());
    if (!EnsureFreeSpace()) {
        NoteFailure(ProjectText(TEXT_FAILED_NO_SPACE, {ShownDvdFolder()}),
                    std::strerror(ENOSPC));
        return -20;
    }

    int result = 0;
    const bool started = author->Start(m_job.cmdFolder.c_str(), m_job.dvdFolder.c_str(), scriptPath);
    if (!started) {
        result = -20;
    } else {
        author->WaitEnd(&m_abort);
        if (!author->IsSucceed())
            result = -20;
        else if (IsAborted())
            result = -23;
    }
    if (result == -20 && !IsAborted())
        NoteFailure(ProjectText(TEXT_FAILED_AUTHORING, {ShownDvdFolder()}),
                    ToolFailure(author, started, ShownDvdFolder().utf8_string()));
    // Whatever dvdauthor wrote before it failed or was stopped is not a DVD.
    if (result != 0) m_project.DeleteDvdFiles(m_job.dvdFolder.c_str());
    return result;
}

// When the free space cannot be measured the build goes on: dvdauthor itself fails on a
// full volume, and that failure empties the DVD folder.
bool DvdBuild::EnsureFreeSpace() {
    const uint64_t needed = WorkFilesSize();
    for (;;) {
        uint64_t freeBytes = 0;
        const auto measure = m_project.m_measureFreeSpace;
        const int measured = measure ? measure(m_job.dvdFolder.c_str(), &freeBytes)
                                     : AutoFreeSpaceByPath(m_job.dvdFolder.c_str(), &freeBytes);
        if (measured != 0 || needed <= freeBytes) return true;
        const int mib = static_cast<int>(static_cast<uint32_t>(needed / MIB));
        const std::string question =
            ProjectText(TEXT_ASK_NO_SPACE, {ShownDvdFolder(), wxString::Format("%d", mib)});
        if (!m_sink || m_sink->ShowMsgBoxYesNo(question.c_str()) != SINK_ANSWER_YES) return false;
    }
}
