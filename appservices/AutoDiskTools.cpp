// Free space of a volume and the size of a folder tree, measured in-process (no shell).
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

#include "AutoTools.h"

static std::string WithoutTrailingSlash(const char* path) {
    std::string p(path);
    // Only one trailing slash goes, and "/" stays as it is.
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

int AutoFreeSpaceByPath(const char* path, uint64_t* freeBytes) {
    if (!path || !*path || !freeBytes) {
        fprintf(stderr, "\ninvalid paramters for AutoFreeSpaceByPath.\n");
        return -1;
    }
    const std::string p = WithoutTrailingSlash(path);
    struct statvfs vfs;
    // Free bytes are the blocks open to unprivileged processes (f_bavail) times the fragment size
    // statvfs counts them in.
    if (statvfs(p.c_str(), &vfs) != 0) {
        fprintf(stderr, "\nexecute command failed. command string: statvfs \"%s\".\n", p.c_str());
        return -1;
    }
    *freeBytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    return 0;
}

namespace {

struct TreeWalk {
    // Allocated blocks, not file lengths, so a sparse file counts only what it occupies.
    uint64_t blocks = 0;  // 512-byte units
    std::set<std::pair<dev_t, ino_t>> seenLinks;
    bool ok = true;

    void add(const struct stat& st) {
        // A file with several hard links counts once per device and inode; folders always count,
        // as their link count includes their subfolders.
        if (!S_ISDIR(st.st_mode) && st.st_nlink > 1) {
            if (!seenLinks.insert({st.st_dev, st.st_ino}).second) return;
        }
        blocks += static_cast<uint64_t>(st.st_blocks);
    }

    // `dirFd` is an open folder; adds everything below it.
    void walkFolder(int dirFd) {
        // fdopendir takes over dirFd, so closedir closes it, and it is closed by hand only when
        // fdopendir fails.
        DIR* dir = fdopendir(dirFd);
        if (!dir) {
            close(dirFd);
            ok = false;
            return;
        }
        while (struct dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            struct stat st;
            // Symbolic links are measured themselves and never followed, here and through
            // O_NOFOLLOW below, so a linked folder is neither counted twice nor looped into. A
            // failed entry marks the walk failed, but the rest is still walked.
            if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                ok = false;
                continue;
            }
            add(st);
            if (S_ISDIR(st.st_mode)) {
                int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0) {
                    ok = false;
                    continue;
                }
                walkFolder(child);
            }
        }
        closedir(dir);
    }
};

}  // namespace

int AutoGetPathSize(const char* path, uint64_t* bytes) {
    if (!path || !*path || !bytes) {
        fprintf(stderr, "\ninvalid paramters for AutoGetPathSize.\n");
        return -1;
    }
    const std::string p = WithoutTrailingSlash(path);
    TreeWalk walk;
    struct stat st;
    // A link given as the path is measured as a link; its target is not walked.
    if (lstat(p.c_str(), &st) != 0) {
        walk.ok = false;
    } else {
        walk.add(st);
        if (S_ISDIR(st.st_mode)) {
            int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                walk.ok = false;
            else
                walk.walkFolder(fd);
        }
    }
    // Any unreadable entry fails the whole size. Otherwise the 512-byte blocks are rounded up to
    // whole KiB: 3 blocks give 2 KiB, 2048 bytes.
    if (!walk.ok) {
        fprintf(stderr, "\nexecute command failed. command string: du -ck \"%s\".\n", p.c_str());
        return -1;
    }
    *bytes = (walk.blocks + 1) / 2 * 1024;
    return 0;
}
