// The main window as a frame: construction, destruction, the close chain, dragging the
// window by its background, and the event table that routes every command.
#include "MainDialog.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "AButton.h"
#include "AppPref.h"
#include "DVDCopyWorker.h"
#include "ForceClose.h"
#include "Skin.h"
#include "VarnListCtrl.h"

const char* const CMainDialog::m_sNoMenuTitle = "No Menu";

// clang-format off
wxBEGIN_EVENT_TABLE(CMainDialog, wxFrame)
    EVT_UPDATE_UI(ID_MENU_SELECT_ALL, CMainDialog::OnUpdateMenuSelectAll)
    EVT_UPDATE_UI(ID_MENU_CLEAR, CMainDialog::OnUpdateMenuClear)
    EVT_UPDATE_UI(ID_BUTTON_CLEAR, CMainDialog::OnUpdateButtonClear)
    EVT_UPDATE_UI(ID_BUTTON_UP, CMainDialog::OnUpdateButtonUp)
    EVT_UPDATE_UI(ID_BUTTON_DOWN, CMainDialog::OnUpdateButtonDown)
    EVT_UPDATE_UI(ID_MENU_UP, CMainDialog::OnUpdateButtonUp)
    EVT_UPDATE_UI(ID_MENU_DOWN, CMainDialog::OnUpdateButtonDown)
    EVT_UPDATE_UI(ID_BUTTON_BURN, CMainDialog::OnUpdateButtonBurn)
    EVT_UPDATE_UI(ID_MENU_BURN, CMainDialog::OnUpdateButtonBurn)
    EVT_UPDATE_UI(ID_BUTTON_PREVIOUS, CMainDialog::OnUpdateButtonPrevious)
    EVT_UPDATE_UI(ID_BUTTON_NEXT, CMainDialog::OnUpdateButtonNext)
    EVT_UPDATE_UI(ID_MENU_REMOVE, CMainDialog::OnUpdateButtonRemove)
    EVT_UPDATE_UI(ID_BUTTON_DELETE, CMainDialog::OnUpdateButtonRemove)
    EVT_UPDATE_UI(ID_BUTTON_START_VIEW, CMainDialog::OnUpdateButtonStartView)
    EVT_UPDATE_UI(ID_BUTTON_STOP_VIEW, CMainDialog::OnUpdateButtonStopView)
    EVT_UPDATE_UI(ID_SLIDER, CMainDialog::OnUpdateSlider)
    EVT_MENU(ID_MENU_INVERT, CMainDialog::OnMenuInvert)
    EVT_UPDATE_UI(ID_MENU_INVERT, CMainDialog::OnUpdateMenuInvert)
    EVT_PAINT(CMainDialog::OnPaint)
    EVT_UPDATE_UI(wxID_PREFERENCES, CMainDialog::OnUpdateSettingsPreferences)
    EVT_MENU(wxID_PREFERENCES, CMainDialog::OnSettingsPreferences)
    EVT_BUTTON(ID_BUTTON_ADD_FILE, CMainDialog::OnAddFiles)
    EVT_BUTTON(ID_BUTTON_MENU_EDIT, CMainDialog::OnEditMenu)
    EVT_BUTTON(ID_BUTTON_TEMPLATE, CMainDialog::OnSelectTemplateMenu)
    EVT_BUTTON(ID_BUTTON_BURN, CMainDialog::OnBurn)
    EVT_BUTTON(ID_BUTTON_MINIMIZE, CMainDialog::OnMinDialog)
    EVT_BUTTON(ID_BUTTON_CLOSE, CMainDialog::OnCloseDialog)
    EVT_ACTIVATE(CMainDialog::testfu)
    EVT_MENU(ID_MENU_BURN, CMainDialog::OnMenuBurn)
    EVT_MENU(ID_MENU_BURN_FOLDER, CMainDialog::OnBurnFolder)
    EVT_MENU(ID_MENU_BURN_ISO, CMainDialog::OnBurnIso)
    EVT_MENU(ID_MENU_ADD_FILE, CMainDialog::OnMenuAddFile)
    EVT_MENU(ID_MENU_ADD_FOLDER, CMainDialog::OnMenuAddFiles)
    EVT_MENU(ID_MENU_UP, CMainDialog::OnMenuUp)
    EVT_MENU(ID_MENU_DOWN, CMainDialog::OnMenuDown)
    EVT_MENU(ID_MENU_REMOVE, CMainDialog::OnMenuRemove)
    EVT_MENU(ID_MENU_CLEAR, CMainDialog::OnMenuClear)
    EVT_MENU(ID_MENU_SELECT_ALL, CMainDialog::OnMenuSelectAll)
    EVT_MENU(ID_MENU_HELP, CMainDialog::OnMenuHelp)
    EVT_MENU(ID_MENU_FEEDBACK, CMainDialog::OnMenuFeedBack)
    EVT_MENU_RANGE(ID_LANGUAGE_HANDLED_FIRST, ID_LANGUAGE_HANDLED_LAST, CMainDialog::OnLanguageSelection)
    EVT_MENU(wxID_ABOUT, CMainDialog::OnAbout)
    EVT_MENU(wxID_EXIT, CMainDialog::OnMenuExit)
    EVT_CUSTER_EVENT(EVT_DRIVE_LIST_READY, CMainDialog::OnProcMsgCdromInfo)
    EVT_CUSTER_EVENT(EVT_BURN_PROGRESS, CMainDialog::OnProcMsgBurn)
    EVT_CUSTER_EVENT(EVT_PREVIEW_POSITION, CMainDialog::OnProcMsgPlayView)
    EVT_CUSTER_EVENT(EVT_LANGUAGE_CHANGED, CMainDialog::OnChangelang)
    EVT_CUSTER_EVENT(EVT_QUALITY_CHANGED, CMainDialog::OnQuality)
    EVT_MOTION(CMainDialog::Motton)
    EVT_LEFT_DOWN(CMainDialog::LeftDown)
    EVT_LEFT_UP(CMainDialog::LeftUp)
    EVT_RIGHT_DOWN(CMainDialog::RightDown)
    EVT_LEAVE_WINDOW(CMainDialog::Leave)
    EVT_TREE_SEL_CHANGED(ID_TITLE_LIST, CMainDialog::OnSelect)
    EVT_LIST_COL_BEGIN_DRAG(ID_TITLE_LIST, CMainDialog::OnBeginDrag)
    EVT_LIST_COL_END_DRAG(ID_TITLE_LIST, CMainDialog::OnEndDrag)
    EVT_BUTTON(ID_BUTTON_UP, CMainDialog::OnUp)
    EVT_BUTTON(ID_BUTTON_DOWN, CMainDialog::OnDown)
    EVT_BUTTON(ID_BUTTON_DELETE, CMainDialog::OnDelete)
    EVT_BUTTON(ID_BUTTON_CLEAR, CMainDialog::OnDeleteAll)
    EVT_BUTTON(ID_BUTTON_NORMAL_VIEW, CMainDialog::OnShowCloumn)
    EVT_BUTTON(ID_BUTTON_FILE_VIEW, CMainDialog::OnHideCloumn)
    EVT_BUTTON(ID_BUTTON_START_VIEW, CMainDialog::OnPlayView)
    EVT_BUTTON(ID_BUTTON_STOP_VIEW, CMainDialog::OnBnClickedStop)
    EVT_BUTTON(ID_BUTTON_NEXT, CMainDialog::OnBnClickedNext)
    EVT_BUTTON(ID_BUTTON_PREVIOUS, CMainDialog::OnBnClickedPrevious)
    EVT_COMMAND_SCROLL_THUMBRELEASE(ID_SLIDER, CMainDialog::OnSlider)
    EVT_COMMAND_SCROLL_THUMBTRACK(ID_SLIDER, CMainDialog::OnSlider)
    EVT_COMBOBOX(ID_COMBO_DST, CMainDialog::SelectDis)
    EVT_COMBOBOX(ID_COMBO_SIZE, CMainDialog::SelectSize)
    EVT_TEXT(ID_COMBO_DST, CMainDialog::OnDstChange)
    EVT_LIST_ITEM_SELECTED(ID_TEMPLATE_LIST, CMainDialog::OnSelectTmpMenu)
    EVT_CLOSE(CMainDialog::OnCloseEvent)
    EVT_ERASE_BACKGROUND(CMainDialog::OnErase)
wxEND_EVENT_TABLE()
// clang-format on

CMainDialog::CMainDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CMainDialog::Init() {
    m_discWorker = new CDVDCopyWorker;
    m_discWorker->InitParam(this, "gui.out");
    m_project.SetHasMenu(false);
    m_project.SetMenuMusic(false, nullptr);
    m_project.SetMenuBackPictureCustom(false, nullptr);
    m_project.SetMenuFontCustom(false, 0xFFFFFF, 60);
    m_project.SetMenuTitle(nullptr);
}

bool CMainDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    // The shaped style must be set when the toolkit window is made: a shape given to a
    // window created without it is ignored. A caption or border asked for would put the
    // window manager's title bar above the skin's own.
    style &= ~(wxCAPTION | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxBORDER_MASK);
    style |= kSkinnedFrameStyle;
    if (!wxFrame::Create(parent, id, caption, pos, size, style, "frame")) return false;
    // Everything is drawn by the paint handler over the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InitSkin();
    Init_Contorl();
    Centre(wxBOTH);
    m_discWorker->StartCdrmInfo();
    return true;
}

bool CMainDialog::InitSkin() {
    if (!g_skinMgr || !g_pref) return false;
    return g_skinMgr->LoadSkin(g_pref->GetAppSkinDir() + "/Default");
}

CMainDialog::~CMainDialog() {
    // The preview thread posts to this window and draws into the player's picture.
    EndPreviewThread();
    if (m_titleList) {
        m_titleList->SetImageList(nullptr);
        if (m_listRoot.IsOk()) m_titleList->DeleteChildren(m_listRoot);
    }
    delete m_titleImages;
    m_titleImages = nullptr;
    if (m_templateList) m_templateList->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    delete m_templateImages;
    m_templateImages = nullptr;
    // The disc worker waits for its drive-list and burn threads, which post to this
    // window, before the window's own parts go.
    delete m_discWorker;
    m_discWorker = nullptr;
}

// Ordinary dialogs define their closers; a window without such a dialog has none.
IForceClose* CMainDialog::ProgressCloserIfJob() {
    return m_jobFlag == 1 ? ProgressCloser() : nullptr;
}

void CMainDialog::OnCloseEvent(wxCloseEvent& event) {
    IForceClose* const closers[] = {ProgressCloserIfJob(), BurnImageCloser(), BurnFolderCloser()};
    for (IForceClose* closer : closers) {
        if (closer && !closer->ForceClose() && event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    StopPreview();
    Destroy();
}

void CMainDialog::OnCloseDialog(wxCommandEvent&) {
    if (m_previewRunning) StopPreview();
    Close(false);
}

void CMainDialog::OnMenuExit(wxCommandEvent& event) { OnCloseDialog(event); }

void CMainDialog::OnMinDialog(wxCommandEvent&) { Iconize(true); }

void CMainDialog::testfu(wxActivateEvent& event) { event.Skip(); }

void CMainDialog::CloseTemplatePanel() {
    if (!m_panelOpen) return;
    ApplyOutline("bg.png");
    Refresh(true);
    if (m_templateList) m_templateList->Hide();
    m_panelOpen = false;
}

void CMainDialog::LeftDown(wxMouseEvent& event) {
    m_dragging = true;
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    m_dragPointerStart = wxGetMousePosition();
    // Where the window is, asked of the X server through its client area: the toolkit's own
    // note of the position can still be the one from before the window manager placed it,
    // and the first move would throw the window into the screen's corner. The window has
    // no border: only the menu bar lies between its top and the client area.
    m_dragWindowStart = ClientToScreen(wxPoint(0, 0)) - wxPoint(0, GetSize().y - GetClientSize().y);
    if (m_panelOpen && g_skinInfo) {
        const int left = g_skinInfo->GetInt("Button_Template_Left", 0, "Main");
        const int top = g_skinInfo->GetInt("Button_Template_Top", 0, "Main");
        const int width = g_skinInfo->GetInt("Button_Template_Width", 20, "Main");
        const int height = g_skinInfo->GetInt("Button_Template_Height", 20, "Main");
        const bool onButton = left <= m_pressX && m_pressX <= left + width && top <= m_pressY &&
                              m_pressY <= top + height;
        if (!onButton) CloseTemplatePanel();
    }
    event.Skip();
}

void CMainDialog::Motton(wxMouseEvent& event) {
    if (m_dragging && event.LeftIsDown()) Move(m_dragWindowStart + (wxGetMousePosition() - m_dragPointerStart));
    event.Skip();
}

void CMainDialog::LeftUp(wxMouseEvent& event) {
    m_dragging = false;
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    event.Skip();
}

void CMainDialog::Leave(wxMouseEvent& event) {
    m_dragging = false;
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    event.Skip();
}
