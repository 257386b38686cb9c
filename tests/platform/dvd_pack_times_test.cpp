// Moving a DVD pack's time stamps, as the converter does to join cells whose clocks
// restart: every PTS and DTS moves, modulo the 33-bit clock, and nothing else changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DvdPackDemux.h"
#include "DvdVobSectors.h"

namespace {

void PutStamp(uint8_t* p, int prefix, int64_t v) {
    p[0] = static_cast<uint8_t>(prefix << 4 | ((v >> 29) & 0x0E) | 1);
    p[1] = static_cast<uint8_t>(v >> 22);
    p[2] = static_cast<uint8_t>(((v >> 14) & 0xFE) | 1);
    p[3] = static_cast<uint8_t>(v >> 7);
    p[4] = static_cast<uint8_t>(((v << 1) & 0xFE) | 1);
}

// A pack holding one video packet with PTS and DTS and one AC-3 packet with a PTS.
std::vector<uint8_t> Pack(int64_t videoPts, int64_t videoDts, int64_t audioPts) {
    std::vector<uint8_t> s(kDvdSectorSize, 0xFF);
    const uint8_t header[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
    std::copy(header, header + 14, s.begin());
    int pos = 14;
    // Video: 3 header bytes + 10 stamp bytes, then 20 bytes of data.
    const uint8_t video[] = {0, 0, 1, 0xE0, 0, 3 + 10 + 20, 0x81, 0xC0, 10};
    std::copy(video, video + sizeof video, s.begin() + pos);
    PutStamp(&s[pos + 9], 3, videoPts);
    PutStamp(&s[pos + 14], 1, videoDts);
    pos += 6 + 3 + 10 + 20;
    // AC-3 on private stream 1: 3 header bytes + 5 stamp bytes, sub-stream header, data.
    const uint8_t audio[] = {0, 0, 1, 0xBD, 0, 3 + 5 + 4 + 16, 0x81, 0x80, 5};
    std::copy(audio, audio + sizeof audio, s.begin() + pos);
    PutStamp(&s[pos + 9], 2, audioPts);
    s[pos + 14] = 0x80;
    pos += 6 + 3 + 5 + 4 + 16;
    const uint8_t padding[] = {0, 0, 1, 0xBE, static_cast<uint8_t>((kDvdSectorSize - pos - 6) >> 8),
                               static_cast<uint8_t>((kDvdSectorSize - pos - 6) & 0xFF)};
    std::copy(padding, padding + sizeof padding, s.begin() + pos);
    return s;
}

struct Stamps : DvdPackSink {
    std::vector<int64_t> video, audio;
    void OnPiece(const DvdPackPiece& piece) override {
        (piece.kind == DvdPackPiece::kVideo ? video : audio).push_back(piece.pts);
    }
};

int64_t Dts(const std::vector<uint8_t>& s) {
    const uint8_t* p = &s[14 + 9 + 5];
    return (static_cast<int64_t>((p[0] >> 1) & 0x07) << 30) | (static_cast<int64_t>(p[1]) << 22) |
           (static_cast<int64_t>(p[2] >> 1) << 15) | (static_cast<int64_t>(p[3]) << 7) | (p[4] >> 1);
}

TEST(DvdShiftPackTimes, MovesEveryStampAndNothingElse) {
    constexpr int64_t kWrap = int64_t{1} << 33;
    const struct {
        int64_t offset;
        int64_t videoPts, videoDts, audioPts;  // before
    } cases[] = {
        {90000, 3003, 0, 2880},                        // forward one second
        {-3003, 9009, 6006, 5760},                     // back, staying positive
        {90000, kWrap - 45000, kWrap - 48003, kWrap - 1},  // across the 33-bit wrap
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> s = Pack(c.videoPts, c.videoDts, c.audioPts);
        const std::vector<uint8_t> before = s;
        DvdShiftPackTimes(s.data(), c.offset);
        Stamps stamps;
        ASSERT_EQ(DvdPackResult::kOk, DvdSplitPack(s.data(), 0x80, &stamps));
        ASSERT_EQ(1u, stamps.video.size());
        ASSERT_EQ(1u, stamps.audio.size());
        auto moved = [&](int64_t v) { return ((v + c.offset) % kWrap + kWrap) % kWrap; };
        EXPECT_EQ(moved(c.videoPts), stamps.video[0]);
        EXPECT_EQ(moved(c.audioPts), stamps.audio[0]);
        EXPECT_EQ(moved(c.videoDts), Dts(s));
        // Outside the stamps every byte is as it was.
        int changed = 0;
        for (size_t i = 0; i < s.size(); ++i) changed += s[i] != before[i] ? 1 : 0;
        EXPECT_LE(changed, 15) << "three stamps of five bytes";
        EXPECT_TRUE(std::equal(s.begin(), s.begin() + 14 + 9, before.begin()));
    }
}

TEST(DvdShiftPackTimes, LeavesASectorThatIsNoPackAlone) {
    std::vector<uint8_t> s(kDvdSectorSize, 0);
    s[100] = 0x42;
    const std::vector<uint8_t> before = s;
    DvdShiftPackTimes(s.data(), 90000);
    EXPECT_EQ(before, s);
}

}  // namespace
