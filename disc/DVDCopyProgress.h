#pragma once
// The burn progress model as plain functions over an opaque handle. The information and
// progress functions run on the agent launcher's reader thread, the percentage is read
// on the burn thread; every call on one handle is serialised by the handle's own lock.
#include <cstdint>

#include "DiscAgentProtocol.h"
#include "ProgressMgr.h"

// What OpenProgressBurn hands to the model.
struct DVDCOPYPRGINPUT {
    int32_t mode = 1;          // 1: burn, the only mode
    int32_t halfSelector = 1;  // 1: percentages 0..99; anything else maps them into 50..99
    int32_t destinationType = 0;
    uint64_t freeBytes = 0;
    int32_t discKind = 0;
    uint64_t jobBytes = 0;
};

struct DVDCopyProgress;

// A new model, or null (with a line on standard error) for a null input or a mode other
// than burn. `clock` null means the wall clock; tests pass their own. Free it with
// DVDCopyProgressClose.
DVDCopyProgress* DVDCopyProgressOpen(const DVDCOPYPRGINPUT* input, ProgressClock clock = nullptr);
// 0, or -1 for a null handle.
int DVDCopyProgressClose(DVDCopyProgress* handle);
// AGENT_MSG_INFO: reads the code at SHM_INFO_CODE. 0, or -1 for a null argument.
int DVDCopyProgressOnInfo(DVDCopyProgress* handle, const DVDCOPYSHRMEM* shared);
// AGENT_MSG_PROGRESS: reads the byte counters. 0, or -1 for a null argument.
int DVDCopyProgressOnProg(DVDCopyProgress* handle, const DVDCOPYSHRMEM* shared);
// Stores the percentage to show now in *percent. 0, or -1 for a null argument.
int DVDCopyProgressGetCurProgress(DVDCopyProgress* handle, int* percent);
