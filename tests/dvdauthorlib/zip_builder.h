/*
 * Builds an in-memory zip archive from a list of entries, each stored as is or raw-deflated, so
 * tests can hand crafted archives to a reader. BuildZip writes a local header and the stored bytes
 * for each entry into the archive. At the same time it builds the matching central directory
 * record in a second buffer, then appends that directory and an end record pointing at it. One
 * shared lambda writes the fields common to both headers, so they always agree, including on a
 * false uncompressed size when claimedSize is set.
 */
#pragma once
// Writes small zip archives for the store tests, with the means to lie in them.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
    // When true the data is stored raw-deflated under method 8; otherwise it is stored unchanged
    // under method 0.
    bool deflate = false;
    int64_t claimedSize = -1;  // >= 0: the uncompressed size written into the headers
};

// Appends the low `bytes` bytes of value, least significant first; for example 0x0102 with bytes=2
// appends 0x02 then 0x01.
inline void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give a raw deflate stream with no zlib header or checksum, which is the
    // form zip method 8 holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus slack lets a single Z_FINISH call complete the stream, so there is no
    // output loop.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string BuildZip(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::string stored = entry.deflate ? RawDeflate(entry.data) : entry.data;
        // The CRC always covers the uncompressed data, never the stored bytes, and ignores
        // claimedSize.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const uint32_t size =
            entry.claimedSize >= 0 ? static_cast<uint32_t>(entry.claimedSize) : static_cast<uint32_t>(entry.data.size());
        // Offset of this entry's local header, which the central directory record points back to.
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        const uint16_t method = entry.deflate ? 8 : 0;
        // Fields shared by the local and central headers, in the same order; the compressed size
        // is the true stored length, while the uncompressed size may be the claimed one.
        auto common = [&](std::string& out) {
            PutLE(out, 0, 2);          // flags
            PutLE(out, method, 2);
            PutLE(out, 0, 2);          // time
            PutLE(out, 0x21, 2);       // date
            PutLE(out, crc, 4);
            PutLE(out, static_cast<uint32_t>(stored.size()), 4);
            PutLE(out, size, 4);
            PutLE(out, static_cast<uint32_t>(entry.name.size()), 2);
            PutLE(out, 0, 2);          // extra length
        };
        // Local file header: signature, version needed, the shared fields, then the name and the
        // stored bytes.
        PutLE(archive, 0x04034b50, 4);
        PutLE(archive, 20, 2);
        common(archive);
        archive += entry.name;
        archive += stored;

        // Central directory record: signature, version made by, version needed, the shared fields,
        // then the remaining per-entry fields and the name.
        PutLE(directory, 0x02014b50, 4);
        PutLE(directory, 20, 2);
        PutLE(directory, 20, 2);
        common(directory);
        PutLE(directory, 0, 2);        // comment length
        PutLE(directory, 0, 2);        // disk
        PutLE(directory, 0, 2);        // internal attributes
        PutLE(directory, 0, 4);        // external attributes
        PutLE(directory, offset, 4);
        directory += entry.name;
    }
    // The directory starts right after the last entry's data; the end record gives the entry count
    // twice (this disk and total), the directory size and its offset.
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    PutLE(archive, 0x06054b50, 4);
    PutLE(archive, 0, 2);
    PutLE(archive, 0, 2);
    PutLE(archive, static_cast<uint32_t>(entries.size()), 2);
    PutLE(archive, static_cast<uint32_t>(entries.size()), 2);
    PutLE(archive, static_cast<uint32_t>(directory.size()), 4);
    PutLE(archive, directoryOffset, 4);
    PutLE(archive, 0, 2);
    return archive;
}
