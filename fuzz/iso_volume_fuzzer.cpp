// The volume-name reader over images whose two descriptor areas are fuzzed. Piece 0 is
// written at sector 16 (the ISO 9660 descriptors), piece 1 at sector 32 (the UDF
// descriptor). A full image has 64 sectors; with a third piece it ends right after
// piece 1, and a lone piece makes an image that ends right after it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "ISOVolumeName.h"
#include "fuzz_support.h"

namespace {

constexpr off_t kIsoArea = 32768;
constexpr off_t kUdfArea = 65536;
constexpr off_t kFullSize = 131072;

void Put(int fd, off_t offset, const std::string& bytes, size_t room) {
    const size_t n = bytes.size() < room ? bytes.size() : room;
    if (n && pwrite(fd, bytes.data(), n, offset) != static_cast<ssize_t>(n)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pieces = FuzzSplitPieces(data, size);
    const std::string path = FuzzScratchFolder() + "/volume.iso";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    Put(fd, kIsoArea, pieces[0], kUdfArea - kIsoArea);
    off_t length = kIsoArea + static_cast<off_t>(pieces[0].size());
    if (pieces.size() > 1) {
        Put(fd, kUdfArea, pieces[1], kFullSize - kUdfArea);
        length = pieces.size() > 2 ? kUdfArea + static_cast<off_t>(pieces[1].size()) : kFullSize;
    }
    if (length > kFullSize) length = kFullSize;
    if (ftruncate(fd, length) != 0) __builtin_trap();
    close(fd);

    char name[ISO_VOLUME_NAME_SIZE];
    std::memset(name, 'x', sizeof name);
    if (RadAzazUvoziGetISOVolumnName(path.c_str(), name) == 0 && !std::memchr(name, 0, sizeof name))
        __builtin_trap();
    return 0;
}
