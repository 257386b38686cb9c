#pragma once
// The simulated drives used by tests: a text file named by MAVELIN_DISCAGENT_SIM.
//
//   # comment
//   [drive]
//   name=Simulated Writer A       display name (required)
//   device=s0                     1 to 3 characters; default "s<index>"
//   kind=DVD+R                    disc kind by name or number; default none
//   free=4700000000               free bytes on the disc
//   blank=1                       0 or 1
//   writer=1                      0 for a drive that only reads
//   target=/tmp/disc.iso          file that a burn to this drive writes (absolute)
//   speed=0                       write speed in KiB per second; 0 is unthrottled
//   fail=-1                       percent of a burn at which writing fails; -1 never
//   ejectlog=/tmp/ejects.txt      file to which every eject of this drive adds a line (absolute)
//
// A burn is refused as a real drive would refuse it: by a drive that cannot write, and on
// write-once media (DVD-R, DVD+R and their double-layer kinds) that is not blank.
//
// ParseSimDrives is a plain function over the text so that it can be fed anything.
#include <cstdint>
#include <string>
#include <vector>

#include "DriveInfo.h"

struct SimDrive {
    DriveInfo info;
    std::string target;
    int64_t speedKiBps = 0;
    int failPercent = -1;
    std::string ejectLog;
};

// False, with the line and reason in *error, for an unknown key, a malformed value, a
// relative target or eject log, a
// field outside a [drive] block, a drive without a name, or two drives with one device.
bool ParseSimDrives(const std::string& text, std::vector<SimDrive>* out, std::string* error);
