#pragma once
// Reads an authored DVD-Video folder back through libdvdread, for tests that check what
// the build made.
#include <cstdint>
#include <string>
#include <vector>

#include "dvd_commands.h"

struct DvdButton {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // as stored: the last column and row are inside
    uint8_t command[8] = {0};
    std::string CommandHex() const;
    std::string Command() const { return DescribeDvdCommand(command); }  // see dvd_commands.h
};

// One program chain of the main (VMGM) menu.
struct DvdMenuChain {
    double seconds = 0;
    int cells = 0;
    DvdCommandList pre;
    DvdCommandList post;
    std::vector<DvdButton> buttons;  // of the chain's first navigation pack
};

struct DvdTitle {
    double seconds = 0;   // the title's first program chain's playing time
    int chapters = 0;
    int cells = 0;
    bool pal = false;     // else NTSC
    bool wide = false;    // 16:9, else 4:3
    int width = 0;
    int height = 0;
    int audioStreams = 0;
    bool ac3 = false;     // the first audio stream is AC-3
    DvdCommandList post;  // what follows the title's last cell
};

struct DvdContents {
    bool ok = false;
    std::string error;
    std::vector<DvdTitle> titles;
    int menuChains = 0;  // program chains of the main (VMGM) menu
    std::vector<DvdMenuChain> menus;  // those chains, in order
    DvdCommandList firstPlay;         // the commands the disc starts with
    std::vector<DvdButton> firstMenuButtons;  // menus[0].buttons
    std::string volumeId;  // an image's ISO 9660 volume identifier, trailing blanks cut
};

// `folder` holds VIDEO_TS (or is an ISO image).
DvdContents ReadDvd(const std::string& folder);

// Copies the main (VMGM) menu's VOB data of `folder` (a VIDEO_TS folder's parent or an ISO
// image) into the file `out`, so that a decoder can show the menu's pictures.
bool CopyMainMenuVob(const std::string& folder, const std::string& out);

// Copies the VOB data of title `title` (from 1) of `folder`, its first program chain's
// cells in order, into the file `out`, so that a decoder can show that title's pictures.
bool CopyTitleVob(const std::string& folder, int title, const std::string& out);
