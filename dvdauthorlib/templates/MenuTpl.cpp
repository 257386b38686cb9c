// Loading a template's description into the page model.
#include "MenuTpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "CxImage.h"
#include "MemFileSystem.h"
#include "MenuDisplay.h"
#include "MenuTplHelpers.h"
#include "xmlnode.h"

namespace {

// The centred part of a width x height picture that has the shape `shownAspect` (width
// over height): the picture cut equally at both ends of its long side.
KitRect ShapeKeepingPart(long width, long height, double shownAspect) {
    // A degenerate size or aspect keeps the whole picture.
    if (width <= 0 || height <= 0 || shownAspect <= 0) return KitRect{0, 0, width, height};
    // Picture files have square pixels: their shape is their width over their height.
    if (static_cast<double>(width) / height > shownAspect) {
        // The wide case. A 1920 x 1080 picture at 4/3 keeps lround(1080*4/3) = 1440 columns, with
        // left 240, giving {240,0,1680,1080}. std::min stops rounding from exceeding the width.
        const long kept = std::min(width, std::lround(height * shownAspect));
        const long left = (width - kept) / 2;
        return KitRect{left, 0, left + kept, height};
    }
    // The tall case. A 1000 x 1000 picture keeps lround(1000/(4/3)) = 750 rows, with top 125,
    // giving {0,125,1000,875}.
    const long kept = std::min(height, std::lround(width / shownAspect));
    const long top = (height - kept) / 2;
    return KitRect{0, top, width, top + kept};
}

// `part` of `source` stretched over the whole of `target`.
void StretchPartOver(const CxImage* source, const KitRect& part, CxImage* target) {
    // A part that leaves nothing gives a black page rather than a failure.
    if (part.right <= part.left || part.bottom <= part.top) return;
    // The piece has the part's size. The source is mixed in at the part's corner negated, then the
    // piece is stretched over the target's full size.
    CxImage piece(part.right - part.left, part.bottom - part.top, 32, 0);
    piece.MixNormal(*source, KIT_MIX_OVER, -part.left, -part.top, false);
    piece.StretchImage(target, KitRect{0, 0, target->GetWidth(), target->GetHeight()});
}

}  // namespace

// A BackGround owns its image.
CMenuTpl::BackGround::~BackGround() { delete image; }

// Every template starts as a 720 x 576 PAL page.
CMenuTpl::CMenuTpl() { SetFormat(PAL); }

CMenuTpl::~CMenuTpl() {
    clearItems();
    // The store reference taken in LoadMenu is released here.
    if (m_store) m_store->Release();
    delete m_page;
}

void CMenuTpl::clearItems() {
    for (CMenuTplItem* item : m_items) delete item;
    m_items.clear();
    for (CMenuTplItemImgBt* button : m_videoButtons) delete button;
    m_videoButtons.clear();
    for (CMenuTplItemImgBt* button : m_navButtons) delete button;
    m_navButtons.clear();
}

void CMenuTpl::SetFormat(VideoFormat format) {
    // Any value other than NTSC is treated as PAL.
    if (format != NTSC) format = PAL;
    // With the same format and an existing page, the page and its drawing are kept. Otherwise it
    // is replaced by a new 32-bit buffer of the new height.
    if (format == m_format && m_page) return;
    m_format = format;
    m_width = 720;
    m_height = format == NTSC ? 480 : 576;
    delete m_page;
    m_page = new CxImage(m_width, m_height, 32, 0);
}

bool CMenuTpl::LoadMenu(const char* path, const char* label, VideoFormat format, bool customBackground,
                        const SELFDEF_MENU_STYLE* style, bool redraw) {
    m_problem.clear();
    // Assumed true until loadBackground fails to read a picture.
    m_backgroundLoaded = true;
    // The new store is opened before the old one is released. A null or empty path gives no store,
    // so a failed open leaves m_store null.
    IMemFileSystem* store = (path && *path) ? OpenFileSystem(path) : nullptr;
    if (m_store) m_store->Release();
    m_store = store;
    if (!m_store) {
        NoteProblem("the template cannot be opened");
        return false;
    }
    // The items are cleared only once a store is open. When Menu.xml is then missing, the failure
    // still leaves an empty item list.
    clearItems();
    xmlnode_t* root = HelpLoadNode(m_store, "Menu.xml");
    if (!root) {
        NoteProblem("its Menu.xml is missing or broken");
        return false;
    }
    // Parsing happens in the node overload; the tree is freed whatever it returns.
    const bool loaded = LoadMenu(root, label, format, customBackground, style, redraw);
    xmlnode_free(root);
    return loaded;
}

bool CMenuTpl::LoadMenu(xmlnode_t* root, const char* label, VideoFormat format, bool customBackground,
                        const SELFDEF_MENU_STYLE* style, bool redraw) {
    if (!root) return false;
    m_label = label;
    m_name = xmlnode_get_attrib(root, "name");
    // When the file has no section for the format, only the name, label and page format change,
    // and the load still succeeds.
    xmlnode_t* standard = xmlnode_get_tag(root, format == NTSC ? "NTSC" : "PAL");
    SetFormat(format);
    if (standard) {
        loadBackground(xmlnode_get_tag(standard, "BACKGROUND"), &m_background, customBackground, style);
        loadTitle(xmlnode_get_tag(standard, "TITLE_A"), style);
        if (xmlnode_t* items = xmlnode_get_tag(standard, "ITEMS")) {
            for (xmlnode_t* item = xmlnode_get_tag(items, "ITEM"); item;
                 item = xmlnode_get_nextsibling_byname(item, "ITEM")) {
                // An item that Menu_CreateItem rejects is dropped without noting a problem.
                if (CMenuTplItem* made = Menu_CreateItem(this, item)) m_items.push_back(made);
            }
        }
        loadButtons(xmlnode_get_tag(standard, "VIDEOBTS"), &m_videoButtons);
        loadButtons(xmlnode_get_tag(standard, "NAVBTS"), &m_navButtons);
        sscanf_clr(xmlnode_get_attrib(standard, "bgclr"), &m_frameColour);
    }
    // Drawing is left to the caller unless redraw is asked for.
    if (redraw) Redraw();
    return true;
}

void CMenuTpl::loadTitle(xmlnode_t* node, const SELFDEF_MENU_STYLE* style) {
    if (!node) return;
    const char* align = xmlnode_get_attrib(node, "align");
    // Any align value other than "left" or "right" gives 0.
    m_align = 0;
    if (align && std::strcmp(align, "left") == 0) m_align = 1;
    if (align && std::strcmp(align, "right") == 0) m_align = 2;
    m_titleX = xmlnode_get_attrib_int(node, "x", 0);
    m_titleY = xmlnode_get_attrib_int(node, "y", 0);
    // The style's size and colour replace the template's only when both a style is given and its
    // customFont is set.
    const bool customFont = style && style->customFont;
    m_fontSize = customFont ? style->fontSize : xmlnode_get_attrib_int(node, "fontsize", 40);
    m_titleColour = customFont ? style->fontColour : xmlnode_get_attrib_clr(node, "clr", 0xFFFFFF);
    m_effect = xmlnode_get_attrib(node, "effect");
    // Weight and shadow colour are read only for the "shadow" effect; other effects leave the
    // earlier values in place.
    if (std::strcmp(m_effect.c_str(), "shadow") == 0) {
        m_weight = xmlnode_get_attrib_int(node, "weight", 3);
        m_shadowColour = xmlnode_get_attrib_clr(node, "shadow_clr", 0xFF0000);
    }
}

void CMenuTpl::loadButtons(xmlnode_t* list, std::vector<CMenuTplItemImgBt*>* into) {
    if (!list) return;
    for (xmlnode_t* element = xmlnode_get_tag(list, "BUTTON"); element;
         element = xmlnode_get_nextsibling_byname(element, "BUTTON")) {
        CMenuTplItemImgBt* button = new CMenuTplItemImgBt(this);
        // A button that fails to load is deleted and noted; the buttons after it still load.
        if (button->OnCreate(element)) {
            into->push_back(button);
        } else {
            const char* file = xmlnode_get_attrib(element, "file");
            NoteProblem(std::string("the button picture \"") + (file ? file : "") + "\" cannot be read");
            delete button;
        }
    }
}

void CMenuTpl::loadBackground(xmlnode_t* node, BackGround* background, bool customBackground,
                              const SELFDEF_MENU_STYLE* style) {
    if (!node) return;
    background->file = xmlnode_get_attrib(node, "file");
    background->left = xmlnode_get_attrib_int(node, "left", 0);
    background->top = xmlnode_get_attrib_int(node, "top", 0);
    // The defaults 0, 0, -1, -1 mean the whole picture (see the stretch branch below).
    background->right = xmlnode_get_attrib_int(node, "right", -1);
    background->bottom = xmlnode_get_attrib_int(node, "bottom", -1);
    background->frameWidth = m_width;
    background->frameHeight = m_height;

    CxImage* source = nullptr;
    // The user's picture is used only when the caller asks for it and the style carries one.
    const bool ownPicture = customBackground && style && style->customBackground;
    if (ownPicture) {
        // The user's own picture lies outside the template: read it from the file system.
        const size_t length = strnlen(style->backgroundPath, sizeof style->backgroundPath);
        const mstring path(std::string(style->backgroundPath, length).c_str());
        background->file = path;
        source = HelpLoadImageFile(path.c_str());
    } else {
        source = HelpLoadImage(m_store, background->file.c_str());
    }
    // A picture that cannot be read is replaced by a black page. The flag is cleared and loading
    // goes on, so the template still shows.
    if (!source || !source->IsValid()) {
        NoteProblem(std::string("the background picture \"") + background->file.c_str() +
                    "\" cannot be read: it is missing, damaged, not a picture, or over 32 million pixels");
        m_backgroundLoaded = false;
        delete source;
        source = new CxImage(m_width, m_height, 32, 0);
        source->FillSolid(0);
    }

    // Any earlier background image is replaced.
    delete background->image;
    background->image = new CxImage(m_width, m_height, 32, 0);
    if (ownPicture) {
        // A photo was not drawn for the page: stretched over it, it would show squeezed or
        // widened. It fills the page at its own shape instead, its long side cut equally
        // at both ends; the template's crop, drawn for its own picture, does not apply.
        StretchPartOver(source, ShapeKeepingPart(source->GetWidth(), source->GetHeight(), kMenuDisplayAspect),
                        background->image);
    } else if (background->left == 0 && background->top == 0 && background->right == -1 &&
               background->bottom == -1) {
        // With the default crop the whole picture is stretched over the page, whatever its shape.
        source->StretchImage(background->image, KitRect{0, 0, m_width, m_height});
    } else {
        // Negative left or top clamp to 0; right or bottom of 0 or less mean the picture's edge.
        // On an 800 x 600 picture, left 10, top -5, right 0 and bottom 300 give {10,0,800,300}.
        const long left = background->left < 0 ? 0 : background->left;
        const long top = background->top < 0 ? 0 : background->top;
        const long right = background->right > 0 ? background->right : source->GetWidth();
        const long bottom = background->bottom > 0 ? background->bottom : source->GetHeight();
        StretchPartOver(source, KitRect{left, top, right, bottom}, background->image);
    }
    // The source is freed; only the page-sized background->image is kept.
    delete source;
}
