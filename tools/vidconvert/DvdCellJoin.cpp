#include "DvdCellJoin.h"

extern "C" {
#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
}

namespace {

// The start and end times of the navigation unit a sector's navigation pack opens.
class UnitTimes : public DvdPackSink {
public:
    bool found = false;
    int64_t start = 0, end = 0;

    void OnPiece(const DvdPackPiece& piece) override {
        // A packet too short for its table (damaged data) would be read past; the table
        // sizes count the sub-stream byte that the piece goes without.
        if (piece.kind != DvdPackPiece::kNavPci || piece.size < PCI_BYTES - 1) return;
        pci_t pci;
        navRead_PCI(&pci, const_cast<unsigned char*>(piece.data));
        found = true;
        start = pci.pci_gi.vobu_s_ptm;
        end = pci.pci_gi.vobu_e_ptm;
    }
};

}  // namespace

DvdPackResult DvdCellJoin::Sector(int cell, uint8_t* sector) {
    if (cell != m_cell) {
        m_cell = cell;
        m_cellStartPending = true;
    }
    UnitTimes unit;
    const DvdPackResult result = DvdSplitPack(sector, 0, &unit);
    if (result != DvdPackResult::kOk) return result;
    if (unit.found) {
        if (m_cellStartPending && m_haveEnd) m_offset = m_end - unit.start;
        m_cellStartPending = false;
        m_end = unit.end + m_offset;
        m_haveEnd = true;
    }
    if (m_offset != 0) DvdShiftPackTimes(sector, m_offset);
    return result;
}
