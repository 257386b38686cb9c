#pragma once
// Plays an authored DVD through libdvdnav, the navigation library software players use,
// the way a viewer does with a remote control: power on, press the menu buttons, turn the
// pages, press MENU, Escape, the title-menu and chapter-menu keys during a title, and let
// every title play to its end.
//
// The findings come back as lines a test compares with what the build intended:
//   "power on: page 1"                 or "power on: title 1"
//   "page 1 button 2: title 2"         a menu button and where it leads
//   "title 1 key root: page 1"         a key pressed while the title plays ("no menu" when
//                                      the player refuses the key)
//   "after title 3: page 1"            where the disc goes once the title has ended
//   "title 1 chapters: 0.0 60.0"       the chapters' starts in seconds, then the length:
//   "title 1 length: 180.1"
// Places are "page N" (the main menu's Nth chain), "title N", "title set menu", "stopped",
// or "lost" when the player settles nowhere within a bounded number of blocks.
//
// The session runs in a child process: a player that loops inside the library (as a menu
// chain that jumps to itself makes it do) shows up as "lost" in the last line instead of
// stopping the test run. The child's processor time is limited; no clock is read.
#include <string>
#include <vector>

struct DvdRemoteSession {
    bool finished = false;            // the child ran to its end
    std::vector<std::string> lines;   // the findings, in the order above
    std::string Joined() const;
    bool Has(const std::string& line) const;
    // The chapters' starts of `title` from its "chapters" line; empty when there is none.
    std::vector<double> ChapterStarts(int title) const;
    double TitleLength(int title) const;  // from the "length" line, -1 without one
};

// `folder` holds VIDEO_TS (or is an ISO image). `titles` is how many titles the disc has.
DvdRemoteSession PlayDiscWithRemote(const std::string& folder, int titles);

// The lines every disc we build shows for `titles` titles played in a row: with a menu,
// MENU, Escape, the title-menu and the chapter-menu keys during any title lead to the
// first page, each title goes on to the next and the last back to the first page; without
// a menu those keys leave the title playing (the title-menu key starts the disc again),
// and the last title starts the disc again.
std::vector<std::string> KeysAndEndsAsBuilt(int titles, bool menu);
