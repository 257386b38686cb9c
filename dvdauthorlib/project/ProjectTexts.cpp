/*
 * Looks up a numbered language text and fills its conversions, returning UTF-8.
 */
#include "ProjectTexts.h"

#include "Language.h"

std::string ProjectText(unsigned long number, const std::vector<wxString>& arguments) {
    if (!g_language) return std::string();
    return LangFormatList(LangText(number), arguments).utf8_string();
}
