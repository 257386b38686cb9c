/*
 * Reads a title set's IFO once, after checking its file name and its bytes, and copies out what
 * the title reader needs. It keeps a cell table per program chain (sector range and playing time
 * of each cell), a per-chain map from audio track to physical stream taken from the chain's audio
 * control words, the title set's audio attributes and its display aspect. Load must succeed before
 * the other methods return anything useful; Cells, CellStart and Audio give empty, zero or kNone
 * results for unknown chains or tracks. The pointers handed out by Info point into this object's
 * own vectors.
 */
#include "DvdTitleSet.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DvdIfoCheck.h"

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>
}

namespace {

// Two BCD digits in one byte, tens in the high nibble: 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

double Seconds(const dvd_time_t& t) {
    // The top two bits of frame_u give the frame rate: 1 means 25 fps and 3 means 30000/1001; any
    // other value leaves fps at 0, and then the frame count is dropped. Example: hour 0x01, minute
    // 0x02, second 0x03, frame_u 0x52 (rate bits 1, frames 0x12) gives 3600 + 120 + 3 + 12 / 25 =
    // 3723.48 seconds.
    const int rateBits = (t.frame_u & 0xC0) >> 6;
    const double fps = rateBits == 1 ? 25.0 : rateBits == 3 ? 30000.0 / 1001.0 : 0.0;
    double s = FromBcd(t.hour) * 3600.0 + FromBcd(t.minute) * 60.0 + FromBcd(t.second);
    if (fps > 0) s += FromBcd(t.frame_u & 0x3F) / fps;
    return s;
}

// The title-set number of "VTS_nn_0.IFO" in any case, or -1.
int TitleSetNumber(const std::string& ifo_path) {
    // Only the name after the last slash is checked, and it must be exactly 12 characters:
    // "vts_03_0.ifo" is upper-cased to VTS_03_0.IFO and gives 3, while "VTS_00_0.IFO" gives -1
    // because only 1 to 99 are accepted.
    const size_t slash = ifo_path.find_last_of('/');
    const std::string name = slash == std::string::npos ? ifo_path : ifo_path.substr(slash + 1);
    if (name.size() != 12) return -1;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.compare(0, 4, "VTS_") != 0 || upper.compare(6, 6, "_0.IFO") != 0) return -1;
    if (!std::isdigit(static_cast<unsigned char>(upper[4])) || !std::isdigit(static_cast<unsigned char>(upper[5])))
        return -1;
    const int n = (upper[4] - '0') * 10 + (upper[5] - '0');
    return n >= 1 && n <= 99 ? n : -1;
}

// libdvdread reports what it cannot read on standard error; a title we cannot open is
// reported by our own result codes instead.
void QuietLog(void*, dvd_logger_level_t, const char*, va_list) {}

// Picks the coding from audio_format and adds the physical stream index to that coding's base id:
// AC-3 on physical stream 2 gives 0x82, and LPCM on stream 1 gives 0xA1. Any other format keeps
// coding kNone and stream_id 0. sample_frequency 1 gives 96000 Hz; every other value gives 48000.
DvdAudioStream AudioFromAttributes(const audio_attr_t& attr, int physical) {
    DvdAudioStream a;
    a.sample_rate = attr.sample_frequency == 1 ? 96000 : 48000;
    switch (attr.audio_format) {
        case 0: a.coding = DvdAudioCoding::kAc3; a.stream_id = 0x80 + physical; break;
        case 2:
        case 3: a.coding = DvdAudioCoding::kMpeg; a.stream_id = 0xC0 + physical; break;
        case 4: a.coding = DvdAudioCoding::kLpcm; a.stream_id = 0xA0 + physical; break;
        case 6: a.coding = DvdAudioCoding::kDts; a.stream_id = 0x88 + physical; break;
        default: break;
    }
    return a;
}

// An IFO is a few hundred kilobytes at most; anything far larger is no IFO.
constexpr off_t kMaxIfoBytes = 16 << 20;

// The IFO's bytes, when it is a regular file of a plausible size. A FIFO or a device would
// block libdvdread's read for ever.
bool ReadIfoBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; fstat then turns away anything that
    // is not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxIfoBytes;
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // Reads until the full size reported by fstat is in; a read returning 0 (the file got
        // shorter) or an error fails the whole load.
        while (ok && done < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return ok;
}

// Sector numbers are unsigned in the IFO; a cell that ends before it starts or lies beyond
// what any disc holds would make the position arithmetic overflow.
bool CellPossible(const cell_playback_t& cp) {
    // The upper bound makes sure last_sector (and so first_sector) still fits an int32_t when it
    // is cast into DvdCellInfo.
    return cp.first_sector <= cp.last_sector && cp.last_sector <= static_cast<uint32_t>(INT32_MAX);
}

}  // namespace

bool DvdTitleSet::Load(const std::string& ifo_path) {
    const int vts = TitleSetNumber(ifo_path);
    if (vts < 0) return false;
    const size_t slash = ifo_path.find_last_of('/');
    // "/a/VTS_01_0.IFO" gives "/a", "/VTS_01_0.IFO" gives "/", and a bare name gives "."; ifoOpen
    // then picks the title set by the number parsed from the name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : ifo_path.substr(0, slash);
    // libdvdread believes the tables' counts and offsets; a damaged one can crash it.
    std::vector<uint8_t> bytes;
    // The raw bytes are checked by our own table check before libdvdread parses the same file.
    if (!ReadIfoBytes(ifo_path, &bytes) || !DvdIfoTablesPlausible(bytes.data(), bytes.size())) return false;
    dvd_logger_cb logger = {QuietLog};
    dvd_reader_t* dvd = DVDOpen2(nullptr, &logger, folder.c_str());
    if (!dvd) return false;
    ifo_handle_t* ifo = ifoOpen(dvd, vts);
    bool ok = ifo && ifo->vtsi_mat && ifo->vts_pgcit;
    if (ok) {
        const vtsi_mat_t* mat = ifo->vtsi_mat;
        // display_aspect_ratio 0 maps to 4:3 and 3 to 16:9; everything else is unknown, and
        // kDvdAspect221x100 is never produced here.
        m_aspect = mat->vts_video_attr.display_aspect_ratio == 3 ? kDvdAspect16x9
                 : mat->vts_video_attr.display_aspect_ratio == 0 ? kDvdAspect4x3
                                                                  : kDvdAspectUnknown;
        // At most 8 streams are kept, matching the 8 audio control words read per chain below.
        const int audioCount = mat->nr_of_vts_audio_streams > 8 ? 8 : mat->nr_of_vts_audio_streams;
        for (int i = 0; i < audioCount; ++i) m_audio.push_back(AudioFromAttributes(mat->vts_audio_attr[i], i));
        const pgcit_t* pgcit = ifo->vts_pgcit;
        for (int i = 0; i < pgcit->nr_of_pgci_srp; ++i) {
            const pgc_t* pgc = pgcit->pgci_srp[i].pgc;
            std::vector<DvdCellInfo> cells;
            std::vector<int> control;
            if (pgc && pgc->cell_playback) {
                for (int c = 0; c < pgc->nr_of_cells; ++c) {
                    const cell_playback_t& cp = pgc->cell_playback[c];
                    // A single impossible cell makes Load return false, but the loop still goes on
                    // and records every cell.
                    if (!CellPossible(cp)) ok = false;
                    cells.push_back({static_cast<int32_t>(cp.first_sector), static_cast<int32_t>(cp.last_sector),
                                     Seconds(cp.playback_time)});
                }
                for (int t = 0; t < 8; ++t)
                    control.push_back(pgc->audio_control[t] & 0x8000 ? (pgc->audio_control[t] >> 8) & 0x07 : -1);
            }
            // One entry per chain is pushed even when the chain or its cells are null, so the
            // indexes stay the same as the chain numbers; a chain like that gets an empty control
            // vector.
            m_cells.push_back(std::move(cells));
            m_audioControl.push_back(std::move(control));
        }
        for (const auto& cells : m_cells)
            m_chains.push_back({static_cast<int32_t>(cells.size()), cells.empty() ? nullptr : cells.data()});
        m_info = {static_cast<int32_t>(m_chains.size()), m_chains.empty() ? nullptr : m_chains.data()};
    }
    // The handle and the reader are closed on success and on failure alike; everything kept was
    // copied out beforehand.
    if (ifo) ifoClose(ifo);
    DVDClose(dvd);
    return ok;
}

const std::vector<DvdCellInfo>& DvdTitleSet::Cells(int pgc) const {
    // A static empty vector lets an out-of-range chain still be answered with a reference.
    static const std::vector<DvdCellInfo> none;
    return pgc >= 0 && pgc < static_cast<int>(m_cells.size()) ? m_cells[pgc] : none;
}

double DvdTitleSet::CellStart(int pgc, int cell) const {
    const auto& cells = Cells(pgc);
    double start = 0;
    // Adds up the times of the cells before `cell`: with times 10, 20.5 and 5, CellStart(pgc, 2)
    // is 30.5, and a cell number past the end gives the sum of all of them.
    for (int i = 0; i < cell && i < static_cast<int>(cells.size()); ++i) start += cells[i].seconds;
    return start;
}

DvdAudioStream DvdTitleSet::Audio(int pgc, int track) const {
    if (track < 0 || track >= static_cast<int>(m_audio.size())) return {};
    int physical = track;
    // When the chain has a control map, the track's physical stream replaces the track index, and
    // -1 means the chain lacks that track; a chain with an empty map uses the track index
    // unchanged.
    if (pgc >= 0 && pgc < static_cast<int>(m_audioControl.size()) && !m_audioControl[pgc].empty()) {
        physical = m_audioControl[pgc][track];
        if (physical < 0) return {};
    }
    DvdAudioStream a = m_audio[track];
    // The attributes belong to the track; the sub-stream id to the physical stream.
    const int base = a.stream_id & 0xF8;
    // Clearing the low three bits keeps the coding's base id: an AC-3 track stored as 0x80 that
    // the chain maps to physical stream 3 becomes 0x83.
    a.stream_id = base + physical;
    return a;
}
