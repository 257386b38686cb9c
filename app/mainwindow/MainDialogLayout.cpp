// The main window's layout: every control's place, size and pictures, the window's size
// and outline all come from section "Main" of the current skin's layout file.
#include "MainDialog.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AButton.h"
#include "AppInfo.h"
#include "AppPref.h"
#include "Language.h"
#include "MainDialogSkin.h"
#include "MainDialogTexts.h"
#include "PngBitmap.h"
#include "Skin.h"
#include "VarnListCtrl.h"

// The translated text with this number; every label and menu item below goes through it, so each
// one follows the current language.
static wxString Text(unsigned long number) { return LangText(number); }

// Shows the button once its pictures are set. ShowPlayButton calls this again on the same button
// to swap between the play and pause sets.
void CMainDialog::LoadButtons(AButton* button, wxString normal, wxString hover, wxString down, wxString disabled) {
    button->SetImages(normal, hover, down, disabled);
    button->Show();
}

// An image button at its skin place with the four pictures of `base`.
static AButton* MakeImageButton(CMainDialog* window, int id, const wxRect& place, const wxString& base) {
    auto* button = new AButton(window, id, place.GetPosition(), place.GetSize(), true, nullptr);
    // For base "Del" the pictures are Del-normal.png, Del-hover.png, Del-down.png and
    // Del-disable.png.
    window->LoadButtons(button, SkinPicturePath(base + "-normal.png"), SkinPicturePath(base + "-hover.png"),
                        SkinPicturePath(base + "-down.png"), SkinPicturePath(base + "-disable.png"));
    return button;
}

// The skin puts a label's box right against the control that shows its value: a
// translation as wide as the box ("メニュー:") would run into the value. The value starts a
// blank's width after the label's text at the least, keeping its right edge.
static void KeepGapAfterLabel(wxStaticText* label, wxWindow* value, const wxRect& place) {
    // The DC is used only for measuring, in the label's own font, so the width matches the drawn
    // text.
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    // For example, a label at x 40 whose text plus a blank measures 70 ends at 110.
    const int textEnd = label->GetPosition().x + dc.GetTextExtent(label->GetLabel() + " ").x;
    // With place.x 100 and width 100 (right edge 199), left is min(max(100, 110), 199) = 110. A
    // label running past the right edge clamps left to 199.
    const int left = std::min(std::max(place.x, textEnd), place.GetRight());
    // GetRight is x + width - 1, so the + 1 gives back the width: 199 + 1 - 110 = 90 in the
    // example.
    value->SetSize(left, place.y, place.GetRight() + 1 - left, place.height);
}

void CMainDialog::Init_Contorl() {
    // Every SkinKey, ControlRect and TitleBarRect below reads g_skinInfo, so it is made first.
    // Without a skin manager it is made with an empty skin name.
    g_skinInfo = new CSkinInfo(g_skinMgr ? g_skinMgr->m_currentSkin : wxString());

    // The gauge pictures drawn by SetSizeProgress: the bar, the two disc-size marks (the mark's
    // width sets the scale), and the normal and over-capacity columns.
    m_capacityBar = LoadSkinPicture("capacity.png");
    m_markSingle = LoadSkinPicture("4700.png");
    m_markDual = LoadSkinPicture("8500.png");
    m_gaugeColumn = LoadSkinPicture("capacity_nor.png");
    m_gaugeOverColumn = LoadSkinPicture("capacity_over.png");

    // A missing key gives 0 here, as it does for the other placement keys read with default 0.
    SetClientSize(SkinKey("MainDialog_Width", 0), SkinKey("MainDialog_Height", 0));

    // A control whose keys are missing lands at 0,0 with the size 420 x 306.
    const wxRect list = ControlRect("ListCtrl");
    RecreateList(list.x, list.y, list.width, list.height);

    m_buttonDelete = MakeImageButton(this, ID_BUTTON_DELETE, ControlRect("Button_Delete"), "Del");
    m_buttonClear = MakeImageButton(this, ID_BUTTON_CLEAR, ControlRect("Button_Clear"), "Clear");
    m_buttonUp = MakeImageButton(this, ID_BUTTON_UP, ControlRect("Button_Up"), "up");
    m_buttonDown = MakeImageButton(this, ID_BUTTON_DOWN, ControlRect("Button_Down"), "Down");
    m_buttonAddFile = MakeImageButton(this, ID_BUTTON_ADD_FILE, ControlRect("Button_AddFile"), "Add");
    m_buttonBurn = MakeImageButton(this, ID_BUTTON_BURN, ControlRect("Button_Burn"), "burn");
    m_buttonNormalView = MakeImageButton(this, ID_BUTTON_NORMAL_VIEW, ControlRect("Button_Model"), "NormalView");
    // Of the two view buttons, only the normal-view one starts pushed down.
    m_buttonNormalView->PushDown();
    m_buttonFileView = MakeImageButton(this, ID_BUTTON_FILE_VIEW, ControlRect("Button_FileModel"), "FileView");

    const wxRect dst = ControlRect("Static_Dst");
    m_staticDst =
        new wxStaticText(this, ID_STATIC_DST, Text(MainText::DESTINATION), dst.GetPosition(), dst.GetSize(), 0);
    const wxRect dvdName = ControlRect("Static_DVDName");
    m_staticDvdName = new wxStaticText(this, ID_STATIC_DVD_NAME, Text(MainText::DVD_NAME), dvdName.GetPosition(),
                                       dvdName.GetSize(), 0);
    // Cleared first, so a second call does not add the three entries again. The entries are, in
    // order, the empty one, the folder one and the image one.
    m_destinationEntries.Clear();
    m_destinationEntries.Add(wxEmptyString);
    m_destinationEntries.Add(Text(MainText::FOLDER_ENTRY));
    m_destinationEntries.Add(Text(MainText::IMAGE_ENTRY));
    const wxRect dstBox = ControlRect("ComboBox_Dst");
    m_comboDst = new wxComboBox(this, ID_COMBO_DST, wxEmptyString, dstBox.GetPosition(), dstBox.GetSize(),
                                m_destinationEntries, wxCB_DROPDOWN | wxCB_READONLY);
    const wxString sizes[] = {"D5 4.7G", "D9 8.5G"};
    const wxRect sizeBox = ControlRect("ComboBox_Size");
    // The count 2 must match the sizes array. The first size is shown at start.
    m_comboSize = new wxComboBox(this, ID_COMBO_SIZE, sizes[0], sizeBox.GetPosition(), sizeBox.GetSize(), 2, sizes,
                                 wxCB_DROPDOWN | wxCB_READONLY);
    const wxRect nameField = ControlRect("Text_DVDName");
    m_textDvdName = new wxTextCtrl(this, ID_TEXT_DVD_NAME, "My DVD", nameField.GetPosition(), nameField.GetSize(), 0);

    const wxRect menu = ControlRect("Static_Menu");
    m_staticMenu = new wxStaticText(this, ID_STATIC_MENU, Text(MainText::MENU), menu.GetPosition(), menu.GetSize(), 0);
    const wxRect playText = ControlRect("Static_PlayText");
    m_staticPlayText =
        new wxStaticText(this, wxID_ANY, Text(MainText::PREVIEW), playText.GetPosition(), playText.GetSize(), 0);
    const wxRect menuText = ControlRect("Static_MenuText");
    // Starts with the same text that FillTemplateList gives template entry 0, the no-menu choice.
    m_staticMenuText = new wxStaticText(this, ID_STATIC_MENU_TEXT, m_sNoMenuTitle, menuText.GetPosition(),
                                        menuText.GetSize(), 0);
    m_buttonMenuEdit = MakeImageButton(this, ID_BUTTON_MENU_EDIT, ControlRect("Button_MenuEdit"), "Edit-Menu");
    m_buttonMenuEdit->SetLabel(Text(MainText::EDIT_MENU));
    // The label's place inside the button, from the skin, with 0,0 when the keys are missing.
    m_buttonMenuEdit->SetFontPos(SkinKey("ButtonMenu_FontPos_X", 0), SkinKey("ButtonMenu_FontPos_Y", 0));
    m_buttonTemplate = MakeImageButton(this, ID_BUTTON_TEMPLATE, ControlRect("Button_Template"), "Menu-Temp");
    m_buttonTemplate->SetLabel(Text(MainText::TEMPLATES));
    m_buttonTemplate->SetFontPos(SkinKey("ButtonTempMenu_FontPos_X", 0), SkinKey("ButtonTempMenu_FontPos_Y", 0));

    const wxRect slider = ControlRect("Slider");
    // Range 0 to 100 only until OnPlayView sets ten steps per second of the title.
    m_slider = new wxSlider(this, ID_SLIDER, 0, 0, 100, slider.GetPosition(), slider.GetSize(), wxSL_HORIZONTAL);
    m_buttonStartView = MakeImageButton(this, ID_BUTTON_START_VIEW, ControlRect("Button_StartView"), "play");
    m_buttonStopView = MakeImageButton(this, ID_BUTTON_STOP_VIEW, ControlRect("Button_StopView"), "stop");
    m_buttonStartView->Enable(false);
    m_buttonStopView->Enable(false);
    m_buttonPrevious = MakeImageButton(this, ID_BUTTON_PREVIOUS, ControlRect("Button_Previous"), "previous");
    m_buttonNext = MakeImageButton(this, ID_BUTTON_NEXT, ControlRect("Button_Next"), "next");
    const wxRect time = ControlRect("Static_MedieTime");
    m_staticMediaTime = new wxStaticText(this, ID_STATIC_MEDIA_TIME, "00:00:00", time.GetPosition(), time.GetSize(), 0);
    // Runs after both the translated label and its value control exist, because it measures the
    // label's text and moves the value. ReSetCortlPos repeats these three calls.
    KeepGapAfterLabel(m_staticDst, m_comboDst, ControlRect("ComboBox_Dst"));
    KeepGapAfterLabel(m_staticDvdName, m_textDvdName, ControlRect("Text_DVDName"));
    KeepGapAfterLabel(m_staticMenu, m_staticMenuText, ControlRect("Static_MenuText"));

    // Must come before ApplyOutline: MenuBarHeight is 0 until m_menuBar exists, and the outline
    // would then not be moved below the bar.
    BuildMenus();
    // On this toolkit the menu bar takes its strip from the client area: size the skinned
    // area again below it.
    SetClientSize(SkinKey("MainDialog_Width", 0), SkinKey("MainDialog_Height", 0));
    m_aboutFont = SkinFont("PopUp", wxEmptyString, 80);
    // bg.png becomes the background and sets the window's outline. OnSelectTemplateMenu switches
    // to bg_on.png while the template panel is open.
    ApplyOutline("bg.png");

    // The title-bar places use TitleBarRect, with its lower-case key endings and its own defaults.
    m_buttonClose = MakeImageButton(this, ID_BUTTON_CLOSE, TitleBarRect("closebutton"), "close");
    m_buttonMinimize = MakeImageButton(this, ID_BUTTON_MINIMIZE, TitleBarRect("minbutton"), "minimize");
    const wxRect maxPlace = TitleBarRect("maxbutton");
    // Has no id of its own, and it gets the minimize button's disabled picture in all four states,
    // so it always looks inactive.
    m_buttonMaximize = new AButton(this, wxID_ANY, maxPlace.GetPosition(), maxPlace.GetSize(), true, nullptr);
    const wxString inactive = SkinPicturePath("minimize-disable.png");
    LoadButtons(m_buttonMaximize, inactive, inactive, inactive, inactive);

    const wxRect panel = TitleBarRect("ListMenu");
    // The template panel, in icon mode. FillTemplateList fills it and hides it.
    m_templateList = new VARNHOLT::wxVarnListCtrl(this, ID_TEMPLATE_LIST, panel.GetPosition(), panel.GetSize(),
                                                  wxLC_ICON, wxDefaultValidator, "ListCtrl");
    // Indices 0 to 3 are left, top, width and height; the keys are spelled "heigth". DrawWindow
    // and FittedMenuPreview read this array.
    m_menuViewRect[0] = SkinKey("MenuViewWindow_left", 300);
    m_menuViewRect[1] = SkinKey("MenuViewWindow_top", 365);
    m_menuViewRect[2] = SkinKey("MenuViewWindow_width", 365);
    m_menuViewRect[3] = SkinKey("MenuViewWindow_heigth", 365);
    // Needs m_templateList and m_sNoMenuTitle set, because entry 0 uses that title.
    FillTemplateList();

    m_titleImages = new wxImageList(40, 30, true);
    // FittedBitmap gives a blank 40 x 30 picture when cuted.png is missing, so image 0 always
    // exists.
    m_titleImages->Add(FittedBitmap(LoadSkinImage("cuted.png"), 40, 30));
    m_titleList->SetImageList(m_titleImages);

    // The width and height are also the frame size passed to CPlayViewThread in StartPreview.
    m_playViewRect[0] = SkinKey("PlayViewWindow_left", 0);
    m_playViewRect[1] = SkinKey("PlayViewWindow_top", 0);
    m_playViewRect[2] = SkinKey("PlayViewWindow_width", 420);
    m_playViewRect[3] = SkinKey("PlayViewWindow_heigth", 306);

    m_menuPreview = wxBitmap();
    // The no-menu picture is loaded only when the preview area has a positive size. It is scaled
    // to exactly that size, whatever its proportions. Without g_pref the path is empty,
    // LoadAnyImage returns an invalid picture, and the preview stays empty.
    if (m_menuViewRect[2] > 0 && m_menuViewRect[3] > 0) {
        const wxImage none = LoadAnyImage(g_pref ? g_pref->GetAppMenuTplDir() + "/menus/000_nonemenu.jpg" : wxString());
        if (none.IsOk()) m_menuPreview = wxBitmap(none.Scale(m_menuViewRect[2], m_menuViewRect[3], wxIMAGE_QUALITY_HIGH));
    }
}

void CMainDialog::BuildMenus() {
    m_menuFile = new wxMenu;
    m_menuFile->Append(ID_MENU_ADD_FILE, Text(MainText::ADD_FILES));
    m_menuFile->Append(ID_MENU_ADD_FOLDER, Text(MainText::ADD_FOLDER));
    // Desktop applications on this system end the first menu with Quit; it makes the same
    // close request as the window's own close button.
    m_menuFile->AppendSeparator();
    m_menuFile->Append(wxID_EXIT, Text(QUIT_TEXT));

    m_menuEdit = new wxMenu;
    m_menuEdit->Append(ID_MENU_UP, Text(MainText::MOVE_UP));
    m_menuEdit->Append(ID_MENU_DOWN, Text(MainText::MOVE_DOWN));
    m_menuEdit->AppendSeparator();
    m_menuEdit->Append(ID_MENU_REMOVE, Text(MainText::REMOVE));
    m_menuEdit->Append(ID_MENU_CLEAR, Text(MainText::REMOVE_ALL));
    m_menuEdit->AppendSeparator();
    m_menuEdit->Append(ID_MENU_SELECT_ALL, Text(MainText::SELECT_ALL));
    m_menuEdit->Append(ID_MENU_INVERT, Text(MainText::INVERT_SELECTION));

    m_menuBurn = new wxMenu;
    m_menuBurn->Append(ID_MENU_BURN, Text(MainText::BURN));
    m_menuBurn->AppendSeparator();
    m_menuBurn->Append(ID_MENU_BURN_ISO, Text(MainText::BURN_IMAGE));
    m_menuBurn->Append(ID_MENU_BURN_FOLDER, Text(MainText::BURN_FOLDER));

    // One check item per language, with id 20054 + index: index 0 gets 20054 and index 9 gets
    // 20063. An item is checked when its name equals the "language" value stored in "DVDConfig".
    m_languageSubmenu = new wxMenu;
    const wxString current = g_pref ? g_pref->GetString("language", "DVDConfig", wxEmptyString) : wxString();
    if (g_language) {
        for (size_t i = 0; i < g_language->m_languages.size(); ++i) {
            const wxString name = g_language->GetLanguageString(i);
            m_languageSubmenu->AppendCheckItem(ID_LANGUAGE_FIRST_ITEM + static_cast<int>(i), name);
            m_languageSubmenu->Check(ID_LANGUAGE_FIRST_ITEM + static_cast<int>(i), name == current);
        }
    }
    m_menuLanguage = new wxMenu;
    // The language submenu hangs under one item of the Options menu.
    m_menuLanguage->Append(ID_MENU_LANGUAGE, Text(MainText::LANGUAGE), m_languageSubmenu);

    m_menuHelp = new wxMenu;
    m_menuHelp->Append(ID_MENU_HELP, Text(MainText::HELP));
    m_menuHelp->AppendSeparator();
    m_menuHelp->Append(ID_MENU_FEEDBACK, Text(MainText::FEEDBACK));
    // The toolkit's standard ids, not ones from MainDialogIds.
    m_menuHelp->Append(wxID_PREFERENCES, Text(PREFERENCES_TEXT));
    m_menuHelp->Append(wxID_ABOUT, AboutItemText());

    m_menuBar = new wxMenuBar;
    m_menuBar->Append(m_menuFile, Text(MainText::FILE_MENU));
    m_menuBar->Append(m_menuEdit, Text(MainText::EDIT));
    m_menuBar->Append(m_menuBurn, Text(MainText::BURN_MENU));
    m_menuBar->Append(m_menuLanguage, Text(MainText::OPTIONS_MENU));
    m_menuBar->Append(m_menuHelp, Text(MainText::HELP));
    // From here on, MenuBarHeight reports the bar's height.
    SetMenuBar(m_menuBar);
}

// Places the controls again from the current skin's keys, and re-sets the destination and
// disc-name labels in the current language. The menu label's text is only resized, not re-set.
void CMainDialog::ReSetCortlPos() {
    AButton* const moved[] = {m_buttonDelete, m_buttonClear, m_buttonUp, m_buttonDown,
                              m_buttonAddFile, m_buttonBurn, m_buttonNormalView, m_buttonFileView};
    const char* const stems[] = {"Button_Delete", "Button_Clear", "Button_Up", "Button_Down",
                                 "Button_AddFile", "Button_Burn", "Button_Model", "Button_FileModel"};
    // The two arrays are parallel: button i moves to the position of stems[i], and its size is
    // kept. A new entry must go into both arrays at the same index.
    for (size_t i = 0; i < sizeof moved / sizeof moved[0]; ++i) moved[i]->Move(ControlRect(stems[i]).GetPosition());

    m_staticDst->SetSize(ControlRect("Static_Dst"));
    m_staticDst->SetLabel(Text(MainText::DESTINATION));
    m_staticDvdName->SetSize(ControlRect("Static_DVDName"));
    m_staticDvdName->SetLabel(Text(MainText::DVD_NAME));

    m_comboDst->SetSize(ControlRect("ComboBox_Dst"));
    m_comboSize->SetSize(ControlRect("ComboBox_Size"));
    m_textDvdName->SetSize(ControlRect("Text_DVDName"));
    m_staticMenu->SetSize(ControlRect("Static_Menu"));
    m_staticPlayText->SetSize(ControlRect("Static_PlayText"));
    m_staticMenuText->SetSize(ControlRect("Static_MenuText"));
    // Must follow the SetLabel calls, since the gap is measured from the label's new text. It also
    // overrides the full-width SetSize just made on each value control.
    KeepGapAfterLabel(m_staticDst, m_comboDst, ControlRect("ComboBox_Dst"));
    KeepGapAfterLabel(m_staticDvdName, m_textDvdName, ControlRect("Text_DVDName"));
    KeepGapAfterLabel(m_staticMenu, m_staticMenuText, ControlRect("Static_MenuText"));

    m_buttonMenuEdit->SetSize(ControlRect("Button_MenuEdit"));
    m_buttonMenuEdit->SetFontPos(SkinKey("ButtonMenu_FontPos_X", 0), SkinKey("ButtonMenu_FontPos_Y", 0));
    m_buttonTemplate->SetSize(ControlRect("Button_Template"));
    m_buttonTemplate->SetFontPos(SkinKey("ButtonTempMenu_FontPos_X", 0), SkinKey("ButtonTempMenu_FontPos_Y", 0));

    // These controls are only moved; their sizes stay as made in Init_Contorl.
    m_slider->Move(ControlRect("Slider").GetPosition());
    m_buttonStartView->Move(ControlRect("Button_StartView").GetPosition());
    m_buttonStopView->Move(ControlRect("Button_StopView").GetPosition());
    m_buttonPrevious->Move(ControlRect("Button_Previous").GetPosition());
    m_buttonNext->Move(ControlRect("Button_Next").GetPosition());
    m_staticMediaTime->Move(ControlRect("Static_MedieTime").GetPosition());

    // Six columns, with widths from ListCtrl_Column_Width_0 to ListCtrl_Column_Width_5 and a
    // default of 420 each.
    for (int column = 0; column < 6; ++column)
        m_titleList->SetColumnWidth(column, SkinKey(wxString::Format("ListCtrl_Column_Width_%d", column), 420));
}
