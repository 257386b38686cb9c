// The burn progress model fed what the disc agent writes into the shared file. The
// input is a header (free bytes, job bytes, disc kind, destination and half selector; 21
// bytes) and then messages of 21 bytes: a kind byte (even: information code, odd:
// byte counters), the seconds passed since the last message, a 32-bit information code
// or two 64-bit counters (done bytes last), read little-endian.
#include <cstdint>
#include <cstring>

#include "DVDCopyProgress.h"
#include "DiscDestination.h"
#include "fuzz_support.h"

namespace {

int64_t g_now = 0;
int64_t FuzzClock() { return g_now; }

template <class T>
T Take(const uint8_t*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

constexpr int32_t kDestinations[] = {DEST_DRIVE, DEST_FOLDER, DEST_ISO_FILE, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 21;
    constexpr size_t kMessage = 21;
    if (size < kHeader) return 0;
    const uint8_t* at = data;
    DVDCOPYPRGINPUT input;
    input.freeBytes = Take<uint64_t>(at);
    input.jobBytes = Take<uint64_t>(at);
    input.discKind = Take<int32_t>(at);
    input.destinationType = kDestinations[*at % 4];
    input.halfSelector = (*at++ & 4) ? 1 : 2;
    g_now = 1000;
    DVDCopyProgress* model = DVDCopyProgressOpen(&input, FuzzClock);
    if (!model) __builtin_trap();
    // The shared file is 4 MB; one copy for the whole run keeps the fuzzer fast.
    static DVDCOPYSHRMEM* shared = new DVDCOPYSHRMEM();
    for (; at + kMessage <= data + size;) {
        const uint8_t kind = *at++;
        g_now += *at++;
        if (kind % 2 == 0) {
            std::memcpy(shared->bytes + SHM_INFO_CODE, at, 4);
            at += 19;
            DVDCopyProgressOnInfo(model, shared);
        } else {
            std::memcpy(shared->bytes + SHM_TOTAL_BYTES, at, 16);
            at += 19;
            DVDCopyProgressOnProg(model, shared);
        }
        int percent = -1;
        DVDCopyProgressGetCurProgress(model, &percent);
        if (percent < 0 || percent > 99) __builtin_trap();
    }
    DVDCopyProgressClose(model);
    return 0;
}
