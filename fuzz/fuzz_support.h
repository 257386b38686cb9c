#pragma once
// Shared set-up for the fuzz targets: wxWidgets' base library without a display, and a
// scratch folder that lives as long as the process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Inputs that feed a reader several values hold them as pieces joined by this line, so
// the seeds stay readable and a mutation can add or drop a piece.
constexpr const char kFuzzPieceSeparator[] = "\n--piece--\n";
std::vector<std::string> FuzzSplitPieces(const uint8_t* data, size_t size);
// Piece `index`, or an empty text when there are fewer pieces.
inline const std::string& FuzzPiece(const std::vector<std::string>& pieces, size_t index) {
    static const std::string none;
    return index < pieces.size() ? pieces[index] : none;
}
