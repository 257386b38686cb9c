// Template pictures and description read through the template's store.
#include "MenuTplHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CxImage.h"
#include "MemFileSystem.h"
#include "xmlnode.h"

namespace {

// Any non-empty byte buffer produces a new picture, even when decoding fails. The decoder is
// chosen from the extension of name.
CxImage* DecodePicture(const char* name, const char* bytes, unsigned length) {
    if (!bytes || length == 0) return nullptr;
    return new CxImage(reinterpret_cast<const uint8_t*>(bytes), length, CxImage::FindFileType(name));
}

// The whole regular file, at most kMaxStoreFileSize bytes; empty on any failure.
std::string ReadPlainFile(const char* path) {
    std::string data;
    FILE* file = std::fopen(path, "rb");
    if (!file) return data;
    // The file is read in 64 KiB chunks. Once the total would pass kMaxStoreFileSize, the data is
    // discarded, so an oversized file yields an empty string.
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (data.size() + got > kMaxStoreFileSize) {
            data.clear();
            break;
        }
        data.append(chunk, got);
    }
    std::fclose(file);
    return data;
}

}  // namespace

CxImage* HelpLoadImage(IMemFileSystem* store, const char* name) {
    // An unknown extension is rejected before anything is read from the store.
    if (!store || CxImage::FindFileType(name) == 0) return nullptr;
    unsigned length = 0;
    char* bytes = store->ReadFile(name, &length);
    CxImage* picture = DecodePicture(name, bytes, length);
    // The store's buffer is released with free once the picture has been built from it.
    std::free(bytes);
    return picture;
}

CxImage* HelpLoadImageFile(const char* path) {
    if (!path || !*path || CxImage::FindFileType(path) == 0) return nullptr;
    const std::string bytes = ReadPlainFile(path);
    // An empty read gives length 0, which DecodePicture turns into null.
    return DecodePicture(path, bytes.data(), static_cast<unsigned>(bytes.size()));
}

xmlnode_t* HelpLoadNode(IMemFileSystem* store, const char* /*name*/) {
    if (!store) return nullptr;
    unsigned length = 0;
    // The file read is always "Menu.xml"; name plays no part.
    char* text = store->ReadFile("Menu.xml", &length);
    if (!text) return nullptr;
    // The description ends at its first NUL byte.
    xmlnode_t* root = xmlnode_str(text, static_cast<int>(strnlen(text, length)));
    std::free(text);
    return root;
}

bool sscanf_clr(const char* text, uint32_t* colour) {
    int red, green, blue;
    if (!text || !colour || std::sscanf(text, "%d,%d,%d", &red, &green, &blue) != 3) return false;
    *colour = (red & 0xFFu) | (green & 0xFFu) << 8 | (blue & 0xFFu) << 16;
    return true;
}

uint32_t xmlnode_get_attrib_clrssss(xmlnode_t* node, const char* name, uint32_t defaultValue) {
    return xmlnode_get_attrib_clr(node, name, defaultValue);
}
