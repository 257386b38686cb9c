/*
 * Walks one program chain's cells, sector by sector, across the VOB files. Open resets the cursor
 * (cell index and next sector) and places it at the first cell's first sector. Next reads at the
 * cursor and advances it, and MoveTo repositions it, so both need a successful Open first.
 */
#include "DvdChainSectors.h"

int DvdChainSectors::Open(const std::string& ifo_path, const std::vector<std::string>& vob_files, int pgc) {
    m_vobs.Close();
    m_titleSet = DvdTitleSet();
    m_pgc = pgc;
    m_cell = 0;
    m_sector = 0;
    if (vob_files.empty()) return kDvdNoVobFiles;
    if (!m_titleSet.Load(ifo_path)) return kDvdBadIfo;
    if (Cells().empty()) return kDvdNoSuchChain;
    if (!m_vobs.Open(vob_files)) return kDvdNoVobFiles;
    m_sector = Cells()[0].first_sector;
    return kDvdOk;
}

DvdChainSectors::Step DvdChainSectors::Next(uint8_t* buffer) {
    const std::vector<DvdCellInfo>& cells = Cells();
    while (m_cell < static_cast<int>(cells.size())) {
        // last_sector is inclusive: a cell from 100 to 102 yields 100, 101 and 102, then moves on.
        if (m_sector > cells[m_cell].last_sector) {
            // Past the last cell, m_sector stays where it was and every later call returns kEnd.
            if (++m_cell < static_cast<int>(cells.size())) m_sector = cells[m_cell].first_sector;
            continue;
        }
        if (!m_vobs.Read(m_sector, buffer)) return Step::kReadFault;
        ++m_sector;
        return Step::kSector;
    }
    return Step::kEnd;
}

bool DvdChainSectors::MoveTo(int32_t sector) {
    const std::vector<DvdCellInfo>& cells = Cells();
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        if (sector < cells[c].first_sector || sector > cells[c].last_sector) continue;
        m_cell = c;
        m_sector = sector;
        return true;
    }
    return false;
}
