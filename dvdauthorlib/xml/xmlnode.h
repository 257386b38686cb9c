#pragma once
// A small XML tree. Every node of a tree lives in the pool of its root and the tree
// is freed as a whole (xmlnode_free on any of its nodes); every node and text handed
// out by a tree is invalid afterwards. A tree is built, read and written on one
// thread. A null node argument gives a null or neutral result everywhere.
//
// An element's children (elements and texts, in document order) and its attributes
// (in insertion order) are two separate doubly linked lists. Adjacent text children
// can exist (the parser delivers text in chunks); they are merged when first read.
#include <cstdint>

#include "pool.h"

enum {
    NTYPE_TAG = 0,
    NTYPE_ATTRIB = 1,
    NTYPE_CDATA = 2,
};

struct xmlnode_t {
    char* name;           // element or attribute name; null for a text node
    uint16_t type;        // NTYPE_*
    char* data;           // attribute value or text; null for an element
    int32_t data_sz;      // length of data in bytes
    int32_t complete;     // 1 once the parser has seen the element's end
    pool p;               // the tree's pool, shared by all its nodes
    xmlnode_t* parent;
    xmlnode_t* firstchild;
    xmlnode_t* lastchild;
    xmlnode_t* prev;
    xmlnode_t* next;
    xmlnode_t* firstattrib;
    xmlnode_t* lastattrib;
};
typedef xmlnode_t* xmlnode;

// --- general operations --------------------------------------------------------------

// A new root element with its own pool of 1,024-byte blocks.
xmlnode xmlnode_new_tag(const char* name);
// Appends a child element and returns it.
xmlnode xmlnode_insert_tag(xmlnode parent, const char* name);
// Appends a text child holding `length` bytes of `text` (-1: up to the NUL).
xmlnode xmlnode_insert_cdata(xmlnode parent, const char* text, int length);
// Sets an attribute (an existing one keeps its place) and returns the attribute node;
// null for a null name or value.
xmlnode xmlnode_put_attrib(xmlnode node, const char* name, const char* value);
char* xmlnode_get_attrib(xmlnode node, const char* name);
// The first child element matching `path`: "name", "name=text", "name/rest",
// "name?attrib" or "name?attrib=value" (an empty name matches any element).
xmlnode xmlnode_get_tag(xmlnode parent, const char* path);

char* xmlnode_get_name(xmlnode node);
int xmlnode_get_type(xmlnode node);  // -1 for null
xmlnode xmlnode_get_parent(xmlnode node);
xmlnode xmlnode_get_firstchild(xmlnode node);
xmlnode xmlnode_get_nextsibling(xmlnode node);
xmlnode xmlnode_get_firstattrib(xmlnode node);
int xmlnode_has_children(xmlnode node);
int xmlnode_has_attribs(xmlnode node);
pool xmlnode_pool(xmlnode node);
// An element's first text (merged with adjacent texts), or a text's or attribute's own
// data.
char* xmlnode_get_data(xmlnode node);

// Copies `node` and each following sibling into `parent` (elements deeply).
void xmlnode_insert_node(xmlnode parent, xmlnode node);
// Appends a deep copy of element `node` to `parent` and returns the copy.
xmlnode xmlnode_insert_tag_node(xmlnode parent, xmlnode node);
// Frees the node's whole tree.
void xmlnode_free(xmlnode node);

// The element written on one line in the tree's pool; null for a text or attribute.
char* xmlnode2str(xmlnode node);
// Parses `length` bytes of XML (UTF-8 unless the text declares otherwise) into a new
// tree; null on any parse error or a null text. Safe on arbitrary input.
xmlnode xmlnode_str(const char* text, int length);

// --- the engine's own operations -----------------------------------------------------

// The attribute read with atoi; `defaultValue` when missing or empty.
int xmlnode_get_attrib_int(xmlnode node, const char* name, int defaultValue);
xmlnode xmlnode_put_attrib_int(xmlnode node, const char* name, int value);
// A colour 0x00BBGGRR from "red,green,blue"; `defaultValue` unless three numbers scan.
uint32_t xmlnode_get_attrib_clr(xmlnode node, const char* name, uint32_t defaultValue);
// The next sibling element called `name`, or null.
xmlnode xmlnode_get_nextsibling_byname(xmlnode node, const char* name);
xmlnode xmlnode_insert_tag_with_attrib(xmlnode parent, const char* name, const char* attrName,
                                       const char* attrValue);
// An element holding one text child with all of `text`, also when it is empty.
xmlnode xmlnode_insert_tag_with_data(xmlnode parent, const char* name, const char* text);
xmlnode xmlnode_insert_tag_with_node(xmlnode parent, const char* name, xmlnode node);
// Writes the serialised tree to `path`, as is when `utf8`, else converted to the system
// encoding. 0 on success, -1 when there is nothing to write (or it cannot be
// converted), -2 when the file cannot be opened or written.
int xmlnode_write_file(xmlnode tree, const char* path, bool utf8);
