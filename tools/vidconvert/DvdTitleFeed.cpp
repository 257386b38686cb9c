#include "DvdTitleFeed.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "DvdCellJoin.h"
#include "DvdPackDemux.h"
#include "DvdTitleVobFiles.h"

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop is called from a signal handler");

// Sectors handed to ffmpeg per write: fewer system calls, still a quick stop.
constexpr int kSectorsPerWrite = 64;

// ffmpeg's stream id of a DVD sound stream: private-stream sub-stream ids as they are,
// MPEG audio as its start code.
std::string StreamIdMap(const DvdAudioStream& audio) {
    if (audio.coding == DvdAudioCoding::kNone) return "0:a:0";
    const int id = audio.coding == DvdAudioCoding::kMpeg ? 0x100 + audio.stream_id : audio.stream_id;
    char text[32];
    snprintf(text, sizeof text, "0:i:0x%x", id);
    return text;
}

}  // namespace

bool IsDvdTitlePath(const std::string& path) {
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".ifo") == 0;
}

DvdTitleFeed::~DvdTitleFeed() {
    RequestStop();
    std::string ignored;
    Finish(&ignored);
}

bool DvdTitleFeed::Open(const std::string& ifo_path, std::string* error) {
    m_ifoPath = ifo_path;
    switch (m_chain.Open(ifo_path, DvdTitleVobFiles(ifo_path), 0)) {
        case kDvdOk: return true;
        case kDvdBadIfo:
            *error = "cannot read the DVD title '" + ifo_path + "': its IFO file is damaged or no title set's IFO";
            return false;
        case kDvdNoSuchChain:
            *error = "cannot read the DVD title '" + ifo_path + "': its IFO file holds no title";
            return false;
        default:
            *error = "cannot read the DVD title '" + ifo_path + "': its VOB files are missing or cannot be opened";
            return false;
    }
}

FfmpegInput DvdTitleFeed::Input() const {
    FfmpegInput input;
    input.options = {"-f", "mpeg"};
    input.url = "pipe:0";
    input.seekable = false;
    input.audioMap = StreamIdMap(m_chain.TitleSet().Audio(m_chain.Pgc(), 0));
    return input;
}

double DvdTitleFeed::Seconds() const {
    return m_chain.TitleSet().CellStart(m_chain.Pgc(), static_cast<int>(m_chain.Cells().size()));
}

bool DvdTitleFeed::Start(int fd, std::string* error) {
    m_fd = fd;
    try {
        m_thread = std::thread(&DvdTitleFeed::Write, this);
    } catch (const std::system_error& e) {
        close(m_fd);
        m_fd = -1;
        *error = std::string("cannot start the DVD title reader: ") + e.what();
        return false;
    }
    return true;
}

bool DvdTitleFeed::Finish(std::string* error) {
    if (m_thread.joinable()) m_thread.join();
    if (m_fault.empty()) return true;
    *error = m_fault;
    return false;
}

bool DvdTitleFeed::WriteAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(m_fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR && !m_stop.load()) {
            continue;
        } else {
            return false;  // EPIPE: ffmpeg has what it wanted (-t) or failed; its result says which
        }
    }
    return true;
}

void DvdTitleFeed::Write() {
    std::vector<uint8_t> buffer(static_cast<size_t>(kSectorsPerWrite) * kDvdSectorSize);
    int filled = 0;
    DvdCellJoin join;
    bool writing = true;
    while (writing && !m_stop.load()) {
        uint8_t* sector = buffer.data() + static_cast<size_t>(filled) * kDvdSectorSize;
        const int64_t number = m_chain.Sector();
        const DvdChainSectors::Step step = m_chain.Next(sector);
        if (step == DvdChainSectors::Step::kEnd) break;
        char where[160];
        if (step == DvdChainSectors::Step::kReadFault) {
            snprintf(where, sizeof where, "its cells name sector %lld but its VOB files hold %lld sectors",
                     static_cast<long long>(number), static_cast<long long>(m_chain.SectorsInFiles()));
            m_fault = "the DVD title '" + m_ifoPath + "' is cut short: " + where;
            break;
        }
        const DvdPackResult pack = join.Sector(m_chain.Cell(), sector);
        if (pack != DvdPackResult::kOk) {
            snprintf(where, sizeof where, "sector %lld of its VOB files", static_cast<long long>(number));
            m_fault = "the DVD title '" + m_ifoPath + "' cannot be read: " + where +
                      (pack == DvdPackResult::kScrambled ? " is encrypted" : " is damaged (no MPEG pack)");
            break;
        }
        if (++filled == kSectorsPerWrite) {
            writing = WriteAll(buffer.data(), buffer.size());
            filled = 0;
        }
    }
    if (writing && filled > 0 && !m_stop.load())
        WriteAll(buffer.data(), static_cast<size_t>(filled) * kDvdSectorSize);
    close(m_fd);
    m_fd = -1;
}
