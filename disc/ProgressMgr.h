#pragma once
// The burn progress model: one percentage from the agent's information codes and byte
// counters, with a timed lead-in before the first byte and a timed lead-out after the
// last one, their shares chosen by the destination and the disc kind.
//
// Not locked itself: DVDCopyProgress.h serialises every call on one model.
#include <cstdint>

// Whole seconds of some steady clock; the model only takes differences.
using ProgressClock = int64_t (*)();
int64_t ProgressWallClock();

// What the model is made on: the counters that progress messages fill and the disc.
struct DVDCOPYPRGCTX {
    const uint64_t* totalBytes;
    const uint64_t* doneBytes;
    uint64_t freeBytes;
    int discKind;
    int destinationType;
};

class CProgressMgr {
public:
    static constexpr int PHASE_LEAD_IN = 999;
    static constexpr int PHASE_LEAD_OUT = 998;
    static constexpr int PHASE_CLOSED = 997;

    CProgressMgr(const DVDCOPYPRGCTX& context, ProgressClock clock);

    void Reset();
    // Starts the model for `jobBytes`; a half offset of 50 maps everything into 50..99.
    // A drive destination begins with its lead-in.
    void BeginPrepareBurn(uint64_t jobBytes, int halfOffset);
    // AGENT_MSG_INFO with `code`.
    void SetCurrentProgressType(int code);
    // AGENT_MSG_PROGRESS: the counters were updated.
    void CalcProgress();
    // The percentage to show now (advances timed phases).
    int OnTimer();
    void Close();

    int Phase() const { return m_phase; }
    int LeadInShare() const { return m_leadInShare; }
    int LeadOutShare() const { return m_leadOutShare; }
    int LeadOutSeconds() const { return m_leadOutSeconds; }

private:
    void CalcPostTimeSpan();
    void BeginBurn();
    void BeginPostBurn();
    void FinishCurrentObject();
    int Divisor() const { return m_halfOffset == 50 ? 2 : 1; }
    int64_t Elapsed() const;
    bool IsDualLayer() const;

    uint64_t m_finishedBytes = 0;
    uint64_t m_currentTotal = 0;
    uint64_t m_currentDone = 0;
    int m_phase = 0;
    uint64_t m_jobBytes = 0;
    int64_t m_phaseStart = 0;
    int m_halfOffset = 0;
    int m_percent = 0;
    int m_leadInSeconds = 0;
    int m_leadOutSeconds = 0;
    int m_leadInShare = 0;
    int m_leadOutShare = 0;
    uint64_t m_freeSnapshot = 0;
    DVDCOPYPRGCTX m_context;
    ProgressClock m_clock;
};
