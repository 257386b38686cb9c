// The picture button: reading its element and drawing it for the page and the two
// button subpictures.
#include "MenuTplItemImgBt.h"

#include <cstdlib>

#include "CxImage.h"
#include "MemFileSystem.h"
#include "MenuTpl.h"
#include "MenuTplHelpers.h"
#include "xmlnode.h"

CMenuTplItemImgBt::~CMenuTplItemImgBt() { delete m_image; }

void CMenuTplItemImgBt::Draw(wxDC* /*dc*/) {}

bool CMenuTplItemImgBt::OnCreate(xmlnode_t* element) {
    if (!CMenuTplItem::OnCreate(element)) return false;
    uint32_t key = 0;
    if (sscanf_clr(xmlnode_get_attrib(element, "clrkey"), &key)) {
        m_keyColour = key;
        m_hasKey = true;
    }
    const char* file = xmlnode_get_attrib(element, "file");
    if (!file || !*file) return false;
    delete m_image;
    m_image = LoadImage(file);
    // A picture that did not decode is as good as none: the button would draw nothing.
    if (!m_image || !m_image->IsValid()) {
        delete m_image;
        m_image = nullptr;
        return false;
    }
    if (m_hasKey) {
        // A decoded picture has no transparent index; the key only counts with one.
        m_image->SetTransIndex(0);
        m_image->SetTransColor(CxImage::RGBtoRGBQUAD(m_keyColour));
        m_image->AlphaCreate();
    }
    showvideo = xmlnode_get_attrib_int(element, "showvideo", 0);
    autohide = xmlnode_get_attrib(element, "autohide");
    action = xmlnode_get_attrib(element, "action");
    v_left = xmlnode_get_attrib_int(element, "v_left", 0);
    v_top = xmlnode_get_attrib_int(element, "v_top", 0);
    v_right = xmlnode_get_attrib_int(element, "v_right", 0);
    v_bottom = xmlnode_get_attrib_int(element, "v_bottom", 0);
    video = xmlnode_get_attrib_int(element, "video", 0);
    return true;
}

void CMenuTplItemImgBt::Draw(CxImage* target, DRAW_TYPE type) {
    if (!target || !m_image) return;
    if (type == DRAW_TYPE_PICTURE) {
        target->MixNormal(*m_image, KIT_MIX_OVER, left, top, false);
        return;
    }
    if (type != DRAW_TYPE_HIGHLIGHT && type != DRAW_TYPE_SELECT) return;
    // The button's shape: its picture over the subpicture's transparent colour, so that
    // its own transparent parts stay transparent on the disc.
    CxImage shape(*m_image, true, true, true);
    shape.FillSolid(kSubpictureKeyColour);
    shape.MixNormal(*m_image, KIT_MIX_OVER, 0, 0, false);
    target->MixNormal(shape, KIT_MIX_OVER, left, top, false);
    target->UnsharpMask(5.0f, 0.5f, 0);
}

int CMenuTplItemImgBt::GetWidth() const { return m_image ? static_cast<int>(m_image->GetWidth()) : 0; }

int CMenuTplItemImgBt::GetHeight() const { return m_image ? static_cast<int>(m_image->GetHeight()) : 0; }

CxImage* CMenuTplItemImgBt::LoadImage(const char* name) {
    return HelpLoadImage(m_owner ? m_owner->GetFileSystem() : nullptr, name);
}

char* CMenuTplItemImgBt::ReadFile(const char* name, unsigned* length) {
    IMemFileSystem* store = m_owner ? m_owner->GetFileSystem() : nullptr;
    if (!store) {
        if (length) *length = 0;
        return nullptr;
    }
    return store->ReadFile(name, length);
}
