#include "ConfigFile.h"

#include <fstream>
#include <sstream>
#include <string>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>

#include "PlainFile.h"
#include "TextConversion.h"

static const wxMBConv& ConvFor(const std::string& bytes) {
    if (platform::IsValidUTF8(bytes.data(), bytes.size())) return wxConvUTF8;
    return wxConvISO8859_1;
}

static std::string FileBytes(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadConfigBytes(const wxString& path) {
    if (!UsableAsPlainFile(path.utf8_string())) return std::string();
    return FileBytes(path);
}

std::unique_ptr<wxFileConfig> ParseConfigBytes(const std::string& bytes) {
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // As for a file: a damaged line is the user's data, not a programming error.
    wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
    auto config = std::make_unique<wxFileConfig>(in, ConvFor(bytes));
    wxSetAssertHandler(previous);
    config->SetExpandEnvVars(false);
    return config;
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
                                                 wxCONFIG_USE_LOCAL_FILE, ConvFor(FileBytes(path)));
    wxSetAssertHandler(previous);
    config->SetExpandEnvVars(false);
    config->SetPath("/" + section);
    return config;
}
