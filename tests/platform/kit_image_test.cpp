/*
 * Exercises KitImage, a picture whose rows are stored bottom-up at 24 bits per pixel with an
 * optional alpha plane. The tests cover creation and copying, the over-mix with alpha and a
 * transparent colour, nearest-pixel resampling, unsharp masking, PNG, JPEG and BMP coding, and
 * refusal of damaged input. Small helpers fill pictures with one colour, encode them to byte
 * vectors and forge BMP files or PNG and JPEG headers that claim other sizes. Each test builds its
 * own pictures, so no state passes between tests.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KitImage.h"
#include "media_fixtures.h"
#include "temp_dir.h"

namespace {

// RGBQUAD's fields run blue, green, red, reserved, so the arguments follow that order and the
// fourth byte is always 0.
RGBQUAD Bgr(int b, int g, int r) {
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

// Prints in the same blue, green, red order that Bgr takes, so an expectation of "200,0,50" reads
// as Bgr(200, 0, 50).
std::string Text(RGBQUAD c) {
    return std::to_string(c.rgbBlue) + "," + std::to_string(c.rgbGreen) + "," + std::to_string(c.rgbRed);
}

KitImage Filled(long w, long h, RGBQUAD colour) {
    KitImage image(w, h, 32, 0);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) image.SetPixelColor(x, y, colour);
    return image;
}

// Encode allocates the buffer itself. The bytes are copied out before KitImage::FreeMemory
// releases it, so callers own only the vector. A failed Encode counts as a test failure here
// rather than stopping the test.
std::vector<uint8_t> Encoded(KitImage& image, int type) {
    uint8_t* buffer = nullptr;
    long size = 0;
    EXPECT_TRUE(image.Encode(buffer, size, type));
    std::vector<uint8_t> bytes(buffer, buffer + size);
    KitImage::FreeMemory(buffer);
    return bytes;
}

TEST(KitImage, CreatesTwentyFourBitPicturesWithBottomUpRows) {
    KitImage image(4, 3, 32, 0);
    ASSERT_TRUE(image.IsValid());
    // 32 bits per pixel was asked for, yet 24 is reported.
    EXPECT_EQ(image.GetBpp(), 24);
    // 4 pixels × 3 bytes = 12, already a multiple of 4, so rows carry no padding and row 1 starts
    // exactly 12 bytes after row 0. Row 3 is past the last of the three rows and gives null.
    EXPECT_EQ(image.GetEffWidth(), 12);
    EXPECT_EQ(image.GetBits(1), image.GetBits(0) + 12);
    EXPECT_EQ(image.GetBits(3), nullptr);
    EXPECT_FALSE(image.AlphaIsValid());
    EXPECT_EQ(image.GetTransIndex(), -1);

    // Each 2-pixel row holds 6 bytes of colour and 2 of padding, matching the row stride of 8
    // passed below.
    const uint8_t rows[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};  // 2x2, padded rows
    KitImage array;
    ASSERT_TRUE(array.CreateFromArray(rows, 2, 2, 24, 8, false));
    EXPECT_EQ(Text(array.GetPixelColor(0, 0)), "1,2,3") << "first array row is the bottom row";
    EXPECT_EQ(Text(array.GetPixelColor(1, 1)), "10,11,12");
    // With the last argument true the rows are taken top-down, so the first array row lands at y =
    // 1.
    ASSERT_TRUE(array.CreateFromArray(rows, 2, 2, 24, 8, true));
    EXPECT_EQ(Text(array.GetPixelColor(0, 1)), "1,2,3");
    EXPECT_FALSE(array.CreateFromArray(rows, 2, 2, 32, 8, false));

    // 100000 × 100000 × 3 bytes is 3×10^10, so the size check has to come before any allocation.
    EXPECT_FALSE(KitImage(0, 5).IsValid());
    EXPECT_FALSE(KitImage(100000, 100000).IsValid()) << "refused before allocating";
}

TEST(KitImage, CopiesAreIndependent) {
    KitImage source = Filled(3, 2, Bgr(1, 2, 3));
    source.AlphaCreate();
    source.AlphaSet(1, 1, 7);
    source.SetTransIndex(0);
    // The first flag brings the pixels and the last brings the alpha plane, as the two copies
    // below show. The middle flag is true in every copy.
    KitImage copy(source, true, true, true);
    copy.SetPixelColor(0, 0, Bgr(9, 9, 9));
    copy.AlphaSet(1, 1, 8);
    EXPECT_EQ(Text(source.GetPixelColor(0, 0)), "1,2,3");
    EXPECT_EQ(source.AlphaGet(1, 1), 7);
    EXPECT_EQ(copy.GetTransIndex(), 0);
    KitImage noAlpha(source, true, true, false);
    EXPECT_FALSE(noAlpha.AlphaIsValid());
    KitImage noPixels(source, false, true, true);
    // Without pixels the copy is black rather than 1,2,3.
    EXPECT_EQ(Text(noPixels.GetPixelColor(0, 0)), "0,0,0");
}

struct MixCase {
    const char* what;
    // -2 also means no alpha plane, since only values from 0 up create one, and it turns the
    // transparent index off as well.
    int sourceAlpha;         // -1: no alpha channel
    int level;               // source's global alpha level
    bool transparentColour;  // source pixel equals its transparent colour, index 0
    const char* expected;    // destination pixel afterwards (b,g,r)
};

// Destination 100,100,100; source pixel 200,0,50.
const MixCase kMixCases[] = {
    {"opaque source without alpha replaces", -1, 255, false, "200,0,50"},
    {"transparent colour keeps the destination", -1, 255, true, "100,100,100"},
    {"alpha 0 keeps the destination", 0, 255, false, "100,100,100"},
    {"alpha 255 takes the source", 255, 255, false, "200,0,50"},
    {"alpha 128 blends, truncated", 128, 255, false, "149,49,74"},
    {"alpha 64 blends", 64, 255, false, "124,74,87"},
    {"global level halves alpha 255", 255, 127, false, "149,50,74"},
    {"transparent colour wins over alpha", 255, 255, true, "100,100,100"},
    {"transparent index off ignores the colour", -2, 255, true, "200,0,50"},
};

TEST(KitImageMix, OperationNineTable) {
    for (const MixCase& c : kMixCases) {
        KitImage destination = Filled(1, 1, Bgr(100, 100, 100));
        KitImage source = Filled(1, 1, Bgr(200, 0, 50));
        if (c.sourceAlpha >= 0) {
            source.AlphaCreate();
            source.AlphaSet(static_cast<uint8_t>(c.sourceAlpha));
        }
        source.AlphaSetMax(static_cast<uint8_t>(c.level));
        // The colour 1,1,1 matches no source pixel, so only cases that ask for it make the pixel
        // transparent. The index set next switches the check on with 0 and off with -1.
        source.SetTransColor(c.transparentColour ? Bgr(200, 0, 50) : Bgr(1, 1, 1));
        source.SetTransIndex(c.sourceAlpha == -2 ? -1 : 0);
        // With the last argument false the destination's own alpha is left alone. The table's
        // blends fit weighting the source by a and the destination by 255 − a over 256. For a =
        // 128 blue is (200·128 + 100·127)/256 = 149.6, truncated to 149, and green is 100·127/256
        // = 49. With global level 127, green comes out at 100·128/256 = 50.
        destination.Mix(source, KIT_MIX_OVER, 0, 0, false);
        EXPECT_EQ(Text(destination.GetPixelColor(0, 0)), c.expected) << c.what;
    }
}

TEST(KitImageMix, OffsetsPlaceTheSourceAndSkipPixelsOutside) {
    // Destination pixel (x, y) takes source pixel (x + dx, y + dy), bottom-up.
    KitImage destination = Filled(4, 4, Bgr(0, 0, 0));
    KitImage source(3, 3);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 3; ++x) source.SetPixelColor(x, y, Bgr(static_cast<int>(10 * y + x + 1), 0, 0));
    destination.Mix(source, KIT_MIX_OVER, -2, 1, false);
    // Destination (3, 0) takes source (1, 1), which holds 10·1 + 1 + 1 = 12. Destination columns 0
    // and 1 map to source columns -2 and -1, and rows 2 and 3 to source rows 3 and 4. All of these
    // lie outside the source, so those pixels stay black.
    const char* expected[4] = {
        "0 0 11 12",  // bottom row y=0 takes source row 1
        "0 0 21 22",
        "0 0 0 0",
        "0 0 0 0",
    };
    for (long y = 0; y < 4; ++y) {
        std::string row;
        for (long x = 0; x < 4; ++x) row += (x ? " " : "") + std::to_string(destination.GetPixelColor(x, y).rgbBlue);
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    KitImage untouched = destination;
    // Operation 3 is not the over-mix and leaves the destination as it was.
    destination.Mix(source, 3, 0, 0, false);
    EXPECT_EQ(Text(destination.GetPixelColor(0, 0)), Text(untouched.GetPixelColor(0, 0)))
        << "other operations do nothing";
    // No expectation follows: a source placed wholly outside has only to be skipped without
    // reaching outside either picture.
    destination.Mix(source, KIT_MIX_OVER, 100, -100, false);
}

TEST(KitImageMix, DestinationAlphaChangesOnlyWhenAsked) {
    KitImage destination = Filled(2, 1, Bgr(0, 0, 0));
    destination.AlphaCreate();
    destination.AlphaSet(10);
    KitImage source = Filled(2, 1, Bgr(5, 5, 5));
    source.AlphaCreate();
    source.AlphaSet(0, 0, 200);
    source.AlphaSet(1, 0, 0);
    destination.Mix(source, KIT_MIX_OVER, 0, 0, false);
    EXPECT_EQ(destination.AlphaGet(0, 0), 10);
    // When asked, pixel 0 takes the source alpha 200. Pixel 1, whose source alpha is 0, keeps the
    // destination's 10 rather than taking 0.
    destination.Mix(source, KIT_MIX_OVER, 0, 0, true);
    EXPECT_EQ(destination.AlphaGet(0, 0), 200);
    EXPECT_EQ(destination.AlphaGet(1, 0), 10);
}

TEST(KitImage, ResampleTakesTheNearestPixel) {
    KitImage source(4, 2);
    for (long x = 0; x < 4; ++x) {
        source.SetPixelColor(x, 0, Bgr(static_cast<int>(x), 0, 0));
        source.SetPixelColor(x, 1, Bgr(static_cast<int>(x), 1, 0));
    }
    source.AlphaCreate();
    source.AlphaSet(3, 1, 9);
    KitImage wide;
    ASSERT_TRUE(source.Resample(6, 3, 1, &wide));
    std::string row;
    // Column j takes source column j·4/6, truncated: j = 1 gives 0, j = 2 gives 1, j = 5 gives 3.
    for (long j = 0; j < 6; ++j) row += std::to_string(wide.GetPixelColor(j, 0).rgbBlue);
    EXPECT_EQ(row, "001223");  // j * 4 / 6
    EXPECT_EQ(wide.GetPixelColor(0, 1).rgbGreen, 0);  // 1 * 2 / 3 = 0
    EXPECT_EQ(wide.GetPixelColor(0, 2).rgbGreen, 1);  // 2 * 2 / 3 = 1
    // Output (5, 2) maps back to source (5·4/6, 2·2/3) = (3, 1), where alpha 9 was set, so the
    // alpha plane is resampled along with the pixels.
    EXPECT_EQ(wide.AlphaGet(5, 2), 9);
    KitImage narrow(source);
    // Without an out-parameter the picture itself is resized. Column 1 takes source column 1·4/2 =
    // 2.
    ASSERT_TRUE(narrow.Resample(2, 1));
    EXPECT_EQ(narrow.GetWidth(), 2);
    EXPECT_EQ(Text(narrow.GetPixelColor(1, 0)), "2,0,0");
    // A zero or negative size is refused.
    EXPECT_FALSE(source.Resample(0, 5, 1, &wide));
    EXPECT_FALSE(source.Resample(5, -1, 1, &wide));
}

// The blur runs along rows and then across them, the picture a band of rows at a time:
// edges both ways, and pictures lower or narrower than the blur's reach, are sharpened.
TEST(KitImage, UnsharpMaskKeepsFlatAreasAndRaisesEdges) {
    struct Case {
        long width, height;
        bool acrossRows;  // the edge runs along a row (dark above, light below)
    } const cases[] = {{30, 20, false}, {20, 30, true}, {30, 3, false}, {3, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        KitImage flat = Filled(c.width, c.height, Bgr(8, 8, 8));
        // A uniform picture blurs to itself, so the mask adds nothing and every pixel stays
        // exactly 8.
        ASSERT_TRUE(flat.UnsharpMask(5.0f, 0.5f, 0));
        for (long y = 0; y < c.height; ++y)
            for (long x = 0; x < c.width; ++x) ASSERT_EQ(Text(flat.GetPixelColor(x, y)), "8,8,8");

        KitImage edge = Filled(c.width, c.height, Bgr(50, 50, 50));
        // The light part starts at half, for example 15 of 30 in the first case, so the edge lies
        // between samples 14 and 15.
        const long half = (c.acrossRows ? c.height : c.width) / 2;
        for (long y = 0; y < c.height; ++y)
            for (long x = 0; x < c.width; ++x)
                if ((c.acrossRows ? y : x) >= half) edge.SetPixelColor(x, y, Bgr(150, 150, 150));
        ASSERT_TRUE(edge.UnsharpMask(5.0f, 0.5f, 0));
        const long mid = (c.acrossRows ? c.width : c.height) / 2;
        auto at = [&](long along) {
            return c.acrossRows ? edge.GetPixelColor(mid, along).rgbBlue : edge.GetPixelColor(along, mid).rgbBlue;
        };
        // Sharpening pushes the dark side next to the edge below 50 and the light side above 150.
        // Sample 0 lies a full half away from the edge.
        EXPECT_LT(at(half - 1), 50);
        EXPECT_GT(at(half), 150);
        EXPECT_EQ(at(0), 50) << "far from the edge nothing moves";
    }
}

TEST(KitImageCodecs, PngKeepsPixelsAndAlphaJpegComesClose) {
    KitImage image(5, 3);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x) image.SetPixelColor(x, y, Bgr(static_cast<int>(x * 50), static_cast<int>(y * 80), 7));
    std::vector<uint8_t> png = Encoded(image, KIT_FORMAT_PNG);
    KitImage back(png.data(), png.size(), KIT_FORMAT_PNG);
    ASSERT_TRUE(back.IsValid());
    // A picture without an alpha plane decodes from its PNG without one.
    EXPECT_FALSE(back.AlphaIsValid());
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x) EXPECT_EQ(Text(back.GetPixelColor(x, y)), Text(image.GetPixelColor(x, y)));

    image.AlphaCreate();
    image.AlphaSet(125);
    image.AlphaSet(0, 2, 0);
    TempDir dir;
    ASSERT_TRUE(image.Save(dir.file("a.png").c_str(), KIT_FORMAT_PNG));
    const std::string file = ReadWholeFile(dir.file("a.png"));
    KitImage withAlpha(reinterpret_cast<const uint8_t*>(file.data()), file.size(), KIT_FORMAT_PNG);
    ASSERT_TRUE(withAlpha.AlphaIsValid());
    // Rows are bottom-up, so y = 2 of a height of 3 is the top row.
    EXPECT_EQ(withAlpha.AlphaGet(0, 2), 0) << "top-left pixel";
    EXPECT_EQ(withAlpha.AlphaGet(4, 0), 125);
    EXPECT_EQ(Text(withAlpha.GetPixelColor(3, 1)), Text(image.GetPixelColor(3, 1)));

    KitImage grey = Filled(32, 16, Bgr(40, 120, 200));
    std::vector<uint8_t> jpeg = Encoded(grey, KIT_FORMAT_JPG);
    ASSERT_GT(jpeg.size(), 2u);
    // FF D8 is JPEG's start-of-image marker.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    KitImage decoded(jpeg.data(), jpeg.size(), KIT_FORMAT_JPG);
    ASSERT_TRUE(decoded.IsValid());
    const RGBQUAD c = decoded.GetPixelColor(7, 9);
    // JPEG is lossy, so the flat colour only has to come back within 4 on each channel.
    EXPECT_NEAR(c.rgbBlue, 40, 4);
    EXPECT_NEAR(c.rgbGreen, 120, 4);
    EXPECT_NEAR(c.rgbRed, 200, 4);
    uint8_t* none = nullptr;
    long size = 0;
    // GIF has no encoder here, so Encode reports failure.
    EXPECT_FALSE(grey.Encode(none, size, KIT_FORMAT_GIF));
}

TEST(KitImageCodecs, DecodesFilesMadeByFfmpeg) {
    TempDir dir;
    const std::pair<const char*, int> files[] = {{"p.png", KIT_FORMAT_PNG}, {"p.jpg", KIT_FORMAT_JPG},
                                                 {"p.bmp", KIT_FORMAT_BMP}};
    for (const auto& f : files) {
        std::string log;
        ASSERT_TRUE(MakePicture(dir.file(f.first), 64, 48, &log)) << log;
        const std::string bytes = ReadWholeFile(dir.file(f.first));
        KitImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), f.second);
        ASSERT_TRUE(image.IsValid()) << f.first << ": " << image.GetLastError();
        EXPECT_EQ(image.GetWidth(), 64);
        EXPECT_EQ(image.GetHeight(), 48);
    }
}

// Writes a 14-byte file header and a 40-byte info header, 54 bytes in all, little-endian, then the
// palette and pixels. The colour count is the palette size over 4, and compression is 0. A
// negative height wraps to its two's-complement value, which BMP reads as top-down rows.
std::string BmpFile(int bits, int width, int height, const std::string& palette, const std::string& pixels) {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    };
    std::string out = "BM";
    le(out, static_cast<uint32_t>(54 + palette.size() + pixels.size()), 4);
    le(out, 0, 4);
    le(out, static_cast<uint32_t>(54 + palette.size()), 4);
    le(out, 40, 4);
    le(out, static_cast<uint32_t>(width), 4);
    le(out, static_cast<uint32_t>(height), 4);
    le(out, 1, 2);
    le(out, static_cast<uint32_t>(bits), 2);
    le(out, 0, 4);
    le(out, static_cast<uint32_t>(pixels.size()), 4);
    le(out, 0, 4);
    le(out, 0, 4);
    le(out, static_cast<uint32_t>(palette.size() / 4), 4);
    le(out, 0, 4);
    return out + palette + pixels;
}

TEST(KitImageCodecs, DecodesBitmapsOfEachDepth) {
    struct Case {
        const char* what;
        std::string file;
        const char* bottomLeft;
        const char* topRight;
    };
    // Two BGRx entries: index 0 prints as 16,32,48 and index 1 as 64,80,96.
    const std::string palette("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    // Bottom-up, the first stored row is the bottom one, so (0, 0) is 1,2,3 and (1, 1) is
    // 10,11,12. Top-down reverses this to 7,8,9 and 4,5,6. Paletted rows are padded to 4 bytes. In
    // the 1-bit case 0x40 gives indices 0 then 1 and 0xC0 gives 1 and 1. In the 4-bit case 0x01
    // and 0x11 do the same with nibbles, high nibble first.
    const Case cases[] = {
        {"24-bit bottom-up", BmpFile(24, 2, 2, "", std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0a\x0b\x0c\0\0", 16)),
         "1,2,3", "10,11,12"},
        {"24-bit top-down", BmpFile(24, 2, -2, "", std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0a\x0b\x0c\0\0", 16)),
         "7,8,9", "4,5,6"},
        {"8-bit", BmpFile(8, 2, 2, palette, std::string("\x00\x01\0\0\x01\x01\0\0", 8)), "16,32,48", "64,80,96"},
        {"1-bit", BmpFile(1, 2, 2, palette, std::string("\x40\0\0\0\xC0\0\0\0", 8)), "16,32,48", "64,80,96"},
        {"4-bit", BmpFile(4, 2, 2, palette, std::string("\x01\0\0\0\x11\0\0\0", 8)), "16,32,48", "64,80,96"},
    };
    for (const Case& c : cases) {
        KitImage image(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), KIT_FORMAT_BMP);
        ASSERT_TRUE(image.IsValid()) << c.what << ": " << image.GetLastError();
        EXPECT_EQ(Text(image.GetPixelColor(0, 0)), c.bottomLeft) << c.what;
        EXPECT_EQ(Text(image.GetPixelColor(1, 1)), c.topRight) << c.what;
    }
}

// Rewrites a PNG's IHDR size with a valid checksum.
std::vector<uint8_t> PngClaimingSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // Width sits at byte 16, after the 8-byte signature and IHDR's length and type, and height
    // follows at 20, both big-endian. The checksum covers the type and 13 data bytes from offset
    // 12 and is stored at 12 + 17 = 29. A valid checksum lets the decoder reach its size check
    // instead of failing earlier.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// Rewrites the frame size in a JPEG's start-of-frame segment.
std::vector<uint8_t> JpegClaimingSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    // Starting at 2 skips the start marker. A C0 or C2 frame marker is followed by 2 length bytes
    // and 1 precision byte, so height sits at +5 and width at +7. The bound keeps all four writes
    // inside the buffer, and a JPEG with neither marker comes back unchanged.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

TEST(KitImageBadInput, DamagedPicturesFailCleanly) {
    KitImage source = Filled(40, 30, Bgr(1, 2, 3));
    const std::vector<uint8_t> png = Encoded(source, KIT_FORMAT_PNG);
    const std::vector<uint8_t> jpeg = Encoded(source, KIT_FORMAT_JPG);
    auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
    // Flips every 7th byte from the given offset. Offset 40 lies past the PNG signature and header
    // chunk, which end at 33, and offset 2 leaves the JPEG start marker intact.
    auto flip = [](std::vector<uint8_t> v, size_t from) {
        for (size_t i = from; i < v.size(); i += 7) v[i] ^= 0xA5;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int type;
    };
    // The huge BMP claims 65535 × 65535 at 24 bits in just 34 bytes, short even of its 54 bytes of
    // headers.
    const Case cases[] = {
        {"PNG signature only", cut(png, 8), KIT_FORMAT_PNG},
        {"PNG cut in the middle", cut(png, png.size() / 2), KIT_FORMAT_PNG},
        {"PNG with damaged data", flip(png, 40), KIT_FORMAT_PNG},
        {"PNG claiming 100000 x 100000", PngClaimingSize(png, 100000, 100000), KIT_FORMAT_PNG},
        {"PNG claiming 0 x 0", PngClaimingSize(png, 0, 0), KIT_FORMAT_PNG},
        {"JPEG header only", cut(jpeg, 20), KIT_FORMAT_JPG},
        {"JPEG with damaged tables", flip(jpeg, 2), KIT_FORMAT_JPG},
        {"JPEG claiming 65000 x 65000", JpegClaimingSize(jpeg, 65000, 65000), KIT_FORMAT_JPG},
        {"JPEG claiming 0 x 0", JpegClaimingSize(jpeg, 0, 0), KIT_FORMAT_JPG},
        {"PNG bytes read as JPEG", png, KIT_FORMAT_JPG},
        {"JPEG bytes read as PNG", jpeg, KIT_FORMAT_PNG},
        {"JPEG bytes read as BMP", jpeg, KIT_FORMAT_BMP},
        {"BMP claiming a huge size", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0xFF, 0xFF, 0, 0,
                                      0xFF, 0xFF, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0}, KIT_FORMAT_BMP},
        {"BMP cut short", {'B', 'M', 0, 0}, KIT_FORMAT_BMP},
        {"GIF is not decoded", {'G', 'I', 'F', '8', '9', 'a'}, KIT_FORMAT_GIF},
        {"nothing", {}, KIT_FORMAT_PNG},
    };
    for (const Case& c : cases) {
        KitImage image(c.bytes.data(), c.bytes.size(), c.type);
        EXPECT_FALSE(image.IsValid()) << c.what;
        // Every refusal must also leave a non-empty last error.
        EXPECT_STRNE(image.GetLastError(), "") << c.what;
    }
    // A JPEG whose scan data is damaged may still give a picture; it must not crash.
    std::vector<uint8_t> noisy = jpeg;
    // Zeroes the 38 bytes before the last two, so the final two bytes stay as encoded.
    for (size_t i = noisy.size() - 40; i < noisy.size() - 2; ++i) noisy[i] = 0x00;
    KitImage partly(noisy.data(), noisy.size(), KIT_FORMAT_JPG);
    // Either outcome passes, but a picture that is returned must keep the encoded width of 40.
    EXPECT_TRUE(!partly.IsValid() || partly.GetWidth() == 40);
}

}  // namespace
