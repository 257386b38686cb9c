#pragma once
// Splits one DVD pack (a 2,048-byte sector of an MPEG-2 program stream) into the pieces
// the title reader uses: video elementary data, audio data of one chosen stream, and the
// navigation pack's presentation and search information.
#include <cstdint>

constexpr int64_t kDvdNoPts = INT64_MIN;

struct DvdPackPiece {
    enum Kind { kVideo, kAudio, kNavPci, kNavDsi } kind;
    const uint8_t* data;  // inside the sector buffer
    int size;
    int64_t pts;          // 90 kHz, kDvdNoPts when the packet states none
};

class DvdPackSink {
public:
    virtual ~DvdPackSink() = default;
    virtual void OnPiece(const DvdPackPiece& piece) = 0;
};

enum class DvdPackResult { kOk, kNotAPack, kScrambled };

// Hands every piece of the sector to `sink`, in order. `audio_id` is the stream id
// (0xC0..0xC7) or private sub-stream id (0x80.., 0xA0..) of the audio wanted; 0 takes
// none. Audio pieces of a private stream come without its sub-stream header, except
// that linear PCM keeps the three bytes that describe its samples (the decoder needs
// them).
DvdPackResult DvdSplitPack(const uint8_t* sector, int audio_id, DvdPackSink* sink);

// Adds `offset` (90 kHz ticks, modulo 2^33) to every presentation and decoding time of the
// sector's audio, video and private-stream packets, leaving all else as it is: joins cells
// whose clocks do not run on from each other into one stream.
void DvdShiftPackTimes(uint8_t* sector, int64_t offset);
