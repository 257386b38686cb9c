#include "BurnToolDialog.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include "AutoTools.h"
#include "DialogSkin.h"
#include "ISOVolumeName.h"
#include "MessageBox.h"
#include "PathChoosers.h"

namespace {

const BurnDialogLayout kLayout = {
    "BurnFolderDialog",    10103,              10104,
    "Gauage_Process",      "Button_DVDSrc",    "StaticText_DVDSrc",
    "StaticText_DVDSize",  "StaticText_DiskSize", "StaticText_DurnText",
    "TextCtrl_DVDSrc",     "StaticText_Volumn", "TextCtrl_Volumn",
    "StaticText_Cdrom",    "Button_StartBurn", "ComboBox_Cdrom",
    30098,                 30102,
};

}  // namespace

wxIMPLEMENT_CLASS(CBurnToolDialog, wxDialog);

CBurnToolDialog::CBurnToolDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, CDVDCopyWorker* worker)
    : CBurnDialogBase(kLayout, worker) {
    Create(parent, id, title, pos, size, style);
}

// A long folder name still gives a disc: the proposal is cut to what the disc's volume
// identifier holds, at a whole character; the user may type another.
wxString CBurnToolDialog::VolumeNameOf(const wxString& folder) {
    return wxString::FromUTF8(FitIsoVolumeName(std::string(folder.AfterLast('/').utf8_str())));
}

bool CBurnToolDialog::PickSource(wxString* path) {
    for (;;) {
        wxString folder;
        if (!ChooseFolder(this, wxDirSelectorPromptStr, wxDD_DEFAULT_STYLE, &folder)) return false;
        if (CheckSource(folder) == 0) {
            *path = folder;
            return true;
        }
        varn_ShowMessageBox(this, LangText(NO_VIDEO_TS), wxString(), wxOK);
    }
}

int CBurnToolDialog::CheckSource(const wxString& path) {
    return wxDirExists(path + "/VIDEO_TS") ? 0 : NO_VIDEO_TS;
}

bool CBurnToolDialog::MeasureSource(const wxString& path, uint64_t* bytes) {
    return AutoGetPathSize(path.utf8_str(), bytes) == 0;
}

void CBurnToolDialog::SourceChosen(const wxString& path) { VolumeField()->SetValue(VolumeNameOf(path)); }

bool CBurnToolDialog::VolumeName(std::string* name) {
    *name = std::string(VolumeField()->GetValue().utf8_str());
    // A typed name is refused rather than cut: a cut name is not what the user typed. The
    // limit is the disc's volume identifier, which the image writer will not exceed.
    if (name->size() <= ISO_VOLUME_ID_BYTES) return true;
    varn_ShowMessageBox(this, LangText(VOLUME_TOO_LONG), wxString(), wxOK);
    return false;
}
