// The menu editor's preview of a template with the user's font, colour, background and
// title. The preview page keeps the picture without its title, so that a changed title
// is drawn again without reloading the template.
#include <wx/image.h>

#include "CxImage.h"
#include "dvdSimpleProject.h"

namespace {

// The editor shows at most this many buttons of each kind.
const int PREVIEW_VIDEO_BUTTONS = 4;
const int PREVIEW_NAV_BUTTONS = 5;

wxImage* WithTitle(CMenuTpl& tpl, const CxImage& page) {
    CxImage picture(page);
    tpl.drawTitle(&picture);
    return CxImage2wxImage(&picture);
}

}  // namespace

wxImage* dvdSimpleProject::create_sefdef_bg() {
    if (LoadMenu_selfdef() != 0) return nullptr;
    const CxImage* background = m_menuTpl.GetBackgroundImage();
    if (!background || !background->IsValid()) return nullptr;
    CxImage picture(*background);
    for (int i = 0; i < PREVIEW_VIDEO_BUTTONS; ++i) {
        CMenuTplItemImgBt* button = m_menuTpl.GetVideoButton(i);
        if (!button) break;
        button->Draw(&picture, DRAW_TYPE_PICTURE);
    }
    for (int i = 0; i < PREVIEW_NAV_BUTTONS; ++i) {
        CMenuTplItemImgBt* button = m_menuTpl.GetNavButton(i);
        if (!button) break;
        button->Draw(&picture, DRAW_TYPE_PICTURE);
    }
    delete m_previewPage;
    m_previewPage = new CxImage(picture);
    return WithTitle(m_menuTpl, picture);
}

wxImage* dvdSimpleProject::RefreshMenuTitle(const char* text) {
    m_menuTpl.SetTitleText(text ? text : "");
    if (!m_previewPage) return nullptr;
    return WithTitle(m_menuTpl, *m_previewPage);
}
