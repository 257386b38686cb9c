/*
 * Tries `path` as a zip archive first, else opens a folder store.
 */
#include "MemFileSystem.h"

IMemFileSystem* OpenFileSystem(const char* path) {
    if (IMemFileSystem* zip = CZipFileSystem::CreateInstance(path)) return zip;
    return CDirFileSystem::CreateInstance(path);
}
