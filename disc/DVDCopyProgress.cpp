/*
 * Wraps a CProgressMgr behind an opaque handle so the burn progress model can be driven by plain
 * calls. Open copies the input, gives the manager a context that points at the handle's own byte
 * counters, and starts its prepare-burn phase. OnInfo and OnProg feed it agent messages read from
 * the shared block, and GetCurProgress asks it for the percentage; these three take the handle's
 * lock. Close ends the manager and frees both objects.
 */
#include "DVDCopyProgress.h"

#include <cstdio>
#include <mutex>
#include <new>

struct DVDCopyProgress {
    DVDCOPYPRGINPUT input;
    uint64_t totalBytes = 0;
    uint64_t doneBytes = 0;
    std::mutex lock;
    CProgressMgr* manager = nullptr;
};

namespace {

bool Invalid() {
    fprintf(stderr, "\ninvalid parameter.\n");
    return true;
}

}  // namespace

DVDCopyProgress* DVDCopyProgressOpen(const DVDCOPYPRGINPUT* input, ProgressClock clock) {
    if (!input || input->mode != 1) {
        Invalid();
        return nullptr;
    }
    DVDCopyProgress* handle = new (std::nothrow) DVDCopyProgress;
    if (!handle) {
        fprintf(stderr, "\nmemory alloc failed.\n");
        return nullptr;
    }
    handle->input = *input;
    // The context holds pointers into the handle, so the handle must outlive the manager; Close
    // deletes the manager before the handle.
    const DVDCOPYPRGCTX context = {&handle->totalBytes, &handle->doneBytes, input->freeBytes, input->discKind,
                                   input->destinationType};
    handle->manager = new (std::nothrow) CProgressMgr(context, clock);
    if (!handle->manager) {
        fprintf(stderr, "\nmemory alloc failed.\n");
        delete handle;
        return nullptr;
    }
    handle->manager->BeginPrepareBurn(input->jobBytes, input->halfSelector == 1 ? 0 : 50);
    return handle;
}

int DVDCopyProgressClose(DVDCopyProgress* handle) {
    // Invalid always returns true, so the && only adds its standard-error line before -1 is
    // returned.
    if (!handle && Invalid()) return -1;
    handle->manager->Close();
    delete handle->manager;
    delete handle;
    return 0;
}

int DVDCopyProgressOnInfo(DVDCopyProgress* handle, const DVDCOPYSHRMEM* shared) {
    if ((!handle || !shared) && Invalid()) return -1;
    std::lock_guard<std::mutex> guard(handle->lock);
    handle->manager->SetCurrentProgressType(AgentGetI32(shared->bytes, SHM_INFO_CODE));
    return 0;
}

int DVDCopyProgressOnProg(DVDCopyProgress* handle, const DVDCOPYSHRMEM* shared) {
    if ((!handle || !shared) && Invalid()) return -1;
    std::lock_guard<std::mutex> guard(handle->lock);
    // Both counters are stored before CalcProgress, under the lock, so the manager reads them
    // through its context pointers as one consistent pair.
    handle->totalBytes = AgentGetU64(shared->bytes, SHM_TOTAL_BYTES);
    handle->doneBytes = AgentGetU64(shared->bytes, SHM_DONE_BYTES);
    handle->manager->CalcProgress();
    return 0;
}

int DVDCopyProgressGetCurProgress(DVDCopyProgress* handle, int* percent) {
    if ((!handle || !percent) && Invalid()) return -1;
    std::lock_guard<std::mutex> guard(handle->lock);
    *percent = handle->manager->OnTimer();
    return 0;
}
