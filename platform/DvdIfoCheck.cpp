#include "DvdIfoCheck.h"

#include <cstring>

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kPgcHeader = 0xEC;  // a program chain's fixed part
constexpr size_t kCellPlayback = 24;
constexpr size_t kCellPosition = 4;

struct Bytes {
    const uint8_t* data;
    size_t size;
    bool Has(uint64_t at, uint64_t length) const { return at <= size && length <= size - at; }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
               static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data[at] << 8 | data[at + 1]); }
};

// A table that starts with a 16-bit count and a 32-bit end address (relative, last byte
// included) after two reserved bytes: the whole table inside the file, and `count`
// entries of `entry` bytes after its 8-byte head inside the table. *end: the table's size.
bool TableFits(const Bytes& b, uint64_t start, size_t entry, uint64_t* end) {
    if (!b.Has(start, 8)) return false;
    const uint64_t length = static_cast<uint64_t>(b.U32(start + 4)) + 1;
    if (length < 8 || !b.Has(start, length)) return false;
    if (8 + static_cast<uint64_t>(b.U16(start)) * entry > length) return false;
    *end = length;
    return true;
}

// A program chain at `pgc` inside a table that ends at `tableEnd` (absolute).
bool ProgramChainFits(const Bytes& b, uint64_t pgc, uint64_t tableEnd) {
    if (pgc + kPgcHeader > tableEnd) return false;
    const unsigned programs = b.data[pgc + 2];
    const unsigned cells = b.data[pgc + 3];
    struct Part {
        size_t offsetAt;
        uint64_t length;
    } const parts[] = {
        {0xE4, 8},  // command table head
        {0xE6, programs},
        {0xE8, static_cast<uint64_t>(cells) * kCellPlayback},
        {0xEA, static_cast<uint64_t>(cells) * kCellPosition},
    };
    for (const Part& part : parts) {
        const uint16_t offset = b.U16(pgc + part.offsetAt);
        if (offset == 0) {
            // Cells without their tables would be read from nowhere.
            if (part.offsetAt >= 0xE8 && cells > 0) return false;
            continue;
        }
        if (offset < kPgcHeader || pgc + offset + part.length > tableEnd) return false;
    }
    return true;
}

// A program chain table: its entries, each chain they point at and its cell tables.
bool ChainTableFits(const Bytes& b, uint64_t start) {
    uint64_t length = 0;
    if (!TableFits(b, start, 8, &length)) return false;
    const unsigned count = b.U16(start);
    for (unsigned i = 0; i < count; ++i) {
        const uint64_t pgc = start + b.U32(start + 8 + 8 * i + 4);
        if (!ProgramChainFits(b, pgc, start + length)) return false;
    }
    return true;
}

// The menus' table: one program chain table per language unit.
bool MenuTableFits(const Bytes& b, uint64_t start) {
    uint64_t length = 0;
    if (!TableFits(b, start, 8, &length)) return false;
    const unsigned units = b.U16(start);
    for (unsigned i = 0; i < units; ++i) {
        const uint64_t unit = start + b.U32(start + 8 + 8 * i + 4);
        if (unit + 8 > start + length || !ChainTableFits(b, unit)) return false;
    }
    return true;
}

}  // namespace

bool DvdIfoTablesPlausible(const uint8_t* data, size_t size) {
    const Bytes b{data, size};
    if (!data || size < kSector || std::memcmp(data, "DVDVIDEO-VTS", 12) != 0) return false;
    struct Table {
        size_t sectorAt;
        bool required;
        enum { kCounted, kChains, kMenus, kAddressOnly } kind;
        size_t entry;
    } const tables[] = {
        {0xC8, true, Table::kCounted, 4},       // parts of titles
        {0xCC, true, Table::kChains, 8},        // program chains
        {0xD0, false, Table::kMenus, 8},        // menu program chains
        {0xD4, false, Table::kCounted, 4},      // time maps
        {0xD8, false, Table::kAddressOnly, 0},  // menu cell addresses
        {0xDC, false, Table::kAddressOnly, 0},  // menu VOBU addresses
        {0xE0, false, Table::kAddressOnly, 0},  // cell addresses
        {0xE4, false, Table::kAddressOnly, 0},  // VOBU addresses
    };
    for (const Table& t : tables) {
        const uint64_t sector = b.U32(t.sectorAt);
        if (sector == 0) {
            if (t.required) return false;
            continue;
        }
        const uint64_t start = sector * kSector;
        uint64_t length = 0;
        switch (t.kind) {
            case Table::kCounted:
                if (!TableFits(b, start, t.entry, &length)) return false;
                break;
            case Table::kChains:
                if (!ChainTableFits(b, start)) return false;
                break;
            case Table::kMenus:
                if (!MenuTableFits(b, start)) return false;
                break;
            case Table::kAddressOnly: {
                // The address map keeps its end address first, the cell table after a count.
                // Each must hold at least its own head: libdvdread subtracts the head from the
                // length unchecked and would ask for an allocation of nearly 2^64 bytes.
                const bool vobuMap = t.sectorAt == 0xDC || t.sectorAt == 0xE4;
                if (!b.Has(start, 8)) return false;
                length = static_cast<uint64_t>(b.U32(vobuMap ? start : start + 4)) + 1;
                if (length < (vobuMap ? 4u : 8u) || !b.Has(start, length)) return false;
                break;
            }
        }
    }
    return true;
}
