// The checks whether the disc in the chosen drive can take the job.
#include <wx/defs.h>

#include "DVDCopyWorker.h"
#include "DiscFacts.h"
#include "Language.h"
#include "MessageBox.h"

namespace {

wxString Text(int number) { return LangText(static_cast<unsigned long>(number)); }

}  // namespace

bool CDVDCopyWorker::Ask(int message) {
    return varn_ShowMessageBox(m_messageWindow, Text(message), wxString(), wxYES_NO) == wxID_YES;
}

// A job meant for a dual-layer disc needs a disc that offers dual-layer room. Real
// dual-layer discs offer a little more than the nominal 8.5 GB, so only less is a
// mismatch.
bool CDVDCopyWorker::DualLayerMismatch() const { return !m_singleLayer && m_freeBytes < DUAL_LAYER_JOB_BYTES; }

bool CDVDCopyWorker::RefreshDVDDstAsyn(bool refresh, bool ask) {
    LoadCdromsInfo();
    const std::string chosen = m_displayName;
    SetDstInfo(0, chosen.c_str());
    m_statusText = LangDialogText(STATUS_CHECKING);
    return refresh ? CheckRefreshed() : CheckForBurn(ask);
}

// The burn dialogs, the progress dialog and the wait dialog: no questions but one.
bool CDVDCopyWorker::CheckRefreshed() {
    if (m_discKind == DISC_KIND_NONE) return false;
    if (IsUnusableKind(m_discKind) || (IsWriteOnceKind(m_discKind) && m_freeBytes == 0)) {
        m_statusText = Text(STATUS_UNUSABLE);
        return Eject();
    }
    if (m_fromWaitDialog && DualLayerMismatch()) {
        m_statusText = Text(DUAL_LAYER_MISMATCH);
        return Eject();
    }
    if (m_freeBytes < m_jobSize) {
        m_statusText = Text(STATUS_TOO_SMALL);
        return Eject();
    }
    if (m_blank || m_accepted) return true;
    if (Ask(ASK_OVERWRITE)) {
        m_accepted = true;
        return true;
    }
    return Eject();
}

// The main window's Burn: the user may go on despite each finding.
bool CDVDCopyWorker::CheckForBurn(bool ask) {
    if (m_discKind == DISC_KIND_NONE) return ask && Ask(ASK_NO_DISC);
    if (IsUnusableKind(m_discKind) || (IsWriteOnceKind(m_discKind) && m_freeBytes == 0)) {
        if (Ask(ASK_UNUSABLE)) return true;
        m_statusText = Text(STATUS_UNUSABLE);
        return Eject();
    }
    if (DualLayerMismatch() && !Ask(DUAL_LAYER_MISMATCH)) return Eject();
    if (m_freeBytes < m_jobSize && !Ask(ASK_TOO_SMALL)) {
        m_statusText = Text(STATUS_TOO_SMALL);
        return Eject();
    }
    if (m_blank) return true;
    if (Ask(ASK_OVERWRITE)) {
        m_accepted = true;
        return true;
    }
    m_accepted = false;
    return Eject();
}
