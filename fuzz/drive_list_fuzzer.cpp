// The drive-list result file: the application reads it into its table of records and
// the agent's decoder reads the records back. The input is the file as the agent wrote it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DriveInfo.h"
#include "ProcessHandler.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<DriveInfo> drives;
    std::string error;
    if (DecodeDriveList(data, size, &drives, &error)) {
        for (const DriveInfo& d : drives)
            if (d.device.empty() || d.device.size() >= DRIVE_DEVICE_WIDTH ||
                d.displayName.size() >= DRIVE_DISPLAY_WIDTH)
                __builtin_trap();
    }

    const std::string path = FuzzScratchFolder() + "/drives.out";
    FuzzWriteFile(path, data, size);
    constexpr int kRoom = 4;
    std::vector<CDROMINFOMINI> table(kRoom + 1);
    std::memset(table.data(), 0xEE, table.size() * sizeof(CDROMINFOMINI));
    const bool read = CProcessHandler::ReadResult(path.c_str(), reinterpret_cast<char*>(table.data()),
                                                  kRoom * static_cast<int>(DRIVE_RECORD_SIZE));
    if (read != (size > 0)) __builtin_trap();
    // The table's room is a hard limit: the record past it stays untouched.
    const auto* guard = reinterpret_cast<const unsigned char*>(&table[kRoom]);
    for (size_t i = 0; i < DRIVE_RECORD_SIZE; ++i)
        if (guard[i] != 0xEE) __builtin_trap();
    DecodeDriveList(reinterpret_cast<const unsigned char*>(table.data()), kRoom * DRIVE_RECORD_SIZE, &drives, &error);
    return 0;
}
