/*
 * Maps the file read-only and finds each 00 00 01 prefix by searching for its 01 byte. It counts
 * picture start codes and takes the rate from the first sequence header that has one. The result
 * is pictures over rate.
 */
#include "VideoStreamLength.h"

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char PICTURE_START = 0x00;
constexpr unsigned char SEQUENCE_HEADER = 0xB3;

// Pictures a second for the sequence header's frame_rate_code; 0 for a code MPEG-2 does
// not define.
double FrameRate(unsigned code) {
    // Code 0 and codes 9 to 15 give 0, which the caller treats as having no rate.
    static const double rates[] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    return code < sizeof rates / sizeof rates[0] ? rates[code] : 0;
}

}  // namespace

double Mpeg2StreamSeconds(const char* path) {
    const int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return -1;
    struct stat st;
    // A size of at least 8 rules out an empty mapping, which mmap refuses.
    const bool sized = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 8;
    void* map = sized ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (map == MAP_FAILED) return -1;
    const size_t size = static_cast<size_t>(st.st_size);
    madvise(map, size, MADV_SEQUENTIAL);
    const auto* bytes = static_cast<const unsigned char*>(map);
    double rate = 0;
    long long pictures = 0;
    // Start codes are 00 00 01 and a code byte; MPEG-2's coded data never holds the prefix.
    for (size_t at = 2; at + 1 < size;) {
        const void* one = std::memchr(bytes + at, 0x01, size - 1 - at);
        if (!one) break;
        const size_t i = static_cast<size_t>(static_cast<const unsigned char*>(one) - bytes);
        if (bytes[i - 1] == 0 && bytes[i - 2] == 0) {
            const unsigned char code = bytes[i + 1];
            if (code == PICTURE_START)
                ++pictures;
            else if (code == SEQUENCE_HEADER && rate == 0 && i + 5 < size)
                rate = FrameRate(bytes[i + 5] & 0x0F);
        }
        at = i + 1;
    }
    munmap(map, size);
    // For example, 750 pictures at 25 give 30 seconds. Without a usable sequence header the rate
    // stays 0 and the result is -1.
    return rate > 0 ? static_cast<double>(pictures) / rate : -1;
}
