// Adding titles to the title list: from the file chooser or every file of a folder, each
// probed into a title with a thumbnail and a row; at most 99 titles per command.
#include "MainDialog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>

#include <sys/stat.h>

#include <wx/dirdlg.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"
#include "ListDataTile.h"
#include "LogDialog.h"
#include "MainDialogSkin.h"
#include "MainDialogTexts.h"
#include "MessageBox.h"

const char* const CMainDialog::szFilter =
    "Supported Files|*.avi;*.mp4;*m4v;*.mpg;*.dat;*.mpeg;*.mjpg;*.mjpeg;*.vob;*.mov;*.yuv;*.3gp;*.3g2;*.wmv;*.asf;"
    "*.dv;*.dif;*.nut;*.h261;*.h264"
    "|3GPP Files(*.3gp)|*.3gp"
    "|3GPP2 Files(*.3g2)|*.3g2"
    "|AVI Files(*.avi)|*.avi"
    "|MPEG-4 Files(*.mp4)|*.mp4"
    "|Raw MPEG4 Video Files(*.m4v)|*.m4v"
    "|Raw Video Files(*.yuv)|*.yuv"
    "|NUT Files(*.nut)|*.nut"
    "|DV Video Files(*.dv;*.dif)|*.dv;*.dif"
    "|Raw h264 Files(*.h261;*.h264)|*.h261;*.h264"
    "|Windows Media Files(*.wmv;*.asf)|*.wmv;*.asf"
    "|MPEG Files(*.mpg;*.mpeg;*.mpa;*.dat;*.vob)|*.mpg;*.mpeg;*.mpa;*.dat;*.vob"
    "|All Files(*.*)|*.*";

static wxString Text(unsigned long number) { return LangText(number); }

wxArrayString CMainDialog::ListFolderFiles(const wxString& folder) {
    wxArrayString files;
    wxDir dir;
    if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder)) return files;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.*", wxDIR_FILES); more; more = dir.GetNext(&name))
        if (name.Contains(".")) files.Add(wxFileName(folder, name).GetFullPath());
    // The folder listing's order is arbitrary on this system; titles go in name order.
    files.Sort();
    return files;
}

wxArrayString CMainDialog::ChooseFiles() {
    wxArrayString paths;
    wxFileDialog chooser(this, "open", wxEmptyString, wxEmptyString, szFilter,
                         wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK) chooser.GetPaths(paths);
    return paths;
}

wxString CMainDialog::ChooseFolder() {
    return wxDirSelector("Choose a folder", wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
}

void CMainDialog::ShowTitleLimit(int notAdded) {
    varn_ShowMessageBox(this, LangFormat(Text(MainText::NOT_ADDED), static_cast<long>(notAdded)), "Message",
                        wxOK | wxCENTRE);
}

// The message list: one line per file that could not be added, under its own label.
void CMainDialog::ShowAddFailures(const wxArrayString& lines) {
    CLogDialog dialog(this, wxID_ANY, "Log", wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE, lines);
    dialog.ShowModal();
}

void CMainDialog::OnAddFiles(wxCommandEvent& event) {
    wxArrayString paths;
    if (event.GetInt() == ADD_FOLDER_COMMAND) {
        const wxString folder = ChooseFolder();
        if (folder.empty()) return;
        paths = ListFolderFiles(folder);
    } else {
        paths = ChooseFiles();
    }
    if (paths.empty()) return;
    const AddOutcome outcome = AddTitles(paths);
    if (outcome.limitReached) ShowTitleLimit(static_cast<int>(outcome.notAdded.size()));
    wxArrayString report = outcome.failed;
    for (const wxString& path : outcome.notAdded) report.Add(path);
    if (!report.empty()) ShowAddFailures(report);
}

// A row's thumbnail for the title image list: the title's picture in the shape it is shown
// in (its pixels need not be square), as large as fits both the skin's thumbnail box and
// the list's picture cell, centred in the cell, whose rest is left clear (masked). An
// invalid bitmap when the title's picture cannot be turned into one.
static wxBitmap RowThumbnail(const TitleFile* title, int width, int height, const wxSize& listSize) {
    if (!title->thumbnail || !title->thumbnail->IsOk() || width <= 0 || height <= 0) return wxBitmap();
    const wxImage& source = *title->thumbnail;
    if (source.GetWidth() <= 0 || source.GetHeight() <= 0 || listSize.x <= 0 || listSize.y <= 0) return wxBitmap();
    double shape = static_cast<double>(source.GetWidth()) / source.GetHeight();
    if (title->info.first_sar_num > 0 && title->info.first_sar_den > 0)
        shape = shape * title->info.first_sar_num / title->info.first_sar_den;
    const int boxWidth = std::min(width, listSize.x);
    const int boxHeight = std::min(height, listSize.y);
    int fittedWidth = boxWidth;
    int fittedHeight = static_cast<int>(std::lround(boxWidth / shape));
    if (fittedHeight > boxHeight) {
        fittedHeight = boxHeight;
        fittedWidth = static_cast<int>(std::lround(boxHeight * shape));
    }
    wxImage picture = source.Scale(std::max(fittedWidth, 1), std::max(fittedHeight, 1), wxIMAGE_QUALITY_HIGH);
    if (!picture.IsOk()) return wxBitmap();
    // The image list takes pictures of its own size only.
    if (picture.GetSize() != listSize)
        picture.Resize(listSize, wxPoint((listSize.x - picture.GetWidth()) / 2, (listSize.y - picture.GetHeight()) / 2));
    return picture.IsOk() ? wxBitmap(picture) : wxBitmap();
}

// The name of the chosen file as it is on disk. The toolkit reads a name that is not
// valid UTF-8 either with its stray bytes kept apart (its file-name conversion gives them
// back) or, where that conversion is not set up, as Latin-1, one character a byte. When
// the UTF-8 form names nothing, one of those may; opening the title then says what is
// wrong with the name.
static std::string NameOnDisk(const wxString& path) {
    const std::string utf8 = path.utf8_string();
    struct stat st;
    if (::stat(utf8.c_str(), &st) == 0) return utf8;
    const wxCharBuffer converted = path.fn_str();
    if (converted.data() && ::stat(converted.data(), &st) == 0) return converted.data();
    std::string bytes;
    for (const wxUniChar c : path) {
        if (c.GetValue() == 0 || c.GetValue() > 0xFF) return utf8;
        bytes += static_cast<char>(c.GetValue());
    }
    return ::stat(bytes.c_str(), &st) == 0 ? bytes : utf8;
}

// The message list's line for a file that could not be added: its name and why.
static wxString RefusalLine(const wxString& path, TitleRefusal why) {
    unsigned long text = 0x7652;  // nothing could be read
    switch (why) {
        case TitleRefusal::NotAFile: text = 0x7650; break;
        case TitleRefusal::NameNotUtf8: text = 0x7651; break;
        case TitleRefusal::NoVideo: text = 0x7653; break;
        case TitleRefusal::None:
        case TitleRefusal::Unreadable: break;
    }
    return LangFormat(Text(text), path);
}

// Opening a title runs the probe program and decodes a first picture, which can take
// seconds for a long or slow file: it runs beside the event loop, which meanwhile handles
// only the window's own events (painting, answering the desktop), so the window never
// freezes and no command can start inside the add.
static TitleFile* OpenTitleWhilePainting(const wxString& path, TitleRefusal* why) {
    const std::string file = NameOnDisk(path);
    std::future<TitleFile*> opened =
        std::async(std::launch::async, [file, why] { return dvdSimpleProject::OpenTitle(file.c_str(), why); });
    while (opened.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    return opened.get();
}

static wxString DurationText(int64_t microseconds) {
    const long long s = microseconds > 0 ? microseconds / 1000000 : 0;
    return wxString::Format("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

CMainDialog::AddOutcome CMainDialog::AddTitles(const wxArrayString& paths) {
    AddOutcome outcome;
    const int thumbWidth = SkinKey("Image_Pic_width", 420);
    const int thumbHeight = SkinKey("Image_Pic_height", 420);
    int listWidth = 40, listHeight = 30;
    m_titleImages->GetSize(0, listWidth, listHeight);
    const _VIDEO_QUALITY quality = static_cast<_VIDEO_QUALITY>(GetVideoQuality());
    const wxString aspect = g_pref ? g_pref->GetString("resizemethod", "DVDConfig", wxEmptyString) : wxString();

    wxBusyCursor busy;
    wxStopWatch clock;
    std::unique_ptr<wxProgressDialog> progress;
    for (size_t i = 0; i < paths.size(); ++i) {
        // Probing runs child programs; a long batch shows how far it is and lets the
        // window repaint the rows added so far.
        if (!progress && clock.Time() > 1000 && i + 1 < paths.size()) {
            progress.reset(new wxProgressDialog(PRODUCT_TITLE, paths[i], static_cast<int>(paths.size()), this,
                                                wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH));
        }
        if (progress) progress->Update(static_cast<int>(i), wxFileName(paths[i]).GetFullName());

        TitleRefusal why = TitleRefusal::None;
        TitleFile* title = OpenTitleWhilePainting(paths[i], &why);
        if (!title) {
            outcome.failed.Add(RefusalLine(paths[i], why));
            continue;
        }
        if (outcome.added >= kMaxTitlesPerCommand) {
            title->Release();
            outcome.limitReached = true;
            for (size_t rest = i; rest < paths.size(); ++rest) outcome.notAdded.Add(paths[rest]);
            break;
        }
        const wxBitmap thumbnail = RowThumbnail(title, thumbWidth, thumbHeight, wxSize(listWidth, listHeight));
        const int image = thumbnail.IsOk() ? m_titleImages->Add(thumbnail) : -1;
        if (image < 0) {
            title->Release();
            outcome.failed.Add(RefusalLine(paths[i], TitleRefusal::Unreadable));
            continue;
        }
        const wxTreeItemId row = m_titleList->AppendItem(m_listRoot, wxEmptyString, -1, -1, nullptr);
        m_titleList->SetItemImage(row, 0, image, wxTreeItemIcon_Normal);
        m_titleList->SetItemText(row, 1, wxString::FromUTF8(title->displayName.c_str()));
        m_titleList->SetItemText(row, 2, wxString::Format("%d*%d", title->info.first_width, title->info.first_height));
        m_titleList->SetItemText(row, 4, DurationText(title->info.duration));
        m_titleList->SetItemText(row, 5, wxString::FromUTF8(title->path.c_str()));
        m_titleList->SetItemLabelText(row, aspect);
        m_titleList->SetItemData(row, new ListDataTile(title));
        m_totalSize += CalcGByteSize(dvdSimpleProject::CaculateTitleSize(quality, title));
        ++outcome.added;
    }
    // The gauge and the list show the new total at once, also when the limit stopped the
    // command.
    Refresh(true);
    Update();
    return outcome;
}
