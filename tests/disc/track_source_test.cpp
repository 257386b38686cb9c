// The burn's track source: exactly the planned bytes in whole reads, a failure (never
// padding) when its input ends early, and a simulated drive's failure point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "TrackSource.h"

namespace {

using burn::burn_source;

constexpr int SECTOR = 2048;

struct Outcome {
    uint64_t delivered = 0;
    int last = 0;  // 0 end of track, -1 failure
    std::string failure;
};

// Feeds `available` bytes through a pipe to a source planned for `planned` bytes and
// reads it the way libburn does, one sector per call, until it ends or fails.
Outcome ReadTrack(uint64_t available, uint64_t planned, int failPercent = -1) {
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    fcntl(pipeFds[1], F_SETPIPE_SZ, 1 << 20);
    const std::string data(static_cast<size_t>(available), 'x');
    EXPECT_EQ(static_cast<ssize_t>(data.size()), write(pipeFds[1], data.data(), data.size()));
    close(pipeFds[1]);

    TrackSourceSpec spec;
    spec.fd = pipeFds[0];
    spec.bytes = planned;
    spec.failPercent = failPercent;
    burn_source* source = NewTrackSource(spec);
    EXPECT_EQ(static_cast<off_t>(planned), source->get_size(source));
    Outcome outcome;
    unsigned char buffer[SECTOR];
    for (;;) {
        const int n = source->read(source, buffer, SECTOR);
        if (n <= 0) {
            outcome.last = n;
            break;
        }
        EXPECT_TRUE(n == SECTOR || outcome.delivered + n == planned) << "only the last read may be short";
        outcome.delivered += static_cast<uint64_t>(n);
    }
    if (const char* why = TrackSourceFailure(source)) outcome.failure = why;
    burn::burn_source_free(source);
    close(pipeFds[0]);
    return outcome;
}

TEST(TrackSource, DeliversExactlyThePlannedBytes) {
    const Outcome whole = ReadTrack(10 * SECTOR, 10 * SECTOR);
    EXPECT_EQ(10u * SECTOR, whole.delivered);
    EXPECT_EQ(0, whole.last);
    EXPECT_EQ("", whole.failure);

    const Outcome odd = ReadTrack(3 * SECTOR + 5, 3 * SECTOR + 5);
    EXPECT_EQ(3u * SECTOR + 5, odd.delivered);
    EXPECT_EQ(0, odd.last);
}

TEST(TrackSource, InputEndingEarlyFailsInsteadOfBeingPadded) {
    const Outcome shortInput = ReadTrack(4 * SECTOR, 6 * SECTOR);
    EXPECT_EQ(-1, shortInput.last);
    EXPECT_EQ(4u * SECTOR, shortInput.delivered);
    EXPECT_NE("", shortInput.failure);
}

TEST(TrackSource, SimulatedDriveFailsAtItsFailurePoint) {
    const Outcome failing = ReadTrack(100 * SECTOR, 100 * SECTOR, 50);
    EXPECT_EQ(-1, failing.last);
    EXPECT_EQ(50u * SECTOR, failing.delivered);
    EXPECT_NE("", failing.failure);
}

}  // namespace
