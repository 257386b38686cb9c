#pragma once
// The one kind of menu item: a picture button. Serves as decoration, as a video button
// (showing one title of a page) and as a navigation button.
#include <cstdint>

#include "MenuTplItem.h"

class CMenuTplItemImgBt : public CMenuTplItem {
public:
    explicit CMenuTplItemImgBt(CMenuTpl* owner) : CMenuTplItem(owner) {}
    ~CMenuTplItemImgBt() override;

    void Draw(wxDC* dc) override;
    // DRAW_TYPE_PICTURE mixes the picture in at (left, top); DRAW_TYPE_HIGHLIGHT and
    // DRAW_TYPE_SELECT draw the picture over 8,8,8 there and then sharpen the whole
    // target once; any other type draws nothing.
    void Draw(CxImage* target, DRAW_TYPE type) override;
    // False when `file` is missing or empty or its picture does not load.
    bool OnCreate(xmlnode_t* element) override;

    // The picture's size (0 without a picture): with left and top, the button's
    // rectangle on the page and in the subpictures.
    int GetWidth() const;
    int GetHeight() const;
    const CxImage* GetImage() const { return m_image; }

    // A picture of the owner's template; null when missing or not decodable. The
    // caller owns it.
    CxImage* LoadImage(const char* name);
    // A file of the owner's template (see IMemFileSystem::ReadFile); null without a store.
    char* ReadFile(const char* name, unsigned* length);

    // Read by the menu pipeline.
    int showvideo = 0;  // nonzero: the button shows its title's motion video
    int v_left = 0, v_top = 0, v_right = 0, v_bottom = 0;  // video rectangle, from left/top
    int video = 0;
    mstring autohide;  // "first" / "last": left out of the first / last menu page
    mstring action;    // "PLAY", "nextmenu", "premenu", "firstmenu", "lastmenu" or a command

    bool m_hasKey = false;
    uint32_t m_keyColour = 0;  // 0x00BBGGRR

private:
    CxImage* m_image = nullptr;
};
