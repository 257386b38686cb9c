/*
 * Supplies libburn with a burn_source that reads a track's bytes from spec.fd, stopping at
 * spec.bytes. Reading can be throttled to a simulated speed or made to fail at a chosen
 * percentage. NewTrackSource allocates the TrackData behind source->data, and libburn calls Read,
 * GetSize, SetSize and finally FreeData. The first failure reason is kept in an atomic pointer,
 * which TrackSourceFailure reads.
 */
#include "TrackSource.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace burn;

namespace {

using Clock = std::chrono::steady_clock;

struct TrackData {
    TrackSourceSpec spec;
    // This is the size libburn may change through SetSize; it starts at spec.bytes.
    off_t fixedSize = 0;
    uint64_t delivered = 0;
    // Set on the first Read; throttling measures from here.
    Clock::time_point start{};
    bool started = false;
    std::atomic<const char*> failure{nullptr};
};

TrackData* DataOf(burn_source* source) { return static_cast<TrackData*>(source->data); }

// Reads exactly `size` bytes unless the descriptor ends or fails first.
ssize_t ReadFully(int fd, unsigned char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // A short count is returned at end of input; Read treats it as failure.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Sleeps until the bytes delivered so far are not ahead of the simulated write speed.
void KeepToSpeed(TrackData& d) {
    if (d.spec.speedKiBps <= 0) return;
    // The due time in seconds is delivered / (KiB per second * 1024). For example, 2 MiB at 1024
    // KiB/s is due 2 s after start.
    const double due = static_cast<double>(d.delivered) / (static_cast<double>(d.spec.speedKiBps) * 1024.0);
    const auto dueTime = d.start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
    std::this_thread::sleep_until(dueTime);
}

int Read(burn_source* source, unsigned char* buffer, int size) {
    TrackData& d = *DataOf(source);
    if (!d.started) {
        d.start = Clock::now();
        d.started = true;
    }
    // Once a read has failed, every later read fails too.
    if (d.failure) return -1;
    if (d.delivered >= d.spec.bytes || size <= 0) return 0;
    // The failure point divides before multiplying: 1050 bytes at 50 gives 10 * 50 = 500.
    if (d.spec.failPercent >= 0 &&
        d.delivered >= d.spec.bytes / 100 * static_cast<uint64_t>(d.spec.failPercent)) {
        d.failure = "the simulated drive failed at its failure point";
        return -1;
    }
    // Never asks for more than remains, so the last chunk can be smaller than size.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), d.spec.bytes - d.delivered));
    const ssize_t got = ReadFully(d.spec.fd, buffer, want);
    if (got < 0 || static_cast<size_t>(got) < want) {
        d.failure = got < 0 ? "the track's source cannot be read" : "the track's source ended early";
        return -1;
    }
    d.delivered += want;
    // The sleep comes after counting, so the throttle also covers the bytes just handed over.
    KeepToSpeed(d);
    return static_cast<int>(want);
}

// Reports the size last set, but Read still stops at spec.bytes.
off_t GetSize(burn_source* source) { return DataOf(source)->fixedSize; }

int SetSize(burn_source* source, off_t size) {
    DataOf(source)->fixedSize = size;
    return 1;
}

void FreeData(burn_source* source) { delete DataOf(source); }

}  // namespace

burn_source* NewTrackSource(const TrackSourceSpec& spec) {
    auto* data = new TrackData;
    data->spec = spec;
    data->fixedSize = static_cast<off_t>(spec.bytes);
    // libburn frees the structure itself (free) when the last reference goes.
    auto* source = static_cast<burn_source*>(calloc(1, sizeof(burn_source)));
    // The zeroed allocation leaves every field not set below null.
    if (!source) {
        delete data;
        return nullptr;
    }
    // This one reference belongs to the caller.
    source->refcount = 1;
    source->read = Read;
    source->read_sub = nullptr;
    source->get_size = GetSize;
    source->set_size = SetSize;
    source->free_data = FreeData;
    source->next = nullptr;
    source->data = data;
    return source;
}

// Null for a null source, or while no failure has happened.
const char* TrackSourceFailure(burn_source* source) { return source ? DataOf(source)->failure.load() : nullptr; }
