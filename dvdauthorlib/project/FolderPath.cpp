/*
 * Normalises folder paths by dropping one trailing slash.
 */
#include "FolderPath.h"

std::string WithoutTrailingSlash(const char* folder) {
    std::string s(folder ? folder : "");
    // Only one slash goes: "/a//" becomes "/a/".
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
