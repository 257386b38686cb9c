// The destination list (drives, a folder, an image file) and the disc-size list.
#include "MainDialog.h"

void CMainDialog::OnProcMsgCdromInfo(wxCusterEvent&) {}

void CMainDialog::SelectDis(wxCommandEvent&) {}

void CMainDialog::OnDstChange(wxCommandEvent&) {}

void CMainDialog::SelectSize(wxCommandEvent&) {}

void CMainDialog::RefreshDst() {}
