#pragma once
// What one menu page shows: the page picture with its buttons, decorations and title, the
// three button subpictures (base, highlight, select) and the buttons' entries in the
// page's chain and in spumux's subpicture description. Runs no tool: the video buttons'
// rectangles go to the motion-menu encoder the caller runs.
//
// Used on the generation thread only, for one page.
#include <string>
#include <vector>

#include "CxImage.h"
#include "MenuTpl.h"
#include "TitleFile.h"

class dvdMenuMpegCreate;
struct xmlnode_t;

class MenuPageLayout {
public:
    // The page picture starts as a copy of the template's background (black without one);
    // the subpictures start as 8,8,8 everywhere.
    explicit MenuPageLayout(CMenuTpl& tpl);

    // Draws the video buttons for titles first .. first + count - 1 and names them 1 ..
    // count. A button with `showvideo` plays its title in the encoder and gets a white
    // frame in the highlight and select pictures; a disabled title gets no entry (its
    // number stays unused). Returns the last name given out (count).
    int AddVideoButtons(const std::vector<TitleFile*>& titles, int first, int count, dvdMenuMpegCreate* encoder,
                        xmlnode_t* pgc, xmlnode_t* spu);
    // Draws the navigation buttons of page `page` of `pages` in template order and names
    // them from lastName + 1. Buttons hidden on this page are left out.
    void AddNavigationButtons(int page, int pages, int lastName, xmlnode_t* pgc, xmlnode_t* spu);
    // Decorations and title into the page picture, once all buttons are drawn.
    void FinishPage();
    // Colours the subpictures and writes them as PNG files. False when one cannot be written.
    bool SaveSubpictures(const std::string& basePath, const std::string& highlightPath,
                         const std::string& selectPath);

    CxImage& PagePicture() { return m_page; }

private:
    void DrawButton(CMenuTplItemImgBt* button);

    CMenuTpl& m_tpl;
    CxImage m_page;
    CxImage m_base, m_highlight, m_select;
};

// The part of a video button's rectangle that shows a title's picture at its own shape:
// as large as fits, centred, with even edges (the frame's chroma is halved). `pictureAspect`
// is the picture's shown width over its height, `pixelAspect` the width of one pixel of the
// menu frame over its height; the whole rectangle when either is not above 0.
KitRect FitPictureInButton(const KitRect& box, double pictureAspect, double pixelAspect);
// A title's picture as shown: its width over its height, pixel shape counted; 0 unknown.
double ShownPictureAspect(const av_info_s& info);

// The command of a navigation button with `action` on page `page` (from 0) of `pages`:
// "PLAY" plays the first title, "nextmenu", "premenu", "firstmenu" and "lastmenu" jump to
// that page (exact names), any other action is the command as written, and none gives an
// empty command. False when the button must be left out: dvdauthor refuses a jump to a
// menu before the first or after the last.
bool MenuNavigationCommand(const char* action, int page, int pages, mstring& command);

// The subpicture description spumux reads: <subpictures><stream><spu>; returns the root
// and sets *spu. The caller frees the root.
xmlnode_t* NewSubpictureDescription(xmlnode_t** spu);
// The spu's attributes: start, the three pictures, the transparent 8,8,8, forced.
void SetSubpictureFiles(xmlnode_t* spu, const std::string& basePath, const std::string& highlightPath,
                        const std::string& selectPath);
