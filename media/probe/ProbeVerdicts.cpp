/*
 * Keeps refused files as device and inode pairs in one process-wide set behind a mutex. Both calls
 * stat the path first, so a path that cannot be stat'd is neither recorded nor reported as
 * refused.
 */
#include "ProbeVerdicts.h"

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

std::mutex g_lock;
std::set<FileId>& Refused() {
    static std::set<FileId> refused;
    return refused;
}

bool IdOf(const char* path, FileId* id) {
    struct stat st;
    if (!path || stat(path, &st) != 0) return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

void media_note_probe_refusal(const char* path) {
    FileId id;
    if (!IdOf(path, &id)) return;
    std::lock_guard<std::mutex> lock(g_lock);
    Refused().insert(id);
}

bool media_probe_refused(const char* path) {
    FileId id;
    if (!IdOf(path, &id)) return false;
    std::lock_guard<std::mutex> lock(g_lock);
    return Refused().count(id) != 0;
}
