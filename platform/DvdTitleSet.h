#pragma once
// What the DVD title reader needs from a title set's IFO file, read once through
// libdvdread: the cell table of every program chain, the display aspect and which
// sub-stream carries each audio stream.
#include <string>
#include <vector>

#include "DvdTitleReader.h"

// How an audio stream is coded, and the stream/sub-stream id its packets carry.
enum class DvdAudioCoding { kNone, kAc3, kMpeg, kLpcm, kDts };
struct DvdAudioStream {
    DvdAudioCoding coding = DvdAudioCoding::kNone;
    int stream_id = 0;  // 0xC0.. for MPEG audio, else the private sub-stream id (0x80.., 0xA0..)
    int sample_rate = 48000;
};

class DvdTitleSet {
public:
    // Reads `ifo_path` (a VTS_nn_0.IFO, any case). False when it is not a readable
    // title-set IFO.
    bool Load(const std::string& ifo_path);

    const DvdIfoInfo* Info() const { return &m_info; }
    // Empty when `pgc` is out of range.
    const std::vector<DvdCellInfo>& Cells(int pgc) const;
    // Seconds from the chain's start to the start of `cell`.
    double CellStart(int pgc, int cell) const;
    int Aspect() const { return m_aspect; }
    // The `track`-th audio stream of program chain `pgc`; coding kNone when there is none.
    DvdAudioStream Audio(int pgc, int track) const;

private:
    std::vector<std::vector<DvdCellInfo>> m_cells;
    std::vector<DvdProgramChainInfo> m_chains;
    std::vector<std::vector<int>> m_audioControl;  // per chain: physical stream per track, -1 none
    std::vector<DvdAudioStream> m_audio;          // per track, from the title set's attributes
    DvdIfoInfo m_info{0, nullptr};
    int m_aspect = kDvdAspectUnknown;
};
