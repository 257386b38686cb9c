// Skin layout files: any bytes must give a value or the caller's default.
#include <cstdint>

#include "Skin.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitToolkit();
    const std::string folder = FuzzScratchFolder() + "/skin";
    FuzzWriteFile(folder + "/skin.ini", data, size);
    CSkinInfo skin(wxString::FromUTF8(folder));
    skin.GetName();
    skin.GetInt("MainDialog_Width", 1, "");
    skin.GetInt("AboutDlgSizeW", 2, "PopUp");
    return 0;
}
