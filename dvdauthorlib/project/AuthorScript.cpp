/*
 * Builds dvdauthor's script as an xmlnode tree: NewAuthorScript makes the root, AppendVmgm and
 * AppendTitleset add the disc's menus and the titles, and the chain and vob helpers fill the
 * elements those hold.
 */
#include "AuthorScript.h"

#include <cstdlib>

#include "xmlnode.h"

void AddTitleVobElement(xmlnode_t* pgc, const char* vobPath, const char* chapters) {
    xmlnode vob = xmlnode_insert_tag(pgc, "vob");
    xmlnode_put_attrib(vob, "file", vobPath);
    if (chapters && *chapters) xmlnode_put_attrib(vob, "chapters", chapters);
}

std::string ChapterMarksBefore(const std::string& marks, double seconds) {
    if (seconds <= 0) return marks;
    constexpr double kShortestLastChapter = 2.0;
    std::string kept;
    size_t begin = 0;
    // The `<=` test lets the piece after the last comma, or an empty `marks`, be read once; an
    // empty piece is skipped below.
    while (begin <= marks.size()) {
        size_t end = marks.find(',', begin);
        if (end == std::string::npos) end = marks.size();
        const std::string mark = marks.substr(begin, end - begin);
        double at = 0;
        size_t field = 0;
        while (field < mark.size()) {
            size_t colon = mark.find(':', field);
            if (colon == std::string::npos) colon = mark.size();
            // Each field shifts the earlier ones by 60: "1:02:30" gives (1 * 60 + 2) * 60 + 30 =
            // 3750 s.
            at = at * 60 + std::atof(mark.substr(field, colon - field).c_str());
            field = colon + 1;
        }
        // With a 600 s part a mark is kept only at 598 s or earlier; kept marks stay as written
        // and in their order.
        if (!mark.empty() && at <= seconds - kShortestLastChapter) kept += (kept.empty() ? "" : ",") + mark;
        begin = end + 1;
    }
    return kept;
}

xmlnode_t* NewAuthorScript(bool jumppad) {
    xmlnode root = xmlnode_new_tag("dvdauthor");
    xmlnode_put_attrib(root, "jumppad", jumppad ? "1" : "0");
    return root;
}

void AppendTitleset(xmlnode_t* root, xmlnode_t* titles, bool discHasMenu) {
    xmlnode titleset = xmlnode_insert_tag(root, "titleset");
    xmlnode pgc = xmlnode_insert_tag(xmlnode_insert_tag(titleset, "menus"), "pgc");
    xmlnode_put_attrib(pgc, "entry", "root");
    xmlnode_insert_tag_with_data(pgc, "pre", discHasMenu ? "jump vmgm menu 1;" : "resume;");
    xmlnode_insert_tag_node(titleset, titles);
}

void AppendVmgm(xmlnode_t* root, xmlnode_t* menus, bool skipMenu) {
    xmlnode vmgm = xmlnode_insert_tag(root, "vmgm");
    if (skipMenu) xmlnode_insert_tag_with_data(vmgm, "fpc", "jump title 1;");
    xmlnode_insert_tag_node(vmgm, menus);
}

xmlnode_t* NewMenusElement(VideoFormat format) {
    xmlnode menus = xmlnode_new_tag("menus");
    xmlnode video = xmlnode_insert_tag(menus, "video");
    if (format == NTSC) {
        xmlnode_put_attrib(video, "format", "ntsc");
        xmlnode_put_attrib(video, "resolution", "720x480");
    } else {
        xmlnode_put_attrib(video, "format", "pal");
    }
    return menus;
}

void AddStartChain(xmlnode_t* menus, bool jumppad) {
    xmlnode pgc = xmlnode_insert_tag(menus, "pgc");
    xmlnode_insert_tag_with_data(pgc, "post", jumppad ? "jump titleset 1 title 1;" : "jump title 1;");
}

// A total of 10800 s, three hours exactly, still allows the jump pad.
bool UseJumppad(int titleCount, int totalSeconds) { return titleCount <= 30 && totalSeconds < 10801; }
