// The project's template as a build reads it: the user's style loaded into it, and the
// pages its video buttons split the titles into.
#include <cstdio>
#include <cstring>

#include "dvdSimpleProject.h"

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

int dvdSimpleProject::LoadMenu_selfdef() {
    SELFDEF_MENU_STYLE style;
    if (m_job.customFont) {
        style.customFont = true;
        style.fontSize = m_job.fontSize;
        style.fontColour = m_job.fontColour;
    }
    if (m_job.customBackground) {
        style.customBackground = true;
        // A path that does not fit is refused rather than cut to another file's name.
        if (std::strlen(m_job.backgroundPath.c_str()) >= sizeof style.backgroundPath) {
            printf("run in : LoadMenu_selfdef -- Background picture path is too long.\n");
            style.customBackground = false;
        } else {
            std::strcpy(style.backgroundPath, m_job.backgroundPath.c_str());
        }
    }
    return m_menuTpl.LoadMenu(m_job.menuTplPath.c_str(), "", m_job.videoFormat, true, &style, false) ? 0 : -1;
}
