// The header reader on hand-made files: the shapes of MP4 and Matroska that ffmpeg does
// not write by default (64-bit sizes and times, a single-precision duration, a segment of
// unknown size), and cut or broken headers, which must give no length rather than a wrong one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ContainerHeader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low `count` bytes of `value`, most significant first: BigEndian(0x0102, 3) gives 00
// 01 02, and any bytes above `count` are dropped.
Bytes BigEndian(uint64_t value, int count) {
    Bytes out;
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

// `a` is taken by value, so a chain of sums like Box's builds on temporaries without touching its
// operands.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 32-bit size counts the 8-byte head as well as the body, so an empty "free" box is 8 bytes;
// `type` must point at four characters.
Bytes Box(const char* type, const Bytes& body) {
    return BigEndian(8 + body.size(), 4) + Bytes(type, type + 4) + body;
}

// The 4-byte size is 1 and the real size follows as 8 bytes, counting the 16-byte head, so the
// reader has to take the long form to step over the box.
Bytes LargeBox(const char* type, const Bytes& body) {
    return BigEndian(1, 4) + Bytes(type, type + 4) + BigEndian(16 + body.size(), 8) + body;
}

// A movie header: version 0 (32-bit times) or 1 (64-bit), then the rest of its fields.
Bytes Mvhd(int version, uint64_t timescale, uint64_t duration) {
    // Times and duration widen together with the version: the body is 1 + 3 + 8 + 4 + 4 + 80 = 100
    // bytes for version 0 and 1 + 3 + 16 + 4 + 8 + 80 = 112 for version 1.
    const int wide = version == 1 ? 8 : 4;
    return Box("mvhd", BigEndian(version, 1) + Bytes(3, 0) + Bytes(2 * wide, 0) + BigEndian(timescale, 4) +
                           BigEndian(duration, wide) + Bytes(80, 0));
}

// The id goes in as few bytes as it needs, so 0x4282 gives 42 82. The size always takes 8 bytes
// with a leading 0x01, so a 4-byte body gives 01 00 00 00 00 00 00 04.
Bytes Element(uint64_t id, const Bytes& body) {
    Bytes idBytes;
    for (uint64_t v = id; v; v >>= 8) idBytes.insert(idBytes.begin(), static_cast<uint8_t>(v));
    return idBytes + BigEndian(0x0100000000000000ull | body.size(), 8) + body;  // an 8-byte size
}

// With size 4 the value is narrowed to a float before its bits are taken, so 40000.0 stays exact
// while most fractions round. Either way the bits go out most significant byte first.
Bytes FloatBytes(double value, int size) {
    uint64_t bits = 0;
    if (size == 4) {
        const float f = static_cast<float>(value);
        uint32_t b32;
        memcpy(&b32, &f, 4);
        bits = b32;
    } else {
        memcpy(&bits, &value, 8);
    }
    return BigEndian(bits, size);
}

// Matroska() puts this in front of each file it builds; it holds one element with a four-letter
// type text.
const Bytes kEbml = Element(0x1A45DFA3, Element(0x4282, Bytes{'w', 'e', 'b', 'm'}));

// The element carrying `info` sits between two zero-filled siblings, so the reader has to step
// over one element to reach it.
Bytes Matroska(const Bytes& info, bool unknownSegmentSize = false) {
    const Bytes children = Element(0x114D9B74, Bytes(20, 0)) + Element(0x1549A966, info) +
                           Element(0x1F43B675, Bytes(30, 0));
    // The same segment id is written out by hand, then 0x01 and seven 0xFF bytes with every size
    // bit set, so the children follow with no length to bound them.
    const Bytes segment = unknownSegmentSize ? Bytes{0x18, 0x53, 0x80, 0x67, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF} + children
                                             : Element(0x18538067, children);
    return kEbml + segment;
}

// Serves the reader from memory: a read at or past the end gives 0 bytes, and one that runs over
// the end is cut short. For 10 bytes, a read of 4 at offset 8 copies 2, and the cut and broken
// cases reach the reader only through these counts.
ContainerFacts Read(const Bytes& data) {
    const ReadAt read = [&data](uint64_t offset, uint8_t* to, size_t size) -> size_t {
        if (offset >= data.size()) return 0;
        const size_t count = std::min<size_t>(size, data.size() - offset);
        memcpy(to, data.data() + offset, count);
        return count;
    };
    return ReadContainerFacts(read, data.size());
}

struct HeaderCase {
    const char* name;
    Bytes file;
    double seconds;
    bool mpegStream;
};

std::vector<HeaderCase> Cases() {
    const Bytes ftyp = Box("ftyp", Bytes{'i', 's', 'o', 'm', 0, 0, 2, 0});
    // 93500 ticks at 1000 a second: the 93.5 s that both plain MP4 cases expect.
    const Bytes moov = Box("moov", Mvhd(0, 1000, 93500));
    // A tick of 1000000 and a duration of 12500.0 give 12.5 s. The other cases bear out the same
    // product: 40000 × 500000 gives 20 s, and 7000 with no tick gives 7 s.
    const Bytes info = Element(0x2AD7B1, BigEndian(1000000, 3)) + Element(0x4489, FloatBytes(12500.0, 8));
    // Four opening bytes, then 0xFF fill up to 2048 bytes.
    Bytes ps{0, 0, 1, 0xBA};
    ps.resize(2048, 0xFF);
    Bytes ts(188 * 4, 0xFF), m2ts(192 * 4, 0xFF);
    // The same byte 0x47 starts each of four 188-byte packets in the transport stream, and sits 4
    // bytes into each 192-byte packet of the Blu-ray one.
    for (int i = 0; i < 4; ++i) ts[188 * i] = m2ts[192 * i + 4] = 0x47;
    return {
        {"Mp4WithTheMovieFirst", ftyp + moov + Box("mdat", Bytes(64, 0)), 93.5, false},
        {"Mp4WithTheMovieLast", ftyp + Box("free", {}) + Box("mdat", Bytes(64, 0)) + moov, 93.5, false},
        {"Mp4With64BitSizesAndTimes", ftyp + LargeBox("mdat", Bytes(64, 0)) + Box("moov", Mvhd(1, 600, 600ull * 3600)),
         3600.0, false},
        {"QuickTimeStartingWithWide", Box("wide", {}) + Box("mdat", Bytes(8, 0)) + Box("moov", Mvhd(0, 30000, 30030)),
         1.001, false},
        {"Mp4WithoutALength", ftyp + Box("moov", Mvhd(0, 1000, 0xffffffffu)), 0, false},
        {"Mp4WithAZeroTimescale", ftyp + Box("moov", Mvhd(0, 0, 5000)), 0, false},
        {"Mp4CutInItsMovieHeader", ftyp + Bytes(moov.begin(), moov.begin() + 30), 0, false},
        {"Mp4WhoseBoxRunsPastTheFile", ftyp + BigEndian(4000, 4) + Bytes{'m', 'o', 'o', 'v'} + Mvhd(0, 1000, 93500), 0,
         false},
        {"MatroskaWithADoubleDuration", Matroska(info), 12.5, false},
        {"MatroskaWithAFloatDurationAndOwnTickLength",
         Matroska(Element(0x2AD7B1, BigEndian(500000, 3)) + Element(0x4489, FloatBytes(40000.0, 4))), 20.0, false},
        {"MatroskaWithoutATickLength", Matroska(Element(0x4489, FloatBytes(7000.0, 8))), 7.0, false},
        {"MatroskaWithASegmentOfUnknownSize", Matroska(info, true), 12.5, false},
        {"MatroskaWithoutADuration", Matroska(Element(0x2AD7B1, BigEndian(1000000, 3))), 0, false},
        {"MatroskaWithANegativeDuration", Matroska(Element(0x4489, FloatBytes(-5.0, 8))), 0, false},
        {"MpegProgramStream", ps, 0, true},
        {"MpegTransportStream", ts, 0, true},
        {"BluRayTransportStream", m2ts, 0, true},
        {"Text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, 0, false},
        {"Empty", Bytes{}, 0, false},
    };
}

TEST(ContainerHeader, GivesTheLengthTheHeaderHoldsAndNoneWhereItIsMissingOrBroken) {
    for (const HeaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ContainerFacts facts = Read(c.file);
        // An expected 0 means the reader gives no length. The 1e-6 margin allows for rounding
        // where a float duration becomes seconds.
        EXPECT_NEAR(facts.seconds, c.seconds, 1e-6);
        EXPECT_EQ(facts.mpegStream, c.mpegStream);
    }
}

}  // namespace
