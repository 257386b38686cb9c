#pragma once
// The sectors of a title set's VOB files, numbered as one run across the files in the
// order given (a file holds whole 2,048-byte sectors; a trailing part sector is ignored).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int kDvdSectorSize = 2048;

class DvdVobSectors {
public:
    DvdVobSectors() = default;
    ~DvdVobSectors() { Close(); }
    DvdVobSectors(const DvdVobSectors&) = delete;
    DvdVobSectors& operator=(const DvdVobSectors&) = delete;

    // False when a file cannot be opened; then nothing stays open.
    bool Open(const std::vector<std::string>& files);
    void Close();

    // Reads sector `sector` into `buffer` (kDvdSectorSize bytes). False past the last
    // whole sector or on a read error.
    bool Read(int64_t sector, uint8_t* buffer);
    int64_t SectorCount() const { return m_total; }

private:
    struct File {
        FILE* stream;
        int64_t first;  // number of its first sector
        int64_t count;
    };
    std::vector<File> m_files;
    int64_t m_total = 0;
};
