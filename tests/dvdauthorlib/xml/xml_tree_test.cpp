/*
 * Tests the xmlnode tree in three areas. It builds nodes and writes them as one-line text with
 * single-quoted, escaped attributes, and checks that parsed text rewrites to the same form. It
 * covers merging of text chunks, path searches with attribute and data filters, integer and colour
 * attributes, deep copies and file output. It also checks that malformed or oversized input is
 * rejected. The Tree helper frees each root at scope exit, so an early ASSERT failure still
 * releases it.
 */
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "xmlnode.h"

namespace {

// Frees the tree when the test ends, however it ends.
struct Tree {
    // Takes ownership of the root; the destructor frees the whole tree.
    explicit Tree(xmlnode n) : node(n) {}
    ~Tree() { xmlnode_free(node); }
    xmlnode node;
};

xmlnode first_button(xmlnode pal) { return xmlnode_get_tag(pal, "VIDEOBTS/BUTTON"); }

// Null output shows as "(null)", so a failed write appears in the mismatch message instead of
// building a string from null.
std::string Write(xmlnode node) {
    const char* text = xmlnode2str(node);
    return text ? text : "(null)";
}

TEST(XmlTree, SerialisesOnOneLineWithEscapedSingleQuotedAttributes) {
    Tree a(xmlnode_new_tag("a"));
    xmlnode_put_attrib(a.node, "x", "1");
    xmlnode_put_attrib(a.node, "y", "it's");
    xmlnode_insert_tag(a.node, "b");
    EXPECT_EQ(Write(a.node), "<a x='1' y='it&apos;s'><b/></a>");

    // Putting x again replaces its value in place rather than appending a second x.
    xmlnode_put_attrib(a.node, "x", "2");
    EXPECT_EQ(Write(a.node), "<a x='2' y='it&apos;s'><b/></a>") << "a changed attribute keeps its place";

    // Empty data still writes an opening and a closing tag, unlike a tag with no children, which
    // closes itself.
    xmlnode_insert_tag_with_data(a.node, "empty", "");
    xmlnode_insert_tag_with_data(a.node, "t", "1 < 2 & \"q\"");
    EXPECT_EQ(Write(a.node),
              "<a x='2' y='it&apos;s'><b/><empty></empty><t>1 &lt; 2 &amp; &quot;q&quot;</t></a>");
    // An attribute node is not written as an element, so serialising one gives null.
    EXPECT_EQ(xmlnode2str(xmlnode_get_firstattrib(a.node)), nullptr);
}

TEST(XmlTree, RoundTripsThroughParseAndWrite) {
    const char* documents[] = {
        "<menu name='A &amp; B'><PAL bgclr='1,2,3'><BACKGROUND file='bg.jpg'/></PAL></menu>",
        "<r>text &lt;tag&gt; &apos;q&apos; &quot;d&quot;<c/>tail</r>",
        "<r><a><b><c x='1'/></b></a><d/></r>",
        "<r>caf\xC3\xA9 \xE4\xB8\xAD</r>",
    };
    // Each document is parsed, written, parsed again and written again; the two writes must match,
    // and the reparsed root must be marked complete.
    for (const char* document : documents) {
        Tree tree(xmlnode_str(document, static_cast<int>(std::string(document).size())));
        ASSERT_NE(tree.node, nullptr) << document;
        const std::string once = Write(tree.node);
        Tree again(xmlnode_str(once.c_str(), static_cast<int>(once.size())));
        ASSERT_NE(again.node, nullptr) << once;
        EXPECT_EQ(Write(again.node), once);
        EXPECT_EQ(again.node->complete, 1);
    }
    Tree parsed(xmlnode_str(documents[0], static_cast<int>(std::string(documents[0]).size())));
    EXPECT_EQ(Write(parsed.node),
              "<menu name='A &amp; B'><PAL bgclr='1,2,3'><BACKGROUND file='bg.jpg'/></PAL></menu>");
    // The &amp; in the source is decoded on reading and escaped again on writing.
    EXPECT_STREQ(xmlnode_get_attrib(parsed.node, "name"), "A & B");
}

TEST(XmlTree, TextChunksAreMergedWhenRead) {
    Tree r(xmlnode_new_tag("r"));
    xmlnode_insert_cdata(r.node, "ab", -1);
    // A length of 2 takes only "cd" from "cdef"; -1 takes the whole string.
    xmlnode_insert_cdata(r.node, "cdef", 2);
    xmlnode_insert_tag(r.node, "x");
    xmlnode_insert_cdata(r.node, "z", -1);
    // get_data joins the adjacent chunks "ab" and "cd" but stops at the child x, so "z" is left
    // out.
    EXPECT_STREQ(xmlnode_get_data(r.node), "abcd");
    EXPECT_EQ(xmlnode_get_nextsibling(xmlnode_get_firstchild(r.node))->name, std::string("x"));
    EXPECT_EQ(Write(r.node), "<r>abcd<x/>z</r>");
}

TEST(XmlTree, PathSearch) {
    const std::string text =
        "<m><NTSC/><PAL><VIDEOBTS><BUTTON name='A'/><BUTTON name='PLAY'>p</BUTTON></VIDEOBTS>"
        "<NAVBTS><BUTTON name='PLAY' action='nextmenu'/></NAVBTS></PAL><T>hello</T></m>";
    Tree m(xmlnode_str(text.c_str(), static_cast<int>(text.size())));
    ASSERT_NE(m.node, nullptr);
    xmlnode pal = xmlnode_get_tag(m.node, "PAL");
    ASSERT_NE(pal, nullptr);
    // Searches look among children only, so asking NTSC for "NTSC" finds nothing.
    EXPECT_EQ(xmlnode_get_tag(xmlnode_get_tag(m.node, "NTSC"), "NTSC"), nullptr);

    // "?name=PLAY" picks the element whose attribute equals PLAY, skipping button A; "?action"
    // alone only requires the attribute to exist.
    xmlnode play = xmlnode_get_tag(m.node, "PAL/VIDEOBTS/BUTTON?name=PLAY");
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(xmlnode_get_data(play), "p");
    EXPECT_EQ(xmlnode_get_tag(xmlnode_get_tag(pal, "VIDEOBTS"), "BUTTON?name=PLAY"), play);
    EXPECT_STREQ(xmlnode_get_attrib(xmlnode_get_tag(pal, "NAVBTS/BUTTON?action"), "action"),
                 "nextmenu");
    // "T=hello" matches by text content; with no name before "=", any element with that text
    // matches.
    EXPECT_EQ(xmlnode_get_tag(m.node, "T=hello"), xmlnode_get_tag(m.node, "T"));
    EXPECT_EQ(xmlnode_get_tag(m.node, "=hello"), xmlnode_get_tag(m.node, "T"));
    EXPECT_EQ(xmlnode_get_tag(m.node, "T=other"), nullptr);
    EXPECT_EQ(xmlnode_get_tag(m.node, "PAL/NOPE"), nullptr);
    EXPECT_EQ(xmlnode_get_tag(xmlnode_get_tag(pal, "VIDEOBTS"), "?name"), first_button(pal))
        << "an empty name matches any element";

    xmlnode first = xmlnode_get_tag(pal, "VIDEOBTS/BUTTON");
    // The sibling search by name starts after the given node, so the last button has no match.
    EXPECT_EQ(xmlnode_get_nextsibling_byname(first, "BUTTON"), play);
    EXPECT_EQ(xmlnode_get_nextsibling_byname(play, "BUTTON"), nullptr);
}

TEST(XmlTree, IntegerAndColourAttributes) {
    Tree n(xmlnode_new_tag("n"));
    xmlnode_put_attrib_int(n.node, "w", -42);
    xmlnode_put_attrib(n.node, "empty", "");
    xmlnode_put_attrib(n.node, "red", "255,0,0");
    // Each component keeps only its low byte, first component lowest: 257 gives 0x01, 258 gives
    // 0x02 and -1 gives 0xFF, so the value is 0xFF0201.
    xmlnode_put_attrib(n.node, "wide", "257,258,-1");
    // With only two components, the whole value falls back to the default 9.
    xmlnode_put_attrib(n.node, "two", "1,2");
    EXPECT_EQ(xmlnode_get_attrib_int(n.node, "w", 7), -42);
    // An empty value counts as missing and yields the default.
    EXPECT_EQ(xmlnode_get_attrib_int(n.node, "empty", 7), 7);
    EXPECT_EQ(xmlnode_get_attrib_int(n.node, "missing", 7), 7);
    EXPECT_EQ(xmlnode_get_attrib_clr(n.node, "red", 9), 255u);
    EXPECT_EQ(xmlnode_get_attrib_clr(n.node, "wide", 9), 0xFF0201u);
    EXPECT_EQ(xmlnode_get_attrib_clr(n.node, "two", 9), 9u);
    EXPECT_EQ(xmlnode_get_attrib_clr(n.node, "missing", 9), 9u);
}

TEST(XmlTree, DeepCopiesBetweenTrees) {
    const std::string text = "<s><a k='v'>x<b/></a><c/></s>";
    Tree source(xmlnode_str(text.c_str(), static_cast<int>(text.size())));
    Tree target(xmlnode_new_tag("t"));
    // Copying the first child also copies its following sibling c, so both a and c appear inside
    // w.
    xmlnode_insert_tag_with_node(target.node, "w", xmlnode_get_firstchild(source.node));
    xmlnode_insert_tag_with_attrib(target.node, "e", "k", "1");
    EXPECT_EQ(Write(target.node), "<t><w><a k='v'>x<b/></a><c/></w><e k='1'/></t>");
}

TEST(XmlTree, WritesFiles) {
    TempDir dir;
    Tree r(xmlnode_new_tag("subpictures"));
    xmlnode_insert_tag(xmlnode_insert_tag(r.node, "stream"), "spu");
    // Return codes seen here: 0 on success, -2 when the file cannot be created, and -1 for a null
    // node.
    EXPECT_EQ(xmlnode_write_file(r.node, dir.file("spu.xml").c_str(), true), 0);
    EXPECT_EQ(ReadWholeFile(dir.file("spu.xml")), "<subpictures><stream><spu/></stream></subpictures>");
    EXPECT_EQ(xmlnode_write_file(r.node, dir.file("no/such/folder.xml").c_str(), true), -2);
    EXPECT_EQ(xmlnode_write_file(nullptr, dir.file("x.xml").c_str(), true), -1);
}

TEST(XmlTreeBadInput, EachGivesNull) {
    // Each sample breaks one rule: nesting, termination, a single root, unique attributes, valid
    // UTF-8, or having content at all; the last has an embedded NUL counted in its length.
    const std::string bad[] = {
        "<a><b></a>",            // malformed nesting
        "<a><b/>",               // unterminated element
        "<a/><b/>",              // second root
        "<a x='1' x='2'/>",      // repeated attribute
        "<a>\xFF</a>",           // not UTF-8
        "<a>\xC3</a>",           // cut UTF-8 sequence
        "",                      // nothing
        "just text",
        std::string("<a>\0</a>", 8),
    };
    for (const std::string& text : bad) {
        EXPECT_EQ(xmlnode_str(text.data(), static_cast<int>(text.size())), nullptr) << text;
    }
    EXPECT_EQ(xmlnode_str(nullptr, 3), nullptr);
}

TEST(XmlTreeBadInput, HugeAttributeAndDeepNestingParseOrFailCleanly) {
    // 8 << 20 is an 8 MiB value, which must be read back at full length.
    const std::string huge = "<a v='" + std::string(8 << 20, 'x') + "'/>";
    Tree a(xmlnode_str(huge.data(), static_cast<int>(huge.size())));
    ASSERT_NE(a.node, nullptr);
    EXPECT_EQ(std::string(xmlnode_get_attrib(a.node, "v")).size(), size_t(8 << 20));

    // 200000 nested elements must parse, write with the innermost one closing itself, and
    // deep-copy without failing.
    const int depth = 200000;
    std::string deep;
    for (int i = 0; i < depth; ++i) deep += "<d>";
    for (int i = 0; i < depth; ++i) deep += "</d>";
    Tree d(xmlnode_str(deep.data(), static_cast<int>(deep.size())));
    ASSERT_NE(d.node, nullptr);
    std::string expected;
    for (int i = 1; i < depth; ++i) expected += "<d>";
    expected += "<d/>";
    for (int i = 1; i < depth; ++i) expected += "</d>";
    EXPECT_EQ(Write(d.node), expected);
    Tree copy(xmlnode_new_tag("c"));
    EXPECT_NE(xmlnode_insert_tag_node(copy.node, d.node), nullptr);

    // Nine entities, each repeating the one before ten times starting from ten characters, would
    // expand to 10^9 characters; the parser must return null instead.
    const std::string laughs =
        "<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
        "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>"
        "<!ENTITY i '&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;'>]><r>&i;</r>";
    EXPECT_EQ(xmlnode_str(laughs.data(), static_cast<int>(laughs.size())), nullptr);
}

}  // namespace
