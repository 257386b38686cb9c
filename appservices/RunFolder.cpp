/*
 * Caches the run folder. It is made under g_lock on the first call, after sweeping the run folders
 * of ended processes from the same parent.
 */
#include "RunFolder.h"

#include <cstdio>
#include <mutex>

#include "OwnedFolders.h"
#include "UserFolders.h"

const char* const RUN_FOLDER_PREFIX = "Mavelin-run";

namespace {

std::mutex g_lock;
std::string g_folder;

}  // namespace

std::string RunFolder() {
    std::lock_guard<std::mutex> hold(g_lock);
    // A failed make leaves the path empty, so the next call tries again, sweep included.
    if (!g_folder.empty()) return g_folder;
    const std::string parent = RuntimeParentFolder();
    SweepEndedFolders(parent, RUN_FOLDER_PREFIX);
    g_folder = CreateOwnedFolder(parent, RUN_FOLDER_PREFIX);
    if (g_folder.empty()) {
        fprintf(stderr, "\ncannot make the work folder for this run in %s.\n", parent.c_str());
        return g_folder;
    }
    return g_folder;
}
