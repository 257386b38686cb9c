// Whole-file reads and writes, file sizes and folder creation.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "AutoTools.h"

int AutoReadFile(const char* path, char* buffer, int size, int* outLength) {
    if (!path || !*path || !buffer || size <= 0 || !outLength) {
        fprintf(stderr, "\ninvalid parameters for AutoReadFile( ).\n");
        return -1;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fprintf(stderr, "\nopen file for reading failed, filename: %s in AutoReadFile( )\n", path);
        return -1;
    }
    // One read fills at most `size` bytes and adds no terminating NUL; an empty file counts as
    // failure with *outLength 0.
    ssize_t got = read(fd, buffer, static_cast<size_t>(size));
    close(fd);
    *outLength = got > 0 ? static_cast<int>(got) : 0;
    if (got <= 0) {
        fprintf(stderr, "\nread file failed, filename: %s in AutoReadFile( )\n", path);
        return -1;
    }
    return 0;
}

int AutoWriteFile(const char* path, const char* data, int length, mode_t mode) {
    if (!path || !*path || !data || length <= 0) {
        fprintf(stderr, "\ninvalid parameters for AutoWriteFile( ).\n");
        return -1;
    }
    // An existing file is truncated; `mode` applies only to a newly created one. An open failure
    // returns -1 without a message.
    int fd = open(path, O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    ssize_t written = write(fd, data, static_cast<size_t>(length));
    close(fd);
    if (written != length) {
        fprintf(stderr, "\nwrite file failed, filename: %s in AutoWriteFile( ).\n", path);
        return -1;
    }
    return 0;
}

int AutoGetFileSize(const char* path, uint64_t* size) {
    if (!path || !*path || !size) {
        fprintf(stderr, "\ninvalid parameters for AutoGetFileSize( ).\n");
        return -1;
    }
    struct stat st;
    // stat follows links, so a link reports its target's size.
    if (stat(path, &st) != 0) {
        fprintf(stderr, "\nstat failed in AutoGetFileSize( ).\n");
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return 0;
}

int AutoJudgePathType(const char* path) {
    if (!path || !*path) return -1;
    struct stat st;
    // The mode of a link itself, type bits and permissions, for callers to test with S_ISDIR and
    // the like; -1 when the path cannot be examined.
    if (lstat(path, &st) != 0) return -1;
    return static_cast<int>(st.st_mode);
}

static int KindOf(const std::string& path) {
    struct stat st;
    // Any stat failure counts as missing, not only a path that does not exist.
    if (stat(path.c_str(), &st) != 0) return 0;  // missing
    if (S_ISDIR(st.st_mode)) return 1;
    return 2;  // something else: a file is in the way
}

int AutoCreateFileDir(char* filePath) {
    if (!filePath || !*filePath) return -1;
    const std::string path(filePath);
    const size_t cut = path.find_last_of("/\\");
    // Only the folder before the last "/" or "\" is made. "/file" needs nothing and gives 0, and a
    // bare name without a separator gives -1.
    if (cut == std::string::npos || cut == 0) return cut == 0 ? 0 : -1;
    const std::string folder = path.substr(0, cut);

    switch (KindOf(folder)) {
    case 1: return 0;
    case 2: return -1;
    default: break;
    }
    // Walk upwards to the nearest existing folder.
    size_t existingEnd = folder.size();
    // For "/a/b/c/f" with only "/a" present, this finds "/a/b" missing and stops at "/a" with
    // existingEnd 2. A relative folder whose first element is missing runs out of separators and
    // gives -1.
    for (;;) {
        size_t sep = folder.find_last_of("/\\", existingEnd - 1);
        if (sep == std::string::npos) return -1;
        if (sep == 0) {
            existingEnd = 0;  // the root
            break;
        }
        int kind = KindOf(folder.substr(0, sep));
        if (kind == 2) return -1;
        existingEnd = sep;
        if (kind == 1) break;
    }
    // Walk downwards, creating each missing folder.
    size_t pos = existingEnd;
    // Each following separator ends one prefix to make: "/a/b", then "/a/b/c". With existingEnd 0
    // the walk starts below the root.
    while (pos < folder.size()) {
        size_t next = folder.find_first_of("/\\", pos + 1);
        if (next == std::string::npos) next = folder.size();
        const std::string part = folder.substr(0, next);
        // Each level is made with mode 0777 as narrowed by the process umask; the first failure
        // stops the walk and leaves the levels already made in place.
        if (mkdir(part.c_str(), 0777) != 0) {
            fprintf(stderr, "\nmkdir failed in AutoCreateFileDir( ).\n");
            return -1;
        }
        pos = next;
    }
    return 0;
}
