/*
 * Sends one job's progress messages over AgentChannel and keeps in m_listening whether the last
 * send worked, so every call after a failed send returns false without sending. Begin starts the
 * counters at zero.
 */
#include "JobProgress.h"

#include <algorithm>

#include "DiscAgentProtocol.h"

bool JobProgress::Begin(const std::string& object) {
    m_listening = m_channel.SendInfo(AGENT_INFO_BURN_BEGINS, "") && m_channel.SendInfo(AGENT_INFO_OBJECT, object) &&
                  m_channel.SendProgress(m_jobBytes, 0);
    return m_listening;
}

bool JobProgress::Fraction(uint64_t done, uint64_t total) {
    if (!m_listening || total == 0) return m_listening;
    // 128-bit so that a dual-layer job times a sector count cannot overflow.
    const uint64_t scaled =
        static_cast<uint64_t>(static_cast<unsigned __int128>(m_jobBytes) * std::min(done, total) / total);
    // Equal or smaller values are not resent, so the reported count never goes backwards.
    if (scaled <= m_sent) return true;
    m_sent = scaled;
    m_listening = m_channel.SendProgress(m_jobBytes, scaled);
    return m_listening;
}

bool JobProgress::Finish() {
    if (!m_listening) return false;
    m_listening = m_channel.SendProgress(m_jobBytes, m_jobBytes) && m_channel.SendInfo(AGENT_INFO_LEAD_OUT, "");
    return m_listening;
}
