// The XML tree: any bytes must parse or be refused, and a parsed tree must survive being
// queried, copied and written out. Piece 0 is the document, piece 1 a lookup path.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "xmlnode.h"

namespace {

void Walk(xmlnode node, const char* path) {
    for (xmlnode child = xmlnode_get_firstchild(node); child; child = xmlnode_get_nextsibling(child)) {
        xmlnode_get_name(child);
        xmlnode_get_data(child);
        xmlnode_get_attrib_int(child, "x", 0);
        xmlnode_get_attrib_clr(child, "clr", 0);
        xmlnode_get_nextsibling_byname(child, "BUTTON");
        for (xmlnode a = xmlnode_get_firstattrib(child); a; a = xmlnode_get_nextsibling(a)) xmlnode_get_data(a);
    }
    xmlnode_get_tag(node, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pieces = FuzzSplitPieces(data, size);
    const std::string& document = FuzzPiece(pieces, 0);
    const std::string& path = FuzzPiece(pieces, 1);
    xmlnode root = xmlnode_str(document.data(), static_cast<int>(document.size()));
    if (!root) return 0;
    Walk(root, path.c_str());
    if (xmlnode found = xmlnode_get_tag(root, path.c_str())) Walk(found, "");

    const char* written = xmlnode2str(root);
    if (!written) __builtin_trap();
    // What we write we must be able to read back. Only for documents read as UTF-8:
    // expat takes a few Latin-1 letters (0xB5) as name characters that it refuses once
    // they are written as UTF-8.
    xmlnode again = xmlnode_str(written, static_cast<int>(std::strlen(written)));
    if (!again && document.find("encoding") == std::string::npos) __builtin_trap();

    xmlnode copy = xmlnode_new_tag("copy");
    xmlnode_insert_tag_node(copy, root);
    xmlnode_insert_node(copy, xmlnode_get_firstchild(root));
    xmlnode_put_attrib(copy, "value", written);
    xmlnode_insert_tag_with_data(copy, "text", xmlnode_get_data(root));
    xmlnode_write_file(copy, (FuzzScratchFolder() + "/tree.xml").c_str(), false);
    xmlnode_free(copy);
    xmlnode_free(again);
    xmlnode_free(root);
    return 0;
}
