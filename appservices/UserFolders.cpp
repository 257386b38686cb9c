/*
 * Resolves the user's folders from the environment at each call. A variable counts only when it
 * holds an absolute path; otherwise a default under the home folder is used. MakeFolderWithParents
 * builds a path one step at a time from the root.
 */
#include "UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileFacts.h"

namespace {

const char* const PROGRAM_FOLDER = "/Mavelin";

// Unset, empty and relative values all give "", so a relative setting is ignored.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}


std::string Base(const char* variable, const char* underHome) {
    const std::string set = AbsoluteVariable(variable);
    return set.empty() ? UserHomeFolder() + underHome : set;
}

}  // namespace

std::string UserHomeFolder() {
    const std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    // With no absolute home anywhere, the defaults land under the root, such as
    // "/.config/Mavelin".
    return "/";
}

std::string UserConfigFolder() { return Base("XDG_CONFIG_HOME", "/.config") + PROGRAM_FOLDER; }
std::string UserStateFolder() { return Base("XDG_STATE_HOME", "/.local/state") + PROGRAM_FOLDER; }
std::string UserLogFolder() { return UserStateFolder() + "/logs"; }
std::string UserCacheFolder() { return Base("XDG_CACHE_HOME", "/.cache") + PROGRAM_FOLDER; }

std::string RuntimeParentFolder() {
    const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
    // A runtime folder that is set but missing falls through to TMPDIR, then /tmp.
    if (!runtime.empty() && IsFolder(runtime)) return runtime;
    const std::string tmp = AbsoluteVariable("TMPDIR");
    if (!tmp.empty() && IsFolder(tmp)) return tmp;
    return "/tmp";
}

bool MakeFolderWithParents(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    if (IsFolder(folder)) return true;
    // Each step from the root down: what is there stays as it is.
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string step = folder.substr(0, at);
        // For "/a/b/" the steps are "/a", "/a/b" and "/a/b/", and the trailing-slash test skips
        // the last. A step that already exists is accepted whatever it is, so the closing IsFolder
        // check decides.
        if (!step.empty() && step.back() != '/' && mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    return IsFolder(folder);
}
