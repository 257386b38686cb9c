#include "TempWorkFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "DVDCopyConfig.h"

namespace fs = std::filesystem;

namespace {

// The user's home folder as the system knows it, and as $HOME says.
std::vector<fs::path> HomeFolders() {
    std::vector<fs::path> homes;
    if (const char* home = std::getenv("HOME"); home && *home) homes.emplace_back(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        homes.emplace_back(entry->pw_dir);
    return homes;
}

// Both sides with links resolved, so "~/." or a link to the home folder count as it.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    const fs::path left = fs::weakly_canonical(a, error);
    if (error) return false;
    const fs::path right = fs::weakly_canonical(b, error);
    return !error && left == right;
}

}  // namespace

int RemoveTempWorkFolders(const std::string& tempFolder) {
    if (!CDVDCopyConfig::IsUsableTempSetting(tempFolder)) return 0;
    const fs::path folder(tempFolder);
    for (const fs::path& home : HomeFolders())
        if (SameFolder(folder, home)) return 0;
    int removed = 0;
    for (const char* name : {"temp", "dvd"}) {
        const fs::path work = folder / name;
        std::error_code error;
        // symlink_status looks at the entry itself: a link is never followed.
        if (!fs::is_directory(fs::symlink_status(work, error))) continue;
        if (fs::remove_all(work, error) != static_cast<std::uintmax_t>(-1) && !error) ++removed;
    }
    return removed;
}
