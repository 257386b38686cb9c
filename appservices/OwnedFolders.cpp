#include "OwnedFolders.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FolderRecord.h"

namespace fs = std::filesystem;

namespace {

const char* const OWNER_MARK_NAME = "owner";
const std::string OWNER_MARK = std::string("/") + OWNER_MARK_NAME;

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Field 22 of /proc/<pid>/stat: the process's start time in clock ticks since boot;
// "" when there is no such process.
std::string StartTime(long pid) {
    const std::string line = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return std::string();
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    return field;
}

std::string BootId() { return FirstLine("/proc/sys/kernel/random/boot_id"); }

std::string OwnerText(long pid) { return std::to_string(pid) + " " + StartTime(pid) + " " + BootId(); }

std::string MarkOf(const std::string& folder) {
    struct stat st;
    const std::string mark = folder + OWNER_MARK;
    return lstat(mark.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? FirstLine(mark) : std::string();
}

// The pid in "<prefix>-<pid>-XXXXXX", or 0.
long PidInName(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size() + 1, prefix + "-") != 0) return 0;
    const std::string rest = name.substr(prefix.size() + 1);
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6) return 0;
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    return end == rest.c_str() + dash && pid > 0 ? pid : 0;
}

bool OwnedByUs(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool EndedFolder(const std::string& folder, const std::string& prefix) {
    const long pid = PidInName(fs::path(folder).filename().string(), prefix);
    if (pid <= 0 || !OwnedByUs(folder)) return false;
    const std::string now = StartTime(pid);
    if (now.empty()) return true;
    // A folder whose mark is not written yet belongs to a process that is starting.
    const std::string mark = FirstLine(folder + OWNER_MARK);
    if (mark.empty()) return false;
    return mark != std::to_string(pid) + " " + now + " " + BootId();
}

std::string PrefixOf(const std::string& folder) {
    const std::string name = fs::path(folder).filename().string();
    const size_t last = name.rfind('-');
    if (last == std::string::npos || last == 0) return std::string();
    const size_t before = name.rfind('-', last - 1);
    return before == std::string::npos ? std::string() : name.substr(0, before);
}

// The folders this process made and has not removed yet, for the exit, each with its
// record entry ("" when it could not be recorded).
struct Made {
    std::string folder;
    std::string entry;
};
std::mutex g_madeLock;
std::vector<Made>* g_made = nullptr;
pid_t g_maker = 0;

// Removes everything the open folder `folderFd` holds except the entry `kept` ("" keeps
// nothing). A link is removed as itself; a folder is entered only through a descriptor
// opened without following links, so one swapped for a link meanwhile stays.
bool RemoveEntriesBut(int folderFd, const char* kept) {
    std::vector<std::string> names;
    const int listFd = dup(folderFd);
    DIR* dir = listFd < 0 ? nullptr : fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0) close(listFd);
        return false;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != kept) names.push_back(name);
    }
    closedir(dir);
    bool whole = true;
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = whole && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            whole = (unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT) && whole;
            continue;
        }
        const int inner = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const bool emptied = inner >= 0 && RemoveEntriesBut(inner, "");
        if (inner >= 0) close(inner);
        whole = emptied && unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 && whole;
    }
    return whole;
}

// The mark goes last and the folder right after it: a run killed on the way leaves the
// folder marked, so the next start still knows it for ours and finishes the removal; only
// the empty folder may outlive the mark, and the record's sweep takes that (FolderRecord.h).
bool RemoveFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool emptied = RemoveEntriesBut(fd, OWNER_MARK_NAME);
    emptied = emptied && (unlinkat(fd, OWNER_MARK_NAME, 0) == 0 || errno == ENOENT);
    close(fd);
    return emptied && rmdir(folder.c_str()) == 0;
}

// A child that was forked and then exits through exit() must not take its parent's
// folders with it.
void RemoveMadeAtExit() {
    if (getpid() != g_maker) return;
    std::vector<Made> made;
    {
        std::lock_guard<std::mutex> hold(g_madeLock);
        made.swap(*g_made);
    }
    for (const Made& m : made)
        if (RemoveOwnedFolder(m.folder) && !m.entry.empty()) DropRecordEntry(m.entry);
}

void NoteMade(const std::string& folder, const std::string& entry) {
    std::lock_guard<std::mutex> hold(g_madeLock);
    if (!g_made) {
        g_made = new std::vector<Made>;  // lives until the exit handler has run
        g_maker = getpid();
        std::atexit(RemoveMadeAtExit);
    }
    g_made->push_back({folder, entry});
}

// The record entry of a folder this process made ("" when none), no longer kept for the exit.
std::string ForgetMade(const std::string& folder) {
    std::lock_guard<std::mutex> hold(g_madeLock);
    std::string entry;
    if (!g_made) return entry;
    for (auto it = g_made->begin(); it != g_made->end();) {
        if (it->folder != folder) {
            ++it;
            continue;
        }
        if (!it->entry.empty()) entry = it->entry;
        it = g_made->erase(it);
    }
    return entry;
}

}  // namespace

std::string CreateOwnedFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = parent + "/" + prefix + "-" + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) return std::string();
    const std::string owner = OwnerText(getpid());
    std::ofstream mark(pattern + OWNER_MARK);
    mark << owner << "\n";
    mark.close();
    if (!mark) {
        unlink((pattern + OWNER_MARK).c_str());
        rmdir(pattern.c_str());
        return std::string();
    }
    NoteMade(pattern, RecordMadeFolder(pattern, owner));
    return pattern;
}

bool OwnerHasEnded(const std::string& folder) { return EndedFolder(folder, PrefixOf(folder)); }

bool RemoveOwnedFolder(const std::string& folder) {
    // Only a folder of the made kind: its name's pattern, this user's, with its mark.
    struct stat mark;
    const std::string prefix = PrefixOf(folder);
    if (folder.empty() || prefix.empty() || PidInName(fs::path(folder).filename().string(), prefix) <= 0 ||
        !OwnedByUs(folder) || lstat((folder + OWNER_MARK).c_str(), &mark) != 0 || !S_ISREG(mark.st_mode))
        return false;
    const std::string entry = ForgetMade(folder);
    if (!RemoveFolder(folder)) return false;
    if (!entry.empty()) DropRecordEntry(entry);
    return true;
}

std::string OwnerMarkNow(long pid) { return StartTime(pid).empty() ? std::string() : OwnerText(pid); }

namespace {

// Named as CreateOwnedFolder named the folder of the mark's process, and this user's folder.
bool OursForMark(const std::string& folder, const std::string& mark) {
    const std::string prefix = PrefixOf(folder);
    const long pid = prefix.empty() ? 0 : PidInName(fs::path(folder).filename().string(), prefix);
    return pid > 0 && mark.compare(0, std::to_string(pid).size() + 1, std::to_string(pid) + " ") == 0 &&
           OwnedByUs(folder);
}

}  // namespace

bool IsFolderMadeWith(const std::string& folder, const std::string& mark) {
    return OursForMark(folder, mark) && MarkOf(folder) == mark;
}

// rmdir takes only an empty folder and never a link, so nothing of the user's can go.
bool RemoveEmptyFolderMadeWith(const std::string& folder, const std::string& mark) {
    return OursForMark(folder, mark) && rmdir(folder.c_str()) == 0;
}

int SweepEndedFolders(const std::string& parent, const std::string& prefix,
                      const std::function<void(const std::string& folder)>& beforeRemoval) {
    std::vector<std::string> ended;
    if (DIR* dir = opendir(parent.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string folder = parent + "/" + entry->d_name;
            if (PidInName(entry->d_name, prefix) > 0 && EndedFolder(folder, prefix)) ended.push_back(folder);
        }
        closedir(dir);
    }
    int removed = 0;
    for (const std::string& folder : ended) {
        if (beforeRemoval) beforeRemoval(folder);
        removed += RemoveOwnedFolder(folder) ? 1 : 0;
    }
    return removed;
}
