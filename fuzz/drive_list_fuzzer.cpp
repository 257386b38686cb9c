// The drive-list result file: the application reads it into its table of records, the
// disc engine picks a destination drive from the table, and the agent's decoder reads the
// records back. The input is the file as the agent wrote it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DVDCopyWorker.h"
#include "DiscFacts.h"
#include "DriveInfo.h"
#include "ProcessHandler.h"
#include "fuzz_support.h"

namespace {

// What the engine does with the table: choose each listed drive by both its names.
void ChooseEachDrive(const std::vector<CDROMINFOMINI>& table) {
    static CDVDCopyWorker* worker = new CDVDCopyWorker;
    worker->TakeDriveTable(table.data());
    for (size_t i = 0; i < 4; ++i) {
        const CDROMINFOMINI& r = table[i];
        IsOfferedDestination(r);
        DiscKindName(r.discKind);
        const std::string device(r.deviceName, strnlen(r.deviceName, sizeof r.deviceName));
        const std::string display(r.displayName, strnlen(r.displayName, sizeof r.displayName));
        for (const std::string& name : {device, display}) {
            if (!worker->SetDstInfo(0, name.c_str())) continue;
            // The chosen device name must be a whole text of its own.
            if (strnlen(worker->Destination(), DRIVE_DEVICE_WIDTH) >= DRIVE_DEVICE_WIDTH) __builtin_trap();
            FormatGiB(worker->FreeBytes());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitToolkit();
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
    constexpr int kRoom = DRIVE_TABLE_COUNT;
    std::vector<CDROMINFOMINI> table(kRoom + 1);
    std::memset(table.data(), 0, table.size() * sizeof(CDROMINFOMINI));
    std::memset(&table[kRoom], 0xEE, sizeof(CDROMINFOMINI));
    const bool read = CProcessHandler::ReadResult(path.c_str(), reinterpret_cast<char*>(table.data()),
                                                  kRoom * static_cast<int>(DRIVE_RECORD_SIZE));
    if (read != (size > 0)) __builtin_trap();
    // The table's room is a hard limit: the record past it stays untouched.
    const auto* guard = reinterpret_cast<const unsigned char*>(&table[kRoom]);
    for (size_t i = 0; i < DRIVE_RECORD_SIZE; ++i)
        if (guard[i] != 0xEE) __builtin_trap();
    ChooseEachDrive(table);
    return 0;
}
