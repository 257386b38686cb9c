/*
 * Turns the agent's information codes and byte counters into one percentage capped at 99. For a
 * drive destination, BeginPrepareBurn reserves shares for a lead-in and a lead-out, and OnTimer
 * advances those by elapsed seconds; byte progress fills the rest. m_phase holds either the last
 * information code or a timed phase, and information codes do not overwrite a timed phase. A half
 * offset of 50 maps everything into 50..99 and halves each timed step.
 */
#include "ProgressMgr.h"

#include <algorithm>
#include <chrono>

#include "DiscAgentProtocol.h"
#include "DiscDestination.h"

namespace {

constexpr int MAX_SHOWN = 99;  // 100 and above belong to the burn thread's end events

}  // namespace

int64_t ProgressWallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CProgressMgr::CProgressMgr(const DVDCOPYPRGCTX& context, ProgressClock clock)
    : m_context(context), m_clock(clock ? clock : ProgressWallClock) {}

void CProgressMgr::Reset() {
    m_finishedBytes = m_currentTotal = m_currentDone = 0;
    m_phase = 0;
    m_jobBytes = 0;
    m_phaseStart = 0;
    m_halfOffset = 0;
    m_percent = 0;
    m_leadInSeconds = m_leadOutSeconds = 0;
    m_leadInShare = m_leadOutShare = 0;
    m_freeSnapshot = 0;
}

bool CProgressMgr::IsDualLayer() const {
    switch (m_context.discKind) {
    case DISC_KIND_DVD_R_DL:
    case DISC_KIND_DVD_RW_DL:
    case DISC_KIND_DVD_PLUS_R_DL:
    case DISC_KIND_DVD_PLUS_RW_DL: return true;
    default: return false;
    }
}

// A clock reading before the phase start gives 0 rather than a negative time.
int64_t CProgressMgr::Elapsed() const { return std::max<int64_t>(0, m_clock() - m_phaseStart); }

void CProgressMgr::BeginPrepareBurn(uint64_t jobBytes, int halfOffset) {
    Reset();
    m_jobBytes = jobBytes;
    m_halfOffset = halfOffset;
    m_percent = halfOffset;
    if (m_context.destinationType != DEST_DRIVE) return;

    m_phase = PHASE_LEAD_IN;
    m_phaseStart = m_clock();
    m_freeSnapshot = m_context.freeBytes;
    const bool rewritable = m_context.discKind == DISC_KIND_DVD_RW;
    // DVD-RW takes 90 s for 2 percent; other kinds take 30 s for 1.
    m_leadInSeconds = rewritable ? 90 : 30;
    m_leadInShare = rewritable ? 2 : 1;
    if (rewritable) {
        m_leadOutSeconds = 100;
        m_leadOutShare = 2;
    } else if (IsDualLayer()) {
        // The second layer's closing takes as long as the unused part of the disc; its
        // length is only known once the lead-out begins (CalcPostTimeSpan).
        m_leadOutSeconds = 0;
        // Example: 8.5e9 bytes free for a 4.25e9 job gives 4.25e9 * 90 / 8.5e9 = 45 percent for
        // the lead-out.
        m_leadOutShare = m_freeSnapshot > m_jobBytes
                             ? static_cast<int>((m_freeSnapshot - m_jobBytes) * 90 / m_freeSnapshot)
                             : 0;
    } else {
        m_leadOutSeconds = 10;
        m_leadOutShare = 1;
    }
}

void CProgressMgr::CalcPostTimeSpan() {
    if (!IsDualLayer()) return;
    // Scales the lead-out to the pace so far: a share of 45 after 600 s gives 600 * 45 / 55 = 490
    // s.
    m_leadOutSeconds = static_cast<int>(Elapsed() * m_leadOutShare / (100 - m_leadOutShare));
}

void CProgressMgr::BeginBurn() {
    if (m_phase != PHASE_LEAD_IN) return;
    m_percent = std::min(m_percent + m_leadInShare / Divisor(), MAX_SHOWN);
    m_phase = 0;
}

void CProgressMgr::BeginPostBurn() {
    m_phase = PHASE_LEAD_OUT;
    // Computed before the phase start is reset, so Elapsed still measures from the lead-in start.
    CalcPostTimeSpan();
    m_phaseStart = m_clock();
}

void CProgressMgr::FinishCurrentObject() {
    m_finishedBytes += m_currentTotal;
    m_currentTotal = m_currentDone = 0;
}

void CProgressMgr::SetCurrentProgressType(int code) {
    // An object code left in m_phase means that object's bytes are complete once the next code
    // arrives.
    if (m_phase == AGENT_INFO_OBJECT) FinishCurrentObject();
    if (code == AGENT_INFO_BURN_BEGINS) BeginBurn();
    if (code == AGENT_INFO_LEAD_OUT) BeginPostBurn();
    // BeginBurn has already cleared the lead-in to 0, so the burn-begins code itself is stored.
    if (m_phase != PHASE_LEAD_OUT && m_phase != PHASE_LEAD_IN) m_phase = code;
}

void CProgressMgr::CalcProgress() {
    m_currentTotal = *m_context.totalBytes;
    m_currentDone = *m_context.doneBytes;
    // 128-bit arithmetic keeps written * share from overflowing.
    const unsigned __int128 written = static_cast<unsigned __int128>(m_currentDone) + m_finishedBytes;
    const int share = 100 - m_leadInShare - m_leadOutShare;
    uint64_t p;
    if (m_jobBytes == 0)
        p = written ? MAX_SHOWN : 1;  // nothing to measure against: all or nothing
    else
        p = static_cast<uint64_t>(std::min<unsigned __int128>(written * share / m_jobBytes, MAX_SHOWN));
    p = std::clamp<uint64_t>(p, 1, MAX_SHOWN);
    m_percent = m_halfOffset == 50 ? static_cast<int>(50 + p / 2) : static_cast<int>(p);
}

int CProgressMgr::OnTimer() {
    if (m_phase == PHASE_LEAD_IN) {
        if (m_leadInSeconds == 0) return m_percent;
        // Byte counters may have arrived before the lead-in ended: never pass 99.
        const int64_t x = Elapsed() * m_leadInShare / (static_cast<int64_t>(m_leadInSeconds) * Divisor());
        if (x < m_leadInShare) return std::min(m_percent + static_cast<int>(x), MAX_SHOWN);
        m_percent = std::min(m_percent + m_leadInShare / Divisor(), MAX_SHOWN);
        m_phase = 0;
        return m_percent;
    }
    if (m_phase == PHASE_LEAD_OUT) {
        if (m_leadOutSeconds == 0) return m_percent;
        const int64_t x = Elapsed() * m_leadOutShare / (static_cast<int64_t>(m_leadOutSeconds) * Divisor());
        if (x < m_leadOutShare) return std::min(m_percent + static_cast<int>(x), MAX_SHOWN);
        m_percent = std::min(m_percent + m_leadOutShare / Divisor(), MAX_SHOWN);
        m_phase = 0;
        return m_percent;
    }
    return m_percent;
}

void CProgressMgr::Close() {
    // A timed phase is kept; any other phase is marked closed.
    if (m_phase != PHASE_LEAD_OUT && m_phase != PHASE_LEAD_IN) m_phase = PHASE_CLOSED;
}
