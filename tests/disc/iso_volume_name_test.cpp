// Volume names read from hand-made image headers: ISO 9660 padding, UDF Unicode and
// one-byte names, damaged UDF descriptors that must fall back, and unusable files; the
// name a new image can hold.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include <wx/string.h>

#include "ISOVolumeName.h"
#include "temp_dir.h"

namespace {

// Sector size in bytes; each descriptor offset below is a sector index times this, e.g. the ISO
// 9660 descriptor at 16 * 2048 = 32768.
constexpr size_t SECTOR = 2048;

// An image of `sectors` sectors with an ISO 9660 name and, when `udf` is set, a UDF
// primary volume descriptor at sector 32 holding the given dstring bytes.
std::string Image(const std::string& isoName, const std::string& udfDstring, bool udf = true,
                  size_t sectors = 64, const char* charset = "OSTA Compressed Unicode") {
    std::string image(sectors * SECTOR, '\0');
    std::string id = isoName;
    // The ISO volume id is padded with blanks to its 32 bytes, so "MYVIDEO" is stored as 7 letters
    // and 25 spaces, which the reader must strip again.
    id.resize(32, ' ');
    image.replace(16 * SECTOR + 1, 5, "CD001");
    image.replace(16 * SECTOR + 40, 32, id);
    if (udf) {
        // With udf set but an empty dstring nothing is written here, so the field stays all zeros.
        image.replace(32 * SECTOR + 24, udfDstring.size(), udfDstring);
        // The character set name decides whether the UDF name is used; the "other character set"
        // case passes a different string and expects the ISO name.
        image.replace(32 * SECTOR + 201, std::strlen(charset), charset);
    }
    return image;
}

// A 32-byte dstring: compression id, the characters, zeros, the used length last.
std::string Dstring(unsigned compression, const std::string& characters) {
    // Layout built here: byte 0 is the compression id, the characters follow, and byte 31 holds 1
    // + their byte count, e.g. two UTF-16 units (4 bytes) give 5.
    std::string d(32, '\0');
    d[0] = static_cast<char>(compression);
    d.replace(1, characters.size(), characters);
    d[31] = static_cast<char>(1 + characters.size());
    return d;
}

std::string Utf16BigEndian(std::initializer_list<char16_t> units) {
    std::string s;
    for (char16_t u : units) {
        s += static_cast<char>(u >> 8);
        s += static_cast<char>(u & 0xFF);
    }
    return s;
}

struct NameCase {
    const char* what;
    std::string image;
    const char* expected;
};

TEST(ISOVolumeName, ReadsTheBestNameTheImageHolds) {
    std::string tooLong = Dstring(16, Utf16BigEndian({'A', 'B'}));
    // 40 is more than the 32-byte field, so the reader must reject this dstring and keep the ISO
    // name.
    tooLong[31] = 40;  // claims more bytes than the field has
    // Each expected name is UTF-8; 15 UTF-16 characters fill 30 bytes, which with the compression
    // byte is all the field holds before its length byte.
    const NameCase cases[] = {
        {"padding cut", Image("MYVIDEO", "", false), "MYVIDEO"},
        {"blanks keep one", Image("", "", false), " "},
        {"full 32 characters", Image(std::string(32, 'Q'), "", false), "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ"},
        {"UDF Unicode replaces", Image("ISO_NAME", Dstring(16, Utf16BigEndian({u'F', u'r', u'\u00fc', u'h', u' ',
                                                                              u'\u65e5', u'\u672c'}))),
         "Fr\xc3\xbch \xe6\x97\xa5\xe6\x9c\xac"},
        {"UDF 15 characters whole",
         Image("ISO", Dstring(16, Utf16BigEndian({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                                  'N', 'O'}))),
         "ABCDEFGHIJKLMNO"},
        {"UDF one byte per character", Image("ISO", Dstring(8, "Caf\xe9")), "Caf\xc3\xa9"},
        {"UDF surrogate pair", Image("ISO", Dstring(16, Utf16BigEndian({0xD83C, 0xDFAC}))), "\xf0\x9f\x8e\xac"},
        {"UDF broken surrogate keeps ISO", Image("ISO", Dstring(16, Utf16BigEndian({0xD83C, 'x'}))), "ISO"},
        {"UDF empty keeps ISO", Image("ISO", Dstring(16, "")), "ISO"},
        {"UDF length beyond field keeps ISO", Image("ISO", tooLong), "ISO"},
        {"UDF unknown compression keeps ISO", Image("ISO", Dstring(254, "AB")), "ISO"},
        {"other character set keeps ISO", Image("ISO", Dstring(8, "UDF"), true, 64, "Something Else"), "ISO"},
        {"too short for UDF keeps ISO", Image("SHORTISO", "", false, 56), "SHORTISO"},
    };
    TempDir dir;
    for (const NameCase& c : cases) {
        const std::string path = dir.file("image.iso");
        WriteWholeFile(path, c.image);
        char name[ISO_VOLUME_NAME_SIZE];
        // Filling the buffer with 'X' makes a missing terminator or an untouched buffer fail the
        // string comparison.
        std::memset(name, 'X', sizeof name);
        EXPECT_EQ(0, RadAzazUvoziGetISOVolumnName(path.c_str(), name)) << c.what;
        EXPECT_STREQ(c.expected, name) << c.what;
    }
}

TEST(ISOVolumeName, RefusesWhatIsNoImage) {
    TempDir dir;
    WriteWholeFile(dir.file("tiny.iso"), std::string(SECTOR * 20, '\0'));  // ends inside the descriptors
    char name[ISO_VOLUME_NAME_SIZE];
    // Each unusable input, including an empty path and a null output buffer, returns -1 rather
    // than a name.
    EXPECT_EQ(-1, RadAzazUvoziGetISOVolumnName(dir.path().c_str(), name)) << "a folder";
    EXPECT_EQ(-1, RadAzazUvoziGetISOVolumnName(dir.file("missing.iso").c_str(), name));
    EXPECT_EQ(-1, RadAzazUvoziGetISOVolumnName(dir.file("tiny.iso").c_str(), name));
    EXPECT_EQ(-1, RadAzazUvoziGetISOVolumnName("", name));
    EXPECT_EQ(-1, RadAzazUvoziGetISOVolumnName(dir.file("tiny.iso").c_str(), nullptr));
}

}  // namespace

namespace {

// The name a new image gets from a disc name: whole characters, at most 32 bytes.
TEST(ISOVolumeName, FitsANewImageAtAWholeCharacter) {
    // FitIsoVolumeName keeps as many whole UTF-8 characters as fit in 32 bytes; e.g. 11 three-byte
    // characters are 33 bytes, so 10 (30 bytes) remain.
    const std::string a32(32, 'A');
    const std::string e = "\xc3\xa9";          // 2 bytes
    const std::string kanji = "\xe6\x97\xa5";  // 3 bytes
    const std::string smile = "\xf0\x9f\x98\x80";  // 4 bytes
    auto times = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    const struct {
        const char* what;
        std::string name;
        std::string fitted;
    } cases[] = {
        {"empty", "", ""},
        {"short kept", "My DVD", "My DVD"},
        {"32 bytes kept", a32, a32},
        {"45 letters cut to 32", std::string(45, 'B'), std::string(32, 'B')},
        {"30-byte accents kept", times(e, 15), times(e, 15)},
        {"accent across the limit left out", std::string(31, 'C') + e, std::string(31, 'C')},
        {"two-byte characters cut to 32", times(e, 20), times(e, 16)},
        {"three-byte characters cut to 30", times(kanji, 11), times(kanji, 10)},
        {"four-byte characters cut to 32", times(smile, 9), times(smile, 8)},
        {"four-byte character after 29 bytes left out", std::string(29, 'D') + smile, std::string(29, 'D')},
    };
    for (const auto& c : cases) {
        const std::string fitted = FitIsoVolumeName(c.name);
        EXPECT_EQ(c.fitted, fitted) << c.what;
        EXPECT_LE(fitted.size(), ISO_VOLUME_ID_BYTES) << c.what;
        // A cut inside a character would leave invalid UTF-8, which would not decode and re-encode
        // to the same bytes, so this equality shows the cut fell between characters.
        EXPECT_TRUE(wxString::FromUTF8(fitted.c_str()).utf8_string() == fitted) << c.what << ": whole characters";
    }
}

}  // namespace
