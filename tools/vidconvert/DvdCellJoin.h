#pragma once
// Makes the cells of a title one stream for ffmpeg. Each cell of a DVD title may run on a
// clock of its own (two source files authored into one title both start near zero); ffmpeg
// would read such a jump back as overlapping pictures and stretch or cut the title. A cell
// whose first navigation pack does not start where the previous cell ended gets its time
// stamps moved to follow on, so the title plays at its own length with sound and pictures
// moved together.
#include <cstdint>

#include "DvdPackDemux.h"

class DvdCellJoin {
public:
    // Takes the next sector of the title, read from cell `cell`, and moves its time stamps
    // when its cell needs it. Returns what the sector is (kNotAPack: damaged, kScrambled:
    // encrypted); only a kOk sector is changed.
    DvdPackResult Sector(int cell, uint8_t* sector);

    // The 90 kHz amount the current cell's time stamps are moved by.
    int64_t Offset() const { return m_offset; }

private:
    int m_cell = -1;
    bool m_cellStartPending = false;  // the current cell's first navigation pack not seen yet
    bool m_haveEnd = false;
    int64_t m_end = 0;     // where the last navigation unit read ends, on the joined clock
    int64_t m_offset = 0;
};
