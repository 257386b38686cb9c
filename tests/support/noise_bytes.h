#pragma once
// Bytes where a text file should be, as a damaged disk or a broken copy leaves them: a
// fixed pseudo-random sequence, the same on every run.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::string NoiseBytes(size_t count, uint32_t seed = 12345) {
    std::string noise(count, '\0');
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return noise;
}
