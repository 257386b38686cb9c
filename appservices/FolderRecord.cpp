/*
 * Each recorded folder gets an entry file, first written under a dot name made by mkstemp and then
 * renamed without replacing. The sweep drops dot entries whose writer no longer runs. For every
 * finished entry, it keeps those whose process still gives the same mark, removes the folder, and
 * then deletes the entry.
 */
#include "FolderRecord.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "OwnedFolders.h"
#include "UserFolders.h"

namespace {

std::string RecordFolder() { return UserStateFolder() + "/folders"; }

bool IsOurFile(const std::string& path) {
    struct stat st;
    // lstat means a link in the record folder is never followed or unlinked; only this user's
    // regular files count.
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// The pid an entry's name begins with ("<pid>-XXXXXX", or ".<pid>-XXXXXX" while it is
// written), or 0.
long PidOfEntry(const std::string& name) {
    // "42-a1b2c3" and ".42-a1b2c3" both give 42; "abc" gives 0 because no digit was read.
    const char* digits = name.c_str() + (name[0] == '.' ? 1 : 0);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    return end != digits && *end == '-' && pid > 0 ? pid : 0;
}

std::vector<std::string> EntryNames(const std::string& record) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(record.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            // Names without a leading positive pid are never touched.
            if (name != "." && name != ".." && PidOfEntry(name) > 0) names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

}  // namespace

std::string RecordMadeFolder(const std::string& folder, const std::string& mark) {
    const std::string record = RecordFolder();
    if (!MakeFolderWithParents(record)) {
        fprintf(stderr, "\ncannot keep a record of the work folder %s in %s.\n", folder.c_str(), record.c_str());
        return std::string();
    }
    // The dot name keeps the sweep from reading this entry as a finished one before its rename.
    std::string written = record + "/." + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkstemp(&written[0]);
    if (fd < 0) return std::string();
    const std::string text = folder + "\n" + mark + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close runs even after a short write, and its failure also fails the entry.
    ok = close(fd) == 0 && ok;
    // Drops record + "/." from the mkstemp name: ".../folders/.42-a1b2c3" becomes
    // ".../folders/42-a1b2c3".
    const std::string entry = record + "/" + written.substr(record.size() + 2);
    // An entry of the same name left by an earlier process with this pid is not replaced.
    if (!ok || renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, entry.c_str(), RENAME_NOREPLACE) != 0) {
        // The temporary file is removed on any failure, so no dot entry lingers for this live pid.
        unlink(written.c_str());
        return std::string();
    }
    return entry;
}

void DropRecordEntry(const std::string& entry) {
    if (IsOurFile(entry)) unlink(entry.c_str());
}

int SweepRecordedFolders(const std::function<void(const std::string& folder)>& beforeRemoval) {
    const std::string record = RecordFolder();
    int removed = 0;
    for (const std::string& name : EntryNames(record)) {
        const std::string entry = record + "/" + name;
        if (!IsOurFile(entry)) continue;
        // One being written: its writer either renames it soon or was killed doing so.
        if (name[0] == '.') {
            // An empty mark means no process with that pid runs, so this half-written entry will
            // never be renamed.
            if (OwnerMarkNow(PidOfEntry(name)).empty()) unlink(entry.c_str());
            continue;
        }
        std::ifstream in(entry);
        std::string folder, mark;
        std::getline(in, folder);
        std::getline(in, mark);
        // The mark begins with its pid; a mark without a leading number gives 0, and such an entry
        // is only deleted.
        const long pid = std::strtol(mark.c_str(), nullptr, 10);
        // A pid reused by another process gives a different mark, so its entry counts as dead.
        if (pid > 0 && OwnerMarkNow(pid) == mark) continue;  // its run is alive
        if (pid > 0 && IsFolderMadeWith(folder, mark)) {
            if (beforeRemoval) beforeRemoval(folder);
            if (!RemoveOwnedFolder(folder)) continue;  // kept, for a later start to try again
            ++removed;
        } else if (pid > 0 && RemoveEmptyFolderMadeWith(folder, mark)) {
            ++removed;
        }
        // Reached when the folder was removed, no longer matches the mark, or the mark named no
        // pid.
        unlink(entry.c_str());
    }
    return removed;
}
