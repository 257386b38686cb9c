#pragma once
// The agent's commands. Each runs after the process id has been acknowledged and
// returns the agent's exit code: 0 success, anything else failure (the reason is on
// standard error).
#include <cstdint>
#include <string>

#include "AgentChannel.h"
#include "AgentParams.h"

int RunAgentCommand(const AgentParams& params, AgentChannel& channel);

// One handler per command code.
int RunListDrives(const AgentParams& params, AgentChannel& channel);
int RunDriveOperation(const AgentParams& params, AgentChannel& channel);
int RunSourceInfo(const AgentParams& params, AgentChannel& channel);
int RunWriteImage(const AgentParams& params, AgentChannel& channel);
int RunBurnImage(const AgentParams& params, AgentChannel& channel);
int RunBurnFolder(const AgentParams& params, AgentChannel& channel);

// Shared helpers.
int Fail(const std::string& why);  // writes the reason, returns 1
// Writes `data` to `path` whole or not at all (a private temporary file renamed into
// place). False with *error on failure.
bool WriteResultFile(const std::string& path, const std::string& data, std::string* error);
// A file's size, or what a folder occupies on disk, measured as the application measures
// a job (allocated blocks, each hard link once, symbolic links not followed, rounded up
// to whole KiB), so that the progress reaches the end together with the job.
bool SumFileBytes(const std::string& path, uint64_t* bytes);
