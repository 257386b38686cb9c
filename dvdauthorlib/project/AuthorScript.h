#pragma once
// Pieces of "author.xml", the script dvdauthor builds the VIDEO_TS folder from. Every
// attribute is put in the order dvdauthor's script lists it; the tree is written on one
// line by the XML writer.
#include <string>

#include "VideoTypes.h"

struct xmlnode_t;

// A title part: <vob file=".." chapters=".."/>, chapters only when not empty.
void AddTitleVobElement(xmlnode_t* pgc, const char* vobPath, const char* chapters);

// The chapter marks of `marks` ("MM:SS" or "HH:MM:SS", comma-separated) that lie at least
// 2 s before the end of a part lasting `seconds`: a mark closer to the end would make a
// chapter a viewer cannot even see start. With no known length every mark is kept.
std::string ChapterMarksBefore(const std::string& marks, double seconds);

// The root <dvdauthor jumppad="1|0">.
xmlnode_t* NewAuthorScript(bool jumppad);
// Appends <titleset> holding a copy of `titles`, with a menu of the title set whose root
// entry is where a player's MENU key goes during a title: back to the disc's first menu
// page, or on a disc without one back into the title (resume). The jump pad's chapter menu
// ends in "jump pgc 1;", which without a menu of the title set would jump to itself
// forever: this chain is its pgc 1.
void AppendTitleset(xmlnode_t* root, xmlnode_t* titles, bool discHasMenu);
// Appends <vmgm>: with skip menu <fpc>jump title 1;</fpc> first, then a copy of `menus`.
void AppendVmgm(xmlnode_t* root, xmlnode_t* menus, bool skipMenu);

// <menus> with its <video>: NTSC format="ntsc" resolution="720x480", PAL format="pal".
xmlnode_t* NewMenusElement(VideoFormat format);
// The start chain of a disc without a menu page: <pgc><post>jump titleset 1 title 1;</post>
// with jumppad, "jump title 1;" without.
void AddStartChain(xmlnode_t* menus, bool jumppad);

// Whether the build can use dvdauthor's jump pad: at most 30 titles shorter than three
// hours in all.
bool UseJumppad(int titleCount, int totalSeconds);
