#pragma once
// Pieces of "author.xml", the script dvdauthor builds the VIDEO_TS folder from. Every
// attribute is put in the order dvdauthor's script lists it; the tree is written on one
// line by the XML writer.
#include "VideoTypes.h"

struct xmlnode_t;

// A title part: <vob file=".." chapters=".."/>, chapters only when not empty.
void AddTitleVobElement(xmlnode_t* pgc, const char* vobPath, const char* chapters);

// The root <dvdauthor jumppad="1|0">.
xmlnode_t* NewAuthorScript(bool jumppad);
// Appends <titleset> holding a copy of `titles`.
void AppendTitleset(xmlnode_t* root, xmlnode_t* titles);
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
