#pragma once
// One drive as the agent reports it, and its 1,060-byte record in the drive-list file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DiscAgentProtocol.h"

struct DriveInfo {
    std::string device;       // at most 3 bytes: the name the application hands back
    std::string displayName;  // UTF-8, shown to the user
    int32_t discKind = DISC_KIND_NONE;
    uint64_t freeBytes = 0;
    bool blank = false;
    uint8_t capabilityA = 0;
    uint8_t capabilityB = 0;
};

// The capability bytes of a drive that reads and writes every DVD kind.
constexpr uint8_t DVD_WRITER_CAPABILITY_A = DRIVE_CAP_A_READ;
constexpr uint8_t DVD_WRITER_CAPABILITY_B = DRIVE_CAP_B_DVD_WRITER | DRIVE_CAP_B_DVD_R | DRIVE_CAP_B_DVD_RW |
                                            DRIVE_CAP_B_DVD_PLUS_R | DRIVE_CAP_B_DVD_PLUS_RW |
                                            DRIVE_CAP_B_DVD_R_DL | DRIVE_CAP_B_DVD_PLUS_R_DL;

// The drive-list file: one record per drive, then a zeroed closing record. Drives past
// the table's room are left out. A device or display name too long for its field or
// holding a NUL byte is refused (false) rather than cut, as a cut device name would name
// another drive.
bool EncodeDriveList(const std::vector<DriveInfo>& drives, std::string* out, std::string* error);

// Reads records up to the first empty device name (or the end of the bytes); records
// whose texts are not terminated inside their fields are refused.
bool DecodeDriveList(const unsigned char* data, size_t size, std::vector<DriveInfo>* out, std::string* error);

// "DVD+R", "DVD-RW DL", ... as the wait dialog names them; "none" and "unusable" for
// 0 and 1. Numbers are taken as they are. False for anything else.
bool ParseDiscKind(const std::string& text, int32_t* kind);
