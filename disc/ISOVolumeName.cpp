/*
 * Reads an image's volume name from its raw bytes. The volume descriptor at byte 32768 gives the
 * ISO 9660 name first. The UDF descriptor at byte 65536 then replaces it, but only when its
 * character set names OSTA Compressed Unicode and its dstring decodes. Only a failure before the
 * ISO 9660 name is taken returns -1; every UDF problem is a warning and keeps that name.
 * FitIsoVolumeName cuts text for a new image at a UTF-8 character boundary.
 */
#include "ISOVolumeName.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "AutoTools.h"

namespace {

constexpr off_t ISO_DESCRIPTORS_OFFSET = 32768;  // sector 16
constexpr off_t UDF_DESCRIPTOR_OFFSET = 65536;   // sector 32
constexpr size_t READ_SIZE = 65536;
constexpr size_t ISO_VOLUME_ID_OFFSET = 40;
constexpr size_t ISO_VOLUME_ID_WIDTH = 32;
constexpr size_t UDF_CHARSET_INFO_OFFSET = 201;
constexpr const char* UDF_CHARSET_NAME = "OSTA Compressed Unicode";
constexpr size_t UDF_VOLUME_ID_OFFSET = 24;
constexpr size_t UDF_VOLUME_ID_WIDTH = 32;  // a dstring: the last byte holds the length

// Closes the descriptor on every return after open succeeds.
class FileCloser {
public:
    explicit FileCloser(int fd) : m_fd(fd) {}
    ~FileCloser() { close(m_fd); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int m_fd;
};

// Seeks, then reads exactly size bytes and retries reads a signal interrupted. A file that ends
// early (read gives 0) or a read error fails; seekFailed tells the caller which message to print.
bool ReadFully(int fd, off_t offset, unsigned char* buffer, size_t size, bool* seekFailed) {
    *seekFailed = lseek(fd, offset, SEEK_SET) != offset;
    if (*seekFailed) return false;
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

void TakeIsoName(const unsigned char* descriptor, char* name) {
    // The name buffer needs 33 bytes here, 32 for the field and one for the terminator.
    std::memcpy(name, descriptor + ISO_VOLUME_ID_OFFSET, ISO_VOLUME_ID_WIDTH);
    name[ISO_VOLUME_ID_WIDTH] = '\0';
    // Trailing blanks are padding; a name of blanks keeps its first one.
    for (size_t i = ISO_VOLUME_ID_WIDTH - 1; i >= 1 && name[i] == ' '; --i) name[i] = '\0';
}

// The UDF volume identifier in UTF-8, or false when it is empty, malformed or does not
// fit the caller's buffer whole.
bool DecodeUdfName(const unsigned char* dstring, std::string* out) {
    // A length of 1 would hold only the compression id, and the last byte cannot count itself, so
    // 2..31 is the usable range.
    const unsigned length = dstring[UDF_VOLUME_ID_WIDTH - 1];  // compression id included
    // An empty identifier says nothing: the ISO 9660 name stays.
    if (length < 2 || length > UDF_VOLUME_ID_WIDTH - 1) return false;
    const unsigned compression = dstring[0];
    char utf8[ISO_VOLUME_NAME_SIZE];
    if (compression == 16) {
        // Big-endian 16-bit units follow the id byte: a length of 9 gives (9 - 1) / 2 = 4 units,
        // and an odd last byte is dropped.
        const unsigned units = (length - 1) / 2;
        uint16_t host[UDF_VOLUME_ID_WIDTH / 2];
        for (unsigned i = 0; i < units; ++i)
            host[i] = static_cast<uint16_t>(dstring[1 + 2 * i] << 8 | dstring[2 + 2 * i]);
        // Any nonzero result from the conversion rejects the UDF name and keeps the ISO 9660 one.
        if (AutoToolsUnicodeToUTF8(host, units * 2, utf8, sizeof utf8) != 0) return false;
        *out = utf8;
        return true;
    }
    if (compression == 8) {
        // One byte per character: the first 256 code points, as Latin-1.
        std::string text;
        for (unsigned i = 1; i < length; ++i) {
            const unsigned char c = dstring[i];
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else {
                // A byte of 0x80 or above becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        if (text.size() >= ISO_VOLUME_NAME_SIZE) return false;
        *out = text;
        return true;
    }
    return false;
}

}  // namespace

int RadAzazUvoziGetISOVolumnName(const char* path, char* name) {
    if (!path || !*path || !name) {
        fprintf(stderr, "\ninvalid parameters.\n");
        return -1;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        fprintf(stderr, "\nstat iso file failed. filename: %s.\n", path);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        fprintf(stderr, "\niso file must be a file. name: %s is not a file.\n", path);
        return -1;
    }
    name[0] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fprintf(stderr, "\nopen iso file failed. filename: %s.\n", path);
        return -1;
    }
    FileCloser closer(fd);
    static_assert(ISO_VOLUME_ID_WIDTH < ISO_VOLUME_NAME_SIZE, "the ISO 9660 name always fits");
    // The string owns the 64 KiB buffer that both reads reuse, so it is freed on every return.
    std::string block(READ_SIZE, '\0');
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&block[0]);
    bool seekFailed = false;
    if (!ReadFully(fd, ISO_DESCRIPTORS_OFFSET, bytes, READ_SIZE, &seekFailed)) {
        fprintf(stderr, seekFailed ? "\nlseek iso file failed. filename: %s.\n"
                                   : "\nread iso file failed. filename: %s.\n",
                path);
        return -1;
    }
    TakeIsoName(bytes, name);
    fprintf(stdout, "\niso9660 volume name is %s, for filename: %s.\n", name, path);

    // From here on every outcome returns 0, because the ISO 9660 name is already in name.
    if (!ReadFully(fd, UDF_DESCRIPTOR_OFFSET, bytes, READ_SIZE, &seekFailed)) {
        fprintf(stderr, seekFailed ? "\nwarning: lseek iso file for udf filesystem failed. filename: %s.\n"
                                   : "\nwarning: read iso file for udf filesystem failed. filename: %s.\n",
                path);
        return 0;
    }
    // Only the charset's name bytes are compared, without its NUL.
    if (std::memcmp(bytes + UDF_CHARSET_INFO_OFFSET, UDF_CHARSET_NAME, std::strlen(UDF_CHARSET_NAME)) != 0) {
        fprintf(stderr, "\nwarning: udf filesystem character set is not unicode. filename: %s.\n", path);
        return 0;
    }
    std::string udfName;
    if (!DecodeUdfName(bytes + UDF_VOLUME_ID_OFFSET, &udfName)) {
        fprintf(stderr,
                "\nwarning: can not convert volume string from unicode to utf8 encoding. filename: %s.\n",
                path);
        return 0;
    }
    std::memcpy(name, udfName.c_str(), udfName.size() + 1);
    return 0;
}

// Example: 31 ASCII bytes then a two-byte character. Byte 32 is that character's second byte, so
// end backs to 31 and the result keeps 31 bytes.
std::string FitIsoVolumeName(const std::string& name) {
    if (name.size() <= ISO_VOLUME_ID_BYTES) return name;
    size_t end = ISO_VOLUME_ID_BYTES;
    // Back over the continuation bytes of a character the limit falls inside.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}
