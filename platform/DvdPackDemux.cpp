/*
 * Parses a DVD sector as an MPEG program stream pack. One templated walker steps over the pack
 * header and each packet; it takes const or writable bytes, so both users share one bounded loop.
 * DvdSplitPack sorts the packets into video, chosen-audio and navigation pieces for a sink.
 * DvdShiftPackTimes rewrites their 33-bit timestamps in place.
 */
#include "DvdPackDemux.h"

#include "DvdVobSectors.h"

namespace {

int64_t ReadPts(const uint8_t* p) {
    // Joins the stamp's bits and drops the marker bits: 3 from byte 0, 8 from byte 1, 7 from byte
    // 2, 8 from byte 3 and 7 from byte 4 make 33.
    return (static_cast<int64_t>((p[0] >> 1) & 0x07) << 30) | (static_cast<int64_t>(p[1]) << 22) |
           (static_cast<int64_t>(p[2] >> 1) << 15) | (static_cast<int64_t>(p[3]) << 7) | (p[4] >> 1);
}

// Length of the pack header, 0 when the sector does not start with one.
int PackHeaderLength(const uint8_t* s) {
    if (s[0] != 0 || s[1] != 0 || s[2] != 1 || s[3] != 0xBA) return 0;
    // An MPEG-2 pack header is 14 bytes plus the stuffing count in the low three bits of byte 13;
    // the MPEG-1 form ('0010' prefix) is a fixed 12.
    if ((s[4] & 0xC0) == 0x40) return 14 + (s[13] & 0x07);
    if ((s[4] & 0xF0) == 0x20) return 12;
    return 0;
}

// Sub-stream header bytes before the coded audio of a private stream packet.
int PrivateHeaderLength(int sub_id) {
    if (sub_id >= 0xA0 && sub_id <= 0xA7) return 4;  // its last three bytes stay for the decoder
    if (sub_id >= 0x80 && sub_id <= 0x8F) return 4;
    // Any other sub-stream id gets -1, so its packets are passed over.
    return -1;
}

// Calls visit(id, payload, payloadSize) for every packet of the pack, in order, and stops
// early when it returns false. False when the sector does not start with a pack header.
template <typename Sector, typename Visit>
bool ForEachPacket(Sector* s, Visit visit) {
    int pos = PackHeaderLength(s);
    if (pos == 0) return false;
    // Six bytes are needed for start code, id and length. A length running past the sector is
    // clipped to its end, so a cut packet still yields the part inside.
    while (pos + 6 <= kDvdSectorSize) {
        if (s[pos] != 0 || s[pos + 1] != 0 || s[pos + 2] != 1) break;
        const int id = s[pos + 3];
        // 0xB9 is the program end code; nothing after it is a packet.
        if (id == 0xB9) break;
        const int length = (s[pos + 4] << 8) | s[pos + 5];
        Sector* payload = s + pos + 6;
        int end = pos + 6 + length;
        if (end > kDvdSectorSize) end = kDvdSectorSize;
        const int payloadSize = end - (pos + 6);
        pos = end;
        // A zero-length packet still moves pos on by its 6 header bytes, so the loop cannot stall.
        if (payloadSize <= 0) continue;
        if (!visit(id, payload, payloadSize)) break;
    }
    // True whenever the pack header was valid, even if the visitor or a bad start code ended the
    // walk early.
    return true;
}

// Video, MPEG audio and private stream 1 carry PES header fields; padding and private stream 2 do
// not.
bool IsElementaryStream(int id) { return (id >= 0xE0 && id <= 0xEF) || (id >= 0xC0 && id <= 0xDF) || id == 0xBD; }

void WritePts(uint8_t* p, int64_t value) {
    // Keeps the high four bits of byte 0, which tell PTS from DTS, and sets every marker bit.
    const int marker = p[0] & 0xF0;
    p[0] = static_cast<uint8_t>(marker | ((value >> 29) & 0x0E) | 1);
    p[1] = static_cast<uint8_t>(value >> 22);
    p[2] = static_cast<uint8_t>(((value >> 14) & 0xFE) | 1);
    p[3] = static_cast<uint8_t>(value >> 7);
    p[4] = static_cast<uint8_t>(((value << 1) & 0xFE) | 1);
}

}  // namespace

DvdPackResult DvdSplitPack(const uint8_t* s, int audio_id, DvdPackSink* sink) {
    bool scrambled = false;
    const bool pack = ForEachPacket(s, [&](int id, const uint8_t* payload, int payloadSize) {
        if (id == 0xBF) {
            // In a private stream 2 packet, byte 0 is 0 for PCI or 1 for DSI; that byte is
            // stripped from the piece.
            if (payload[0] <= 1 && payloadSize > 1)
                sink->OnPiece({payload[0] == 0 ? DvdPackPiece::kNavPci : DvdPackPiece::kNavDsi, payload + 1,
                               payloadSize - 1, kDvdNoPts});
            return true;
        }
        const bool video = id >= 0xE0 && id <= 0xEF;
        const bool mpegAudio = id >= 0xC0 && id <= 0xDF;
        if (!IsElementaryStream(id)) return true;
        if ((payload[0] & 0xC0) != 0x80 || payloadSize < 3) return true;  // not an MPEG-2 PES header
        // Nonzero scrambling bits mark the whole sector as scrambled and stop the walk.
        if ((payload[0] >> 4) & 0x03) {
            scrambled = true;
            return false;
        }
        // PES header length is 3 plus the data-length byte: payload[2] = 5 gives 8, with the PTS
        // in bytes 3 to 7.
        const int headerLength = 3 + payload[2];
        if (headerLength > payloadSize) return true;
        const int64_t pts = (payload[1] & 0x80) && headerLength >= 8 ? ReadPts(payload + 3) : kDvdNoPts;
        const uint8_t* data = payload + headerLength;
        int size = payloadSize - headerLength;
        if (video) {
            sink->OnPiece({DvdPackPiece::kVideo, data, size, pts});
        } else if (mpegAudio) {
            if (id == audio_id) sink->OnPiece({DvdPackPiece::kAudio, data, size, pts});
        } else if (size > 0 && data[0] == audio_id && audio_id != 0) {
            const int skip = PrivateHeaderLength(audio_id);
            if (skip < 0 || skip >= size) return true;
            sink->OnPiece({DvdPackPiece::kAudio, data + skip, size - skip, pts});
        }
        return true;
    });
    // A missing pack header outranks scrambling.
    if (!pack) return DvdPackResult::kNotAPack;
    return scrambled ? DvdPackResult::kScrambled : DvdPackResult::kOk;
}

void DvdShiftPackTimes(uint8_t* s, int64_t offset) {
    constexpr int64_t kWrap = int64_t{1} << 33;
    // Maps any offset, negative too, into [0, 2^33): -90000 becomes 2^33 - 90000, so adding it
    // modulo 2^33 takes away one second.
    const int64_t shift = ((offset % kWrap) + kWrap) % kWrap;
    ForEachPacket(s, [shift](int id, uint8_t* payload, int payloadSize) {
        if (!IsElementaryStream(id) || payloadSize < 3 || (payload[0] & 0xC0) != 0x80) return true;
        const int flags = payload[1] >> 6;  // 2: PTS, 3: PTS and DTS
        const int stamps = flags == 3 ? 2 : flags == 2 ? 1 : 0;
        // Skipped when the header would run past the payload, or is too short for 5 bytes per
        // stamp.
        if (3 + payload[2] > payloadSize || payload[2] < 5 * stamps) return true;
        for (int i = 0; i < stamps; ++i) {
            uint8_t* p = payload + 3 + 5 * i;
            WritePts(p, (ReadPts(p) + shift) % kWrap);
        }
        return true;
    });
}
