/*
 * Two helpers shared by both template stores. IsStoreNameInside screens a store-relative name
 * before any lookup, so nothing outside the archive or folder is reached. ReadWholeRegularFile
 * loads one regular file, within kMaxStoreFileSize, into a malloc'd buffer with a NUL after it.
 */
#include "StoreFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "MemFileSystem.h"

bool IsStoreNameInside(const char* name) {
    if (!name || !*name || *name == '/') return false;
    for (const char* part = name; *part;) {
        const char* end = std::strchr(part, '/');
        const size_t length = end ? static_cast<size_t>(end - part) : std::strlen(part);
        // Only a part that is exactly ".." is refused: "a..b", "..." and "." pass, and the empty
        // part of "a//b" passes too.
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) break;
        part = end + 1;
    }
    return true;
}

char* ReadWholeRegularFile(const char* path, unsigned* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    // Non-blocking so that a FIFO planted in a template cannot hang the open.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    char* buffer = nullptr;
    // st_size > 0 refuses empty files; the size is compared as unsigned long long so that no cast
    // can truncate it first.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<unsigned long long>(info.st_size) <= kMaxStoreFileSize) {
        const size_t size = static_cast<size_t>(info.st_size);
        buffer = static_cast<char*>(std::malloc(size + 1));
        size_t got = 0;
        while (buffer && got < size) {
            const ssize_t n = read(fd, buffer + got, size - got);
            // A signal before any data arrives only retries the read.
            if (n < 0 && errno == EINTR) continue;
            // A short read or an error stops the loop. The bytes already read are kept, and
            // *length gets that count rather than st_size.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (buffer && got > 0) {
            buffer[got] = '\0';
            if (length) *length = static_cast<unsigned>(got);
        } else {
            std::free(buffer);
            buffer = nullptr;
        }
    }
    close(fd);
    return buffer;
}
