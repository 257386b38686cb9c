// Writing a tree as one line of XML, and into a file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "myStrings.h"
#include "xmlnode.h"

// Each attribute value is escaped in the element's pool and wrapped in single quotes, and a
// childless element closes itself with "/>". Each spooler call ends its list with s itself.
static void WriteStartTag(spool s, xmlnode element, bool empty) {
    spooler(s, "<", element->name, s);
    for (xmlnode a = element->firstattrib; a; a = a->next) {
        spooler(s, " ", a->name, "='", strescape(element->p, a->data), "'", s);
    }
    spool_add(s, empty ? "/>" : ">");
}

static void WriteEndTag(spool s, xmlnode element) { spooler(s, "</", element->name, ">", s); }

// Depth first in document order without recursion, so that deeply nested parsed trees
// cannot exhaust the stack.
char* xmlnode2str(xmlnode node) {
    // Only tag nodes are written; null or text nodes yield null.
    if (!node || node->type != NTYPE_TAG) return nullptr;
    spool s = spool_new(node->p);
    xmlnode at = node;
    for (;;) {
        if (at->type == NTYPE_CDATA) {
            spool_add(s, strescape(node->p, at->data));
        } else if (at->type == NTYPE_TAG) {
            // A childless tag is written self-closed, so the climb below writes no end tag for it.
            WriteStartTag(s, at, at->firstchild == nullptr);
            if (at->firstchild) {
                at = at->firstchild;
                continue;
            }
        }
        // Climbs out of finished subtrees, closing each parent on the way. For <a><b/>t</a>: a
        // opens, b is written self-closed, t is its sibling and is written, t has no sibling, so
        // the loop rises to a and writes </a>.
        while (at != node && !at->next) {
            at = at->parent;
            WriteEndTag(s, at);
        }
        // Stops at the start node, so its own siblings are never written.
        if (at == node) break;
        at = at->next;
    }
    return spool_print(s);
}

// Returns 0 on success, -1 when there is no text or the conversion fails, and -2 when there is no
// path or opening, writing or closing fails.
int xmlnode_write_file(xmlnode tree, const char* path, bool utf8) {
    const char* text = xmlnode2str(tree);
    if (!text || !*text) return -1;
    char* converted = nullptr;
    if (!utf8) {
        converted = utf8_to_str(text);
        if (!converted) return -1;
        text = converted;
    }
    int result = -2;
    if (path) {
        if (FILE* file = std::fopen(path, "wb")) {
            const size_t length = std::strlen(text);
            // A short write and a failing close both count as failure, since close may flush
            // buffered data.
            const bool written = std::fwrite(text, 1, length, file) == length;
            result = (std::fclose(file) == 0 && written) ? 0 : -2;
        }
    }
    // converted stays null on the UTF-8 path, and freeing null does nothing.
    std::free(converted);
    return result;
}
