/*
 * Converts disc-kind text to numbers and turns DriveInfo vectors into the drive-list file's fixed
 * CDROMINFOMINI records and back. EncodeDriveList writes at most DRIVE_TABLE_COUNT - 1 filled
 * records followed by an all-zero one. DecodeDriveList stops at the first record whose device name
 * is empty, so a round trip depends on that closing record. Encoding refuses names that would not
 * survive the fixed NUL-terminated fields rather than cutting them.
 */
#include "DriveInfo.h"

#include <cstdlib>
#include <cstring>

namespace {

struct KindName {
    const char* name;
    int32_t kind;
};

const KindName KIND_NAMES[] = {
    {"none", DISC_KIND_NONE},
    {"unusable", DISC_KIND_UNUSABLE},
    {"DVD-R", DISC_KIND_DVD_R},
    {"DVD-RW", DISC_KIND_DVD_RW},
    {"DVD-R DL", DISC_KIND_DVD_R_DL},
    {"DVD-RW DL", DISC_KIND_DVD_RW_DL},
    {"DVD+R", DISC_KIND_DVD_PLUS_R},
    {"DVD+RW", DISC_KIND_DVD_PLUS_RW},
    {"DVD+R DL", DISC_KIND_DVD_PLUS_R_DL},
    {"DVD+RW DL", DISC_KIND_DVD_PLUS_RW_DL},
};

}  // namespace

// Names are tried first and case-insensitively, so "dvd+r" matches; any other text must be a whole
// number in int32 range.
bool ParseDiscKind(const std::string& text, int32_t* kind) {
    for (const KindName& k : KIND_NAMES) {
        if (strcasecmp(text.c_str(), k.name) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    // This is checked only after the table, so that empty text is refused instead of going to
    // strtoll.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 also takes hex and octal prefixes, so "0x10" gives 16 and "010" gives 8.
    const long long value = std::strtoll(text.c_str(), &end, 0);
    // The end pointer must reach the terminator, so "12abc" is refused; errno catches values
    // beyond long long.
    if (*end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    *kind = static_cast<int32_t>(value);
    return true;
}

bool EncodeDriveList(const std::vector<DriveInfo>& drives, std::string* out, std::string* error) {
    // One slot is kept for the closing record, and drives past the rest are dropped. For example,
    // 5 drives with a table count of 4 give 3 filled records plus the zero record.
    const size_t count = std::min<size_t>(drives.size(), DRIVE_TABLE_COUNT - 1);
    std::vector<CDROMINFOMINI> records(count + 1);
    // Zeroing makes every unused name byte NUL and leaves the final record all zero.
    std::memset(records.data(), 0, records.size() * sizeof(CDROMINFOMINI));
    for (size_t i = 0; i < count; ++i) {
        const DriveInfo& d = drives[i];
        CDROMINFOMINI& r = records[i];
        // A NUL inside a name would cut it in the record; a device name cut to nothing
        // would even end the list there.
        const bool holdsNul = d.device.find('\0') != std::string::npos ||
                              d.displayName.find('\0') != std::string::npos;
        // Sizes must stay below the width so the field's last byte remains NUL, which the
        // decoder's memchr check needs.
        if (d.device.empty() || d.device.size() >= DRIVE_DEVICE_WIDTH ||
            d.displayName.size() >= DRIVE_DISPLAY_WIDTH || holdsNul) {
            *error = "drive name does not fit its record: \"" + d.device + "\" \"" + d.displayName + "\"";
            return false;
        }
        r.recordWord = DRIVE_RECORD_WORD;
        std::memcpy(r.deviceName, d.device.c_str(), d.device.size());
        r.freeBytes = d.freeBytes;
        r.discKind = d.discKind;
        r.capabilityA = d.capabilityA;
        r.capabilityB = d.capabilityB;
        r.discState = d.blank ? DRIVE_STATE_BLANK : 0;
        std::memcpy(r.displayName, d.displayName.c_str(), d.displayName.size());
    }
    out->assign(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(CDROMINFOMINI));
    return true;
}

bool DecodeDriveList(const unsigned char* data, size_t size, std::vector<DriveInfo>* out, std::string* error) {
    out->clear();
    // Trailing bytes too few for a whole record are ignored; data with no full record gives an
    // empty list and true.
    for (size_t offset = 0; offset + DRIVE_RECORD_SIZE <= size; offset += DRIVE_RECORD_SIZE) {
        CDROMINFOMINI r;
        // The record is copied out rather than read in place, since data need not be aligned for
        // the struct.
        std::memcpy(&r, data + offset, sizeof r);
        const void* deviceEnd = std::memchr(r.deviceName, 0, sizeof r.deviceName);
        const void* displayEnd = std::memchr(r.displayName, 0, sizeof r.displayName);
        if (!deviceEnd || !displayEnd) {
            *error = "a drive record's name is not terminated";
            return false;
        }
        // The termination check runs first, so even a garbled closing record is refused instead of
        // ending the list.
        if (r.deviceName[0] == '\0') break;
        DriveInfo d;
        d.device = r.deviceName;
        d.displayName = r.displayName;
        d.discKind = r.discKind;
        d.freeBytes = r.freeBytes;
        d.blank = (r.discState & DRIVE_STATE_BLANK) != 0;
        d.capabilityA = r.capabilityA;
        d.capabilityB = r.capabilityB;
        out->push_back(std::move(d));
    }
    return true;
}
