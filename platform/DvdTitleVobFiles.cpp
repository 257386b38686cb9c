/*
 * Lists a title's VOB files by reading the IFO's folder once and matching candidate names without
 * regard to case, returning full paths in numbered order. The result is empty when the path has no
 * usable extension or the folder cannot be read.
 */
#include "DvdTitleVobFiles.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <map>

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> DvdTitleVobFiles(const std::string& ifo_path) {
    std::vector<std::string> files;
    const size_t dot = ifo_path.find_last_of('.');
    const size_t slash = ifo_path.find_last_of('/');
    // Rejects a path with no dot, a path that starts with a dot, or a name that begins right at
    // the dot, such as "/a/.IFO".
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return files;
    const std::string folder = slash == std::string::npos ? "." : ifo_path.substr(0, slash == 0 ? 1 : slash);
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The character just before the dot is dropped: "VTS_01_0.IFO" gives "VTS_01_", and the
    // candidates become VTS_01_1.vob, VTS_01_2.vob and so on.
    const std::string base = ifo_path.substr(nameStart, dot - 1 - nameStart);

    // One pass over the folder: lower-case name to the name as stored.
    std::map<std::string, std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (const dirent* entry = readdir(dir)) names.emplace(Lower(entry->d_name), entry->d_name);
    closedir(dir);

    const std::string prefix = folder == "/" ? "/" : folder + "/";
    for (int n = 1; n <= 255; ++n) {
        const auto found = names.find(Lower(base + std::to_string(n) + ".vob"));
        // The search stops at the first gap or non-regular file, so files 1, 2 and 4 give only 1
        // and 2.
        if (found == names.end() || !IsRegularFile(prefix + found->second)) break;
        files.push_back(prefix + found->second);
    }
    return files;
}
