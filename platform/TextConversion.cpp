/*
 * Checks UTF-8 by decoding each multi-byte sequence, accepts local text only when it passes that
 * check, and converts native-order UTF-16 to UTF-8 with one iconv call.
 */
#include "TextConversion.h"

#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace platform {

bool IsValidUTF8(const char* text, size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned int cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: with length 4 and a three-byte lead
        // at i=2, 2+2 >= 4 rejects it.
        if (i + extra >= length) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // This is the smallest code point each sequence length may carry. For example, C0 80
        // decodes to 0, which is below 0x80, so it is rejected as overlong.
        static const unsigned int minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool LocalToUTF8(const char* text, std::string& out) {
    if (!text) return false;
    size_t length = std::strlen(text);
    if (!IsValidUTF8(text, length)) return false;
    out.assign(text, length);
    return true;
}

bool UTF16ToUTF8(const void* data, size_t bytes, std::string& out) {
    if (!data || bytes % 2 != 0) return false;
    const uint16_t probe = 1;
    // The first byte of the stored 1 tells the machine's byte order.
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    iconv_t cd = iconv_open("UTF-8", littleEndian ? "UTF-16LE" : "UTF-16BE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> input(static_cast<const char*>(data), static_cast<const char*>(data) + bytes);
    // Two UTF-16 bytes give at most three UTF-8 bytes, so twice the input plus four is enough
    // room.
    std::vector<char> output(bytes * 2 + 4);
    char* in = input.data();
    size_t inLeft = input.size();
    char* outPtr = output.data();
    size_t outLeft = output.size();
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // The result length is the buffer size minus the room left unused.
    if (rc == static_cast<size_t>(-1)) return false;
    out.assign(output.data(), output.size() - outLeft);
    return true;
}

}  // namespace platform
