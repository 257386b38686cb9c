#include "BurnToolDialog.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include "AutoTools.h"
#include "DialogSkin.h"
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

// The disc engine keeps the volume name in 100 bytes.
constexpr size_t VOLUME_NAME_LIMIT = 99;

}  // namespace

wxIMPLEMENT_CLASS(CBurnToolDialog, wxDialog);

CBurnToolDialog::CBurnToolDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, CDVDCopyWorker* worker)
    : CBurnDialogBase(kLayout, worker) {
    Create(parent, id, title, pos, size, style);
}

wxString CBurnToolDialog::VolumeNameOf(const wxString& folder) { return folder.AfterLast('/'); }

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
    // Refused rather than cut: a cut name could end inside a character and is not what
    // the user typed.
    if (name->size() <= VOLUME_NAME_LIMIT) return true;
    varn_ShowMessageBox(this, LangText(VOLUME_TOO_LONG), wxString(), wxOK);
    return false;
}
