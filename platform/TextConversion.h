#pragma once
// Text conversion between the system's 8-bit encoding (UTF-8 on Linux), UTF-8 and
// UTF-16, in place of CoreFoundation's string conversions.
#include <cstddef>
#include <string>

namespace platform {

// Local text to UTF-8: validates that the bytes are well-formed UTF-8 and copies them.
// Returns false for malformed input.
bool LocalToUTF8(const char* text, std::string& out);

// UTF-16 code units in the machine's byte order to UTF-8 (through iconv).
// Returns false when the input is not valid UTF-16.
bool UTF16ToUTF8(const void* data, size_t bytes, std::string& out);

// True when the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool IsValidUTF8(const char* text, size_t length);

}  // namespace platform
