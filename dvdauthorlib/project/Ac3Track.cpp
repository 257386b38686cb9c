/*
 * Copies AC-3 frames: the source is read whole, its frames are found one after another by their
 * headers, and the target gets them in turn, wrapping back to the first, until the asked length is
 * covered.
 */
#include "Ac3Track.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kSamplesPerFrame = 1536;
constexpr int kBitRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
constexpr int kSampleRates[3] = {48000, 44100, 32000};

struct Frame {
    size_t offset, size;
};

// The frame's size in bytes from its header, 0 when the bytes are no AC-3 frame header.
size_t FrameSize(const unsigned char* h, size_t available, int* sampleRate) {
    if (available < 6 || h[0] != 0x0B || h[1] != 0x77) return 0;
    const int fscod = h[4] >> 6, frmsizecod = h[4] & 0x3F;
    const int bsid = h[5] >> 3;
    if (fscod > 2 || frmsizecod > 37 || bsid > 10) return 0;  // bsid above 10 is E-AC-3
    const int kbits = kBitRates[frmsizecod >> 1];
    size_t words = 0;
    switch (fscod) {
    case 0: words = static_cast<size_t>(kbits) * 2; break;
    // Sizes are in 16-bit words: at 192 kbit/s, 48 kHz gives 384 words (768 bytes), 32 kHz gives
    // 576, and 44.1 kHz gives 192000 * 96 / 44100 = 417, plus one when the code's low bit is set.
    case 1: words = static_cast<size_t>(kbits) * 1000 * (kSamplesPerFrame / 16) / 44100 + (frmsizecod & 1); break;
    default: words = static_cast<size_t>(kbits) * 3; break;
    }
    *sampleRate = kSampleRates[fscod];
    return words * 2;
}

}  // namespace

bool WriteAc3OfLength(const std::string& source, const std::string& target, double seconds) {
    if (seconds <= 0) return false;
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(source, std::ios::binary);
        if (!in) return false;
        // The whole source is in memory before the target is opened, which is what lets `target`
        // be `source`.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The frames in a row from the start; whatever follows the first damaged one is left out.
    std::vector<Frame> frames;
    int sampleRate = 0;
    for (size_t at = 0; at < bytes.size();) {
        int rate = 0;
        const size_t size = FrameSize(bytes.data() + at, bytes.size() - at, &rate);
        // A frame at another sample rate also ends the run, since every frame is timed by the
        // first one's rate.
        if (size == 0 || at + size > bytes.size() || (sampleRate != 0 && rate != sampleRate)) break;
        sampleRate = rate;
        frames.push_back({at, size});
        at += size;
    }
    if (frames.empty()) return false;

    const double frameSeconds = static_cast<double>(kSamplesPerFrame) / sampleRate;
    // Rounds up: 48 kHz frames last 0.032 s, so 10 s needs 312.5 frames, giving 313.
    const long long needed = static_cast<long long>(seconds / frameSeconds + 0.999999);
    FILE* out = fopen(target.c_str(), "wb");
    if (!out) return false;
    bool written = true;
    for (long long n = 0; n < needed && written; ++n) {
        const Frame& f = frames[static_cast<size_t>(n % static_cast<long long>(frames.size()))];
        written = fwrite(bytes.data() + f.offset, 1, f.size, out) == f.size;
    }
    written = fclose(out) == 0 && written;
    if (!written) remove(target.c_str());
    return written;
}
