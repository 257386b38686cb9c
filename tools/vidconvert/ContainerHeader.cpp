#include "ContainerHeader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Files with more boxes or elements than this before their length are read by libavformat.
constexpr int kMostElements = 256;

class Reader {
public:
    Reader(const ReadAt& read, uint64_t size) : m_read(read), m_size(size) {}
    uint64_t Size() const { return m_size; }
    // Exactly `count` bytes at `offset`, else false.
    bool Bytes(uint64_t offset, uint8_t* to, size_t count) const {
        return offset <= m_size && count <= m_size - offset && m_read(offset, to, count) == count;
    }
    bool BigEndian(uint64_t offset, size_t count, uint64_t* value) const {
        uint8_t bytes[8];
        if (count > sizeof bytes || !Bytes(offset, bytes, count)) return false;
        *value = 0;
        for (size_t i = 0; i < count; ++i) *value = (*value << 8) | bytes[i];
        return true;
    }

private:
    const ReadAt& m_read;
    uint64_t m_size;
};

// ---- MP4 and QuickTime: boxes of (size, type); the movie header "mvhd" inside "moov" ----

struct Box {
    uint64_t body = 0;  // where the box's content starts
    uint64_t end = 0;
    char type[5] = {};
};

bool ReadBox(const Reader& file, uint64_t at, uint64_t limit, Box* box) {
    uint64_t size = 0;
    uint8_t type[4];
    if (!file.BigEndian(at, 4, &size) || !file.Bytes(at + 4, type, 4)) return false;
    for (uint8_t c : type)
        if (c < 0x20 || c > 0x7e) return false;  // not a box: not an MP4 file after all
    memcpy(box->type, type, 4);
    box->body = at + 8;
    if (size == 1) {  // a 64-bit size follows the type
        if (!file.BigEndian(at + 8, 8, &size)) return false;
        box->body = at + 16;
    } else if (size == 0) {  // the box runs to the end of its parent
        size = limit - at;
    }
    if (size < box->body - at || size > limit - at) return false;
    box->end = at + size;
    return true;
}

// The first box of `type` in [from, end), or false.
bool FindBox(const Reader& file, uint64_t from, uint64_t end, const char* type, Box* found) {
    for (int i = 0; i < kMostElements && from < end; ++i) {
        Box box;
        if (!ReadBox(file, from, end, &box)) return false;
        if (strcmp(box.type, type) == 0) {
            *found = box;
            return true;
        }
        from = box.end;
    }
    return false;
}

// An MP4 file starts with one of these boxes.
bool LooksLikeMp4(const Reader& file) {
    Box first;
    if (!ReadBox(file, 0, file.Size(), &first)) return false;
    for (const char* type : {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"})
        if (strcmp(first.type, type) == 0) return true;
    return false;
}

double Mp4Seconds(const Reader& file) {
    Box moov, mvhd;
    if (!FindBox(file, 0, file.Size(), "moov", &moov) || !FindBox(file, moov.body, moov.end, "mvhd", &mvhd))
        return 0;
    uint64_t version = 0, timescale = 0, duration = 0;
    if (!file.BigEndian(mvhd.body, 1, &version)) return 0;
    // version, flags, creation and modification times, then the timescale and duration
    const bool wide = version == 1;
    const uint64_t scaleAt = mvhd.body + (wide ? 20 : 12);
    if (!file.BigEndian(scaleAt, 4, &timescale) || !file.BigEndian(scaleAt + 4, wide ? 8 : 4, &duration)) return 0;
    const uint64_t unknown = wide ? ~uint64_t{0} : 0xffffffffu;
    if (timescale == 0 || duration == unknown || scaleAt + 4 + (wide ? 8 : 4) > mvhd.end) return 0;
    return static_cast<double>(duration) / static_cast<double>(timescale);
}

// ---- Matroska and WebM: EBML elements of (id, size); Segment > Info > Duration ----

constexpr uint64_t kEbmlHeader = 0x1A45DFA3, kSegment = 0x18538067, kInfo = 0x1549A966;
constexpr uint64_t kCluster = 0x1F43B675, kTimecodeScale = 0x2AD7B1, kDuration = 0x4489;

struct Element {
    uint64_t id = 0;
    uint64_t body = 0;
    uint64_t end = 0;  // 0 when the element's size is unknown
};

// A variable-length number at `at`: its length from the first byte's leading zeros.
// `keepMarker` keeps the length bit (element ids do); a size of all ones is unknown.
bool ReadVarInt(const Reader& file, uint64_t at, size_t most, bool keepMarker, uint64_t* value, size_t* length,
                bool* unknown) {
    uint64_t first = 0;
    if (!file.BigEndian(at, 1, &first) || first == 0) return false;
    size_t count = 1;
    while (!(first & (0x80u >> (count - 1)))) ++count;
    if (count > most || !file.BigEndian(at, count, value)) return false;
    const uint64_t marker = uint64_t{1} << (7 * count);
    if (!keepMarker) *value &= marker - 1;
    *unknown = !keepMarker && *value == marker - 1;
    *length = count;
    return true;
}

bool ReadElement(const Reader& file, uint64_t at, uint64_t limit, Element* element) {
    size_t idLength = 0, sizeLength = 0;
    uint64_t size = 0;
    bool unknown = false;
    if (!ReadVarInt(file, at, 4, true, &element->id, &idLength, &unknown) ||
        !ReadVarInt(file, at + idLength, 8, false, &size, &sizeLength, &unknown))
        return false;
    element->body = at + idLength + sizeLength;
    if (unknown) {
        element->end = 0;
        return element->body <= limit;
    }
    if (element->body > limit || size > limit - element->body) return false;
    element->end = element->body + size;
    return true;
}

double MatroskaInfoSeconds(const Reader& file, const Element& info) {
    uint64_t scale = 1000000;  // nanoseconds a tick when the file does not say
    double ticks = 0;
    uint64_t at = info.body;
    for (int i = 0; i < kMostElements && at < info.end; ++i) {
        Element e;
        if (!ReadElement(file, at, info.end, &e) || e.end == 0) return 0;
        const uint64_t size = e.end - e.body;
        uint64_t raw = 0;
        if (e.id == kTimecodeScale && size >= 1 && size <= 8 && file.BigEndian(e.body, size, &raw) && raw > 0)
            scale = raw;
        if (e.id == kDuration && (size == 4 || size == 8) && file.BigEndian(e.body, size, &raw)) {
            if (size == 4) {
                float f;
                const uint32_t bits = static_cast<uint32_t>(raw);
                memcpy(&f, &bits, sizeof f);
                ticks = f;
            } else {
                memcpy(&ticks, &raw, sizeof ticks);
            }
        }
        at = e.end;
    }
    const double seconds = ticks * static_cast<double>(scale) / 1e9;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

double MatroskaSeconds(const Reader& file) {
    Element header, segment;
    if (!ReadElement(file, 0, file.Size(), &header) || header.id != kEbmlHeader || header.end == 0) return 0;
    if (!ReadElement(file, header.end, file.Size(), &segment) || segment.id != kSegment) return 0;
    const uint64_t end = segment.end ? segment.end : file.Size();
    uint64_t at = segment.body;
    for (int i = 0; i < kMostElements && at < end; ++i) {
        Element e;
        if (!ReadElement(file, at, end, &e) || e.id == kCluster || e.end == 0) return 0;
        if (e.id == kInfo) return MatroskaInfoSeconds(file, e);
        at = e.end;
    }
    return 0;
}

// ---- MPEG program and transport streams: no length anywhere but in their clock ----

bool LooksLikeMpegStream(const Reader& file) {
    uint8_t start[4];
    if (file.Bytes(0, start, 4) && start[0] == 0 && start[1] == 0 && start[2] == 1 && start[3] == 0xBA) return true;
    // Transport packets of 188 bytes, or of 192 with a time stamp before each (M2TS).
    for (uint64_t packet : {188u, 192u}) {
        const uint64_t first = packet - 188;
        bool synced = true;
        for (uint64_t n = 0; n < 3 && synced; ++n) {
            uint8_t sync = 0;
            synced = file.Bytes(first + n * packet, &sync, 1) && sync == 0x47;
        }
        if (synced) return true;
    }
    return false;
}

}  // namespace

ContainerFacts ReadContainerFacts(const ReadAt& read, uint64_t fileSize) {
    const Reader file(read, fileSize);
    ContainerFacts facts;
    if (LooksLikeMp4(file))
        facts.seconds = Mp4Seconds(file);
    else if (LooksLikeMpegStream(file))
        facts.mpegStream = true;
    else
        facts.seconds = MatroskaSeconds(file);
    return facts;
}

ContainerFacts ReadContainerFacts(const std::string& path) {
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) return {};
    ContainerFacts facts;
    if (fseeko(in, 0, SEEK_END) == 0) {
        const off_t size = ftello(in);
        const ReadAt read = [in](uint64_t offset, uint8_t* to, size_t count) -> size_t {
            if (fseeko(in, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
            return fread(to, 1, count, in);
        };
        if (size > 0) facts = ReadContainerFacts(read, static_cast<uint64_t>(size));
    }
    fclose(in);
    return facts;
}
