#pragma once
// The parameter file the application writes for one run, as the agent understands it.
// ParseAgentParams is a plain function over bytes so that it can be fed anything.
#include <cstddef>
#include <cstdint>
#include <string>

struct AgentParams {
    int32_t command = 0;
    uint32_t marker = 0;
    std::string sharedFile;
    std::string resultFile;  // empty when the command has none
    std::string appFolder;   // also the FIFOs' folder
    // Arguments as the command reads them (see ParseAgentParams).
    std::string arg1, arg2, arg3, arg4;
    // Command 3: the file genisoimage writes, which becomes the image (arg2) only when
    // whole. The application made it under a name no other file had, so it alone is
    // ever written or removed.
    std::string workFile;
    uint32_t sourceValue = 0;  // command 9
    int32_t driveOperation = 0;  // command 8
    int32_t burnFlags = 0;     // command 1
    uint32_t burnMode = 0;     // command 1
};

// Decodes a whole parameter file. False, with the reason in *error, when the size is
// not exactly one block, a text the command needs is not terminated inside its field,
// or the shared file or application folder is not an absolute path. Texts that the
// command does not use are left empty.
bool ParseAgentParams(const unsigned char* data, size_t size, AgentParams* out, std::string* error);

// Reads the file once and decodes it.
bool ReadAgentParamFile(const char* path, AgentParams* out, std::string* error);
