#pragma once
// Where the agent's drives come from: the real drives through libburn, or the simulated
// drives of a test. The burn commands reach a drive through BurnTarget, so both kinds are
// written the same way (a simulated drive is libburn's "stdio:" pseudo-drive).
#include <memory>
#include <string>
#include <vector>

#include "DriveInfo.h"

struct BurnTarget {
    std::string libburnAddress;  // what burn_drive_scan_and_grab takes
    int64_t speedKiBps = 0;      // 0: as fast as the drive goes
    int failPercent = -1;        // simulated failure point; -1 none
    // A simulated disc is this file, emptied before a burn so that it holds exactly what
    // was burnt; empty for a real drive.
    std::string freshFile;
};

class DriveBackend {
public:
    virtual ~DriveBackend() = default;
    // Every drive, in a stable order. False with *error when the drives cannot be listed.
    virtual bool List(std::vector<DriveInfo>* drives, std::string* error) = 0;
    virtual bool Eject(const std::string& device, std::string* error) = 0;
    virtual bool Target(const std::string& device, BurnTarget* target, std::string* error) = 0;
};

// The simulated drives when the environment names a description file, else libburn.
// Null with *error when the description cannot be read.
std::unique_ptr<DriveBackend> MakeDriveBackend(std::string* error);

std::unique_ptr<DriveBackend> MakeSimDriveBackend(const std::string& descriptionPath, std::string* error);
std::unique_ptr<DriveBackend> MakeLibburnDriveBackend();
