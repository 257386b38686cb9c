#pragma once
// Two ways tests drive the main window, each as a person would.
//
// MainWindowDriver drives a started application from outside: pointer clicks at the
// centres of the controls the skin's layout file places, keys, and the GTK file chooser
// answered through its location field. Coordinates of the skin are of the window's
// client area, which lies below the menu bar.
//
// MainDialogDriver drives a CMainDialog living in the test's own process: it acts
// through the window's event handlers (button, menu, list and text events, as the
// toolkit sends them) and reads what the user sees (labels, list rows, enabled states,
// the shown pictures) through the controls' ids. The window keeps its state private;
// what a test must know beyond the screen (the menu choices the Burn job takes, the
// destination handed to the disc worker, the dialogs it opened, whether a preview runs)
// the driver reads as a friend of the window, declared once in MainDialog.h. A friend
// keeps the window's own interface to what the application needs, where a read-only
// accessor per fact would add some thirty members that only tests call; the driver
// names each fact once, and a few stand-ins (a title listed without probing, a job
// marked as shown) say plainly what they put in place of a user's steps.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "ListDataTile.h"
#include "MainDialog.h"
#include "VarnListCtrl.h"
#include "app_session.h"
#include "picture_difference.h"
#include "skin_ini.h"
#include "x_window_messages.h"

class MainWindowDriver {
public:
    MainWindowDriver(const AppSession& session, const std::string& window)
        : m_session(session), m_window(window), m_ini(session.skinIniPath()) {
        const WindowGeometry g = session.Geometry(window);
        m_frame = g;
        // The window is the client area (the skin's size) under the menu bar.
        m_originX = g.x;
        m_originY = g.y + g.height - SkinIniInt(m_ini, "Main", "MainDialog_Height", g.height);
    }

    const std::string& window() const { return m_window; }
    const WindowGeometry& frame() const { return m_frame; }
    SkinBox Box(const std::string& stem, const std::string& section = "Main") const {
        return SkinIniBox(m_ini, section, stem);
    }
    int SkinInt(const std::string& section, const std::string& key) const { return SkinIniInt(m_ini, section, key); }

    // A point of the client area, clicked.
    void ClickAt(int x, int y) const { m_session.Click(m_originX + x, m_originY + y); }
    void ClickControl(const std::string& stem) const {
        const SkinBox box = Box(stem);
        ClickAt(box.centreX(), box.centreY());
    }
    // Waits until the window's event loop answers again (a command it started is done).
    bool Settled(double seconds = 60) const { return WindowAnswers(m_session.display(), m_window, seconds); }

    // One file through Add Files and the file chooser.
    bool AddFile(const std::string& path) const {
        ClickControl("Button_AddFile");
        return m_session.AnswerFileChooser("open", path, 30) && Settled();
    }

    // The template at `row` of the template panel (0 is "no menu"): the panel opens with
    // Templates and lists one cell of the template picture's width and its margins per
    // template, from the panel's left edge.
    bool ChooseTemplate(int row, const std::string& scratch) const {
        const SkinBox panel = Box("ListMenu");
        const wxImage closed = Shown(panel, scratch);
        ClickControl("Button_Template");
        // The click waits for the panel on the screen, as the user's eyes do.
        if (!WaitUntil([&] { return MeanAbsDifference(Shown(panel, scratch), closed) > 10; }, 30) || !Settled())
            return false;
        ClickAt(panel.left + kTemplateCellLeft + kTemplateCellWidth * row, panel.top + kTemplateCellTop);
        return Settled();
    }

    // The destination list's last entry ("An image file...") and the save chooser.
    bool ChooseImageDestination(const std::string& path) const {
        const SkinBox list = Box("ComboBox_Dst");
        ClickAt(list.left + list.width - list.height / 2, list.centreY());
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        m_session.Keys({"End", "Return"});
        return m_session.AnswerFileChooser("Save As", path, 30) && Settled();
    }

    // The folder entry (above the image entry), its folder chooser answered with `parent`:
    // the destination becomes the folder named after the DVD name field inside it. A
    // folder of that name already there asks first; the caller answers.
    bool ChooseFolderDestination(const std::string& parent) const {
        const SkinBox list = Box("ComboBox_Dst");
        ClickAt(list.left + list.width - list.height / 2, list.centreY());
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        m_session.Keys({"End", "Up", "Return"});
        const std::string title = "^Choose the folder for the DVD folder.$";
        const std::vector<std::string> chooser = m_session.WaitForWindows(title, 30);
        if (chooser.empty()) return false;
        m_session.Focus(chooser.front());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The chooser opens on its recent places, where a typed folder is never chosen:
        // the home folder first (alt+Home), then the folder typed in the location field.
        m_session.Keys({"alt+Home"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        m_session.Keys({"ctrl+l", "ctrl+a"});
        m_session.Type(parent);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Its Open button (bottom right) with the pointer: a key's release would reach
        // the question that may follow at once.
        const WindowGeometry g = m_session.Geometry(chooser.front());
        m_session.Click(g.x + g.width - 50, g.y + g.height - 24);
        return WaitUntil([&] { return m_session.VisibleWindows(title).empty(); }, 30);
    }

    // A menu of the menu bar, counted from the right end (0: the last), opened from the
    // first one with the arrow keys, and its item `fromBottom` places above the end.
    void MenuCommand(int menuFromRight, int fromBottom) const {
        m_session.Click(m_frame.x + 18, m_frame.y + 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        for (int i = 0; i <= menuFromRight; ++i) m_session.Keys({"Left"});
        for (int i = 0; i <= fromBottom; ++i) m_session.Keys({"Up"});
        m_session.Keys({"Return"});
    }

    // The picture the screen shows in a box of the client area.
    wxImage Shown(const SkinBox& box, const std::string& scratch) const {
        const std::string crop = std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                                 std::to_string(m_originX + box.left) + "+" + std::to_string(m_originY + box.top);
        if (m_session.OnDisplay({"import", "-window", "root", "-crop", crop, "+repage", scratch}).exitCode != 0)
            return wxImage();
        return wxImage(scratch, wxBITMAP_TYPE_PNG);
    }

private:
    // The template list's icon cells: an 80-pixel picture with the list's margins.
    static constexpr int kTemplateCellLeft = 46;
    static constexpr int kTemplateCellTop = 36;
    static constexpr int kTemplateCellWidth = 88;

    const AppSession& m_session;
    std::string m_window;
    std::string m_ini;
    WindowGeometry m_frame;
    int m_originX = 0, m_originY = 0;
};

class MainDialogDriver {
public:
    explicit MainDialogDriver(CMainDialog* window) : m_window(window) {}
    CMainDialog* window() const { return m_window; }

    // ---- acting: the events the toolkit sends for a user's action ----------------------
    // A click on a button of the window (a wxEVT_BUTTON with the button's id).
    void Click(int id, int integer = 0) const { Send(wxEVT_BUTTON, id, integer); }
    // A menu item chosen.
    void Menu(int id, int integer = 0) const { Send(wxEVT_MENU, id, integer); }
    // Whether the update-UI rules enable the command now.
    bool Enabled(int id) const {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_window);
        m_window->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }
    // The title list's rows, in order, and a click selecting row `index` alone.
    std::vector<wxTreeItemId> Rows() const {
        std::vector<wxTreeItemId> rows;
        wxTreeListCtrl* list = TitleList();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId row = list->GetFirstChild(list->GetRootItem(), cookie); row.IsOk();
             row = list->GetNextChild(list->GetRootItem(), cookie))
            rows.push_back(row);
        return rows;
    }
    void SelectRow(size_t index) const { TitleList()->SelectItem(Rows()[index], wxTreeItemId(), true); }
    // Text typed into the DVD name field.
    void TypeDvdName(const wxString& name) const { Control<wxTextCtrl>(ID_TEXT_DVD_NAME)->SetValue(name); }
    // Entry `index` of the destination list picked: wx 3.2 sends the text change first,
    // then the selection.
    void ChooseDestination(int index) const {
        wxComboBox* list = DestinationList();
        list->SetSelection(index);
        for (wxEventType type : {wxEVT_TEXT, wxEVT_COMBOBOX}) {
            wxCommandEvent event(type, ID_COMBO_DST);
            event.SetEventObject(list);
            event.SetInt(index);
            event.SetString(list->GetValue());
            m_window->GetEventHandler()->ProcessEvent(event);
        }
    }
    // The destination list's "folder" and "image file" entries (its last two).
    int FolderEntry() const { return static_cast<int>(DestinationList()->GetCount()) - 2; }
    int ImageEntry() const { return static_cast<int>(DestinationList()->GetCount()) - 1; }
    // A click on entry `row` of the open template panel, and the entries it marks.
    void ClickTemplate(long row) const {
        TemplateList()->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        TemplateList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    std::vector<long> MarkedTemplates() const {
        std::vector<long> rows;
        for (long i = 0; i < TemplateList()->GetItemCount(); ++i)
            if (TemplateList()->GetItemState(i, wxLIST_STATE_SELECTED)) rows.push_back(i);
        return rows;
    }
    // The template panel opened and the entry of the template file `fileName` (without
    // ".menu") clicked; false when the panel has none.
    bool ChooseTemplateNamed(const wxString& fileName) const {
        Click(ID_BUTTON_TEMPLATE);
        const int row = m_window->m_templateNames.Index(fileName);
        if (row == wxNOT_FOUND) return false;
        TemplateList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        return true;
    }

    // ---- reading what the user sees -------------------------------------------------------
    // A control of the window by its id; null when there is none of that type.
    template <typename T = wxWindow>
    T* Control(int id) const {
        return dynamic_cast<T*>(m_window->FindWindow(id));
    }
    AButton* Button(int id) const { return Control<AButton>(id); }
    // The text of a label or button.
    wxString Label(int id) const {
        wxWindow* control = m_window->FindWindow(id);
        return control ? control->GetLabel() : wxString();
    }
    wxTreeListCtrl* TitleList() const { return Control<wxTreeListCtrl>(ID_TITLE_LIST); }
    // The thumbnails the title list can show; entry 0 is the skin's picture.
    int TitlePictureCount() const { return TitleList()->GetImageList()->GetImageCount(); }
    wxComboBox* DestinationList() const { return Control<wxComboBox>(ID_COMBO_DST); }
    wxString DestinationShown() const { return DestinationList()->GetValue(); }
    wxArrayString DestinationEntries() const { return DestinationList()->GetStrings(); }
    wxString DvdName() const { return Control<wxTextCtrl>(ID_TEXT_DVD_NAME)->GetValue(); }
    VARNHOLT::wxVarnListCtrl* TemplateList() const { return Control<VARNHOLT::wxVarnListCtrl>(ID_TEMPLATE_LIST); }
    // The pictures of the template panel's entries.
    int TemplatePictureCount() const { return TemplateList()->GetImageList(wxIMAGE_LIST_NORMAL)->GetImageCount(); }
    // The two controls without an id of their own: the title bar's maximise button, which
    // has no command, and the caption over the preview.
    AButton* MaximizeButton() const { return m_window->m_buttonMaximize; }
    wxStaticText* PreviewCaption() const { return m_window->m_staticPlayText; }

    // ---- what the window holds beyond the screen ----------------------------------------
    // The destination list's mode (DestinationMode) and the destination the disc worker
    // was handed; the number of drives listed.
    int DestinationMode() const { return m_window->m_destinationMode; }
    CDVDCopyWorker* DiscWorker() const { return m_window->m_discWorker; }
    size_t ListedDriveCount() const { return m_window->m_listedDrives.size(); }
    // The dialogs the window opened, each null unless open.
    CProgressDialog* ProgressDialog() const { return m_window->m_progressDialog; }
    CBurnToolDialog* BurnFolderDialog() const { return m_window->m_burnFolderDialog; }
    CBurnIsoDialog* BurnImageDialog() const { return m_window->m_burnImageDialog; }
    CPreferencesDialog* PreferencesDialog() const { return m_window->m_preferencesDialog; }
    // The menu choices a Burn takes, and the template entry chosen last (-1: none yet).
    const MenuChoices& Choices() const { return m_window->m_menuChoices; }
    int ChosenTemplate() const { return m_window->m_selectedTemplate; }
    bool TemplatePanelOpen() const { return m_window->m_panelOpen; }
    // The titles the panel's entries are made from ("No Menu" first) and the template
    // files' names aligned with them ("" for "No Menu").
    const wxArrayString& TemplateTitles() const { return m_window->m_templateTitles; }
    const wxArrayString& TemplateNames() const { return m_window->m_templateNames; }
    // The menu preview the window paints, and its rectangle.
    const wxBitmap& MenuPreview() const { return m_window->m_menuPreview; }
    wxRect MenuPreviewRect() const { return RectOf(m_window->m_menuViewRect); }
    // The inline preview: running, paused, the row it shows, the frame painted last, the
    // slider's range (whole seconds x 10) and the picture's rectangle.
    bool PreviewRunning() const { return m_window->m_previewRunning; }
    bool PreviewPaused() const { return m_window->m_previewPaused; }
    wxTreeItemId PreviewedRow() const { return m_window->m_previewedRow; }
    const wxBitmap& PreviewFrame() const { return m_window->m_previewFrame; }
    int SliderRange() const { return m_window->m_sliderRange; }
    wxRect PreviewRect() const { return RectOf(m_window->m_playViewRect); }
    // The skin's pictures the window draws with.
    const wxBitmap& Background() const { return m_window->m_background; }
    const wxBitmap& CapacityBar() const { return m_window->m_capacityBar; }
    const wxFont& AboutFont() const { return m_window->m_aboutFont; }
    // What the last Burn (or SetParameters) put into the project.
    const dvdSimpleProject& Project() const { return m_window->m_project; }

    // ---- stand-ins for a user's longer steps ----------------------------------------------
    // A probed title listed as the add command lists it, without its thumbnail.
    void ListTitle(TitleFile* title, const wxString& path, const wxString& label, _VIDEO_QUALITY quality) const {
        wxTreeListCtrl* list = TitleList();
        const wxTreeItemId row = list->AppendItem(list->GetRootItem(), wxString::FromUTF8(title->displayName.c_str()));
        list->SetItemText(row, 5, path);
        list->SetItemLabelText(row, label);
        list->SetItemData(row, new ListDataTile(title));
        m_window->m_totalSize += CMainDialog::CalcGByteSize(dvdSimpleProject::CaculateTitleSize(quality, title));
    }
    // The listed titles' total size, in thousandths of a GiB, as if titles of that size
    // were listed.
    void SetTitlesSize(double thousandths) const { m_window->m_totalSize = thousandths; }
    // The menu choices as the menu editor's OK leaves them.
    void SetChoices(const MenuChoices& choices) const { m_window->m_menuChoices = choices; }
    // Whether the progress dialog shows a job Burn started (the close chain asks it then).
    void MarkBurnJobShown(bool shown) const { m_window->m_jobFlag = shown ? 1 : 0; }
    // A burn-folder dialog made by the test taken as the window's own (null: none).
    void SetBurnFolderDialog(CBurnToolDialog* dialog) const { m_window->m_burnFolderDialog = dialog; }
    // The preview's last frame forgotten, so that the next one can be waited for.
    void ForgetPreviewFrame() const { m_window->m_previewFrame = wxBitmap(); }

private:
    void Send(wxEventType type, int id, int integer) const {
        wxCommandEvent event(type, id);
        event.SetInt(integer);
        m_window->GetEventHandler()->ProcessEvent(event);
    }
    static wxRect RectOf(const int (&r)[4]) { return wxRect(r[0], r[1], r[2], r[3]); }

    CMainDialog* m_window;
};
