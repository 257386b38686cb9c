#pragma once
// The application's one top-level window: a skinned frame whose outline is cut from its
// background picture. It holds the title list, the capacity gauge, the destination and
// disc-size choices, the DVD name, the inline preview and the menu-template panel, and
// starts every dialog and job. GUI thread only: worker threads reach it through posted
// wxCusterEvents.
//
// The class is split over one source file per concern, each named after it:
//   MainDialogFrame.cpp        construction, destruction, close chain, dragging, events
//   MainDialogPaint.cpp        background, capacity gauge, title
//   MainDialogLayout.cpp       controls, pictures and menus from the skin
//   MainDialogTexts.cpp        texts of the window and the language menu
//   MainDialogTitleList.cpp    the title list and its commands
//   MainDialogBurn.cpp         the Burn command
//   MainDialogDestination.cpp  the destination and disc-size lists
//   MainDialogCommands.cpp     burn-folder/image dialogs, preferences, About, help
//   MainDialogPreview.cpp      the inline preview
//   MainDialogTemplates.cpp    the template panel and the menu choices
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/treebase.h>

#include "CusterEvent.h"
#include "MenuChoices.h"
#include "MainDialogIds.h"
#include "TreeList.h"
#include "dvdSimpleProject.h"

class AButton;
class CBurnIsoDialog;
class CBurnToolDialog;
class CDVDCopyWorker;
class CPlayViewThread;
class CPreferencesDialog;
class CProgressDialog;
class IForceClose;
class wxComboBox;
class wxDC;
class wxImageList;
class wxMenu;
class wxMenuBar;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
namespace VARNHOLT {
class wxVarnListCtrl;
}


// The destination list's modes.
enum DestinationMode { DST_DRIVE = 0, DST_FOLDER = 1, DST_IMAGE = 2, DST_PATH_ENTRY = 4 };

class CMainDialog : public wxFrame {
    // Tests drive the window as a user does and read through this one driver what they
    // cannot see on the screen (tests/app/main_window_driver.h).
    friend class MainDialogDriver;

public:
    // The skin draws the window's caption, outline and title-bar buttons, so the window
    // asks the window manager for no decorations of its own; it stays in the task list
    // and can be minimised.
    static constexpr long kSkinnedFrameStyle = wxBORDER_NONE | wxFRAME_SHAPED | wxMINIMIZE_BOX | wxCLOSE_BOX |
                                               wxSYSTEM_MENU | wxCLIP_CHILDREN;

    CMainDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(60, 6),
                long style = kSkinnedFrameStyle);
    ~CMainDialog() override;

    // Creates the toolkit window, then the skin, the controls, the outline; centres the
    // window and starts the drive query. False when the toolkit window cannot be made.
    // Whatever `style` asks, the window gets no window-manager caption, border or resize
    // frame (see kSkinnedFrameStyle).
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    // ---- frame (MainDialogFrame.cpp) ---------------------------------------------------
    bool InitSkin();
    // The asking order of the close chain: the progress dialog (only while Burn's job is
    // shown), the burn-image dialog, the burn-folder dialog. Each returns the dialog as
    // the closer it is, or null when there is none; the files that own those dialogs
    // define them.
    virtual IForceClose* ProgressCloser();
    virtual IForceClose* BurnImageCloser();
    virtual IForceClose* BurnFolderCloser();

    // ---- painting (MainDialogPaint.cpp) ------------------------------------------------
    // Everything the window paints: background, capacity bar and gauge, menu preview,
    // preview frame and the product title.
    void DrawWindow(wxDC& dc);
    void SetSizeProgress(double total, wxDC& dc);
    // Recomputes the outline from `background` (a skin file name) and applies it.
    void ApplyOutline(const wxString& background);

    // ---- layout (MainDialogLayout.cpp) -------------------------------------------------
    void Init_Contorl();
    void LoadButtons(AButton* button, wxString normal, wxString hover, wxString down, wxString disabled);
    void ReSetCortlPos();

    // ---- texts and language (MainDialogTexts.cpp) --------------------------------------
    static constexpr unsigned long PREFERENCES_TEXT = 30272;  // the Preferences menu item
    static constexpr unsigned long QUIT_TEXT = 30273;         // the Quit menu item
    void SetFontsFromIni(wxString languageName);
    // "About <product title>", in the words of the About box's caption.
    static wxString AboutItemText();

    // ---- title list (MainDialogTitleList.cpp, MainDialogTitleAdd.cpp) -------------------
    static constexpr int kMaxTitlesPerCommand = 99;
    void RecreateList(int left, int top, int width, int height);
    static double CalcGByteSize(unsigned long long bytes);
    static int GetVideoQuality();
    // What one add command did: titles added, files that could not be read or pictured,
    // and files left out after the 99th title.
    struct AddOutcome {
        int added = 0;
        bool limitReached = false;
        wxArrayString failed;    // one line per file that could not be added: its name and why
        wxArrayString notAdded;  // the paths left over once the limit was reached
    };
    // Probes each path into a row, in order, and repaints the window at once.
    AddOutcome AddTitles(const wxArrayString& paths);
    // Every file directly in the folder whose name holds a dot, hidden files excluded,
    // sorted by name.
    static wxArrayString ListFolderFiles(const wxString& folder);
    // The choosers and reports of the add command (tests answer them themselves).
    virtual wxArrayString ChooseFiles();
    virtual wxString ChooseFolder();
    virtual void ShowTitleLimit(int notAdded);
    virtual void ShowAddFailures(const wxArrayString& lines);

    // ---- burn (MainDialogBurn.cpp) -----------------------------------------------------
    // The folders of one job, made by Burn in the temporary folder (each ends in "/"):
    // where the DVD folder is built for a disc or an image, and where converted titles go.
    // A folder destination's DVD is authored in `output`, a work folder beside it, and put
    // in place only when whole (empty for a disc or an image).
    struct JobFolders {
        std::string dvd;
        std::string converter;
        std::string output;
    };
    // Copies the window's settings, the menu choices and `folders` into the project.
    void SetParameters(const JobFolders& folders);

    // ---- destination (MainDialogDestination.cpp) ---------------------------------------
    void RefreshDst();
    // The folder chooser and the image file's save dialog; an empty text when the user
    // cancels. Tests answer them in a subclass.
    virtual wxString AskDestinationFolder(const wxString& message);
    virtual wxString AskImageFile(const wxString& presetName);
    // The free bytes of the volume holding `path`: 0, or -1 when they cannot be measured.
    virtual int MeasureFreeSpace(const char* path, uint64_t* bytes);

    // ---- preview (MainDialogPreview.cpp) -----------------------------------------------
    // Stops a running preview; nothing when none runs. Leaves the previewed row as it is.
    int StopPreview();
    // The player's refresh callback; runs on the preview thread.
    static void staticPlayView(void* window);
    // Starts the preview thread on the title (the slider range stays as it is); false
    // when the thread cannot start.
    bool StartPreview(TitleFile* title);
    // Stops the player, joins its thread and only then frees the player; nothing when no
    // thread exists. Late notices of the ended preview are dropped from then on.
    void EndPreviewThread();

    // ---- template panel (MainDialogTemplates.cpp) --------------------------------------
    // Fills the template list and the template arrays from the installed templates.
    void FillTemplateList();
    // The picture scaled into the menu preview rectangle; invalid when there is none.
    wxBitmap FittedMenuPreview(const wxImage& picture) const;
    void ShowMenuPreview(const wxImage& picture);

    // ---- what tests and the other parts read ----------------------------------------------
    wxTreeListCtrl* TitleList() const { return m_titleList; }
    double TotalSize() const { return m_totalSize; }

protected:
    // ---- frame events (MainDialogFrame.cpp, MainDialogPaint.cpp) ---------------------------
    void OnPaint(wxPaintEvent& event);
    void OnErase(wxEraseEvent& event);
    void OnMinDialog(wxCommandEvent& event);
    void OnCloseDialog(wxCommandEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void testfu(wxActivateEvent& event);
    void LeftDown(wxMouseEvent& event);
    void LeftUp(wxMouseEvent& event);
    void Motton(wxMouseEvent& event);
    void Leave(wxMouseEvent& event);
    // The File menu's Quit item: the same close request as the close button.
    void OnMenuExit(wxCommandEvent& event);

    // ---- texts and language ----------------------------------------------------------------
    void OnLanguageSelection(wxCommandEvent& event);
    void OnChangelang(wxCusterEvent& event);

    // ---- title list ------------------------------------------------------------------------
    void OnAddFiles(wxCommandEvent& event);
    void OnMenuAddFile(wxCommandEvent& event);
    void OnMenuAddFiles(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnMenuRemove(wxCommandEvent& event);
    void OnDeleteAll(wxCommandEvent& event);
    void OnMenuClear(wxCommandEvent& event);
    void OnUp(wxCommandEvent& event);
    void OnMenuUp(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnMenuDown(wxCommandEvent& event);
    void OnMenuSelectAll(wxCommandEvent& event);
    void OnMenuInvert(wxCommandEvent& event);
    void OnSelect(wxTreeEvent& event);
    void OnBeginDrag(wxListEvent& event);
    void OnEndDrag(wxListEvent& event);
    void OnShowCloumn(wxCommandEvent& event);
    void OnHideCloumn(wxCommandEvent& event);
    void RightDown(wxMouseEvent& event);
    void OnQuality(wxCusterEvent& event);
    void OnUpdateMenuSelectAll(wxUpdateUIEvent& event);
    void OnUpdateMenuInvert(wxUpdateUIEvent& event);
    void OnUpdateMenuClear(wxUpdateUIEvent& event);
    void OnUpdateButtonClear(wxUpdateUIEvent& event);
    void OnUpdateButtonUp(wxUpdateUIEvent& event);
    void OnUpdateButtonDown(wxUpdateUIEvent& event);
    void OnUpdateButtonRemove(wxUpdateUIEvent& event);
    void OnUpdateButtonStartView(wxUpdateUIEvent& event);
    void OnUpdateButtonStopView(wxUpdateUIEvent& event);
    void OnUpdateSlider(wxUpdateUIEvent& event);
    void OnUpdateButtonNext(wxUpdateUIEvent& event);
    void OnUpdateButtonPrevious(wxUpdateUIEvent& event);
    void OnUpdateButtonBurn(wxUpdateUIEvent& event);
    void OnUpdateSettingsPreferences(wxUpdateUIEvent& event);

    // ---- burn ----------------------------------------------------------------------------
    void OnBurn(wxCommandEvent& event);
    void OnMenuBurn(wxCommandEvent& event);

    // ---- destination -----------------------------------------------------------------------
    void OnProcMsgCdromInfo(wxCusterEvent& event);
    void PassDrivesToBurnDialogs();
    void SelectDis(wxCommandEvent& event);
    void OnDstChange(wxCommandEvent& event);
    void SelectSize(wxCommandEvent& event);

    // ---- secondary commands ----------------------------------------------------------------
    void OnBurnIso(wxCommandEvent& event);
    void OnBurnFolder(wxCommandEvent& event);
    void OnProcMsgBurn(wxCusterEvent& event);
    void OnSettingsPreferences(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnMenuHelp(wxCommandEvent& event);
    void OnMenuFeedBack(wxCommandEvent& event);

    // ---- inline preview --------------------------------------------------------------------
    void OnPlayView(wxCommandEvent& event);
    void OnBnClickedStop(wxCommandEvent& event);
    void OnBnClickedNext(wxCommandEvent& event);
    void OnBnClickedPrevious(wxCommandEvent& event);
    void OnSlider(wxScrollEvent& event);
    void OnProcMsgPlayView(wxCusterEvent& event);
    void ShowPlayButton(bool playing);
    void PreviewNeighbour(bool next);
    void CopyFrameToWindow();

    // ---- template panel --------------------------------------------------------------------
    void OnSelectTemplateMenu(wxCommandEvent& event);
    void OnSelectTmpMenu(wxListEvent& event);
    void OnEditMenu(wxCommandEvent& event);

private:
    // ---- destination and burn helpers (MainDialogDestination.cpp, MainDialogBurn.cpp) ------
    // True when a path was chosen and put at the head of the list.
    bool FolderChoice();
    bool ImageChoice();
    // A refused path (too long for the disc worker, or unusable) has been told to the user.
    bool DestinationFits(const wxString& path);
    void PutPathEntry(const wxString& path, int mode);
    // Shows again what the list showed before a choice that was cancelled (nothing when
    // nothing was shown).
    void RestoreShownDestination();
    // The disc worker's destination kind (0 drive, 1 folder, 2 image file) for the list's
    // text in the current destination mode.
    int DestinationKind() const;
    // Hands the list's text to the disc worker as the destination; false when it names
    // nothing the worker can take (no such drive listed, a path too long). With `tell`
    // the user is told why.
    bool PassDestination(bool tell = false);
    // Asks until the volume of each of `folders` has room for twice the job; false when
    // given up. One warning names every folder that lacks room.
    bool HasRoomFor(const std::vector<std::string>& folders);
    // Puts the listed titles into the project; false (after a message) when one is gone.
    bool AddRowsToProject();
    // False, after telling the user, when the job would write over a file it reads: a
    // title's source, or the menu's template, music or background picture (the DVD
    // folder's VIDEO_TS holds it, or the image file is it). `workDvdFolder`: where a disc
    // or an image is built.
    bool SourcesOutsideJobOutput(const std::string& workDvdFolder);

    // Construction's defaults: the disc worker and the project's menu options.
    void Init();
    // Builds the five menus and the language submenu and attaches the menu bar.
    void BuildMenus();
    // Closes the template panel when it is open (outline and list back to "bg.png").
    void CloseTemplatePanel();
    // The progress dialog's closer while Burn's job is shown, else null.
    IForceClose* ProgressCloserIfJob();
    // Stops a running preview and forgets the previewed row.
    void StopPreviewOfList();
    // The selection-changed steps: the aspect choice, the preview buttons, the preview.
    void SelectionChanged();
    // The enabling rules' conditions.
    bool ListShowsARow() const;
    bool SomeSelectedRowCanMove(bool up) const;
    bool SomeRowSelected() const;
    bool PreviewedRowHasNeighbour(bool next) const;
    // Height of the menu bar strip the toolkit puts above the client area (0 without).
    int MenuBarHeight() const;

    // ---- controls and state ------------------------------------------------------------
    // Each concern's file defines members, so all of them see these; tests read them only
    // through MainDialogDriver.
    wxTreeListCtrl* m_titleList = nullptr;
    VARNHOLT::wxVarnListCtrl* m_templateList = nullptr;
    wxTreeItemId m_listRoot;
    wxTreeItemId m_previewedRow;
    wxImageList* m_titleImages = nullptr;     // 40 x 30 thumbnails; entry 0 "cuted.png"
    wxImageList* m_templateImages = nullptr;  // 80 x 60 template pictures

    AButton* m_buttonDelete = nullptr;
    AButton* m_buttonClear = nullptr;
    AButton* m_buttonUp = nullptr;
    AButton* m_buttonDown = nullptr;
    AButton* m_buttonAddFile = nullptr;
    AButton* m_buttonBurn = nullptr;
    AButton* m_buttonNormalView = nullptr;
    AButton* m_buttonFileView = nullptr;
    AButton* m_buttonMenuEdit = nullptr;
    AButton* m_buttonTemplate = nullptr;
    AButton* m_buttonStartView = nullptr;
    AButton* m_buttonStopView = nullptr;
    AButton* m_buttonPrevious = nullptr;
    AButton* m_buttonNext = nullptr;
    AButton* m_buttonClose = nullptr;
    AButton* m_buttonMinimize = nullptr;
    AButton* m_buttonMaximize = nullptr;  // has no command
    wxStaticText* m_staticDst = nullptr;
    wxStaticText* m_staticDvdName = nullptr;
    wxStaticText* m_staticMenu = nullptr;
    wxStaticText* m_staticPlayText = nullptr;
    wxStaticText* m_staticMenuText = nullptr;
    wxStaticText* m_staticMediaTime = nullptr;
    wxComboBox* m_comboDst = nullptr;
    wxComboBox* m_comboSize = nullptr;
    wxTextCtrl* m_textDvdName = nullptr;
    wxSlider* m_slider = nullptr;
    int m_sliderRange = 0;  // previewed title's whole seconds x 10

    // menus: file, edit, burn, language (holding the language submenu), help
    wxMenu* m_menuFile = nullptr;
    wxMenu* m_menuEdit = nullptr;
    wxMenu* m_menuBurn = nullptr;
    wxMenu* m_menuLanguage = nullptr;
    wxMenu* m_languageSubmenu = nullptr;
    wxMenu* m_menuHelp = nullptr;
    wxMenuBar* m_menuBar = nullptr;

    // pictures: background ("bg.png", "bg_on.png" while the template panel is open),
    // capacity bar, single- and dual-layer marks, gauge column and over-column
    wxBitmap m_background;
    wxBitmap m_capacityBar;
    wxBitmap m_markSingle;
    wxBitmap m_markDual;
    wxBitmap m_gaugeColumn;
    wxBitmap m_gaugeOverColumn;

    // dialogs the window opened; each exists only while in use
    CBurnToolDialog* m_burnFolderDialog = nullptr;
    CBurnIsoDialog* m_burnImageDialog = nullptr;
    CPreferencesDialog* m_preferencesDialog = nullptr;
    CProgressDialog* m_progressDialog = nullptr;
    int m_jobFlag = 0;  // 1 while the progress dialog runs a job started by Burn

    // template panel
    int m_selectedTemplate = -1;
    wxArrayString m_templateNames;   // entry 0 is ""
    wxArrayString m_templateTitles;  // entry 0 is "No Menu"
    bool m_panelOpen = false;
    bool m_templateSelectionGuard = false;
    MenuChoices m_menuChoices;
    wxBitmap m_menuPreview;
    int m_menuViewRect[4] = {0, 0, 0, 0};  // x, y, width, height

    // destination
    wxArrayString m_destinationEntries;
    int m_destinationMode = DST_DRIVE;
    int m_chosenDriveIndex = 0;
    wxString m_shownDestination;  // the list's text as the last choice or refresh left it
    bool m_pathEntry = false;
    // The DVD folder the folder choice or Burn made (empty before a job put a DVD in it):
    // a job that leaves it empty removes it, so no folder is named after a DVD not made.
    std::string m_madeDestination;
    bool m_singleLayer = true;
    // The listed drives' display names and device names, in list order.
    std::vector<std::pair<wxString, std::string>> m_listedDrives;

    wxFont m_aboutFont;
    CDVDCopyWorker* m_discWorker = nullptr;  // owned

    // dragging
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressY = 0;
    // Where a drag began on the screen: the pointer and the window. A window manager may
    // report an undecorated window's own position as 0,0, so the drag follows the pointer
    // on the screen rather than adding up motions relative to a moving window.
    wxPoint m_dragPointerStart;
    wxPoint m_dragWindowStart;

    dvdSimpleProject m_project;

    // inline preview
    bool m_previewRunning = false;
    bool m_previewPaused = false;
    CPlayViewThread* m_previewThread = nullptr;
    int m_playViewRect[4] = {0, 0, 0, 0};  // x, y, width, height
    wxBitmap m_previewFrame;
    bool m_framePending = false;
    bool m_fullRepaint = false;
    // Counts previews; each notice carries the number of the preview that posted it.
    // Changed on the main thread only while no preview thread runs.
    std::atomic<long> m_previewNumber{0};

    double m_totalSize = 0.0;  // thousandths of a GiB

    static const char* const m_sNoMenuTitle;  // "No Menu"
    // The file chooser's filter: label|patterns pairs, "Supported Files" first.
    static const char* const szFilter;

    wxDECLARE_EVENT_TABLE();
};
