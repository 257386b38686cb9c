// The Burn command: checks that a job can start, copies the settings and titles into the
// project and runs the progress dialog.
#include "MainDialog.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "DVDCopyConfig.h"
#include "DVDCopyWorker.h"
#include "DiscDestination.h"
#include "FileFacts.h"
#include "ISOVolumeName.h"
#include "ForceClose.h"
#include "Language.h"
#include "ListDataTile.h"
#include "MainDialogTexts.h"
#include "MessageBox.h"
#include "PreferencesSettings.h"
#include "SettingWords.h"
#include "ProgressDialog.h"
#include "SourceInOutput.h"
#include "TmpFolderWarnDialog.h"

namespace {

void Tell(wxWindow* parent, int text) { varn_ShowMessageBox(parent, LangText(text), wxEmptyString, wxOK); }

wxString Setting(const char* key) { return g_pref ? g_pref->GetString(key, "DVDConfig", wxEmptyString) : wxString(); }

// A number setting: the decimal digits it starts with; 0 when it starts otherwise.
long NumberSetting(const char* key) { return std::strtol(Setting(key).utf8_str(), nullptr, 10); }


std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

IForceClose* CMainDialog::ProgressCloser() { return m_progressDialog; }

void CMainDialog::OnMenuBurn(wxCommandEvent& event) { OnBurn(event); }

bool CMainDialog::HasRoomFor(const std::vector<std::string>& folders) {
    const double needed = 2.0 * m_totalSize * kBytesPerGB / 1000.0;
    for (;;) {
        // The folders may lie on different disks: all are measured before the warning, so
        // that it names each disk to free before Retry.
        std::vector<wxString> lacking;
        for (const std::string& folder : folders) {
            uint64_t free = 0;
            while (MeasureFreeSpace(folder.c_str(), &free) != 0) {
                // Nothing known is not room enough: the user decides whether to look again.
                const wxString text =
                    LangFormat(LangText(MainText::SPACE_UNKNOWN), wxString::FromUTF8(folder.c_str()));
                if (varn_ShowMessageBox(this, text, wxEmptyString, wxYES_NO) != wxID_YES) return false;
            }
            if (needed > static_cast<double>(free)) lacking.push_back(wxString::FromUTF8(folder.c_str()));
        }
        if (lacking.empty()) return true;
        CTmpFolderWarnDialog warning(this, wxID_ANY, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_DIALOG_STYLE, static_cast<int>(2.0 * m_totalSize), lacking);
        if (warning.ShowModal() != CTmpFolderWarnDialog::RESULT_RETRY) return false;
    }
}

void CMainDialog::OnBurn(wxCommandEvent&) {
    if (m_previewRunning) {
        StopPreview();
        m_previewedRow = wxTreeItemId();
    }
    if (CDVDCopyConfig::g_config.GetTempDirectory().empty())
        return Tell(this, CDVDCopyConfig::MISSING_TEMP_FOLDER_MESSAGE);
    if (m_titleList->GetCount() == 0) return Tell(this, MainText::NO_TITLES);
    const wxString destination = m_comboDst->GetValue();
    if (destination.empty()) return Tell(this, MainText::NO_DESTINATION);
    // The job goes where the list says: a burn dialog's disc check makes the worker's
    // destination a drive, whatever the window chose.
    if (!PassDestination(true)) return;
    if (const int refused = CDVDCopyConfig::g_config.BeginBuild()) return Tell(this, refused);
    // A job that does not start leaves no folder; once started, the progress dialog ends it.
    struct BuildFolderGuard {
        bool started = false;
        ~BuildFolderGuard() {
            if (!started) CDVDCopyConfig::g_config.EndBuild();
        }
    } buildFolder;
    // This job's own folders, read once: every step below and the job itself use these.
    JobFolders folders{CDVDCopyConfig::g_config.GetDvdDirectory(),
                       CDVDCopyConfig::g_config.GetVidconvertDirectory(), std::string()};
    if (!SourcesOutsideJobOutput(folders.dvd)) return;

    const std::string& dvdFolder = folders.dvd;
    m_discWorker->SetJobSize(static_cast<uint64_t>(m_totalSize * kBytesPerGB / 1000.0));
    m_discWorker->SetSourcePath(dvdFolder);
    m_discWorker->SetSingleLayer(m_singleLayer);

    std::string folderDestination;
    std::vector<std::string> roomFolders;
    if (m_destinationMode == DST_DRIVE) {
        if (!m_discWorker->RefreshDVDDstAsyn(false, true) && !m_discWorker->CreateWaitDialog(false)) return;
    } else {
        roomFolders.push_back(Utf8(destination.BeforeLast('/')));
    }
    roomFolders.push_back(dvdFolder.substr(0, dvdFolder.size() - 1));
    if (!HasRoomFor(roomFolders)) return;
    // The folder chosen earlier may be gone: it is made again, as the choice made it.
    if (m_destinationMode != DST_DRIVE && m_discWorker->DestinationType() == DEST_FOLDER) {
        const std::string folder = m_discWorker->Destination();
        if (!IsFolder(folder) && mkdir(folder.c_str(), 0777) == 0) m_madeDestination = folder;
        if (!IsFolder(folder)) return Tell(this, MainText::FOLDER_NOT_MADE);
    }
    // The questions on the way ran event loops; the job takes the list's choice as it is now.
    if (!PassDestination(true)) return;
    if (m_discWorker->DestinationType() == DEST_FOLDER) {
        folderDestination = m_discWorker->Destination();
        folders.output = CDVDCopyConfig::g_config.BeginFolderOutput(folderDestination);
        if (folders.output.empty()) return Tell(this, MainText::FOLDER_NOT_MADE);
    }

    SetParameters(folders);
    m_project.DeleteAllVideo();
    if (!AddRowsToProject()) return;

    m_progressDialog = new CProgressDialog(this, CProgressDialog::ID_DIALOG, PRODUCT_TITLE, wxDefaultPosition,
                                           wxDefaultSize, wxDEFAULT_DIALOG_STYLE, m_discWorker);
    m_progressDialog->SetProject(&m_project);
    m_jobFlag = 1;
    buildFolder.started = true;
    m_progressDialog->ShowModal();
    m_jobFlag = 0;
    delete m_progressDialog;
    m_progressDialog = nullptr;
    // A job that put no DVD into the folder made for it (stopped, failed) leaves no folder
    // named after it; one that did leaves a folder that is no longer empty.
    if (!folders.output.empty() && m_madeDestination == folderDestination) {
        rmdir(m_madeDestination.c_str());
        m_madeDestination.clear();
    }
    RefreshDst();
}

bool CMainDialog::SourcesOutsideJobOutput(const std::string& workDvdFolder) {
    std::vector<std::string> titles;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId row = m_titleList->GetFirstChild(m_listRoot, cookie); row.IsOk();
         row = m_titleList->GetNextChild(m_listRoot, cookie))
        titles.push_back(Utf8(m_titleList->GetItemText(row, 5)));
    // The menu's files are read as late as the titles: the music once the titles are
    // converted, after the build has emptied VIDEO_TS.
    std::vector<std::string> menuFiles;
    const MenuChoices& menu = m_menuChoices;
    if (menu.templateChosen) {
        menuFiles.push_back(Utf8(menu.templatePath));
        if (menu.musicOn) menuFiles.push_back(Utf8(menu.musicPath));
        if (menu.backgroundOn) menuFiles.push_back(Utf8(menu.backgroundPath));
    }
    const int type = m_discWorker->DestinationType();
    const std::string dvdFolder = type == DEST_FOLDER ? std::string(m_discWorker->Destination()) : workDvdFolder;
    const std::string image = type == DEST_ISO_FILE ? std::string(m_discWorker->Destination()) : std::string();
    int text = MainText::SOURCE_IN_OUTPUT;
    std::string source = SourceInJobOutput(titles, dvdFolder, image);
    if (source.empty()) {
        text = MainText::MENU_FILE_IN_OUTPUT;
        source = SourceInJobOutput(menuFiles, dvdFolder, image);
    }
    if (source.empty()) return true;
    const std::string output = type == DEST_DRIVE ? dvdFolder : std::string(m_discWorker->Destination());
    const wxString message =
        LangFormatList(LangText(text), {wxString::FromUTF8(source.c_str()), wxString::FromUTF8(output.c_str())});
    varn_ShowMessageBox(this, message, wxEmptyString, wxOK);
    return false;
}

bool CMainDialog::AddRowsToProject() {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId row = m_titleList->GetFirstChild(m_listRoot, cookie); row.IsOk();
         row = m_titleList->GetNextChild(m_listRoot, cookie)) {
        const wxString path = m_titleList->GetItemText(row, 5);
        if (!wxFileExists(path)) {
            const wxString text = LangFormat(LangText(MainText::SOURCE_MISSING), path);
            varn_ShowMessageBox(this, text.AfterLast('/'), wxEmptyString, wxOK);
            return false;
        }
        auto* data = dynamic_cast<ListDataTile*>(m_titleList->GetItemData(row));
        if (!data || !data->m_title) continue;
        const wxString label = m_titleList->GetItemLabelText(row);
        // Any other label stretches the picture, as "Full Screen" does.
        const int fit = WordPosition(kFitWords, label);
        data->m_title->zoomMode = static_cast<VIDEO_ZOOM_MODE>(VIDEO_ZOOM_LETTERBOX + (fit < 0 ? 2 : fit));
        m_project.AddTitle(data->m_title);
    }
    return true;
}

void CMainDialog::SetParameters(const JobFolders& folders) {
    const std::string app = Utf8(g_pref->GetAppDir());
    // Our child programs get their paths as whole arguments: a blank stays a blank.
    m_project.SetCmdFolder((app + "/Contents/MacOS").c_str());
    // A folder destination (chosen now, or again from the list) is authored in its work
    // folder and put in place at the end; a disc or an image is built in the temporary DVD
    // folder first.
    const bool toFolder = DestinationKind() == 1;
    const std::string destination = toFolder ? Utf8(m_comboDst->GetValue()) : std::string();
    const std::string dvdFolder = !toFolder ? folders.dvd : folders.output.empty() ? destination : folders.output;
    m_project.SetDvdFolder(dvdFolder.c_str());
    m_project.SetDvdDestination(toFolder && !folders.output.empty() ? destination.c_str() : nullptr);
    m_project.SetTempFolder(folders.converter.c_str());
    const wxString name = m_textDvdName->GetValue();
    // The job's name becomes the image's or disc's volume name, which holds 32 bytes; a
    // folder destination keeps the whole name as its folder's name.
    m_project.SetDvdName(FitIsoVolumeName(Utf8(name.empty() ? wxString("My DVD") : name)).c_str());
    m_project.DeleteAllVideo();
    m_project.SetSilenceFile((app + "/Contents/Resources/MenuTpl/silence.ac3").c_str());

    const MenuChoices& menu = m_menuChoices;
    if (menu.templateChosen) {
        m_project.SetHasMenu(true);
        m_project.SetMenuTplPath(menu.templatePath.utf8_str());
        m_project.SetMenuMusic(menu.musicOn, menu.musicOn ? static_cast<const char*>(menu.musicPath.utf8_str()) : nullptr);
        m_project.SetMenuTitle(menu.titleText.empty() ? nullptr : static_cast<const char*>(menu.titleText.utf8_str()));
        m_project.SetMenuFontCustom(menu.titleColourOn, menu.titleColourOn ? menu.titleColour : 0xFFFFFF, 60);
        m_project.SetMenuBackPictureCustom(
            menu.backgroundOn, menu.backgroundOn ? static_cast<const char*>(menu.backgroundPath.utf8_str()) : nullptr);
    } else {
        m_project.SetHasMenu(false);
    }

    // The interval the preferences show is the one built (an empty or unusable setting
    // shows as the field's lowest value).
    m_project.SetChapterMinutes(NumberSetting("addchapter") == 1 ? ChapterMinutesStart(Setting("chapterminutes")) : 0);
    m_project.SetSkipMenu(NumberSetting("skipmenu") == 1);
    m_project.SetVideoFormat(Setting("videoformat") == "NTSC" ? NTSC : PAL);
    m_project.SetVideoQuality(static_cast<_VIDEO_QUALITY>(GetVideoQuality()));
    // The length the preferences show (a hand-written one outside their choices is kept
    // within them).
    m_project.SetMenuSeconds(NumberSetting("videominiature") == 1 ? MenuSecondsUsed(Setting("durationseconds")) : 0);
    m_project.SetAspect(Setting("aspectration") == "4:3" ? 0 : 1);
    m_project.SetCapacityMB(m_singleLayer ? 4700 : 8500);
}
