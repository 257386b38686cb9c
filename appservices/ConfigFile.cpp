#include "ConfigFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>

#include "PlainFile.h"
#include "TextConversion.h"

static const wxMBConv& ConvFor(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (platform::IsValidUTF8(bytes.data(), bytes.size())) return wxConvUTF8;
    return wxConvISO8859_1;
}

std::unique_ptr<wxFileConfig> OpenConfigFile(const wxString& path, const wxString& section) {
    wxLogNull quiet;
    if (!UsableAsPlainFile(path.utf8_string())) {
        // An empty configuration bound to no file: reads give the defaults and nothing
        // is ever written in place of the folder or FIFO.
        wxMemoryInputStream nothing("", 0);
        auto config = std::make_unique<wxFileConfig>(nothing, wxConvUTF8);
        config->SetExpandEnvVars(false);
        config->SetPath("/" + section);
        return config;
    }
    // The toolkit asserts on lines such as "=value"; a damaged file is the user's data,
    // not a programming error. Config files are parsed on the main thread only.
    wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
    auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                                 wxCONFIG_USE_LOCAL_FILE, ConvFor(path));
    wxSetAssertHandler(previous);
    config->SetExpandEnvVars(false);
    config->SetPath("/" + section);
    return config;
}
