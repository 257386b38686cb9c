#pragma once
// The user's menu choices: kept by the main window, edited by the menu editor and handed
// to the project when a burn starts. A plain value; GUI thread only.
#include <cstdint>

#include <wx/string.h>

struct MenuChoices {
    bool templateChosen = false;  // false: the disc gets no menu
    wxString templatePath;        // <MenuTplDir>/menus/<file name>.menu with a template
    bool musicOn = false;
    wxString musicPath;           // meaningful while musicOn
    bool backgroundOn = false;
    wxString backgroundPath;      // meaningful while backgroundOn
    bool titleColourOn = false;
    uint32_t titleColour = 0;     // 0x00BBGGRR, meaningful while titleColourOn
    wxString titleText;
};
