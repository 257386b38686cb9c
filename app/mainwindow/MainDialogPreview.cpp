// The inline preview of the selected title: play, pause, stop, next and previous, the
// slider and the time label. The player runs on its own thread (CPlayViewThread) and
// reaches the window only through position notices; everything here runs on the main
// thread except staticPlayView.
#include "MainDialog.h"

#include <wx/dcclient.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdint>

#include "AButton.h"
#include "ListDataTile.h"
#include "MainDialogSkin.h"
#include "PlayViewThread.h"
#include "PreviewFrame.h"
#include "avp_player.h"

namespace {

// A notice carries the number of the preview that posted it, so that a late notice of
// an earlier preview (its end above all) is never taken for the running one's.
void PostPreviewNotice(CMainDialog* window, int value, long preview) {
    wxCusterEvent notice(wxEVT_COMMAND_CUSTEREVENT, EVT_PREVIEW_POSITION);
    notice.SetInt(value);
    notice.SetExtraLong(preview);
    wxQueueEvent(window, notice.Clone());
}

// The playing position in slider steps; 0 while the length is unknown.
int StepOf(int sliderRange, double position, double length) {
    if (length <= 0) return 0;
    return static_cast<int>(sliderRange * position / length);
}

wxString TimeText(double seconds) {
    const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
    return wxString::Format("%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
}

TitleFile* TitleOfRow(wxTreeListCtrl* list, const wxTreeItemId& row) {
    if (!row.IsOk()) return nullptr;
    auto* data = dynamic_cast<ListDataTile*>(list->GetItemData(row));
    return data ? data->m_title : nullptr;
}

}  // namespace

void CMainDialog::ShowPlayButton(bool playing) {
    const wxString set = playing ? "pause" : "play";
    LoadButtons(m_buttonStartView, SkinPicturePath(set + "-normal.png"), SkinPicturePath(set + "-hover.png"),
                SkinPicturePath(set + "-down.png"), SkinPicturePath(set + "-disable.png"));
}

void CMainDialog::OnPlayView(wxCommandEvent&) {
    wxArrayTreeItemIds rows;
    if (m_titleList->GetSelections(rows) == 0) return;
    m_previewedRow = rows[0];
    if (m_previewRunning) {
        avp_toggle_pause();
        m_previewPaused = !m_previewPaused;
        ShowPlayButton(!m_previewPaused);
        return;
    }
    TitleFile* title = TitleOfRow(m_titleList, m_previewedRow);
    if (!title) return;
    const uint64_t microseconds = title->info.duration > 0 ? static_cast<uint64_t>(title->info.duration) : 0;
    m_sliderRange = static_cast<int>(microseconds / 1000000 * 10);
    // A slider needs a span; a title under a second still shows its thumb at 0.
    m_slider->SetRange(0, m_sliderRange > 0 ? m_sliderRange : 1);
    StartPreview(title);
}

bool CMainDialog::StartPreview(TitleFile* title) {
    EndPreviewThread();
    m_previewThread = new CPlayViewThread(staticPlayView, this, wxString::FromUTF8(title->path.c_str()),
                                          m_playViewRect[2], m_playViewRect[3]);
    if (m_previewThread->Run() != wxTHREAD_NO_ERROR) {
        delete m_previewThread;
        m_previewThread = nullptr;
        return false;
    }
    m_previewRunning = true;
    m_previewPaused = false;
    ShowPlayButton(true);
    return true;
}

void CMainDialog::EndPreviewThread() {
    // Notices still queued belong to a preview that is over.
    ++m_previewNumber;
    if (!m_previewThread) return;
    // A stop that reaches the player before its thread has started it is undone by the
    // start, so it is repeated until the thread has ended.
    do {
        avp_stop();
        if (m_previewThread->IsRunning()) wxMilliSleep(5);
    } while (m_previewThread->IsRunning());
    m_previewThread->Wait();
    delete m_previewThread;
    m_previewThread = nullptr;
    // Only now is no frame being drawn into the surface that this frees.
    avp_deinit();
}

int CMainDialog::StopPreview() {
    if (!m_previewRunning) return 0;
    if (m_previewPaused) {
        // The player stops from the playing state.
        avp_toggle_pause();
        wxMilliSleep(100);
    }
    EndPreviewThread();
    m_previewRunning = false;
    m_previewPaused = false;
    m_staticMediaTime->SetLabel("00:00:00");
    m_slider->SetValue(0);
    ShowPlayButton(false);
    Refresh(true);
    return 1;
}

void CMainDialog::OnBnClickedStop(wxCommandEvent&) { StopPreview(); }

void CMainDialog::PreviewNeighbour(bool next) {
    StopPreview();
    if (!m_previewedRow.IsOk()) return;
    const wxTreeItemId row =
        next ? m_titleList->GetNextSibling(m_previewedRow) : m_titleList->GetPrevSibling(m_previewedRow);
    if (!row.IsOk()) return;
    m_titleList->SelectItem(row, wxTreeItemId(), true);
    m_previewedRow = row;
    TitleFile* title = TitleOfRow(m_titleList, row);
    if (!title || !StartPreview(title)) return;
    m_fullRepaint = true;
}

void CMainDialog::OnBnClickedNext(wxCommandEvent&) { PreviewNeighbour(true); }

void CMainDialog::OnBnClickedPrevious(wxCommandEvent&) { PreviewNeighbour(false); }

void CMainDialog::OnSlider(wxScrollEvent&) {
    // Dragging does not seek: the thumb goes back to the playing position.
    static int tmpoldpos = 0;
    const int step = StepOf(m_sliderRange, avp_get_cur_pos(), avp_get_length());
    if (step == tmpoldpos) return;
    m_slider->SetValue(step);
    tmpoldpos = step;
}

void CMainDialog::staticPlayView(void* window) {
    // The preview thread: only the player's clock, the range set before the thread
    // started, and a posted notice.
    static int oldpos = 0;
    auto* self = static_cast<CMainDialog*>(window);
    const long preview = self->m_previewNumber;
    const double position = avp_get_cur_pos();
    const double length = avp_get_length();
    if (position > length) {
        PostPreviewNotice(self, -2, preview);
        return;
    }
    const int step = StepOf(self->m_sliderRange, position, length);
    if (step == oldpos) return;
    oldpos = step;
    PostPreviewNotice(self, step, preview);
}

void CMainDialog::OnProcMsgPlayView(wxCusterEvent& event) {
    if (event.GetExtraLong() != m_previewNumber) return;
    const int value = event.GetInt();
    if (value > 0) {
        m_slider->SetValue(value);
        m_staticMediaTime->SetLabel(TimeText(avp_get_cur_pos()));
    }
    if (value == -2) {
        StopPreview();
        m_previewedRow = wxTreeItemId();
        return;
    }
    CopyFrameToWindow();
}

void CMainDialog::CopyFrameToWindow() {
    m_framePending = true;
    wxClientDC dc(this);
    const unsigned char* pixels = avp_lock();
    if (!pixels) {
        avp_unlock();
        return;
    }
    const wxImage frame = CopyPreviewFrame(pixels, avp_pitch(), m_playViewRect[2], m_playViewRect[3]);
    avp_unlock();
    m_previewFrame = frame.IsOk() ? wxBitmap(frame) : wxBitmap();
    if (m_previewFrame.IsOk()) dc.DrawBitmap(m_previewFrame, m_playViewRect[0], m_playViewRect[1], false);
}
