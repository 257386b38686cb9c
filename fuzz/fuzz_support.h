#pragma once
// Shared set-up for the fuzz targets: wxWidgets' base library without a display, and a
// scratch folder that lives as long as the process.
#include <string>

#include <wx/app.h>
#include <wx/init.h>

inline void FuzzInitToolkit() {
    static bool done = false;
    if (done) return;
    done = true;
    wxApp::SetInstance(new wxAppConsole);
    static wxInitializer init;
    wxSetAssertHandler(nullptr);
}

// A folder under /tmp for this fuzzing process.
const std::string& FuzzScratchFolder();
void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);
