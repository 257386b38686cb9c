#include "FolderPath.h"

#include <sys/stat.h>

std::string WithoutTrailingSlash(const char* folder) {
    std::string s(folder ? folder : "");
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool FolderExists(const std::string& folder) {
    struct stat st;
    return !folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
