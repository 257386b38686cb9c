// The menu stage of a build: the titles left after the title stage are split into pages
// of as many titles as the template has video buttons; each page becomes a menu chain.
#include <cstdio>
#include <cstring>
#include <string>

#include "AuthorScript.h"
#include "CommandSplit.h"
#include "MediaConvertor.h"
#include "ProjectTexts.h"
#include "dvdSimpleProject.h"
#include "xmlnode.h"

int dvdSimpleProject::GetFrames() {
    const int buttons = m_menuTpl.GetVideoButtonCount();
    if (buttons <= 0) return 0;
    const int titles = static_cast<int>(m_titles.size());
    return (titles + buttons - 1) / buttons;
}

int dvdSimpleProject::MenuPageWeight(int page, int pages) {
    if (pages <= 0) return 0;
    const int weight = 100 / pages;
    // The last page takes what the equal shares leave over.
    if (page == pages - 1 && pages * weight != 100) return 100 - (pages - 1) * weight;
    return weight;
}

xmlnode_t* dvdSimpleProject::GenerateMenus() {
    newTask(m_menusWeight, ProjectText(TEXT_TASK_MENUS).c_str());
    const int pages = GetFrames();
    xmlnode menus = NewMenusElement(m_videoFormat);

    if (pages > 0 && m_hasMenu) {
        for (int d = 0; d < pages && !IsAborted(); ++d) {
            const std::string name =
                ProjectText(TEXT_SUBTASK_MENU_PAGE, {wxString::Format("%d", d + 1), wxString::Format("%d", pages)});
            newSubTask(MenuPageWeight(d, pages), name.c_str());
            xmlnode pgc = GenerateMenu(d);
            if (!pgc) {
                xmlnode_free(menus);
                return nullptr;
            }
            xmlnode_insert_tag_node(menus, pgc);
            xmlnode_free(pgc);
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

int dvdSimpleProject::LoadMenu_selfdef() {
    SELFDEF_MENU_STYLE style;
    if (m_customFont) {
        style.customFont = true;
        style.fontSize = m_fontSize;
        style.fontColour = m_fontColour;
    }
    if (m_customBackground) {
        style.customBackground = true;
        // A path that does not fit is refused rather than cut to another file's name.
        if (std::strlen(m_backgroundPath.c_str()) >= sizeof style.backgroundPath) {
            printf("run in : LoadMenu_selfdef -- Background picture path is too long.\n");
            style.customBackground = false;
        } else {
            std::strcpy(style.backgroundPath, m_backgroundPath.c_str());
        }
    }
    return m_menuTpl.LoadMenu(m_menuTplPath.c_str(), "", m_videoFormat, true, &style, false) ? 0 : -1;
}

// The music goes into the temporary folder: the template folder may be read-only and is
// shared by every build.
bool dvdSimpleProject::create_menu_music(const char* music, wxString& out) {
    const std::string target = std::string(m_tempFolder.c_str()) + "/menu.ac3";
    NoteWorkFiles({target});
    char command[1024];
    const int length = snprintf(command, sizeof command,
                                "\"%s/vidconvert\" -ss \"%s\" -y -i \"%s\" -f ac3 -ac 2 -r 25 -ar 48000 \"%s\" -@",
                                m_cmdFolder.c_str(), "00:00:00", EscapeInsideQuotes(music ? music : "").c_str(),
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
