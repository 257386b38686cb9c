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
};
