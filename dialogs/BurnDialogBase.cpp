/*
 * Holds what the two burn dialogs share. Create builds the window, and Init_Contorl then lays out
 * the gauge, buttons, labels, fields and drive list from the skin section named in the layout. A
 * source comes from OnOpenTmp (the subclass's PickSource) or from a typed path, and goes through
 * TakeSource, which measures it and gives its size to the worker. OnBurn checks an edited path
 * again, gets a volume name from the subclass, points the worker at the listed drive and starts
 * the burn. The close box, a finished or failed burn and a failed disc wait all end through Leave,
 * which calls OnCancel.
 */
#include "BurnDialogBase.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "AppPref.h"
#include "DVDCopyWorker.h"
#include "DialogSkin.h"
#include "FileFacts.h"
#include "MessageBox.h"
#include "VarnGauge.h"

namespace {

wxString ProductTitle() {
    return g_pref && !g_pref->GetAppInfo()->productTitle.empty() ? g_pref->GetAppInfo()->productTitle
                                                                 : wxString(PRODUCT_TITLE);
}

// The burn dialogs' notices go through the toolkit's box without a parent, titled with
// the product, so that they stay readable while the dialog ends.
void Notice(int text) { wxMessageBox(MessageBoxText(LangText(text)), ProductTitle(), wxOK | wxCENTRE, nullptr); }

}  // namespace

wxBEGIN_EVENT_TABLE(CBurnDialogBase, wxDialog)
    EVT_PAINT(CBurnDialogBase::OnPaint)
    EVT_CLOSE(CBurnDialogBase::OnCloseEvent)
wxEND_EVENT_TABLE()

CBurnDialogBase::CBurnDialogBase(const BurnDialogLayout& layout, CDVDCopyWorker* worker)
    : m_layout(layout), m_worker(worker) {}

CBurnDialogBase::~CBurnDialogBase() {
    // Children go with the window; nothing else is owned (the worker is the main window's).
}

// Child controls need the created window as their parent, so they are built only after
// wxDialog::Create succeeds; a failed Create leaves the dialog without controls.
bool CBurnDialogBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    Init_Contorl();
    return true;
}

void CBurnDialogBase::LoadButtons(AButton* button, const wxString& normal, const wxString& hover,
                                  const wxString& down, const wxString& disabled) {
    button->SetImages(normal, hover, down, disabled);
    button->Show();
}

void CBurnDialogBase::Init_Contorl() {
    const SkinSection skin(m_layout.section);
    // Size and font keys are the section name plus "_", e.g. section "BurnIsoDialog" reads
    // "BurnIsoDialog_Width" and "BurnIsoDialog_Height", each 0 when missing.
    const wxString prefix = wxString(m_layout.section) + "_";
    const wxFont font = skin.Font(prefix, 85);
    SetClientSizeOnce(this, wxSize(skin.Int(prefix + "Width", 0), skin.Int(prefix + "Height", 0)));
    CentreOnParent(wxBOTH);

    auto label = [&](const char* stem, const wxString& text) {
        // A label the skin gives no size to is as large as its text in the skin's font.
        const wxRect r = skin.Rect(stem, 0, 0, -1, -1);
        auto* control = new wxStaticText(this, wxID_ANY, text, r.GetPosition(), r.GetSize());
        control->SetFont(font);
        // Only a missing dimension is replaced, e.g. width 120 and height -1 give width 120 and
        // the text's best height.
        if (r.width < 0 || r.height < 0) {
            const wxSize best = control->GetBestSize();
            control->SetSize(r.width < 0 ? best.x : r.width, r.height < 0 ? best.y : r.height);
        }
        return control;
    };
    auto field = [&](const char* stem) {
        const wxRect r = skin.Rect(stem);
        return new wxTextCtrl(this, wxID_ANY, " ", r.GetPosition(), r.GetSize());
    };

    const wxRect gauge = skin.Rect(m_layout.gaugeStem);
    // The range of 100 matches the percentages SetProgressValue passes.
    m_gauge = new VarnGauge(this, wxID_ANY, 100, gauge.GetPosition(), gauge.GetSize(), wxGA_HORIZONTAL);
    const wxRect source = skin.Rect(m_layout.sourceButtonStem);
    m_source = new AButton(this, m_layout.sourceButtonId, source.GetPosition(), source.GetSize(), true, nullptr);
    LoadButtons(m_source, SkinPicturePath("chg-dir-normal.png"), SkinPicturePath("chg-dir-hover.png"),
                SkinPicturePath("chg-dir-down.png"), SkinPicturePath("chg-dir-disable.png"));
    m_sourceLabel = label(m_layout.sourceLabelStem, LangText(m_layout.sourceText));
    m_sizeLabel = label(m_layout.sizeLabelStem, LangText(m_layout.sizeText) + SizeText(0));
    m_freeLabel = label(m_layout.freeLabelStem, LangText(FREE_TEXT) + SizeText(0));
    m_elapsedLabel = label(m_layout.elapsedLabelStem, LangText(ELAPSED_TEXT));
    m_path = field(m_layout.pathStem);
    if (m_layout.volumeLabelStem) {
        m_volumeLabel = label(m_layout.volumeLabelStem, LangText(VOLUME_TEXT));
        m_volume = field(m_layout.volumeStem);
    }
    m_driveLabel = label(m_layout.driveLabelStem, LangText(DRIVE_TEXT));
    const wxRect burn = skin.Rect(m_layout.burnStem);
    // The height is fixed at 20 whatever height the skin's rectangle gives.
    m_burn = new wxButton(this, m_layout.burnButtonId, LangText(BURN_TEXT), burn.GetPosition(),
                          wxSize(burn.GetWidth(), 20));
    // The button stays disabled until TakeSource or SetCdromValues finds both a known size and a
    // listed drive.
    m_burn->Disable();
    const wxRect drives = skin.Rect(m_layout.driveListStem);
    // The single empty entry makes HasDrive false until SetCdromValues replaces the list.
    const wxString emptyEntry[] = {wxString()};
    m_drives = new wxComboBox(this, wxID_ANY, wxString(), drives.GetPosition(), drives.GetSize(), 1, emptyEntry,
                              wxCB_READONLY | wxCB_DROPDOWN);

    m_drives->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowDriveFreeSpace(); });
    Bind(wxEVT_BUTTON, &CBurnDialogBase::OnBurn, this, m_layout.burnButtonId);
    Bind(wxEVT_BUTTON, &CBurnDialogBase::OnOpenTmp, this, m_layout.sourceButtonId);
}

double CBurnDialogBase::CalcGByteSize(unsigned long long bytes) { return ShownGB(bytes); }

wxString CBurnDialogBase::SizeText(unsigned long long bytes) {
    // For example, 4.7 GiB is shown as "4.70GB".
    return wxString::Format("%4.2fGB", CalcGByteSize(bytes));
}

void CBurnDialogBase::SetCdromValues(const wxArrayString& names) {
    if (names.empty()) return;
    m_drives->Clear();
    m_drives->Append(names);
    m_drives->SetSelection(0);
    ShowDriveFreeSpace();
    // During a burn the button stays disabled; otherwise it is enabled only when the accepted
    // source's size is known.
    if (!m_running) m_burn->Enable(m_sizeKnown);
}

// The free space shown is that of the drive the list shows, which need not be the engine's
// destination: the main window's choice, or a drive that has since been unplugged.
void CBurnDialogBase::ShowDriveFreeSpace() {
    uint64_t bytes = 0;
    // Without a worker, bytes stays 0 and the label shows 0.00GB.
    if (m_worker) m_worker->DriveFreeBytes(m_drives->GetValue().utf8_str(), &bytes);
    m_freeLabel->SetLabel(LangText(FREE_TEXT) + SizeText(bytes));
}

bool CBurnDialogBase::HasDrive() const { return !m_drives->GetValue().empty(); }

void CBurnDialogBase::Tell(int text) { varn_ShowMessageBox(this, LangText(text), wxString(), wxOK); }

void CBurnDialogBase::TakeSource(const wxString& path, bool fromChooser) {
    m_path->SetValue(path);
    // A path typed over a choice keeps the volume name the user may have typed as well.
    if (fromChooser) SourceChosen(path);
    // The path counts as accepted even when it cannot be measured, so OnBurn does not check it
    // again and refuses it through m_sizeKnown instead.
    m_acceptedPath = path;
    uint64_t bytes = 0;
    m_sizeKnown = MeasureSource(path, &bytes);
    if (m_sizeKnown) {
        if (m_worker) m_worker->SetJobSize(bytes);
        m_sizeLabel->SetLabel(LangText(m_layout.sizeText) + SizeText(bytes));
    } else {
        // A size of 0 would let any disc pass the check; without a size nothing is burnt.
        m_sizeLabel->SetLabel(LangText(m_layout.sizeText) + LangText(SIZE_UNKNOWN_TEXT));
    }
    // The label is resized because the length of its text changes with the size or the
    // unknown-size text.
    m_sizeLabel->SetSize(m_sizeLabel->GetBestSize());
    // Without a writer there is nothing to burn to.
    m_burn->Enable(m_sizeKnown && HasDrive());
    // The message comes after the label and button are already updated, so the dialog shows the
    // refused state behind it.
    if (!m_sizeKnown) Tell(SIZE_UNKNOWN_MESSAGE);
}

void CBurnDialogBase::OnOpenTmp(wxCommandEvent&) {
    wxString path;
    if (!PickSource(&path)) return;
    TakeSource(path, true);
}

void CBurnDialogBase::OnBurn(wxCommandEvent&) {
    // A second click during a burn, or a dialog built without a worker, does nothing.
    if (m_running || !m_worker) return;
    // With no writer listed a disc wait could never end.
    if (!HasDrive()) {
        Tell(CDVDCopyWorker::NO_WRITER);
        return;
    }
    const wxString path = m_path->GetValue();
    if (path != m_acceptedPath) {
        // The field was edited after the choice: what it names now is checked and
        // measured as a chosen source would be.
        const int refusal = CheckSource(path);
        if (refusal != 0) {
            Tell(refusal);
            return;
        }
        TakeSource(path, false);
    }
    if (!m_sizeKnown) {
        Tell(SIZE_UNKNOWN_MESSAGE);
        return;
    }
    std::string volume;
    // VolumeName tells the user itself when it refuses, so nothing more is shown here.
    if (!VolumeName(&volume)) return;
    // The source and the destination are both set on the worker before StartBurnProcess reads
    // them.
    m_worker->SetSourcePath(std::string(path.utf8_str()));
    // The burn goes to the drive this dialog shows.
    if (!m_worker->SetDstInfo(0, m_drives->GetValue().utf8_str())) {
        Tell(CDVDCopyWorker::NO_WRITER);
        return;
    }
    // When RefreshDVDDstAsyn returns false, the burn goes on only if CreateWaitDialog succeeds;
    // otherwise the dialog ends with m_running still false, so no stop question is asked.
    if (!m_worker->RefreshDVDDstAsyn(true, true) && !m_worker->CreateWaitDialog(true, this)) {
        Leave();
        return;
    }
    m_worker->StartBurnProcess(volume.c_str());
    // From here on, OnCancel and ForceClose ask before they stop the burn.
    m_running = true;
    m_stopwatch.Start(0);
    // m_volume is null in the image dialog, hence the null check.
    for (wxWindow* input : {static_cast<wxWindow*>(m_burn), static_cast<wxWindow*>(m_path),
                            static_cast<wxWindow*>(m_volume), static_cast<wxWindow*>(m_drives)})
        if (input) input->Disable();
    m_source->Enable(false);
}

void CBurnDialogBase::SetProgressValue(int percent) {
    m_gauge->SetValue(percent);
    // m_running is cleared before Leave so that OnCancel ends the dialog without asking; the
    // elapsed label below is still updated one last time.
    if (percent == 100) {
        Notice(FINISHED_TEXT);
        m_running = false;
        m_stopwatch.Pause();
        Leave();
    }
    // For example, 3725 seconds shows 01:02:05 (3725/3600 = 1, 3725/60 = 62, and 62 % 60 = 2, 3725
    // % 60 = 5).
    const long seconds = m_stopwatch.Time() / 1000;
    m_elapsedLabel->SetLabel(LangText(ELAPSED_TEXT) + wxString::Format("%02ld:%02ld:%02ld", seconds / 3600,
                                                                       (seconds / 60) % 60, seconds % 60));
    m_elapsedLabel->SetSize(m_elapsedLabel->GetBestSize());
}

void CBurnDialogBase::OnFailed() {
    Notice(FAILED_TEXT);
    // Clearing the flag before Leave keeps OnCancel from asking to stop a burn that has already
    // failed.
    m_running = false;
    m_stopwatch.Pause();
    Leave();
}

void CBurnDialogBase::Leave() {
    // A default event is enough, since OnCancel never reads it.
    wxCommandEvent none;
    OnCancel(none);
}

void CBurnDialogBase::OnCancel(wxCommandEvent&) {
    if (m_running) {
        if (varn_ShowMessageBox(this, LangText(STOP_QUESTION), wxString(), wxYES_NO) != wxID_YES) return;
        m_worker->EndBurnProcess();
        m_running = false;
    }
    // Only a modal run is ended; a dialog shown without one stays open.
    if (IsModal()) EndModal(wxID_CANCEL);
}

bool CBurnDialogBase::ForceClose() {
    if (!m_running) return true;
    if (varn_ShowMessageBox(this, LangText(STOP_QUESTION), wxString(), wxYES_NO) != wxID_YES) return false;
    m_worker->EndBurnProcess();
    m_running = false;
    return true;
}

// The handler draws nothing, but a paint handler must still create a wxPaintDC.
void CBurnDialogBase::OnPaint(wxPaintEvent&) { wxPaintDC dc(this); }

// Skip is not called, so the toolkit's default close handling does not run and a "No" in OnCancel
// keeps the window open.
void CBurnDialogBase::OnCloseEvent(wxCloseEvent&) { Leave(); }
