// The template store over a zip archive (zziplib).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zzip/lib.h>

#include <cstdlib>

#include "MemFileSystem.h"
#include "StoreFileAccess.h"

IMemFileSystem* CZipFileSystem::CreateInstance(const char* path) {
    CZipFileSystem* store = new CZipFileSystem;
    if (store->Open(path, false) != 0) {
        delete store;
        return nullptr;
    }
    store->AddRef();
    return store;
}

CZipFileSystem::~CZipFileSystem() { Close(); }

void CZipFileSystem::Close() {
    // Closing the directory also closes the archive's file.
    if (m_dir) zzip_dir_close(m_dir);
    m_dir = nullptr;
    m_fd = -1;
    m_path = nullptr;
}

int CZipFileSystem::Open(const char* path, bool) {
    Close();
    if (!path) return -1;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -2;
    }
    zzip_error_t error;
    // zziplib closes the descriptor itself when the file is not a zip archive.
    ZZIP_DIR* dir = zzip_dir_fdopen(fd, &error);
    if (!dir) return -2;
    m_dir = dir;
    m_fd = fd;
    m_path = path;
    return 0;
}

char* CZipFileSystem::ReadFile(const char* name, unsigned* length) {
    if (length) *length = 0;
    if (!m_dir || !IsStoreNameInside(name)) return nullptr;
    ZZIP_FILE* member = zzip_file_open(m_dir, name, ZZIP_CASELESS);
    if (!member) return nullptr;
    // The size comes from the archive's directory, which a damaged or hostile archive
    // may overstate: it is checked against the bound before anything is allocated.
    ZZIP_STAT stat;
    char* buffer = nullptr;
    if (zzip_file_stat(member, &stat) == 0 && stat.st_size >= 1 &&
        static_cast<unsigned>(stat.st_size) <= kMaxStoreFileSize) {
        const size_t size = static_cast<size_t>(stat.st_size);
        buffer = static_cast<char*>(std::malloc(size + 1));
        size_t got = 0;
        bool failed = buffer == nullptr;
        while (!failed && got < size) {
            const zzip_ssize_t n = zzip_file_read(member, buffer + got, size - got);
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (failed || got == 0) {
            std::free(buffer);
            buffer = nullptr;
        } else {
            buffer[got] = '\0';
            if (length) *length = static_cast<unsigned>(got);
        }
    }
    zzip_file_close(member);
    return buffer;
}
