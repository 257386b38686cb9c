// The destination list (drives, a folder, an image file) and the disc-size list.
#include "MainDialog.h"

#include <unistd.h>
#include <sys/stat.h>

#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "AutoTools.h"
#include "BurnIsoDialog.h"
#include "BurnToolDialog.h"
#include "DVDCopyWorker.h"
#include "DiscFacts.h"
#include "FileFacts.h"
#include "Language.h"
#include "MainDialogTexts.h"
#include "MessageBox.h"

namespace {

std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

bool FolderUsable(const wxString& folder) { return access(folder.fn_str(), R_OK | W_OK | X_OK) == 0; }


void ShowNoAccess(wxWindow* parent) {
    wxMessageDialog box(parent, LangText(MainText::NO_ACCESS), "Message", wxOK);
    box.ShowModal();
}

}  // namespace

wxString CMainDialog::AskDestinationFolder(const wxString& message) {
    wxDirDialog chooser(this, message, wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

wxString CMainDialog::AskImageFile(const wxString& presetName) {
    wxFileDialog chooser(this, "Save As", wxEmptyString, presetName, "ISO files(*.iso)|*.iso", wxFD_SAVE);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

int CMainDialog::MeasureFreeSpace(const char* path, uint64_t* bytes) { return AutoFreeSpaceByPath(path, bytes); }

void CMainDialog::OnProcMsgCdromInfo(wxCusterEvent&) {
    CDROMINFOMINI table[DRIVE_TABLE_COUNT];
    m_discWorker->CopyDriveTable(table);
    m_listedDrives.clear();
    for (const CDROMINFOMINI& record : table) {
        if (record.deviceName[0] == '\0') break;
        if (!IsOfferedDestination(record)) continue;
        m_listedDrives.emplace_back(wxString::FromUTF8(Field(record.displayName, sizeof record.displayName)),
                                    Field(record.deviceName, sizeof record.deviceName));
    }

    // A folder or image the user chose stays the destination while the drives come and go.
    const bool keepPath = m_pathEntry && m_destinationMode != DST_DRIVE && !m_destinationEntries.empty() &&
                          m_destinationEntries[0].Contains("/");
    const wxString shown = m_comboDst->GetValue();
    wxArrayString entries;
    if (keepPath) entries.Add(m_destinationEntries[0]);
    for (const auto& drive : m_listedDrives) entries.Add(drive.first);
    entries.Add(LangText(MainText::FOLDER_ENTRY));
    entries.Add(LangText(MainText::IMAGE_ENTRY));
    m_destinationEntries = entries;
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
    PassDrivesToBurnDialogs();

    if (keepPath) {
        m_comboDst->SetSelection(0);
        m_shownDestination = m_comboDst->GetValue();
        return;
    }
    if (m_listedDrives.empty()) {
        m_shownDestination = m_comboDst->GetValue();
        return;
    }
    // The drive shown stays chosen while it is still there; otherwise the first one.
    size_t chosen = 0;
    for (size_t i = 0; i < m_listedDrives.size(); ++i)
        if (m_listedDrives[i].first == shown) chosen = i;
    if (!m_burnFolderDialog && !m_burnImageDialog)
        m_discWorker->SetDstInfo(0, m_listedDrives[chosen].second.c_str());
    m_comboDst->SetSelection(static_cast<int>(chosen));
    m_destinationMode = DST_DRIVE;
    m_chosenDriveIndex = static_cast<int>(chosen);
    m_shownDestination = m_comboDst->GetValue();
}

// An open burn-folder or burn-image dialog lists the drives as they are now; a refresh
// that found none leaves its list as it was.
void CMainDialog::PassDrivesToBurnDialogs() {
    if (m_listedDrives.empty()) return;
    wxArrayString names;
    for (const auto& drive : m_listedDrives) names.Add(drive.first);
    if (m_burnFolderDialog) m_burnFolderDialog->SetCdromValues(names);
    if (m_burnImageDialog) m_burnImageDialog->SetCdromValues(names);
}

void CMainDialog::SelectDis(wxCommandEvent&) {
    const int sel = m_comboDst->GetSelection();
    if (sel < 0 || sel >= static_cast<int>(m_destinationEntries.size())) return;
    const wxString entry = m_destinationEntries[sel];
    const bool folderEntry = entry == LangText(MainText::FOLDER_ENTRY);
    const bool imageEntry = entry == LangText(MainText::IMAGE_ENTRY);
    if (folderEntry || imageEntry) {
        // The folder or image entry is no destination of its own (with no drive listed it
        // is the list's first entry): the destination changes only when a path is chosen,
        // and a cancelled choice shows again what was shown before.
        const bool chosen = folderEntry ? FolderChoice() : ImageChoice();
        if (!chosen) RestoreShownDestination();
    } else if (sel == 0 && entry.StartsWith("/")) {
        m_destinationMode = DST_PATH_ENTRY;
        m_chosenDriveIndex = 0;
    } else {
        m_destinationMode = DST_DRIVE;
        m_chosenDriveIndex = sel;
    }
    m_fullRepaint = true;
    PassDestination();
    m_shownDestination = m_comboDst->GetValue();
}

void CMainDialog::RestoreShownDestination() {
    const int index = m_shownDestination.empty() ? wxNOT_FOUND : m_destinationEntries.Index(m_shownDestination);
    if (index != wxNOT_FOUND) {
        m_comboDst->SetSelection(index);
        return;
    }
    // A read-only list takes no text of its own; filled anew it shows none.
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
}

bool CMainDialog::DestinationFits(const wxString& path) {
    if (strlen(path.utf8_str()) < CDVDCopyWorker::DESTINATION_PATH_SIZE) return true;
    varn_ShowMessageBox(this, LangFormat(LangText(MainText::PATH_TOO_LONG), path), wxEmptyString, wxOK);
    return false;
}

bool CMainDialog::FolderChoice() {
    const wxString name = m_textDvdName->GetValue();
    // The DVD name becomes one folder's name: a "/" would ask for folders below it that
    // nobody chose.
    if (name.Contains("/")) {
        varn_ShowMessageBox(this, LangText(MainText::NAME_WITH_SLASH), wxEmptyString, wxOK);
        return false;
    }
    for (;;) {
        const wxString folder = AskDestinationFolder(LangText(MainText::CHOOSE_DVD_FOLDER));
        if (folder.empty()) return false;
        if (!FolderUsable(folder)) {
            ShowNoAccess(this);
            continue;
        }
        wxString target;
        if (name.empty()) {
            target = folder + "/" + wxDateTime::Today().Format("%Y%m%d");
            for (int counter = 1; wxDirExists(target); ++counter) target += wxString::Format("_%d", counter);
            if (!DestinationFits(target)) continue;
        } else {
            target = folder + "/" + name;
            if (!DestinationFits(target)) continue;
            if (IsFolder(std::string(target.fn_str())) &&
                varn_ShowMessageBox(this, LangText(MainText::ASK_USE_FOLDER), wxEmptyString, wxYES_NO) != wxID_YES)
                continue;
        }
        const std::string path(target.fn_str());
        if (!IsFolder(path)) {
            if (mkdir(path.c_str(), 0777) == 0) m_madeDestination = path;
            if (!IsFolder(path)) {
                varn_ShowMessageBox(this, LangText(MainText::FOLDER_NOT_MADE), wxEmptyString, wxOK);
                continue;
            }
        }
        PutPathEntry(target, DST_FOLDER);
        return true;
    }
}

bool CMainDialog::ImageChoice() {
    for (;;) {
        const wxString chosen = AskImageFile(m_textDvdName->GetValue());
        if (chosen.empty()) return false;
        // The save dialog may already have added the ending; a second one would only
        // hide the name the user typed.
        const wxString file = chosen.Lower().EndsWith(".iso") ? chosen : chosen + ".iso";
        if (!FolderUsable(file.BeforeLast('/'))) {
            ShowNoAccess(this);
            continue;
        }
        if (!DestinationFits(file)) continue;
        if (wxFileExists(file) &&
            varn_ShowMessageBox(this, LangText(MainText::ASK_REPLACE_FILE), wxEmptyString, wxYES_NO) != wxID_YES)
            continue;
        PutPathEntry(file, DST_IMAGE);
        return true;
    }
}

void CMainDialog::PutPathEntry(const wxString& path, int mode) {
    if (m_pathEntry && !m_destinationEntries.empty() && m_destinationEntries[0].Contains("/"))
        m_destinationEntries.RemoveAt(0);
    m_destinationEntries.Insert(path, 0);
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
    m_comboDst->SetSelection(0);
    m_pathEntry = true;
    m_destinationMode = mode;
    m_chosenDriveIndex = 0;
}

// With wx 3.2 a read-only combo box reports a choice as a text change first and then as
// the selection, and also reports texts the window sets itself: the destination is
// passed on once, by the selection handler, from the text it leaves.
void CMainDialog::OnDstChange(wxCommandEvent&) {}

int CMainDialog::DestinationKind() const {
    switch (m_destinationMode) {
    case DST_FOLDER: return 1;
    case DST_IMAGE: return 2;
    case DST_PATH_ENTRY: return m_comboDst->GetValue().Contains(".iso") ? 2 : 1;
    default: return 0;
    }
}

bool CMainDialog::PassDestination(bool tell) {
    const wxString text = m_comboDst->GetValue();
    if (text.empty()) return false;
    const int kind = DestinationKind();
    if (kind == 0) {
        // Only a drive of the list is ever taken, by its device name.
        for (const auto& drive : m_listedDrives)
            if (drive.first == text && m_discWorker->SetDstInfo(0, drive.second.c_str())) return true;
        if (tell) varn_ShowMessageBox(this, LangText(CDVDCopyWorker::NO_WRITER), wxEmptyString, wxOK);
        return false;
    }
    if (m_discWorker->SetDstInfo(kind, text.utf8_str())) return true;
    if (tell) DestinationFits(text);
    return false;
}

void CMainDialog::SelectSize(wxCommandEvent&) {
    m_singleLayer = m_comboSize->GetValue() != "D9 8.5G";
    m_fullRepaint = true;
    Refresh(true);
}

void CMainDialog::RefreshDst() {
    // The user's folder or image stays at the head; otherwise the list waits for drives.
    const bool keepPath = m_pathEntry && m_destinationMode != DST_DRIVE && !m_destinationEntries.empty() &&
                          m_destinationEntries[0].Contains("/");
    wxArrayString entries;
    entries.Add(keepPath ? m_destinationEntries[0] : wxString());
    entries.Add(LangText(MainText::FOLDER_ENTRY));
    entries.Add(LangText(MainText::IMAGE_ENTRY));
    m_destinationEntries = entries;
    m_comboDst->Clear();
    m_comboDst->Append(m_destinationEntries);
    PassDrivesToBurnDialogs();
    if (keepPath) m_comboDst->SetSelection(0);
    m_shownDestination = m_comboDst->GetValue();
    m_discWorker->StartCdrmInfo();
    m_discWorker->SetAccepted(false);
    m_discWorker->SetFromWaitDialog(false);
}
