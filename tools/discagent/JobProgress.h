#pragma once
// The messages the application's burn progress model expects for one job: the writing
// begins (AGENT_INFO_BURN_BEGINS), one object is written (AGENT_INFO_OBJECT) with byte
// counters in the job's own measure, the disc is being closed (AGENT_INFO_LEAD_OUT).
// The counters are scaled to `jobBytes`, the size the application measured for the job,
// so that its percentage reaches the end together with the job.
#include <cstdint>
#include <string>

#include "AgentChannel.h"

class JobProgress {
public:
    JobProgress(AgentChannel& channel, uint64_t jobBytes) : m_channel(channel), m_jobBytes(jobBytes) {}

    // Each returns false once the application no longer listens; the job should stop.
    bool Begin(const std::string& object);
    // `done` of `total` units written; sent only when the scaled count moved.
    bool Fraction(uint64_t done, uint64_t total);
    bool Finish();

private:
    AgentChannel& m_channel;
    uint64_t m_jobBytes;
    uint64_t m_sent = 0;
    bool m_listening = true;
};
