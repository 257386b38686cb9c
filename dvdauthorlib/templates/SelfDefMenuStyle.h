#pragma once
// The user's menu style, handed by the project to the template loader: it overrides
// the template's title font size and colour and its background picture.
#include <cstdint>

struct SELFDEF_MENU_STYLE {
    bool customFont = false;
    bool customBackground = false;
    int fontSize = 60;
    uint32_t fontColour = 0xFFFFFF; /* 0x00BBGGRR */
    char backgroundPath[1284] = {0};
};
