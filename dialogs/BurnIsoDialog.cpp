/*
 * Supplies the image dialog's part of CBurnDialogBase: its layout keys, an ISO file chooser, a
 * check that the path is a regular file and contains no ".app", the size of that file, and the
 * volume name read from the image.
 */
#include "BurnIsoDialog.h"

#include <sys/stat.h>

#include <wx/textctrl.h>

#include "AutoTools.h"
#include "ISOVolumeName.h"
#include "PathChoosers.h"

namespace {

// The volume label and field stems are null, so the base builds no volume-name field.
const BurnDialogLayout kLayout = {
    "BurnIsoDialog",          10105,                  10106,
    "Gauage_IsoProcess",      "Button_IsoDVDSrc",     "StaticText_IsoDVDSrc",
    "StaticText_IsoDVDSize",  "StaticText_IsoDiskSize", "StaticText_IsoDurnText",
    "TextCtrl_IsoDVDSrc",     nullptr,                nullptr,
    "StaticText_IsoCdrom",    "Button_IsoStartBurn",  "ComboBox_IsoCdrom",
    30106,                    30177,
};

bool IsRegularFile(const wxString& path) {
    struct stat st;
    // stat follows symbolic links; directories and device nodes fail S_ISREG.
    return stat(path.utf8_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

wxIMPLEMENT_CLASS(CBurnIsoDialog, wxDialog);

CBurnIsoDialog::CBurnIsoDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style, CDVDCopyWorker* worker)
    : CBurnDialogBase(kLayout, worker) {
    // Create, and with it Init_Contorl, runs here; neither calls the virtual hooks, which only
    // events reach later.
    Create(parent, id, title, pos, size, style);
}

bool CBurnIsoDialog::PickSource(wxString* path) {
    wxString file;
    if (!ChooseFile(this, "Choose a file", "ISO files(*.iso)|*.iso", &file)) return false;
    // Anything inside an application bundle is ours or another program's, never a disc image.
    if (file.Contains(".app")) return false;
    *path = file;
    return true;
}

int CBurnIsoDialog::CheckSource(const wxString& path) {
    // This is the same ".app" rule the chooser applies, so a path typed into the field does not
    // get around it.
    return !path.Contains(".app") && IsRegularFile(path) ? 0 : NOT_AN_IMAGE;
}

bool CBurnIsoDialog::MeasureSource(const wxString& path, uint64_t* bytes) {
    // AutoGetFileSize reports success with 0.
    return AutoGetFileSize(path.utf8_str(), bytes) == 0;
}

bool CBurnIsoDialog::VolumeName(std::string* name) {
    char volume[ISO_VOLUME_NAME_SIZE] = {};
    // An image whose name cannot be read keeps an empty name; the burn writes the image as it is.
    RadAzazUvoziGetISOVolumnName(PathField()->GetValue().utf8_str(), volume);
    *name = volume;
    return true;
}
