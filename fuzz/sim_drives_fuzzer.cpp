// The disc agent's simulated-drive file, and the drive-list records made from what it
// accepts: every accepted drive must survive the record format.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DriveInfo.h"
#include "SimDrives.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SimDrive> drives;
    std::string error;
    if (!ParseSimDrives(std::string(reinterpret_cast<const char*>(data), size), &drives, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::vector<DriveInfo> infos;
    for (const SimDrive& d : drives) infos.push_back(d.info);
    std::string records;
    if (!EncodeDriveList(infos, &records, &error)) return 0;
    std::vector<DriveInfo> back;
    if (!DecodeDriveList(reinterpret_cast<const unsigned char*>(records.data()), records.size(), &back, &error))
        __builtin_trap();
    const size_t kept = std::min<size_t>(infos.size(), DRIVE_TABLE_COUNT - 1);  // one closing record
    if (back.size() != kept) __builtin_trap();
    for (size_t i = 0; i < kept; ++i)
        if (back[i].device != infos[i].device || back[i].displayName != infos[i].displayName) __builtin_trap();
    return 0;
}
