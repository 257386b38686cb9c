// Building, searching and copying XML trees.
#include "xmlnode.h"
#include "XmlNodeInternal.h"

#include <cstring>
#include <string>

// pmalloco zero-fills the node, so every link, `data`, `data_sz` and `complete` start as null or
// 0; a text node keeps a null name.
static xmlnode NewNode(pool p, const char* name, int type) {
    xmlnode node = static_cast<xmlnode>(pmalloco(p, sizeof(xmlnode_t)));
    node->type = static_cast<uint16_t>(type);
    node->p = p;
    if (type != NTYPE_CDATA) node->name = pstrdup(p, name);
    return node;
}

// Appends at the end of the parent's child list, keeping both directions linked.
static void LinkChild(xmlnode parent, xmlnode child) {
    child->parent = parent;
    child->prev = parent->lastchild;
    if (parent->lastchild) parent->lastchild->next = child;
    else parent->firstchild = child;
    parent->lastchild = child;
}

xmlnode xmlnode_new_tag(const char* name) {
    if (!name) return nullptr;
    return NewNode(_pool_new_heap(1024), name, NTYPE_TAG);
}

xmlnode xmlnode_insert_tag(xmlnode parent, const char* name) {
    if (!parent || !name) return nullptr;
    xmlnode child = NewNode(parent->p, name, NTYPE_TAG);
    LinkChild(parent, child);
    return child;
}

xmlnode xmlnode_insert_cdata(xmlnode parent, const char* text, int length) {
    if (!parent || !text) return nullptr;
    // The explicit length is copied byte for byte even across embedded NULs, and a NUL is added
    // after it. Example: ("abcdef", 3) stores "abc" with data_sz 3.
    if (length < 0) length = static_cast<int>(std::strlen(text));
    xmlnode child = NewNode(parent->p, nullptr, NTYPE_CDATA);
    child->data = static_cast<char*>(pmalloc(parent->p, length + 1));
    std::memcpy(child->data, text, static_cast<size_t>(length));
    child->data[length] = '\0';
    child->data_sz = length;
    LinkChild(parent, child);
    return child;
}

static xmlnode FindAttrib(xmlnode node, const char* name) {
    for (xmlnode a = node->firstattrib; a; a = a->next) {
        if (j_strcmp(a->name, name) == 0) return a;
    }
    return nullptr;
}

// The previous value is not freed; it stays in the pool until the tree is freed.
static void SetAttribValue(xmlnode attrib, const char* value) {
    attrib->data = pstrdup(attrib->p, value);
    attrib->data_sz = static_cast<int32_t>(std::strlen(value));
}

// The attribute takes the node's pool and becomes the last one in the node's attribute list.
xmlnode xmlnode_append_attrib(xmlnode node, const char* name, const char* value) {
    if (!node || !name || !value) return nullptr;
    xmlnode attrib = NewNode(node->p, name, NTYPE_ATTRIB);
    attrib->parent = node;
    attrib->prev = node->lastattrib;
    if (node->lastattrib) node->lastattrib->next = attrib;
    else node->firstattrib = attrib;
    node->lastattrib = attrib;
    SetAttribValue(attrib, value);
    return attrib;
}

// Searches by name first, so a name appears only once and an existing attribute keeps its place in
// the list.
xmlnode xmlnode_put_attrib(xmlnode node, const char* name, const char* value) {
    if (!node || !name || !value) return nullptr;
    xmlnode attrib = FindAttrib(node, name);
    if (!attrib) return xmlnode_append_attrib(node, name, value);
    SetAttribValue(attrib, value);
    return attrib;
}

char* xmlnode_get_attrib(xmlnode node, const char* name) {
    // Only elements have attributes; a text or attribute node gives null.
    if (!node || !name || node->type != NTYPE_TAG) return nullptr;
    xmlnode attrib = FindAttrib(node, name);
    return attrib ? attrib->data : nullptr;
}

char* xmlnode_get_name(xmlnode node) { return node ? node->name : nullptr; }
int xmlnode_get_type(xmlnode node) { return node ? node->type : -1; }
xmlnode xmlnode_get_parent(xmlnode node) { return node ? node->parent : nullptr; }
xmlnode xmlnode_get_firstchild(xmlnode node) { return node ? node->firstchild : nullptr; }
xmlnode xmlnode_get_nextsibling(xmlnode node) { return node ? node->next : nullptr; }
xmlnode xmlnode_get_firstattrib(xmlnode node) { return node ? node->firstattrib : nullptr; }
int xmlnode_has_children(xmlnode node) { return node && node->firstchild ? 1 : 0; }
int xmlnode_has_attribs(xmlnode node) { return node && node->firstattrib ? 1 : 0; }
pool xmlnode_pool(xmlnode node) { return node ? node->p : nullptr; }

// Folds the text siblings that directly follow `text` into it.
static void MergeTexts(xmlnode text) {
    // Counts the bytes of the text itself and every directly following text sibling, stopping at
    // the first element or at the end of the list.
    xmlnode last = text->next;
    int total = text->data_sz;
    while (last && last->type == NTYPE_CDATA) {
        total += last->data_sz;
        last = last->next;
    }
    // With no text sibling to fold in, nothing changes.
    if (text->next == last) return;
    char* merged = static_cast<char*>(pmalloc(text->p, total + 1));
    int at = 0;
    for (xmlnode piece = text; piece != last; piece = piece->next) {
        std::memcpy(merged + at, piece->data, static_cast<size_t>(piece->data_sz));
        at += piece->data_sz;
    }
    merged[total] = '\0';
    text->data = merged;
    text->data_sz = total;
    // Unlinks the folded texts from the child list by skipping over them; their memory stays in
    // the pool. Example: "ab", "cd", <x/> becomes one text "abcd" whose next is <x/>.
    text->next = last;
    if (last) last->prev = text;
    else if (text->parent) text->parent->lastchild = text;
}

char* xmlnode_get_data(xmlnode node) {
    if (!node) return nullptr;
    // An element gives the data of its first text child; an element without text gives null.
    if (node->type == NTYPE_TAG) {
        for (node = node->firstchild; node; node = node->next) {
            if (node->type == NTYPE_CDATA) break;
        }
        if (!node) return nullptr;
    }
    // Reading merges texts in the tree itself, so a read can change the child list. An attribute's
    // value is returned unchanged.
    if (node->type == NTYPE_CDATA) MergeTexts(node);
    return node->data;
}

// An empty name matches any element, but never text nodes.
static bool NameMatches(xmlnode element, const std::string& name) {
    return element->type == NTYPE_TAG && (name.empty() || name == element->name);
}

xmlnode xmlnode_get_tag(xmlnode parent, const char* path) {
    if (!parent || !path || !*path) return nullptr;
    const std::string text(path);
    const size_t slash = text.find('/');
    const size_t query = text.find('?');
    const size_t equals = text.find('=');

    // A plain name: the first child element with exactly that name.
    if (slash == std::string::npos && query == std::string::npos && equals == std::string::npos) {
        for (xmlnode child = parent->firstchild; child; child = child->next) {
            if (child->type == NTYPE_TAG && text == child->name) return child;
        }
        return nullptr;
    }
    // '=' before any '/' and '?' selects by text: the first matching child whose merged first text
    // equals everything after '='. A child without text never matches.
    if (equals != std::string::npos && equals < slash && equals < query) {
        const std::string name = text.substr(0, equals);
        const std::string data = text.substr(equals + 1);
        for (xmlnode child = parent->firstchild; child; child = child->next) {
            if (NameMatches(child, name) && j_strcmp(xmlnode_get_data(child), data.c_str()) == 0) {
                return child;
            }
        }
        return nullptr;
    }
    // A '/' before any '?' descends: each child with that exact name is searched for the rest in
    // turn, so a later child is tried when an earlier one's subtree has no match.
    if (query == std::string::npos || slash < query) {
        const std::string name = text.substr(0, slash);
        const std::string rest = text.substr(slash + 1);
        for (xmlnode child = parent->firstchild; child; child = child->next) {
            if (child->type != NTYPE_TAG || name != child->name) continue;
            if (xmlnode found = xmlnode_get_tag(child, rest.c_str())) return found;
        }
        return nullptr;
    }
    // Remaining case: "name?attrib" or "name?attrib=value"; the value, if any, is everything after
    // the first '=' following '?'.
    const std::string name = text.substr(0, query);
    std::string attrib = text.substr(query + 1);
    std::string value;
    const size_t valueAt = attrib.find('=');
    const bool hasValue = valueAt != std::string::npos;
    if (hasValue) {
        value = attrib.substr(valueAt + 1);
        attrib.resize(valueAt);
    }
    for (xmlnode child = parent->firstchild; child; child = child->next) {
        if (!NameMatches(child, name)) continue;
        const char* got = xmlnode_get_attrib(child, attrib.c_str());
        // Without a value any present attribute matches, even an empty one; with a value the text
        // must be equal.
        if (got && (!hasValue || value == got)) return child;
    }
    return nullptr;
}

// Copies the attributes of `from` onto the new element `to`; names within one element
// are distinct, so no search is needed.
static void CopyAttribs(xmlnode to, xmlnode from) {
    for (xmlnode a = from->firstattrib; a; a = a->next) xmlnode_append_attrib(to, a->name, a->data);
}

// Walks the source element's subtree in document order without recursion, so a deeply
// nested parsed tree cannot exhaust the stack.
xmlnode xmlnode_insert_tag_node(xmlnode parent, xmlnode node) {
    // Only elements are copied this way; `into` always stands for the copy of `from`'s parent.
    if (!parent || !node || node->type != NTYPE_TAG) return nullptr;
    xmlnode copy = xmlnode_insert_tag(parent, node->name);
    CopyAttribs(copy, node);
    xmlnode from = node->firstchild;
    xmlnode into = copy;
    while (from) {
        if (from->type == NTYPE_CDATA) {
            xmlnode_insert_cdata(into, from->data, from->data_sz);
        } else if (from->type == NTYPE_TAG) {
            xmlnode child = xmlnode_insert_tag(into, from->name);
            CopyAttribs(child, from);
            // An element with children is entered: the walk continues with its first child inside
            // the new copy.
            if (from->firstchild) {
                into = child;
                from = from->firstchild;
                continue;
            }
        }
        // After a node with no next sibling the walk climbs source and copy together until a level
        // with a next sibling, stopping at `node`, so its own siblings are never copied.
        while (from && !from->next && from != node) {
            from = from->parent;
            into = into->parent;
        }
        if (!from || from == node) break;
        from = from->next;
    }
    return copy;
}

// Attributes go through xmlnode_put_attrib and so replace a same-named attribute of `parent`; node
// types other than the three known ones are skipped.
void xmlnode_insert_node(xmlnode parent, xmlnode node) {
    if (!parent) return;
    for (; node; node = node->next) {
        switch (node->type) {
        case NTYPE_ATTRIB: xmlnode_put_attrib(parent, node->name, node->data); break;
        case NTYPE_CDATA: xmlnode_insert_cdata(parent, node->data, node->data_sz); break;
        case NTYPE_TAG: xmlnode_insert_tag_node(parent, node); break;
        default: break;
        }
    }
}

// Frees the pool that the whole tree shares, whichever node is passed.
void xmlnode_free(xmlnode node) {
    if (node) pool_free(node->p);
}
