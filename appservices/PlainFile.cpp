#include "PlainFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <set>

bool UsableAsPlainFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    // Said once per path: the same file is asked for again and again.
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> guard(lock);
    if (told.insert(path).second)
        std::fprintf(stderr, "%s is not a plain file: it is read as missing and the defaults apply\n", path.c_str());
    return false;
}
