// The menu stage of a build: the titles left after the title stage are split into pages
// of as many titles as the template has video buttons; each page becomes a menu chain.
// Pages are made side by side; motion-menu pages already while the titles convert.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Ac3Track.h"
#include "AuthorScript.h"
#include "CommandSplit.h"
#include "DvdBuild.h"
#include "MediaConvertor.h"
#include "MenuPageRun.h"
#include "ParallelJobs.h"
#include "ParallelProgress.h"
#include "ProjectTexts.h"
#include "xmlnode.h"

namespace {
// A motion page holds a picture decoder open for every video button while its frames are
// written (tens of megabytes for high-definition sources): the pages made side by side are
// few, so that the build's memory stays flat however many pages there are.
const int MOTION_PAGES_AT_ONCE = 2;
}  // namespace

xmlnode_t* DvdBuild::GenerateMenus() {
    newTask(m_menusWeight, ProjectText(TEXT_TASK_MENUS).c_str());
    const int pages = m_project.GetFrames();
    xmlnode menus = NewMenusElement(m_job.videoFormat);

    if (pages > 0 && m_job.hasMenu) {
        std::vector<std::string> names;
        std::vector<int> weights;
        for (int d = 0; d < pages; ++d) {
            names.push_back(
                ProjectText(TEXT_SUBTASK_MENU_PAGE, {wxString::Format("%d", d + 1), wxString::Format("%d", pages)}));
            weights.push_back(dvdSimpleProject::MenuPageWeight(d, pages));
        }
        ParallelProgress board([this](int percent, const char* name) { stepsProgress(percent, name); }, names, weights);
        std::vector<xmlnode_t*> chains;
        if (m_earlyMenus) {
            // Made while the titles converted, from the same list of titles.
            chains = m_earlyMenus->Take();
            CancelEarlyMenus();
            for (int d = 0; d < pages; ++d) board.Finish(d);
        } else {
            PrepareMenuAudio();
            chains = MakeMenuPages(pages, &board);
        }
        bool complete = static_cast<int>(chains.size()) == pages && !IsAborted();
        for (xmlnode_t* chain : chains) complete = complete && chain;
        for (xmlnode_t* chain : chains) {
            if (complete) xmlnode_insert_tag_node(menus, chain);
            xmlnode_free(chain);
        }
        if (!complete) {
            xmlnode_free(menus);
            return nullptr;
        }
    } else {
        AddStartChain(menus, m_jumppad);
    }
    taskProgress(100);
    if (IsAborted()) {
        xmlnode_free(menus);
        return nullptr;
    }
    return menus;
}

std::vector<xmlnode_t*> DvdBuild::MakeMenuPages(int pages, ParallelProgress* board) {
    const std::vector<TitleFile*> titles = m_titles;
    MenuPageRun run(
        [this, pages, &titles, board](int page) {
            xmlnode_t* chain = GenerateMenu(page, pages, titles, board);
            if (board) board->Finish(page);
            return chain;
        },
        pages, m_job.menuSeconds > 0 ? std::min(MOTION_PAGES_AT_ONCE, ParallelJobs::SlotsForMachine())
                                 : ParallelJobs::SlotsForMachine());
    return run.Take();
}

void DvdBuild::StartEarlyMenus() {
    CancelEarlyMenus();
    const int pages = m_project.GetFrames();
    if (!m_job.hasMenu || m_job.menuSeconds <= 0 || pages <= 0) return;
    PrepareTitlesForBuild();
    PrepareMenuAudio();
    m_earlyTitles = m_titles;
    for (TitleFile* title : m_earlyTitles) title->AddRef();
    // Beside the conversions, which keep the cores busy, one page at a time is enough and
    // holds the fewest picture decoders open.
    m_earlyMenus = new MenuPageRun(
        [this, pages](int page) { return GenerateMenu(page, pages, m_earlyTitles, nullptr); }, pages, 1);
}

void DvdBuild::CancelEarlyMenus() {
    if (!m_earlyMenus && m_earlyTitles.empty()) return;
    if (m_earlyMenus) {
        m_pageStop = 1;
        delete m_earlyMenus;  // waits for the pages' tools to end
        m_earlyMenus = nullptr;
        // Pages made later start afresh, unless the user stopped the build meanwhile.
        m_pageStop = 0;
        if (IsAborted()) m_pageStop = 1;
    }
    for (TitleFile* title : m_earlyTitles) title->Release();
    m_earlyTitles.clear();
}

// A motion menu's sound lasts as long as its picture: longer music ends with the picture,
// shorter music (and the shipped silence) is repeated until the picture ends, so that
// when the page starts again both start together and the picture never stands still.
void DvdBuild::PrepareMenuAudio() {
    m_menuAudio = m_job.silenceFile.c_str();
    wxString music;
    if (m_job.menuMusicOn && !m_job.menuMusicPath.empty() && create_menu_music(m_job.menuMusicPath.c_str(), music))
        m_menuAudio = music.utf8_string();
    if (m_job.menuSeconds <= 0) return;
    const std::string fitted = std::string(m_job.tempFolder.c_str()) + "/menu.ac3";
    NoteWorkFiles({fitted});
    // The picture shows one frame more than its seconds.
    const double pictureSeconds = m_job.menuSeconds + static_cast<double>(m_frameRateDen) / m_frameRateNum;
    if (WriteAc3OfLength(m_menuAudio, fitted, pictureSeconds))
        m_menuAudio = fitted;
    else
        printf("run in : PrepareMenuAudio -- The menu sound could not be fitted to the picture.\n");
}

// The music goes into the temporary folder: the template folder may be read-only and is
// shared by every build.
bool DvdBuild::create_menu_music(const char* music, wxString& out) {
    const std::string target = std::string(m_job.tempFolder.c_str()) + "/menu.ac3";
    NoteWorkFiles({target});
    char command[1024];
    const int length = snprintf(command, sizeof command,
                                "\"%s/vidconvert\" -ss \"%s\" -y -i \"%s\" -f ac3 -ac 2 -r 25 -ar 48000 \"%s\" -@",
                                EscapeInsideQuotes(m_job.cmdFolder.c_str()).c_str(), "00:00:00", EscapeInsideQuotes(music ? music : "").c_str(),
                                EscapeInsideQuotes(target).c_str());
    out = wxString::FromUTF8(target.c_str());
    if (length < 0 || length >= static_cast<int>(sizeof command)) {
        printf("run in : create_menu_music -- Command is too long.\n");
        return false;
    }
    MediaConvertor* convertor = new MediaConvertor(nullptr, nullptr);
    convertor->StartChildProcess(wxString::FromUTF8(command), wxString());
    // A stop of the build does not interrupt this short conversion.
    const std::atomic<int> neverStop{0};
    convertor->WaitEnd(&neverStop);
    const bool ok = convertor->IsSucceed();
    delete convertor;
    return ok;
}
