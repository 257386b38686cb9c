// The item base and the factory of decorations by type.
#include "MenuTplItem.h"

#include <cstdlib>
#include <cstring>

#include "MenuTplItemImgBt.h"
#include "xmlnode.h"

namespace {

// An attribute that is present and not empty.
const char* Given(xmlnode_t* element, const char* name) {
    // An empty attribute counts as absent, so left="" leaves the coordinate at 0.
    const char* value = xmlnode_get_attrib(element, name);
    return (value && *value) ? value : nullptr;
}

// One registered decoration: the type text to match, the class name, and the factory that builds
// it.
struct ItemKind {
    const char* type;
    const char* className;
    CMenuTplItem* (*create)(CMenuTpl*, xmlnode_t*);
};

// The all-null entry ends the scan in Menu_CreateItem.
const ItemKind gCustomControls[] = {
    {"btn::img", "CMenuTplItemImgBt", &MenuTplItemCreate<CMenuTplItemImgBt>::Create},
    {nullptr, nullptr, nullptr},
};

}  // namespace

bool CMenuTplItem::OnCreate(xmlnode_t* element) {
    // Everything is reset first, so any coordinate the element does not give is 0.
    left = top = right = bottom = 0;
    name = xmlnode_get_attrib(element, "name");
    leftText = xmlnode_get_attrib(element, "left");
    topText = xmlnode_get_attrib(element, "top");
    rightText = xmlnode_get_attrib(element, "right");
    bottomText = xmlnode_get_attrib(element, "bottom");
    widthText = xmlnode_get_attrib(element, "width");
    heightText = xmlnode_get_attrib(element, "height");
    if (const char* v = Given(element, "left")) left = std::atoi(v);
    if (const char* v = Given(element, "right")) right = std::atoi(v);
    if (const char* v = Given(element, "top")) top = std::atoi(v);
    if (const char* v = Given(element, "bottom")) bottom = std::atoi(v);
    // width and height are applied after right and bottom, so they win. Example: left=100,
    // right=300, width=50 gives right=150. Non-numeric text reads as 0 through atoi.
    if (const char* v = Given(element, "width")) right = left + std::atoi(v);
    if (const char* v = Given(element, "height")) bottom = top + std::atoi(v);
    return true;
}

CMenuTplItem* Menu_CreateItem(CMenuTpl* owner, xmlnode_t* element) {
    const char* type = xmlnode_get_attrib(element, "type");
    if (!type) return nullptr;
    // Types must match exactly, including case. The first matching entry builds the item; an
    // unknown type gives null.
    for (const ItemKind* kind = gCustomControls; kind->type; ++kind) {
        if (std::strcmp(kind->type, type) == 0) return kind->create(owner, element);
    }
    return nullptr;
}
