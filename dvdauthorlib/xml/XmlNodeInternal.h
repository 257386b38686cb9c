#pragma once
// Shared by the XML tree's own source files only.
#include "xmlnode.h"

// Appends an attribute without looking for one of the same name; for callers that know
// the names are distinct (the parser, deep copies), which keeps them linear.
xmlnode xmlnode_append_attrib(xmlnode node, const char* name, const char* value);
