// Commands 11 (list the drives into the result file) and 8 (eject).
#include "AgentCommands.h"
#include "DriveBackend.h"
#include "DiscAgentProtocol.h"

int RunListDrives(const AgentParams& params, AgentChannel&) {
    std::string error;
    std::unique_ptr<DriveBackend> drives = MakeDriveBackend(&error);
    if (!drives) return Fail(error);
    std::vector<DriveInfo> list;
    if (!drives->List(&list, &error)) return Fail(error);
    // With no drive at all the file still holds the closing record, so an empty list
    // reads as a list and not as a failure.
    std::string records;
    if (!EncodeDriveList(list, &records, &error) || !WriteResultFile(params.resultFile, records, &error))
        return Fail(error);
    return 0;
}

int RunDriveOperation(const AgentParams& params, AgentChannel&) {
    if (params.driveOperation != AGENT_DRIVE_OP_EJECT)
        return Fail("unknown drive operation " + std::to_string(params.driveOperation));
    std::string error;
    std::unique_ptr<DriveBackend> drives = MakeDriveBackend(&error);
    if (!drives) return Fail(error);
    if (!drives->Eject(params.arg1, &error)) return Fail(error);
    return 0;
}
