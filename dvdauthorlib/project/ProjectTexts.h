#pragma once
// Language texts of a build by number, as UTF-8, with their "%s"/"%d" conversions filled
// in order. An absent language table gives empty texts.
#include <string>
#include <vector>

#include <wx/string.h>

std::string ProjectText(unsigned long number, const std::vector<wxString>& arguments = {});

enum ProjectTextNumber : unsigned long {
    TEXT_TASK_MENUS = 30133,
    TEXT_SUBTASK_MENU_PAGE = 30134,    // page, pages
    TEXT_TASK_CONVERSION = 30135,
    TEXT_SUBTASK_TITLE = 30136,        // title, titles
    TEXT_ASK_SOURCE_MISSING = 30137,   // source path; retry/ignore/cancel
    TEXT_ASK_CONVERSION_FAILED = 30138,  // source path; yes skips the title
    TEXT_ASK_NO_SPACE = 30139,         // DVD folder, MiB needed; yes measures again
    TEXT_TASK_AUTHORING = 30140,
    // What failed, for the failed state and the message list.
    TEXT_FAILED_CONVERSION = 30307,   // title
    TEXT_FAILED_MULTIPLEX = 30308,    // title
    TEXT_FAILED_MENU_PAGE = 30309,    // page
    TEXT_FAILED_TEMPLATE = 30310,     // template path
    TEXT_FAILED_AUTHORING = 30311,    // DVD folder
    TEXT_FAILED_WRITE = 30312,        // file
    TEXT_FAILED_NO_SPACE = 30313,     // DVD folder
    TEXT_FAILED_SOURCE = 30314,       // source path
    TEXT_FAILED_BACKGROUND = 30316,   // picture path
    // Told at the end of a build that went on.
    TEXT_WARN_SHORT_TITLE = 30318,    // title, its length on the DVD, the length its file lists
    // Why it failed, when a write found no room.
    TEXT_DISK_FULL = 30320,           // a folder on the full disk
};
