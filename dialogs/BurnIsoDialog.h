#pragma once
// The burn-image dialog: burns an existing ISO image file to a disc under the image's own
// volume name. See BurnDialogBase.h. Main thread.
#include "BurnDialogBase.h"

class CBurnIsoDialog : public CBurnDialogBase {
public:
    static constexpr int TITLE_TEXT = 30161;
    static constexpr int NOT_AN_IMAGE = 30233;

    CBurnIsoDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style, CDVDCopyWorker* worker);

protected:
    bool PickSource(wxString* path) override;
    int CheckSource(const wxString& path) override;
    bool MeasureSource(const wxString& path, uint64_t* bytes) override;
    bool VolumeName(std::string* name) override;

private:
    wxDECLARE_CLASS(CBurnIsoDialog);
};
