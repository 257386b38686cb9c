// A media file's header as the converter reads it before deciding on pieces: any bytes
// give a finite, non-negative length and never a read outside the data.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ContainerHeader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReadAt read = [data, size](uint64_t offset, uint8_t* to, size_t count) -> size_t {
        if (offset > size || count > size - offset) __builtin_trap();  // asked past the end it was told
        memcpy(to, data + offset, count);
        return count;
    };
    const ContainerFacts facts = ReadContainerFacts(read, size);
    if (!std::isfinite(facts.seconds) || facts.seconds < 0) __builtin_trap();
    if (facts.mpegStream && facts.seconds != 0) __builtin_trap();
    return 0;
}
