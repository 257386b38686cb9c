/*
 * Opens every VOB file and records, for each file, the run-wide number of its first sector and its
 * count of whole sectors. Read then maps a run-wide sector number to one file and a byte offset in
 * it.
 */
#include "DvdVobSectors.h"

#include <sys/stat.h>

bool DvdVobSectors::Open(const std::vector<std::string>& files) {
    Close();
    for (const std::string& name : files) {
        struct stat st;
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (f) std::fclose(f);
            Close();
            return false;
        }
        // A 5000-byte file counts as 2 sectors, and its last 904 bytes cannot be read; the next
        // file's first sector is the running total.
        const int64_t count = st.st_size / kDvdSectorSize;
        m_files.push_back({f, m_total, count});
        m_total += count;
    }
    return true;
}

void DvdVobSectors::Close() {
    for (File& f : m_files) std::fclose(f.stream);
    m_files.clear();
    m_total = 0;
}

bool DvdVobSectors::Read(int64_t sector, uint8_t* buffer) {
    for (File& f : m_files) {
        // Files are searched in order; a sector outside every file's range, negative ones
        // included, gives false.
        if (sector < f.first || sector >= f.first + f.count) continue;
        if (fseeko(f.stream, static_cast<off_t>((sector - f.first) * kDvdSectorSize), SEEK_SET) != 0) return false;
        return std::fread(buffer, 1, kDvdSectorSize, f.stream) == static_cast<size_t>(kDvdSectorSize);
    }
    return false;
}
