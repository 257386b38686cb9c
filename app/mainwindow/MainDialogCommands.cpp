// The secondary commands: burning an existing folder or image, preferences, About, help
// and feedback, and the relay of burn progress to the burn dialogs.
#include <cstring>

#include <wx/app.h>
#include <wx/filefn.h>

#include "AboutDlg.h"
#include "AppPref.h"
#include "BurnIsoDialog.h"
#include "BurnProgressRelay.h"
#include "BurnToolDialog.h"
#include "DVDCopyWorker.h"
#include "DialogSkin.h"
#include "DiscFacts.h"
#include "ForceClose.h"
#include "Language.h"
#include "LinkOpener.h"
#include "MainDialog.h"
#include "MessageBox.h"
#include "PreferencesDialog.h"

namespace {

constexpr int NOTHING_OPENED = 30235;     // "%s" the page or address
constexpr int HELP_PAGE_MISSING = 30236;  // "%s" the help page

// Tells the user that `what` could not be opened. Safe from any thread: the message box
// is shown on the main thread.
void TellNothingOpened(const wxString& what) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([what] {
        varn_ShowMessageBox(nullptr, LangFormat(LangText(NOTHING_OPENED), what), wxString(), wxOK);
    });
}

// Opens a page or address with the system's opener (an argument vector, never a shell)
// and tells the user when nothing could open it, also when that turns out only later.
void OpenForUser(const wxString& what) {
    if (!OpenLink(std::string(what.utf8_str()), [what] { TellNothingOpened(what); })) TellNothingOpened(what);
}

// The display names of the drives the destination list offers, in table order.
wxArrayString OfferedDriveNames(const CDVDCopyWorker* worker) {
    wxArrayString names;
    if (!worker) return names;
    CDROMINFOMINI table[DRIVE_TABLE_COUNT];
    worker->CopyDriveTable(table);
    for (const CDROMINFOMINI& record : table) {
        if (record.deviceName[0] == '\0') break;
        if (IsOfferedDestination(record))
            names.Add(wxString::FromUTF8(record.displayName, strnlen(record.displayName, sizeof record.displayName)));
    }
    return names;
}

// Builds the burn dialog when none is open, gives it the drives, runs it and deletes it
// when it ends with Cancel (every way out of it).
template <typename Dialog>
void RunBurnDialog(CMainDialog* window, Dialog*& dialog, CDVDCopyWorker* worker) {
    if (!dialog)
        dialog = new Dialog(window, wxID_ANY, LangText(Dialog::TITLE_TEXT), wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE, worker);
    dialog->SetCdromValues(OfferedDriveNames(worker));
    if (dialog->ShowModal() == wxID_CANCEL) {
        delete dialog;
        dialog = nullptr;
    }
}

}  // namespace

void CMainDialog::OnBurnIso(wxCommandEvent&) { RunBurnDialog(this, m_burnImageDialog, m_discWorker); }

void CMainDialog::OnBurnFolder(wxCommandEvent&) { RunBurnDialog(this, m_burnFolderDialog, m_discWorker); }

void CMainDialog::OnProcMsgBurn(wxCusterEvent& event) {
    RelayBurnProgress(m_burnImageDialog, m_burnFolderDialog, event.GetInt());
}

void CMainDialog::OnSettingsPreferences(wxCommandEvent&) {
    m_preferencesDialog = new CPreferencesDialog(this, wxID_ANY, LangText(CPreferencesDialog::TITLE_TEXT));
    m_preferencesDialog->ShowModal();
    delete m_preferencesDialog;
    m_preferencesDialog = nullptr;
}

void CMainDialog::OnAbout(wxCommandEvent&) {
    CAboutDlg about(this, SkinPicturePath("aboutdlg.png"), m_aboutFont);
    about.ShowModal();
}

void CMainDialog::OnMenuHelp(wxCommandEvent&) {
    const wxString page = (g_pref ? g_pref->GetAppDir() : wxString()) + "/Contents/Resources/" +
                          (g_pref ? g_pref->GetAppInfo()->helpPage : wxString());
    if (!wxFileExists(page)) {
        varn_ShowMessageBox(this, LangFormat(LangText(HELP_PAGE_MISSING), page), wxString(), wxOK);
        return;
    }
    OpenForUser(page);
}

void CMainDialog::OnMenuFeedBack(wxCommandEvent&) {
    const wxString link = g_pref ? g_pref->GetAppInfo()->feedbackPage : wxString();
    if (link.empty()) {
        TellNothingOpened(link);
        return;
    }
    OpenForUser(link);
}

IForceClose* CMainDialog::BurnImageCloser() { return m_burnImageDialog; }

IForceClose* CMainDialog::BurnFolderCloser() { return m_burnFolderDialog; }
