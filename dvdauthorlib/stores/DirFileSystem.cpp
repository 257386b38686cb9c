// The template store over a plain folder.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemFileSystem.h"
#include "StoreFileAccess.h"

namespace {

// The entry of `folder` whose name equals `part` without regard to case; empty when
// there is none.
std::string FindCaseless(const std::string& folder, const std::string& part) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (struct dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// `name` below `root`, each part taken as written when it exists, else the entry that
// matches it without regard to case. Empty when some part is missing.
std::string ResolveBelow(const std::string& root, const char* name) {
    std::string path = root;
    const char* part = name;
    while (*part) {
        const char* end = std::strchr(part, '/');
        const std::string piece(part, end ? static_cast<size_t>(end - part) : std::strlen(part));
        if (!piece.empty() && piece != ".") {
            struct stat info;
            std::string candidate = path + piece;
            if (lstat(candidate.c_str(), &info) != 0) {
                const std::string match = FindCaseless(path, piece);
                if (match.empty()) return std::string();
                candidate = path + match;
            }
            path = candidate;
            if (end) path += '/';
        }
        if (!end) break;
        part = end + 1;
    }
    return path;
}

// True when `path`, with every link followed, still lies inside `root`.
bool StaysInside(const std::string& root, const std::string& path) {
    char realRoot[PATH_MAX];
    char realPath[PATH_MAX];
    if (!realpath(root.c_str(), realRoot) || !realpath(path.c_str(), realPath)) return false;
    std::string prefix = realRoot;
    if (prefix.back() != '/') prefix += '/';
    return std::strncmp(realPath, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

CDirFileSystem::CDirFileSystem(const char* root) {
    m_root = root ? root : "";
    if (m_root.empty() || m_root.c_str()[std::strlen(m_root.c_str()) - 1] != '/') m_root.Append("/");
}

IMemFileSystem* CDirFileSystem::CreateInstance(const char* path) {
    IMemFileSystem* store = new CDirFileSystem(path);
    store->AddRef();
    return store;
}

int CDirFileSystem::Open(const char*, bool) { return -1; }

char* CDirFileSystem::ReadFile(const char* name, unsigned* length) {
    if (length) *length = 0;
    if (!IsStoreNameInside(name)) return nullptr;
    const std::string root = m_root.c_str();
    const std::string path = ResolveBelow(root, name);
    if (path.empty() || !StaysInside(root, path)) return nullptr;
    return ReadWholeRegularFile(path.c_str(), length);
}
