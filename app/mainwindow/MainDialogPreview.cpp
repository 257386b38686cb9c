// The inline preview of the selected title: play, pause, stop, next and previous, the
// slider and the time label.
#include "MainDialog.h"

void CMainDialog::OnPlayView(wxCommandEvent&) {}

void CMainDialog::OnBnClickedStop(wxCommandEvent&) { StopPreview(); }

void CMainDialog::OnBnClickedNext(wxCommandEvent&) {}

void CMainDialog::OnBnClickedPrevious(wxCommandEvent&) {}

void CMainDialog::OnSlider(wxScrollEvent&) {}

void CMainDialog::OnProcMsgPlayView(wxCusterEvent&) {}

int CMainDialog::StopPreview() { return 0; }

void CMainDialog::staticPlayView(void*) {}
