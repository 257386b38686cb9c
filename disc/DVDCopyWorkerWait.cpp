// The worker's side of the wait-for-disc dialog.
#include <algorithm>
#include <cstring>

#include "DVDCopyWorker.h"
#include "DiscFacts.h"
#include "Skin.h"
#include "WaitDlg.h"

namespace {

// Shown as the wanted kinds however the disc check itself judges the inserted disc.
constexpr const char* WANTED_KINDS = "DVD-R/RW,DVD+R/RW";

// What the callback gets as its user value; the worker comes first.
struct WaitDialogUser {
    // Must stay the first member: the callback only gets a void pointer, and the header promises
    // that pointer leads to the worker.
    CDVDCopyWorker* worker;
    bool fromDialog;
};

// Copies as much of `text` as fits, never splitting a UTF-8 character.
void PutText(char (&field)[WAITDLGCBACK::TEXT_SIZE], const std::string& text) {
    size_t length = std::min(text.size(), sizeof field - 1);
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls where a character
    // starts; a three-byte character straddling the limit is dropped whole.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

wxFont PopUpFont() { return SkinFont("PopUp", "", 80); }

}  // namespace

int WaitDlgCallBack(void* user, WAITDLGCBACK* record) {
    // The record is reset to placeholders first, so even a call with a null user leaves defined
    // texts behind.
    if (record) {
        PutText(record->wantedKinds, WANTED_KINDS);
        PutText(record->insertedKind, "N/A");
        PutText(record->freeSize, "N/A");
    }
    if (!user) return 1;
    if (!record) return 0;
    CDVDCopyWorker* worker = static_cast<WaitDialogUser*>(user)->worker;
    bool ready = false;
    // SetFromWaitDialog comes first so that the re-check also refuses a dual-layer mismatch.
    if (record->refresh) {
        worker->SetFromWaitDialog(true);
        ready = worker->RefreshDVDDstAsyn(true, false);
    }
    PutText(record->insertedKind, DiscKindName(worker->DiscKind()));
    PutText(record->neededSize, FormatGiB(worker->JobSize()));
    // A ready disc returns 0 with free size and status left at their placeholders;
    // CreateWaitDialog treats a modal result of 0 as a fitting disc.
    if (ready) return 0;
    PutText(record->freeSize, FormatGiB(worker->FreeBytes()));
    const wxScopedCharBuffer status = worker->StatusText().utf8_str();
    PutText(record->status, std::string(status.data(), status.length()));
    return 1;
}

bool CDVDCopyWorker::CreateWaitDialog(bool fromDialog, wxWindow* over) {
    wxString neededSize = wxString::FromUTF8(FormatGiB(m_jobSize));
    WaitDialogUser user{this, fromDialog};
    wxString picturePath = (g_skinInfo ? g_skinInfo->m_skinFolder : wxString()) + "/waitdlg.png";
    wxFont font = PopUpFont();
    // The user record lives on this frame, which outlasts the modal dialog and every callback made
    // during ShowModal.
    CWaitDlg dialog(over ? over : m_messageWindow, picturePath, font, WaitDlgCallBack, &user, neededSize);
    return dialog.ShowModal() == 0;
}
