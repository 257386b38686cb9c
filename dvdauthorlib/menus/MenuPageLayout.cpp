/*
 * Lays out one menu page from its template in four pictures: the visible page (the template's
 * background, or a blank of the template's size) and three subpicture layers that start wholly in
 * the key colour. GenerateMenu calls the constructor, AddVideoButtons, AddNavigationButtons,
 * FinishPage and SaveSubpictures in that order, under its layout lock. Each button drawn is also
 * written to the dvdauthor chain as a command and to the spumux description as a rectangle, both
 * under the same one-based name. The free functions fit a title's picture inside a video button
 * and turn a navigation action into a DVD command.
 */
#include "MenuPageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "MenuDisplay.h"
#include "dvdMenuMpegCreate.h"
#include "xmlnode.h"

namespace {

const uint32_t WHITE = 0xFFFFFF;
const uint32_t BLACK = 0x000000;
// The video buttons' frames in the subpictures reach this far beyond the video.
const int VIDEO_FRAME_MARGIN = 3;

// The layers start all key colour so that ColourAndSave can treat any other pixel as drawn.
CxImage KeyColourPicture(long width, long height) {
    CxImage picture(width, height, 32, 0);
    picture.FillSolid(kSubpictureKeyColour);
    return picture;
}

std::string Number(long n) { return std::to_string(n); }

// The shape of one page pixel: kMenuDisplayAspect times height over width, so a 720×480 page gives
// kMenuDisplayAspect × 2/3; 0 for an empty page, which leaves FitPictureInButton's box unchanged.
double MenuPixelAspect(const CxImage& page) {
    const double width = static_cast<double>(page.GetWidth()), height = static_cast<double>(page.GetHeight());
    return width > 0 && height > 0 ? kMenuDisplayAspect * height / width : 0;
}

// Floors, then clears the low bit to reach the even number at or below: 7.6 gives 6, 8.2 gives 8,
// -3 gives -4.
long EvenDown(double value) {
    const long whole = static_cast<long>(std::floor(value));
    return whole - (whole & 1);
}

// A null or empty command leaves the button with no command text.
void AddChainButton(xmlnode_t* pgc, int name, const char* command) {
    xmlnode_t* button = xmlnode_insert_tag(pgc, "button");
    xmlnode_put_attrib(button, "name", Number(name).c_str());
    if (command && *command) xmlnode_insert_cdata(button, command, -1);
}

void AddSubpictureButton(xmlnode_t* spu, int name, CMenuTplItemImgBt* button) {
    xmlnode_t* b = xmlnode_insert_tag(spu, "button");
    xmlnode_put_attrib(b, "name", Number(name).c_str());
    xmlnode_put_attrib(b, "x0", Number(button->left).c_str());
    xmlnode_put_attrib(b, "y0", Number(button->top).c_str());
    // x1 and y1 are left plus width and top plus height.
    xmlnode_put_attrib(b, "x1", Number(button->left + button->GetWidth()).c_str());
    xmlnode_put_attrib(b, "y1", Number(button->top + button->GetHeight()).c_str());
}

// Every pixel not in the key colour, that is everything a button drew, takes the layer's colour;
// one alpha value is then set over the whole picture.
bool ColourAndSave(CxImage* picture, uint32_t colour, int alpha, const std::string& path) {
    picture->ReplaceClr(kSubpictureKeyColour, colour, false);
    picture->AlphaCreate();
    picture->AlphaSet(static_cast<uint8_t>(alpha));
    return picture->Save(path.c_str(), KIT_FORMAT_PNG);
}

}  // namespace

// The three layers read m_page's size, so m_page must be declared before them in the class.
MenuPageLayout::MenuPageLayout(CMenuTpl& tpl)
    : m_tpl(tpl),
      m_page(tpl.GetBackgroundImage() ? CxImage(*tpl.GetBackgroundImage())
                                      : CxImage(tpl.GetWidth(), tpl.GetHeight(), 32, 0)),
      m_base(KeyColourPicture(m_page.GetWidth(), m_page.GetHeight())),
      m_highlight(KeyColourPicture(m_page.GetWidth(), m_page.GetHeight())),
      m_select(KeyColourPicture(m_page.GetWidth(), m_page.GetHeight())) {}

// The base layer is never drawn into, so it stays the key colour throughout.
void MenuPageLayout::DrawButton(CMenuTplItemImgBt* button) {
    button->Draw(&m_page, DRAW_TYPE_PICTURE);
    button->Draw(&m_highlight, DRAW_TYPE_HIGHLIGHT);
    button->Draw(&m_select, DRAW_TYPE_SELECT);
}

// Button i shows title index first+i and jumps to title first+i+1; a template with fewer video
// buttons than count ends the loop. A showing button whose title is disabled is drawn but gets no
// video, frame, command or spumux rectangle, and the returned count still includes it.
int MenuPageLayout::AddVideoButtons(const std::vector<TitleFile*>& titles, int first, int count,
                                    dvdMenuMpegCreate* encoder, xmlnode_t* pgc, xmlnode_t* spu) {
    for (int i = 0; i < count; ++i) {
        CMenuTplItemImgBt* button = m_tpl.GetVideoButton(i);
        if (!button) break;
        DrawButton(button);
        if (button->showvideo != 0) {
            const TitleFile* title = titles[static_cast<size_t>(first + i)];
            if (!title->enabled) continue;
            const KitRect video = {button->left + button->v_left, button->top + button->v_top,
                                   button->left + button->v_right, button->top + button->v_bottom};
            // The title's picture keeps its shape inside the button; the rest of the
            // button's picture area shows black bars.
            const KitRect shown = FitPictureInButton(video, ShownPictureAspect(title->info), MenuPixelAspect(m_page));
            // The whole video area goes black first; the fitted picture covers only part of it,
            // leaving the bars.
            m_page.FillSolid(BLACK, video);
            encoder->AddVideo(title->path.c_str(), shown.left, shown.top, shown.right, shown.bottom,
                              title->menuVideoStart, title->menuVideoLength);
            const KitRect frame = {video.left - VIDEO_FRAME_MARGIN, video.top - VIDEO_FRAME_MARGIN,
                                   video.right + VIDEO_FRAME_MARGIN, video.bottom + VIDEO_FRAME_MARGIN};
            // The white frame goes on the highlight and select layers only, three pixels beyond
            // the video.
            m_highlight.FillSolid(WHITE, frame);
            m_select.FillSolid(WHITE, frame);
        }
        char command[64];
        snprintf(command, sizeof command, "jump %s title %d;", "", first + i + 1);
        AddChainButton(pgc, i + 1, command);
        AddSubpictureButton(spu, i + 1, button);
    }
    return count;
}

// Names continue from lastName. A button with autohide "first" is left off the first page and one
// with "last" off the last page; a button whose action gives no command is not drawn at all.
void MenuPageLayout::AddNavigationButtons(int page, int pages, int lastName, xmlnode_t* pgc, xmlnode_t* spu) {
    int name = lastName;
    for (int n = 0; n < m_tpl.GetNavButtonCount(); ++n) {
        CMenuTplItemImgBt* button = m_tpl.GetNavButton(n);
        const char* autohide = button->autohide.c_str();
        if (page == 0 && std::strcmp(autohide, "first") == 0) continue;
        if (page == pages - 1 && std::strcmp(autohide, "last") == 0) continue;
        mstring command;
        if (!MenuNavigationCommand(button->action.c_str(), page, pages, command)) continue;
        DrawButton(button);
        ++name;
        AddChainButton(pgc, name, command.c_str());
        AddSubpictureButton(spu, name, button);
    }
}

// Items and title are drawn after the buttons, so they come out on top.
void MenuPageLayout::FinishPage() {
    m_tpl.drawItems(&m_page);
    m_tpl.drawTitle(&m_page);
}

// All three saves are attempted even when an earlier one fails; true only when all succeed.
bool MenuPageLayout::SaveSubpictures(const std::string& basePath, const std::string& highlightPath,
                                     const std::string& selectPath) {
    const bool highlight =
        ColourAndSave(&m_highlight, m_tpl.GetHighlightColour(), m_tpl.GetHighlightAlpha(), highlightPath);
    const bool select = ColourAndSave(&m_select, m_tpl.GetSelectColour(), m_tpl.GetSelectAlpha(), selectPath);
    // The base keeps 8,8,8 everywhere and no alpha: spumux makes it transparent.
    const bool base = m_base.Save(basePath.c_str(), KIT_FORMAT_PNG);
    return base && highlight && select;
}

// Centres the picture in the box with its shape kept and even edges. For a 200×100 box with
// picture and pixel aspect 1: fitWidth 100, left EvenDown(51) = 50, top 0, right min(200, 50 +
// EvenDown(101)) = 150, bottom 100. Adding 1 before EvenDown picks a nearby even value; the min
// and max keep the result inside the box. Any zero or negative input returns the box unchanged.
KitRect FitPictureInButton(const KitRect& box, double pictureAspect, double pixelAspect) {
    const double width = static_cast<double>(box.right - box.left);
    const double height = static_cast<double>(box.bottom - box.top);
    if (pictureAspect <= 0 || pixelAspect <= 0 || width <= 0 || height <= 0) return box;
    double fitWidth = width, fitHeight = height;
    if (width * pixelAspect / height > pictureAspect)
        fitWidth = height * pictureAspect / pixelAspect;  // bars left and right
    else
        fitHeight = width * pixelAspect / pictureAspect;  // bars above and below
    KitRect fitted;
    fitted.left = EvenDown(box.left + (width - fitWidth) / 2 + 1);
    fitted.top = EvenDown(box.top + (height - fitHeight) / 2 + 1);
    fitted.right = std::min(box.right, fitted.left + EvenDown(fitWidth + 1));
    fitted.bottom = std::min(box.bottom, fitted.top + EvenDown(fitHeight + 1));
    fitted.left = std::max(fitted.left, box.left);
    fitted.top = std::max(fitted.top, box.top);
    return fitted;
}

// Width times sample aspect over height: 720×480 with sample aspect 32/27 gives about 1.78;
// without a sample aspect, pixels count as square.
double ShownPictureAspect(const av_info_s& info) {
    if (info.first_width <= 0 || info.first_height <= 0) return 0;
    const double pixel = info.first_sar_num > 0 && info.first_sar_den > 0
                             ? static_cast<double>(info.first_sar_num) / info.first_sar_den
                             : 1.0;
    return info.first_width * pixel / info.first_height;
}

// Menu numbers are one-based: on page index 0, "nextmenu" gives "jump menu 2;". False drops the
// button: "nextmenu" on the last page, "premenu" on the first. An empty action gives an empty
// command and true; an unknown action becomes the command as it stands.
bool MenuNavigationCommand(const char* action, int page, int pages, mstring& command) {
    char text[64];
    command = "";
    if (!action || !*action) return true;
    if (std::strcmp(action, "PLAY") == 0) {
        snprintf(text, sizeof text, "jump %s title %d;", "", 1);
    } else if (std::strcmp(action, "nextmenu") == 0) {
        if (page + 2 > pages) return false;
        snprintf(text, sizeof text, "jump menu %d;", page + 2);
    } else if (std::strcmp(action, "premenu") == 0) {
        if (page < 1) return false;
        snprintf(text, sizeof text, "jump menu %d;", page);
    } else if (std::strcmp(action, "firstmenu") == 0) {
        snprintf(text, sizeof text, "jump menu %d;", 1);
    } else if (std::strcmp(action, "lastmenu") == 0) {
        snprintf(text, sizeof text, "jump menu %d;", pages);
    } else {
        command = action;
        return true;
    }
    command = text;
    return true;
}

// Builds subpictures/stream/spu and hands the spu node back through the pointer, inside the
// returned tree.
xmlnode_t* NewSubpictureDescription(xmlnode_t** spu) {
    xmlnode_t* root = xmlnode_new_tag("subpictures");
    *spu = xmlnode_insert_tag(xmlnode_insert_tag(root, "stream"), "spu");
    return root;
}

void SetSubpictureFiles(xmlnode_t* spu, const std::string& basePath, const std::string& highlightPath,
                        const std::string& selectPath) {
    char transparent[8];
    // Gives the text "080808", matching the colour the base layer keeps, so spumux shows the base
    // as transparent.
    snprintf(transparent, sizeof transparent, "%02X%02X%02X", 8, 8, 8);
    xmlnode_put_attrib(spu, "start", "00:00:00.00");
    xmlnode_put_attrib(spu, "image", basePath.c_str());
    xmlnode_put_attrib(spu, "highlight", highlightPath.c_str());
    xmlnode_put_attrib(spu, "select", selectPath.c_str());
    xmlnode_put_attrib(spu, "transparent", transparent);
    xmlnode_put_attrib(spu, "force", "yes");
}
