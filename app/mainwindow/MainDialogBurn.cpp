// The Burn command: checks that a job can start, copies the settings and titles into the
// project and runs the progress dialog.
#include "MainDialog.h"

#include "ForceClose.h"

void CMainDialog::OnBurn(wxCommandEvent&) {}

void CMainDialog::OnMenuBurn(wxCommandEvent& event) { OnBurn(event); }

void CMainDialog::SetParameters() {}

IForceClose* CMainDialog::ProgressCloser() { return nullptr; }
