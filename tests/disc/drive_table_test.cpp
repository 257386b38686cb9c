// The disc engine's reading of the drive table the agent wrote: records come from another
// process and are not trusted.
#include <gtest/gtest.h>

#include <cstring>

#include "DVDCopyWorker.h"

namespace {

CDROMINFOMINI Writer(const char* device, size_t deviceBytes, const char* display) {
    CDROMINFOMINI r;
    std::memset(&r, 0, sizeof r);
    r.recordWord = DRIVE_RECORD_WORD;
    std::memcpy(r.deviceName, device, deviceBytes);
    std::strcpy(r.displayName, display);
    r.capabilityA = DRIVE_CAP_A_READ;
    r.capabilityB = DRIVE_CAP_B_DVD_WRITER;
    r.discKind = DISC_KIND_DVD_PLUS_R;
    r.freeBytes = 4700000000u;
    return r;
}

TEST(DriveTable, ADeviceNameWithoutItsNulNamesNoDrive) {
    CDROMINFOMINI records[DRIVE_TABLE_COUNT];
    std::memset(records, 0, sizeof records);
    records[0] = Writer("abcd", 4, "Unterminated");  // fills the field, no NUL
    records[1] = Writer("w1", 3, "Writer One");
    CDVDCopyWorker worker;
    worker.TakeDriveTable(records);

    EXPECT_FALSE(worker.SetDstInfo(0, "abcd"));
    EXPECT_FALSE(worker.SetDstInfo(0, "Unterminated"));
    ASSERT_TRUE(worker.SetDstInfo(0, "Writer One"));
    EXPECT_STREQ("w1", worker.Destination());
    EXPECT_EQ(DISC_KIND_DVD_PLUS_R, worker.DiscKind());
    EXPECT_EQ(4700000000u, worker.FreeBytes());
}

}  // namespace
