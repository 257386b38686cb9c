/*
 * Builds an H.264 stream whose header claims a picture of `side` x `side` while the coded data is
 * only 64 x 64, so decoders can be tested on a size they should not trust. MakeHugeFrameH264 has
 * ffmpeg write a short baseline clip, finds the sequence parameter set, and removes its
 * emulation-prevention bytes with Unescape. BitReader and BitWriter then copy the fields one by
 * one, replacing only the two size fields. Escape puts the prevention bytes back before the set is
 * spliced into the file.
 */
#pragma once
// An H.264 stream that declares a picture far larger than its data: a small clip made with
// ffmpeg whose sequence parameter set is rewritten to `side` x `side`. Decoders that trust
// the declaration allocate gigabytes for it.
#include <cstdint>
#include <string>
#include <vector>

#include "media_fixtures.h"
#include "temp_dir.h"

namespace huge_frame {

// Drops each 3 that follows two zero bytes, so {0,0,3,1} becomes {0,0,1}; the zero count restarts
// after a dropped byte.
inline std::vector<uint8_t> Unescape(const std::string& nal) {
    std::vector<uint8_t> out;
    int zeros = 0;
    for (unsigned char c : nal) {
        if (zeros >= 2 && c == 3) {
            zeros = 0;
            continue;
        }
        out.push_back(c);
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return out;
}

// Does the reverse of Unescape: after two zeros, any byte of 3 or less gets a 3 in front of it, so
// {0,0,1} is written as {0,0,3,1}.
inline std::string Escape(const std::vector<uint8_t>& rbsp) {
    std::string out;
    int zeros = 0;
    for (uint8_t c : rbsp) {
        if (zeros >= 2 && c <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(static_cast<char>(c));
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return out;
}

struct BitReader {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    bool More() const { return pos < bytes.size() * 8; }
    int Bit() {
        const int b = (bytes[pos >> 3] >> (7 - (pos & 7))) & 1;
        ++pos;
        return b;
    }
    // Reads an Exp-Golomb number: it counts n zeros up to the first 1, then reads n more bits. For
    // 00100, n = 2 and v = 0, giving (1<<2)-1+0 = 3.
    uint32_t Ue() {
        int n = 0;
        while (More() && Bit() == 0) ++n;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | Bit();
        return (1u << n) - 1 + v;
    }
};

struct BitWriter {
    std::vector<int> bits;
    void Bit(int b) { bits.push_back(b); }
    // Writes v+1 in binary with one leading zero for each bit after its top bit. For v = 3, x = 4
    // (100) gives 00100, which Ue above reads back as 3.
    void Ue(uint32_t v) {
        const uint64_t x = static_cast<uint64_t>(v) + 1;
        int n = 0;
        while ((x >> n) > 1) ++n;
        for (int i = 0; i < n; ++i) Bit(0);
        for (int i = n; i >= 0; --i) Bit(static_cast<int>((x >> i) & 1));
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out((bits.size() + 7) / 8, 0);
        // Drops whole zero bytes at the end, so the zero padding of the last byte never adds an
        // extra byte.
        for (size_t i = 0; i < bits.size(); ++i) out[i / 8] |= static_cast<uint8_t>(bits[i] << (7 - i % 8));
        while (!out.empty() && out.back() == 0) out.pop_back();
        return out;
    }
};

}  // namespace huge_frame

// Writes the stream to `path` (a raw ".h264" file). False when ffmpeg or the rewrite fails.
inline bool MakeHugeFrameH264(const std::string& path, int side) {
    using namespace huge_frame;
    ClipSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.seconds = 0.08;
    spec.audio = false;
    spec.videoCodec = "libx264";
    spec.container = "h264";
    // The baseline profile keeps the parameter set in the layout copied below, with no extra
    // chroma fields between the set id and the frame number bits.
    spec.extraArgs = {"-profile:v", "baseline", "-x264-params", "bframes=0:ref=1"};
    if (!MakeClip(path, spec)) return false;
    const std::string data = ReadWholeFile(path);
    // Only a four-byte start code is matched, both for the set and for the NAL after it.
    const std::string startCode("\0\0\0\1", 4);
    const size_t sps = data.find(startCode + "\x67");
    if (sps == std::string::npos) return false;
    const size_t start = sps + 4;
    const size_t end = data.find(startCode, start);
    if (end == std::string::npos) return false;
    // Skips the NAL header byte at `start`, so only the payload is unescaped and rewritten.
    const std::vector<uint8_t> rbsp = Unescape(data.substr(start + 1, end - start - 1));
    BitReader r{rbsp};
    BitWriter w;
    for (int i = 0; i < 24; ++i) w.Bit(r.Bit());  // profile, constraints, level
    w.Ue(r.Ue());                                 // parameter set id
    w.Ue(r.Ue());                                 // frame number bits
    const uint32_t pocType = r.Ue();
    w.Ue(pocType);
    // POC type 0 carries one more number and type 2 carries none; type 1 has a list this copy does
    // not handle, so the rewrite gives up.
    if (pocType == 0) w.Ue(r.Ue());
    else if (pocType != 2) return false;
    w.Ue(r.Ue());  // reference frames
    w.Bit(r.Bit());
    // These two reads take the original width and height in macroblocks and drop them.
    r.Ue();
    r.Ue();
    // Sizes are in 16-pixel macroblocks, stored minus one. A side of 4096 gives 256, written as
    // 255 for both width and height; a side of 100 rounds down to 6 (96 pixels).
    const uint32_t macroblocks = static_cast<uint32_t>(side / 16);
    w.Ue(macroblocks - 1);
    w.Ue(macroblocks - 1);
    while (r.More()) w.Bit(r.Bit());
    const std::string nal = data.substr(start, 1) + Escape(w.Bytes());
    // The bytes before the set and everything from the next start code on are kept unchanged.
    WriteWholeFile(path, data.substr(0, start) + nal + data.substr(end));
    return true;
}
