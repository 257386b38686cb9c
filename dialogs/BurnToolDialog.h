#pragma once
// The burn-folder dialog: burns an existing DVD-Video folder (one that holds "VIDEO_TS")
// to a disc under a volume name the user may edit. See BurnDialogBase.h. Main thread.
#include "BurnDialogBase.h"

class CBurnToolDialog : public CBurnDialogBase {
public:
    static constexpr int TITLE_TEXT = 30160;
    static constexpr int NO_VIDEO_TS = 30145;

    CBurnToolDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style, CDVDCopyWorker* worker);

    // The volume name a chosen folder presets: the part of its path after the last "/".
    static wxString VolumeNameOf(const wxString& folder);

protected:
    bool PickSource(wxString* path) override;
    int CheckSource(const wxString& path) override;
    bool MeasureSource(const wxString& path, uint64_t* bytes) override;
    void SourceChosen(const wxString& path) override;
    bool VolumeName(std::string* name) override;

private:
    wxDECLARE_CLASS(CBurnToolDialog);
};
