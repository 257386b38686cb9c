#pragma once
// Reading a template's pictures and description. None of these prints anything: every
// failure is a null or false result.
#include <cstdint>

class CxImage;
class IMemFileSystem;
struct xmlnode_t;

// The named picture of the template, decoded by the format its extension names. Null
// for an unknown extension or a file that is missing or empty; a picture whose bytes do
// not decode is returned without pixels (IsValid() false). The caller owns it.
CxImage* HelpLoadImage(IMemFileSystem* store, const char* name);
// A picture file outside any template (the user's own background), read from the file
// system by its full path; same results as HelpLoadImage.
CxImage* HelpLoadImageFile(const char* path);
// The template's "Menu.xml", whatever `name` says, parsed into a new tree that the
// caller frees with xmlnode_free; null when it is missing or does not parse.
xmlnode_t* HelpLoadNode(IMemFileSystem* store, const char* name);
// "red,green,blue" into 0x00BBGGRR (the low 8 bits of each number). False, and
// `colour` untouched, unless three numbers scan.
bool sscanf_clr(const char* text, uint32_t* colour);
// The colour attribute of `node`, or `defaultValue`.
uint32_t xmlnode_get_attrib_clrssss(xmlnode_t* node, const char* name, uint32_t defaultValue);
