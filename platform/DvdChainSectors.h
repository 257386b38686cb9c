#pragma once
// The sectors of one program chain of a title set in playing order: cell after cell, each
// from its first sector to its last, over the title's VOB files numbered as one run. The
// title reader decodes them; the converter hands them to ffmpeg as the title's program
// stream, so both read exactly the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "DvdTitleReader.h"
#include "DvdTitleSet.h"
#include "DvdVobSectors.h"

class DvdChainSectors {
public:
    // Reads the IFO, takes program chain `pgc` and opens `vob_files` (in order). kDvdOk, or
    // kDvdBadIfo, kDvdNoSuchChain (no such chain, or one without cells) or kDvdNoVobFiles
    // (none given, or one that cannot be opened); then nothing stays open.
    int Open(const std::string& ifo_path, const std::vector<std::string>& vob_files, int pgc);

    const DvdTitleSet& TitleSet() const { return m_titleSet; }
    int Pgc() const { return m_pgc; }
    const std::vector<DvdCellInfo>& Cells() const { return m_titleSet.Cells(m_pgc); }

    enum class Step { kSector, kEnd, kReadFault };
    // Reads the chain's next sector into `buffer` (kDvdSectorSize bytes): kSector, kEnd
    // after the last cell's last sector, kReadFault when the VOB files do not hold the
    // sector the cells name (a truncated or missing file).
    Step Next(uint8_t* buffer);

    // Goes on reading from `sector` in the first cell that holds it. False when none does.
    bool MoveTo(int32_t sector);

    int Cell() const { return m_cell; }          // the cell being read
    int64_t Sector() const { return m_sector; }  // the next sector to read
    bool AtEnd() const { return m_cell >= static_cast<int>(Cells().size()); }
    int64_t SectorsInFiles() const { return m_vobs.SectorCount(); }

private:
    DvdTitleSet m_titleSet;
    DvdVobSectors m_vobs;
    int m_pgc = 0;
    int m_cell = 0;
    int64_t m_sector = 0;
};
