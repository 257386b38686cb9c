#pragma once
// The elements of a menu page other than its background and title: pictures from the
// template placed on the page. A template (CMenuTpl) makes them while it loads, keeps
// each in exactly one of its lists and deletes them; they are used by the thread that
// uses their template.
#include <cstdint>

#include "myStrings.h"

class CMenuTpl;
class CxImage;
class wxDC;
struct KitRect;
struct xmlnode_t;

// How an item draws itself into a page-size picture. Plain ints so that callers may
// pass the numbers the menu pipeline stores.
typedef int DRAW_TYPE;
enum {
    DRAW_TYPE_PICTURE = 0,    // the item's own picture, for the page
    DRAW_TYPE_HIGHLIGHT = 2,  // its shape over 8,8,8, for the highlight subpicture
    DRAW_TYPE_SELECT = 3,     // the same shape, for the select subpicture
};

// The colour every subpicture starts from and that stays transparent on the disc;
// item shapes are drawn over it.
constexpr uint32_t kSubpictureKeyColour = 0x080808;

class CMenuTplItem {
public:
    CMenuTplItem() = default;  // without an owner; not used by the system
    explicit CMenuTplItem(CMenuTpl* owner) : m_owner(owner) {}
    virtual ~CMenuTplItem() = default;
    CMenuTplItem(const CMenuTplItem&) = delete;
    CMenuTplItem& operator=(const CMenuTplItem&) = delete;

    virtual void Draw(wxDC* dc) = 0;
    // Draws into `target`, a picture of page size.
    virtual void Draw(CxImage* target, DRAW_TYPE type) = 0;
    virtual void OnSize(const KitRect& /*rect*/) {}
    // The `name` attribute; null when the element had none.
    virtual const char* GetName() const { return name.m_sString; }
    // Reads the rectangle and the name from the element. False: the item is unusable
    // and its owner deletes it.
    virtual bool OnCreate(xmlnode_t* element);

    CMenuTpl* m_owner = nullptr;
    // The attribute texts as written.
    mstring leftText, topText, rightText, bottomText, widthText, heightText;
    // Page pixels, top-left origin.
    int left = 0, top = 0, right = 0, bottom = 0;
    mstring name;
};

// Adds a factory to an item class: Create makes a T owned by `owner` from `element`,
// or null (and nothing left behind) when the element does not describe a usable item.
template <class T>
class MenuTplItemCreate : public T {
public:
    explicit MenuTplItemCreate(CMenuTpl* owner) : T(owner) {}
    static CMenuTplItem* Create(CMenuTpl* owner, xmlnode_t* element) {
        T* item = new MenuTplItemCreate<T>(owner);
        if (item->OnCreate(element)) return item;
        delete item;
        return nullptr;
    }
};

// A decoration made by the element's `type`; null for a missing or unknown type or an
// unusable element. The caller (the template) owns the result.
CMenuTplItem* Menu_CreateItem(CMenuTpl* owner, xmlnode_t* element);
