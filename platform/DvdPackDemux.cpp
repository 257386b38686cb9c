#include "DvdPackDemux.h"

#include "DvdVobSectors.h"

namespace {

int64_t ReadPts(const uint8_t* p) {
    return (static_cast<int64_t>((p[0] >> 1) & 0x07) << 30) | (static_cast<int64_t>(p[1]) << 22) |
           (static_cast<int64_t>(p[2] >> 1) << 15) | (static_cast<int64_t>(p[3]) << 7) | (p[4] >> 1);
}

// Length of the pack header, 0 when the sector does not start with one.
int PackHeaderLength(const uint8_t* s) {
    if (s[0] != 0 || s[1] != 0 || s[2] != 1 || s[3] != 0xBA) return 0;
    if ((s[4] & 0xC0) == 0x40) return 14 + (s[13] & 0x07);
    if ((s[4] & 0xF0) == 0x20) return 12;
    return 0;
}

// Sub-stream header bytes before the coded audio of a private stream packet.
int PrivateHeaderLength(int sub_id) {
    if (sub_id >= 0xA0 && sub_id <= 0xA7) return 4;  // its last three bytes stay for the decoder
    if (sub_id >= 0x80 && sub_id <= 0x8F) return 4;
    return -1;
}

}  // namespace

DvdPackResult DvdSplitPack(const uint8_t* s, int audio_id, DvdPackSink* sink) {
    int pos = PackHeaderLength(s);
    if (pos == 0) return DvdPackResult::kNotAPack;
    while (pos + 6 <= kDvdSectorSize) {
        if (s[pos] != 0 || s[pos + 1] != 0 || s[pos + 2] != 1) break;
        const int id = s[pos + 3];
        if (id == 0xB9) break;
        const int length = (s[pos + 4] << 8) | s[pos + 5];
        const uint8_t* payload = s + pos + 6;
        int end = pos + 6 + length;
        if (end > kDvdSectorSize) end = kDvdSectorSize;
        const int payloadSize = end - (pos + 6);
        pos = end;
        if (payloadSize <= 0) continue;
        if (id == 0xBF) {
            if (payload[0] <= 1 && payloadSize > 1)
                sink->OnPiece({payload[0] == 0 ? DvdPackPiece::kNavPci : DvdPackPiece::kNavDsi, payload + 1,
                               payloadSize - 1, kDvdNoPts});
            continue;
        }
        const bool video = id >= 0xE0 && id <= 0xEF;
        const bool mpegAudio = id >= 0xC0 && id <= 0xDF;
        if (!video && !mpegAudio && id != 0xBD) continue;
        if ((payload[0] & 0xC0) != 0x80 || payloadSize < 3) continue;  // not an MPEG-2 PES header
        if ((payload[0] >> 4) & 0x03) return DvdPackResult::kScrambled;
        const int headerLength = 3 + payload[2];
        if (headerLength > payloadSize) continue;
        const int64_t pts = (payload[1] & 0x80) && headerLength >= 8 ? ReadPts(payload + 3) : kDvdNoPts;
        const uint8_t* data = payload + headerLength;
        int size = payloadSize - headerLength;
        if (video) {
            sink->OnPiece({DvdPackPiece::kVideo, data, size, pts});
        } else if (mpegAudio) {
            if (id == audio_id) sink->OnPiece({DvdPackPiece::kAudio, data, size, pts});
        } else if (size > 0 && data[0] == audio_id && audio_id != 0) {
            const int skip = PrivateHeaderLength(audio_id);
            if (skip < 0 || skip >= size) continue;
            sink->OnPiece({DvdPackPiece::kAudio, data + skip, size - skip, pts});
        }
    }
    return DvdPackResult::kOk;
}
