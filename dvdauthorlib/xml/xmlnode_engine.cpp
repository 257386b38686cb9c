// The authoring engine's own shortcuts on the XML tree.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xmlnode.h"

int xmlnode_get_attrib_int(xmlnode node, const char* name, int defaultValue) {
    const char* value = xmlnode_get_attrib(node, name);
    if (!value || !*value) return defaultValue;
    // atoi reads a leading number and ignores the rest, so "12px" gives 12; text without a leading
    // number gives 0, not the default.
    return std::atoi(value);
}

xmlnode xmlnode_put_attrib_int(xmlnode node, const char* name, int value) {
    // 16 bytes hold any 32-bit int, the longest being "-2147483648" with its NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return xmlnode_put_attrib(node, name, text);
}

uint32_t xmlnode_get_attrib_clr(xmlnode node, const char* name, uint32_t defaultValue) {
    const char* value = xmlnode_get_attrib(node, name);
    int red, green, blue;
    if (!value || std::sscanf(value, "%d,%d,%d", &red, &green, &blue) != 3) return defaultValue;
    // Red goes in the low byte and blue in bits 16 to 23; each number keeps only its low 8 bits.
    // Example: "255,128,0" gives 0x000080FF, and 256 gives 0.
    return (static_cast<uint32_t>(red) & 0xFF) | (static_cast<uint32_t>(green) & 0xFF) << 8 |
           (static_cast<uint32_t>(blue) & 0xFF) << 16;
}

xmlnode xmlnode_get_nextsibling_byname(xmlnode node, const char* name) {
    if (!node || !name) return nullptr;
    for (xmlnode next = node->next; next; next = next->next) {
        // Text siblings are skipped; element names must match exactly.
        if (next->type != NTYPE_CDATA && j_strcmp(next->name, name) == 0) return next;
    }
    return nullptr;
}

xmlnode xmlnode_insert_tag_with_attrib(xmlnode parent, const char* name, const char* attrName,
                                       const char* attrValue) {
    // With a null parent or name no element is made, and put_attrib on null also returns null, so
    // the result is null.
    xmlnode element = xmlnode_insert_tag(parent, name);
    xmlnode_put_attrib(element, attrName, attrValue);
    return element;
}

xmlnode xmlnode_insert_tag_with_data(xmlnode parent, const char* name, const char* text) {
    xmlnode element = xmlnode_insert_tag(parent, name);
    // A null text leaves the element without children; an empty text still adds a text node of
    // length 0.
    xmlnode_insert_cdata(element, text, -1);
    return element;
}

xmlnode xmlnode_insert_tag_with_node(xmlnode parent, const char* name, xmlnode node) {
    xmlnode element = xmlnode_insert_tag(parent, name);
    xmlnode_insert_node(element, node);
    return element;
}
