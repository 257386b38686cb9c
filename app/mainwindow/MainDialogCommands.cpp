// The secondary commands: burning an existing folder or image, preferences, About, help
// and feedback, and the relay of burn progress to the burn dialogs.
#include "MainDialog.h"

#include "ForceClose.h"

void CMainDialog::OnBurnIso(wxCommandEvent&) {}

void CMainDialog::OnBurnFolder(wxCommandEvent&) {}

void CMainDialog::OnProcMsgBurn(wxCusterEvent&) {}

void CMainDialog::OnSettingsPreferences(wxCommandEvent&) {}

void CMainDialog::OnAbout(wxCommandEvent&) {}

void CMainDialog::OnMenuHelp(wxCommandEvent&) {}

void CMainDialog::OnMenuFeedBack(wxCommandEvent&) {}

IForceClose* CMainDialog::BurnImageCloser() { return nullptr; }

IForceClose* CMainDialog::BurnFolderCloser() { return nullptr; }
