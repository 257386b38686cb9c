#pragma once
// A menu template loaded for one television standard: its background scaled to the
// DVD frame, its title style, its decorations, video buttons and navigation buttons,
// and a page picture of frame size into which a whole page can be drawn.
//
// A template is a read-only zip archive or folder (see MemFileSystem.h) holding
// "Menu.xml" and the pictures it names. Every failure is reported by the result alone;
// nothing is printed. A template is used by one thread at a time (the project's on the
// generation thread during a build); title drawing off the main thread takes the
// toolkit's GUI lock (see EffectText.h).
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MenuTplItemImgBt.h"
#include "SelfDefMenuStyle.h"
#include "VideoTypes.h"
#include "myStrings.h"

class CEffectText;
class CxImage;
class IMemFileSystem;
class wxImage;
struct KitRect;
struct xmlnode_t;

typedef int dvdMenuDrawType;

// The smallest size a menu title is made to fit at; a longer text stays at this size.
constexpr int kSmallestTitlePoints = 8;
// Sets `text`'s font to the largest size up to `chosenPoints` (at least the smallest)
// whose rendering is at most `widthLimit` pixels wide, and returns that size.
int FitTitleFontSize(CEffectText& text, int chosenPoints, int widthLimit);

class CMenuTpl {
public:
    struct BackGround {
        BackGround() = default;
        ~BackGround();
        BackGround(const BackGround&) = delete;
        BackGround& operator=(const BackGround&) = delete;

        CxImage* image = nullptr;  // owned; page size once loaded, null before
        mstring file;
        int left = 0, top = 0, right = -1, bottom = -1;  // the part of the picture used
        int frameWidth = 0, frameHeight = 0;
    };

    // An empty PAL template: 720 x 576 page, no store, no buttons.
    CMenuTpl();
    ~CMenuTpl();
    CMenuTpl(const CMenuTpl&) = delete;
    CMenuTpl& operator=(const CMenuTpl&) = delete;

    // Opens the template at `path` and loads its description for `format`. `style` may
    // override the title's font size and colour and, with `customBackground`, the
    // background picture (then read from the file system by its full path and filling the
    // page at its own shape, cut equally at both ends of its long side); null means no
    // overrides. False when the template cannot be opened (the previous one stays
    // as it was) or its "Menu.xml" is missing or broken (the lists are then empty).
    bool LoadMenu(const char* path, const char* label, VideoFormat format, bool customBackground,
                  const SELFDEF_MENU_STYLE* style, bool redraw);
    // Loads from a parsed description through the store already open. A description
    // without the standard's element still succeeds: only the page size changes.
    bool LoadMenu(xmlnode_t* root, const char* label, VideoFormat format, bool customBackground,
                  const SELFDEF_MENU_STYLE* style, bool redraw);

    // The first thing the last LoadMenu could not use, in words for the user ("its
    // Menu.xml is missing or broken", "the picture ../b.png cannot be read"); empty when
    // everything loaded.
    const std::string& Problem() const { return m_problem; }
    // False when the last load could not read its background picture (the page is then
    // black where it would show).
    bool BackgroundLoaded() const { return m_backgroundLoaded; }

    // A new standard replaces the page picture by one of its size; the same changes nothing.
    void SetFormat(VideoFormat format);
    VideoFormat GetFormat() const { return m_format; }

    // Background, title, decorations, video buttons and navigation buttons into the
    // page picture.
    void Redraw();
    // The title into `target`, a picture of page size, within the page's safe width (nine
    // tenths); nothing without a title text or without the effect "shadow".
    void drawTitle(CxImage* target);
    // Every decoration, DRAW_TYPE_PICTURE, into `target`.
    void drawItems(CxImage* target);
    // The page picture resampled to `rect` and mixed into `target` at its corner.
    void Draw(CxImage* target, const KitRect& rect, dvdMenuDrawType type);

    // Null when `index` is negative or not below the count.
    CMenuTplItemImgBt* GetVideoButton(int index);
    CMenuTplItemImgBt* GetNavButton(int index);
    int GetVideoButtonCount() const { return static_cast<int>(m_videoButtons.size()); }
    int GetNavButtonCount() const { return static_cast<int>(m_navButtons.size()); }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The first decoration of that name, else null.
    CMenuTplItem* GetItem(const char* name);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The open store; null before the first successful open. Owned by the template.
    IMemFileSystem* GetFileSystem() const { return m_store; }
    const char* GetName() const { return m_name.c_str(); }
    const char* GetLabel() const { return m_label.c_str(); }

    // The page title (UTF-8); null gives none.
    void SetTitleText(const char* text) { m_titleText = text; }
    const char* GetTitleText() const { return m_titleText.c_str(); }

    // The background picture (page size), or null when none was loaded. Owned here.
    CxImage* GetBackgroundImage() const { return m_background.image; }
    const BackGround& GetBackground() const { return m_background; }
    // The picture Redraw draws into; always of page size. Owned here.
    CxImage* GetPageImage() const { return m_page; }

    // The button subpictures' colours (0x00BBGGRR) and alpha.
    uint32_t GetHighlightColour() const { return m_highlightColour; }
    int GetHighlightAlpha() const { return m_highlightAlpha; }
    uint32_t GetSelectColour() const { return m_selectColour; }
    int GetSelectAlpha() const { return m_selectAlpha; }
    uint32_t GetFrameColour() const { return m_frameColour; }

    // A template's preview picture, decoded from memory, and optionally its display
    // name and `TITLE` volume text, copied cut to the buffers' sizes and terminated.
    // `scratchFolder` must name an existing folder, although nothing is written there.
    // Null when there is no preview. The caller owns the result.
    static wxImage* GetPreviewImage(const wxString& scratchFolder, const char* path, char* name,
                                    int nameSize, char* volume, int volumeSize);
    // One picture of a template as a toolkit image, decoded from memory; `folder` is
    // not used. Null when missing or not decodable. The caller owns the result.
    static wxImage* LoadwxImage(const wxString& folder, IMemFileSystem* store, const char* name);

    // The title style, read by the title drawing (public for the menu editor's preview).
    mstring m_titleText;
    int m_titleX = 0, m_titleY = 0;
    int m_align = 0;  // 0 centre, 1 left, 2 right
    mstring m_effect;
    int m_fontSize = 40;
    uint32_t m_titleColour = 0xFFFFFF;
    int m_weight = 3;
    uint32_t m_shadowColour = 0xFF0000;

private:
    void clearItems();
    void NoteProblem(const std::string& problem) {
        if (m_problem.empty()) m_problem = problem;
    }
    std::string m_problem;
    bool m_backgroundLoaded = true;
    void loadBackground(xmlnode_t* node, BackGround* background, bool customBackground,
                        const SELFDEF_MENU_STYLE* style);
    void loadTitle(xmlnode_t* node, const SELFDEF_MENU_STYLE* style);
    void loadButtons(xmlnode_t* list, std::vector<CMenuTplItemImgBt*>* into);

    mstring m_label;
    int m_width = 720;
    int m_height = 576;
    VideoFormat m_format = NTSC;  // the constructor switches to PAL, making the page
    BackGround m_background;
    std::vector<CMenuTplItem*> m_items;
    std::vector<CMenuTplItemImgBt*> m_videoButtons;
    std::vector<CMenuTplItemImgBt*> m_navButtons;
    IMemFileSystem* m_store = nullptr;
    mstring m_name;
    CxImage* m_page = nullptr;
    uint32_t m_frameColour = 0x0000FF;
    uint32_t m_highlightColour = 0xFF0000;  // blue
    int m_highlightAlpha = 125;
    uint32_t m_selectColour = 0x0000FF;  // red
    int m_selectAlpha = 125;
};
