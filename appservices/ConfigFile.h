#pragma once
// Opens an INI-style file (config.ini, skin.ini) with the toolkit's file configuration.
// Values are taken literally (no environment-variable expansion). A file that is not
// valid UTF-8 is read and written byte for byte, so saving never drops what it could
// not decode.
#include <memory>
#include <string>

#include <wx/fileconf.h>
#include <wx/string.h>

// The configuration positioned at [section]. Parse problems are not reported. A path that
// is a folder or a FIFO reads as an empty configuration that writes to no file.
std::unique_ptr<wxFileConfig> OpenConfigFile(const wxString& path, const wxString& section);

// The bytes of the file at `path`, as OpenConfigFile reads them: empty for no file, a folder
// or a FIFO.
std::string ReadConfigBytes(const wxString& path);
// A configuration parsed from `bytes` (the contents of an INI-style file, decoded as
// OpenConfigFile decodes them), bound to no file. Parse problems are not reported.
std::unique_ptr<wxFileConfig> ParseConfigBytes(const std::string& bytes);
