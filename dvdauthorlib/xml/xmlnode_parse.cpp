// Parsing XML text into a tree through expat.
#include <expat.h>

#include "XmlNodeInternal.h"
#include "xmlnode.h"

namespace {

// Handler state shared through expat's user data: root holds the whole tree built so far, current
// is the element whose end tag has not yet arrived, and failed, once set, makes the start and text
// handlers do nothing.
struct ParseState {
    xmlnode root = nullptr;
    xmlnode current = nullptr;
    bool failed = false;
};

// expat passes attributes as alternating name and value pointers ending in a null; the loop also
// stops when a name has no value, so a dangling name is dropped.
void xmlnode_put_expat_attribs(xmlnode node, const XML_Char** attributes) {
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        xmlnode_append_attrib(node, attributes[i], attributes[i + 1]);
    }
}

void XMLCALL expat_startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    ParseState* state = static_cast<ParseState*>(userData);
    if (state->failed) return;
    xmlnode element;
    // The first element seen becomes the root; every later one is added as a child of current.
    if (!state->root) {
        element = xmlnode_new_tag(name);
        state->root = element;
    } else if (state->current) {
        element = xmlnode_insert_tag(state->current, name);
    } else {
        // expat reports a second root as an error itself; this only keeps us safe.
        state->failed = true;
        return;
    }
    // Attributes are attached before current moves, so they land on the new element.
    xmlnode_put_expat_attribs(element, attributes);
    state->current = element;
}

void XMLCALL expat_endElement(void* userData, const XML_Char* /*name*/) {
    ParseState* state = static_cast<ParseState*>(userData);
    xmlnode current = state->current;
    if (!current) return;
    // Marking the element complete and stepping back to its parent sends the next text or child to
    // the enclosing element.
    current->complete = 1;
    if (current->parent) state->current = current->parent;
}

void XMLCALL expat_charData(void* userData, const XML_Char* text, int length) {
    ParseState* state = static_cast<ParseState*>(userData);
    // Text may arrive in several chunks and is not null-terminated, so each chunk is added with
    // its explicit length.
    if (state->current && !state->failed) xmlnode_insert_cdata(state->current, text, length);
}

}  // namespace

xmlnode xmlnode_str(const char* text, int length) {
    // A null text or negative length yields null without creating a parser.
    if (!text || length < 0) return nullptr;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return nullptr;
    ParseState state;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, expat_startElement, expat_endElement);
    XML_SetCharacterDataHandler(parser, expat_charData);
    // The final flag of 1 treats the given bytes as the whole document in one call.
    const bool parsed = XML_Parse(parser, text, length, 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    // A parse error, a failed handler or an empty document discards whatever tree was built and
    // returns null.
    if (!parsed || state.failed || !state.root) {
        xmlnode_free(state.root);
        return nullptr;
    }
    return state.root;
}
