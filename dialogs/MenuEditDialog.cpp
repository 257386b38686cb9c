// The menu editor's window: layout from the skin, the template list, the four options and
// the preview.
#include "MenuEditDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "AButton.h"
#include "AppPref.h"
#include "Language.h"
#include "MenuTemplateCatalog.h"
#include "MessageBox.h"
#include "PngBitmap.h"
#include "Skin.h"
#include "VarnListCtrl.h"

wxIMPLEMENT_CLASS(CMenuEditDialog, wxDialog);

// SetValue in SetMenus also reaches OnTopicTextChange. The update-UI entries enable the two
// chooser buttons from their check boxes.
wxBEGIN_EVENT_TABLE(CMenuEditDialog, wxDialog)
    EVT_PAINT(CMenuEditDialog::OnPaint)
    EVT_LIST_ITEM_SELECTED(CMenuEditDialog::ID_LIST_MENU, CMenuEditDialog::OnSelect)
    EVT_TEXT(CMenuEditDialog::ID_TEXT_TOPIC, CMenuEditDialog::OnTopicTextChange)
    EVT_BUTTON(CMenuEditDialog::ID_BUTTON_MUSIC, CMenuEditDialog::OnSelectMusic)
    EVT_BUTTON(CMenuEditDialog::ID_BUTTON_PICTURE, CMenuEditDialog::OnSelectPic)
    EVT_BUTTON(CMenuEditDialog::ID_BUTTON_TOPIC, CMenuEditDialog::OnSetFont)
    EVT_BUTTON(CMenuEditDialog::ID_BUTTON_OK, CMenuEditDialog::OnOk)
    EVT_BUTTON(CMenuEditDialog::ID_BUTTON_CANCEL, CMenuEditDialog::OnExit)
    EVT_CHECKBOX(CMenuEditDialog::ID_CHECK_MUSIC, CMenuEditDialog::OnCheckMusic)
    EVT_CHECKBOX(CMenuEditDialog::ID_CHECK_PICTURE, CMenuEditDialog::OnCheckPic)
    EVT_UPDATE_UI(CMenuEditDialog::ID_BUTTON_MUSIC, CMenuEditDialog::OnUpdateButtonMusic)
    EVT_UPDATE_UI(CMenuEditDialog::ID_BUTTON_PICTURE, CMenuEditDialog::OnUpdateButtonPicture)
wxEND_EVENT_TABLE()

namespace {

// Every layout and font key of this dialog is read from this skin section.
const char* const SECTION = "MENUEDIT";

// Without a skin every key gives its default, so the dialog's own size and the preview rectangle
// come out 0.
int SkinInt(const char* key, int def) { return g_skinInfo ? g_skinInfo->GetInt(key, def, SECTION) : def; }

wxString Text(unsigned long number) { return LangText(number); }

// Each of the four keys falls back on its own: 0, 0, 420 and 306.
wxRect SkinRect(const wxString& stem) {
    return wxRect(SkinInt((stem + "_Left").c_str(), 0), SkinInt((stem + "_Top").c_str(), 0),
                  SkinInt((stem + "_Width").c_str(), 420), SkinInt((stem + "_Height").c_str(), 306));
}

// An image that is not ok becomes an empty bitmap, which OnPaint and the result picture then skip.
wxBitmap BitmapOf(const wxImage& image) { return image.IsOk() ? wxBitmap(image) : wxBitmap(); }

}  // namespace

// preselectedRow waits in m_pendingRow until the first selection uses it.
CMenuEditDialog::CMenuEditDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style, int preselectedRow)
    : m_pendingRow(preselectedRow) {
    Create(parent, id, title, pos, size, style);
}

CMenuEditDialog::~CMenuEditDialog() {
    // The list shows the image list until it goes; it does not own it.
    delete m_list;
    m_list = nullptr;
    delete m_imageList;
}

bool CMenuEditDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    // Neither Escape nor a missing Cancel id may end the run; the close box still does.
    SetEscapeId(wxID_NONE);
    Init_Contorl();
    return true;
}

wxString CMenuEditDialog::MenuTplDir() const { return g_pref ? g_pref->GetAppMenuTplDir() : wxString(); }

void CMenuEditDialog::Init_Contorl() {
    // The dialog size and the preview rectangle come from the skin; the pos and size given are
    // only passed on to wxDialog::Create.
    SetClientSize(SkinInt("MenuEditDialog_Width", 0), SkinInt("MenuEditDialog_Height", 0));
    Centre(wxBOTH);
    m_viewLeft = SkinInt("MenuView_Left", 0);
    m_viewTop = SkinInt("MenuView_Top", 0);
    m_viewWidth = SkinInt("MenuView_Width", 0);
    m_viewHeight = SkinInt("MenuView_Height", 0);
    const wxFont font = SkinFont(SECTION, "Menu_", 85);

    // Each control takes its rectangle from the skin, read one key at a time under its stem.
    auto place = [](const wxString& stem) { return SkinRect(stem); };
    auto checkBox = [&](int id, const char* stem, unsigned long text) {
        const wxRect r = place(stem);
        auto* box = new wxCheckBox(this, id, Text(text), r.GetPosition());
        box->SetFont(font);
        return box;
    };
    // Every image button uses the same four change-folder pictures from the skin folder; without a
    // skin these paths start with "/".
    auto imageButton = [&](int id, const char* stem) {
        const wxRect r = place(stem);
        auto* button = new AButton(this, id, r.GetPosition(), r.GetSize(), true, nullptr);
        const wxString folder = g_skinInfo ? g_skinInfo->m_skinFolder : wxString();
        LoadButtons(button, folder + "/chg-dir-normal.png", folder + "/chg-dir-hover.png",
                    folder + "/chg-dir-down.png", folder + "/chg-dir-disable.png");
        return button;
    };
    // Text fields start disabled and showing a single space. EnableCtrol later enables only the
    // topic field, so the music and picture fields change only through ChangeValue.
    auto textField = [&](int id, const char* stem) {
        const wxRect r = place(stem);
        auto* field = new wxTextCtrl(this, id, " ", r.GetPosition(), r.GetSize());
        field->Enable(false);
        return field;
    };
    auto label = [&](const char* stem, unsigned long text) {
        const wxRect r = place(stem);
        auto* l = new wxStaticText(this, wxID_ANY, Text(text), r.GetPosition(), r.GetSize());
        l->SetFont(font);
        return l;
    };
    auto pushButton = [&](int id, const char* stem, unsigned long text) {
        const wxRect r = place(stem);
        // Push buttons take the skin's width but a fixed height of 20.
        return new wxButton(this, id, Text(text), r.GetPosition(), wxSize(r.width, 20));
    };

    m_checkMusic = checkBox(ID_CHECK_MUSIC, "CheckBox_Music", 30055);
    m_buttonMusic = imageButton(ID_BUTTON_MUSIC, "Button_Music");
    m_textMusic = textField(ID_TEXT_MUSIC, "Text_Music");
    m_checkPicture = checkBox(ID_CHECK_PICTURE, "CheckBox_Picture", 30056);
    m_buttonPicture = imageButton(ID_BUTTON_PICTURE, "Button_Picture");
    m_textPicture = textField(ID_TEXT_PICTURE, "Text_Picture");
    m_textTopic = textField(ID_TEXT_TOPIC, "Text_Topic");
    m_labelTopic = label("Static_Topic", 30057);
    m_labelChooseMenu = label("Static_ChooseMenu", 30166);
    m_buttonTopic = imageButton(ID_BUTTON_TOPIC, "Button_Topic");
    m_buttonOk = pushButton(ID_BUTTON_OK, "Button_Ok", MESSAGE_BOX_OK_TEXT);
    m_buttonCancel = pushButton(ID_BUTTON_CANCEL, "Button_Cancel", DIALOG_CANCEL_TEXT);
    const wxRect listRect = place("List_Mennu");
    m_list = new VARNHOLT::wxVarnListCtrl(this, ID_LIST_MENU, listRect.GetPosition(), listRect.GetSize(), wxLC_ICON,
                                          wxDefaultValidator, "ListCtrl");

    // The image list and the file names must exist before the first selection, because SelectRow
    // reads m_fileNames.
    InitWithIconItems();
    // The first selection: the row given at construction, through the pending row.
    SelectRow(0);
}

void CMenuEditDialog::LoadButtons(AButton* button, const wxString& normal, const wxString& hover,
                                  const wxString& down, const wxString& disabled) {
    button->SetImages(normal, hover, down, disabled);
    button->Show();
}

// Fills three parallel sequences: the images, m_names and m_fileNames. Index i in each is list row
// i, and row 0 is always the no-menu entry, whose file name is empty.
void CMenuEditDialog::InitWithIconItems() {
    const wxString folder = MenuTplDir();
    m_imageList = new wxImageList(ICON_WIDTH, ICON_HEIGHT, true, 1);
    // Without its picture the "no menu" row still needs an icon, or rows and names part.
    wxImage noMenu = ScaledPicture(LoadPictureQuietly(NoMenuPicturePath(folder)), ICON_WIDTH, ICON_HEIGHT);
    if (!noMenu.IsOk()) {
        noMenu.Create(ICON_WIDTH, ICON_HEIGHT);
        // Uses a plain 96, 96, 96 grey square when the no-menu picture is missing.
        noMenu.SetRGB(wxRect(0, 0, ICON_WIDTH, ICON_HEIGHT), 96, 96, 96);
    }
    m_imageList->Add(wxBitmap(noMenu));
    m_list->SetImageList(m_imageList, wxIMAGE_LIST_NORMAL);
    m_names.push_back("no menu");
    m_fileNames.push_back(wxString());
    for (const MenuTemplateEntry& entry : ListMenuTemplates(folder)) {
        m_imageList->Add(wxBitmap(ScaledPicture(entry.preview, ICON_WIDTH, ICON_HEIGHT)));
        m_names.push_back(entry.title);
        m_fileNames.push_back(entry.fileName);
    }
    // Inserts rows by image count, so each template added above gets one row showing icon i.
    for (int i = 0; i < m_imageList->GetImageCount(); ++i) m_list->InsertItem(i, m_names[i], i);
}

void CMenuEditDialog::OnSelect(wxListEvent& event) { SelectRow(static_cast<int>(event.GetIndex())); }

// The pending row replaces the reported one only once. For example, a dialog built with row 3
// selects row 3 on the first SelectRow(0), clears the pending row, and later reports are then
// taken as they come.
void CMenuEditDialog::SelectRow(int reported) {
    int row = reported;
    if (m_pendingRow != -1) {
        row = m_pendingRow;
        m_pendingRow = -1;
    }
    // A row the list does not have means no template rather than a path to nowhere.
    if (row < 0 || row >= GetRowCount()) row = 0;
    // Row 0 gives no template and an empty path; any other row builds its path from the template
    // folder and m_fileNames[row].
    m_choices.templateChosen = row != 0;
    m_choices.templatePath = row == 0 ? wxString() : MenuTemplatePath(MenuTplDir(), m_fileNames[row]);
    RefreshMenuPreview();
    // Music, background, colour and title are enabled only while a template is chosen.
    EnableCtrol(m_choices.templateChosen);
}

// Scales the page to the result size first, then scales the view from that result.
void CMenuEditDialog::ShowPage(wxImage* page) {
    // A template that can no longer be drawn shows nothing rather than an old page.
    const wxImage result = page ? ScaledPicture(*page, RESULT_WIDTH, RESULT_HEIGHT) : wxImage();
    m_resultPicture = BitmapOf(result);
    m_viewPicture = BitmapOf(ScaledPicture(result, m_viewWidth, m_viewHeight));
}

// Works in the opposite order to ShowPage: the view first, then the result from the view, or from
// the page itself when the view is not ok. page must not be null; the caller checks this.
void CMenuEditDialog::ShowTitledPage(wxImage* page) {
    const wxImage view = ScaledPicture(*page, m_viewWidth, m_viewHeight);
    m_viewPicture = BitmapOf(view);
    m_resultPicture = BitmapOf(ScaledPicture(view.IsOk() ? view : *page, RESULT_WIDTH, RESULT_HEIGHT));
}

// Hands the template, background and colour choices to the project and draws its page. Without a
// template, the no-menu picture is scaled for both the view and the result.
void CMenuEditDialog::RefreshMenuPreview() {
    if (m_choices.templateChosen) {
        m_project.SetMenuTplPath(m_choices.templatePath.utf8_str());
        m_project.SetMenuBackPictureCustom(m_choices.backgroundOn, m_choices.backgroundPath.utf8_str());
        m_project.SetMenuFontCustom(m_choices.titleColourOn, m_choices.titleColour, TITLE_FONT_SIZE);
        // The returned page is owned here and freed on return. A null or bad page clears both
        // pictures through ShowPage.
        std::unique_ptr<wxImage> page(m_project.create_sefdef_bg());
        ShowPage(page && page->IsOk() ? page.get() : nullptr);
    } else {
        const wxImage view = ScaledPicture(LoadPictureQuietly(NoMenuPicturePath(MenuTplDir())), m_viewWidth,
                                           m_viewHeight);
        m_viewPicture = BitmapOf(view);
        m_resultPicture = BitmapOf(ScaledPicture(view, RESULT_WIDTH, RESULT_HEIGHT));
    }
    // Queues a repaint so that OnPaint draws the new view.
    Refresh();
}

void CMenuEditDialog::OnTopicTextChange(wxCommandEvent& /*event*/) {
    // The title text is stored before the template check, so it is kept even while "no menu" is
    // selected.
    m_choices.titleText = m_textTopic->GetValue();
    // The project keeps the text for later pages even while "no menu" is shown.
    std::unique_ptr<wxImage> page(m_project.RefreshMenuTitle(m_choices.titleText.utf8_str()));
    if (!m_choices.templateChosen || !page || !page->IsOk()) return;
    ShowTitledPage(page.get());
    Refresh();
}

// The choosers are reached through these pointers, so assigning another function with the same
// signature replaces the modal chooser.
CMenuEditDialog::ColourAsker CMenuEditDialog::s_askColour = CMenuEditDialog::AskColourWithChooser;
CMenuEditDialog::FileAsker CMenuEditDialog::s_askFile = CMenuEditDialog::AskFileWithChooser;

bool CMenuEditDialog::AskColourWithChooser(wxWindow* parent, wxColourData& data) {
    wxColourDialog chooser(parent, &data);
    if (chooser.ShowModal() != wxID_OK) return false;
    data = chooser.GetColourData();
    return true;
}

bool CMenuEditDialog::AskFileWithChooser(wxWindow* parent, const wxString& message, const wxString& filter,
                                         wxString* path) {
    wxFileDialog chooser(parent, message, wxString(), wxString(), filter, wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK) return false;
    *path = chooser.GetPath();
    return true;
}

void CMenuEditDialog::OnSetFont(wxCommandEvent& /*event*/) {
    // Full mode, the greys as custom colours, and the toolkit's default colour to start.
    wxColourData data;
    data.SetChooseFull(true);
    // Sixteen greys, from 0 up to 240 in steps of 16.
    for (int i = 0; i < 16; ++i) data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i));
    if (!s_askColour(this, data)) return;
    const wxColour colour = data.GetColour();
    m_choices.titleColourOn = true;
    // Packs the colour as 0x00BBGGRR: red 0x12, green 0x34 and blue 0x56 give 0x00563412.
    m_choices.titleColour = static_cast<uint32_t>(colour.Red()) | static_cast<uint32_t>(colour.Green()) << 8 |
                            static_cast<uint32_t>(colour.Blue()) << 16;
    RefreshMenuPreview();
}

const char* const CMenuEditDialog::MUSIC_FILTER =
    "Music Files(*.mp3,*.wma,*.ac3)|*.mp3;*.wma;*.ac3|3GPP2 Files(*.3g2)|*.3g2|"
    "3GPP Files(*.3gp)|*.3gp|AAC Files(*.aac)|*.aac|Raw AC3 Files(*.ac3)|*.ac3|"
    "MPEG-4 Audio Files(*.m4a)|*.m4a|Monkey's Audio Files(*.ape)|*.ape|"
    "WAV Files(*.wav,*.au)|*.au;*wav|FLAC Files(*.flac)|*.flac|MP2 Files(*.mp2)|*.mp2";
const char* const CMenuEditDialog::PICTURE_FILTER = "Image Files(*.png,*.jpg,*.bmp)|*.png;*.jpg;*.bmp";

// Picking music changes neither the preview nor the check box; only the path, its field and the
// flag change.
void CMenuEditDialog::OnSelectMusic(wxCommandEvent& /*event*/) {
    wxString path;
    if (!s_askFile(this, "open", MUSIC_FILTER, &path)) return;
    m_choices.musicPath = path;
    m_textMusic->ChangeValue(path);
    m_choices.musicOn = true;
}

void CMenuEditDialog::OnSelectPic(wxCommandEvent& /*event*/) {
    wxString path;
    if (!s_askFile(this, "open", PICTURE_FILTER, &path)) return;
    m_choices.backgroundPath = path;
    m_textPicture->ChangeValue(path);
    m_choices.backgroundOn = true;
    RefreshMenuPreview();
}

// Only unticking a box that holds a path clears the music choice. Ticking alone leaves musicOn as
// it was until a file is chosen.
void CMenuEditDialog::OnCheckMusic(wxCommandEvent& /*event*/) {
    if (m_checkMusic->IsChecked() || m_choices.musicPath.empty()) return;
    m_textMusic->ChangeValue(wxString());
    m_choices.musicPath.clear();
    m_choices.musicOn = false;
}

// Same as OnCheckMusic for the background, and the preview is redrawn without the background
// picture.
void CMenuEditDialog::OnCheckPic(wxCommandEvent& /*event*/) {
    if (m_checkPicture->IsChecked() || m_choices.backgroundPath.empty()) return;
    m_textPicture->ChangeValue(wxString());
    m_choices.backgroundPath.clear();
    m_choices.backgroundOn = false;
    RefreshMenuPreview();
}

// Keeps each chooser button enabled exactly while its check box is ticked.
void CMenuEditDialog::OnUpdateButtonMusic(wxUpdateUIEvent& event) { event.Enable(m_checkMusic->IsChecked()); }

void CMenuEditDialog::OnUpdateButtonPicture(wxUpdateUIEvent& event) { event.Enable(m_checkPicture->IsChecked()); }

void CMenuEditDialog::EnableCtrol(bool on) {
    m_checkMusic->Enable(on);
    m_checkPicture->Enable(on);
    m_buttonTopic->Enable(on);
    m_textTopic->Enable(on);
}

// Hands back nothing itself; the caller reads the choices and the result picture after the run
// ends.
void CMenuEditDialog::OnOk(wxCommandEvent& /*event*/) { EndModal(wxID_OK); }

void CMenuEditDialog::OnExit(wxCommandEvent& /*event*/) { EndModal(wxID_CANCEL); }

// Loads the skin background again on every paint, then draws the view over it at the preview's
// top-left corner.
void CMenuEditDialog::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    const wxBitmap background = LoadSkinPicture("background_edit.png");
    if (background.IsOk()) dc.DrawBitmap(background, 0, 0, false);
    if (m_viewPicture.IsOk()) dc.DrawBitmap(m_viewPicture, m_viewLeft, m_viewTop, false);
}
