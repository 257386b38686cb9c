// Menu templates through both stores and the template model. An input that starts like a
// zip archive is a ".menu" file as such; any other input is a template folder: piece 0
// is "Menu.xml", each further piece a file whose first line is its name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/image.h>

#include "CxImage.h"
#include "MemFileSystem.h"
#include "MenuTpl.h"
#include "fuzz_support.h"

namespace {

// Only plain names are written, so the harness itself never leaves its scratch folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string WriteTemplate(const uint8_t* data, size_t size) {
    const std::string& scratch = FuzzScratchFolder();
    if (size >= 4 && std::memcmp(data, "PK\3\4", 4) == 0) {
        const std::string path = scratch + "/fuzz.menu";
        FuzzWriteFile(path, data, size);
        return path;
    }
    const std::string folder = scratch + "/folder.menu";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    const auto pieces = FuzzSplitPieces(data, size);
    const std::string& xml = pieces[0];
    FuzzWriteFile(folder + "/Menu.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    for (size_t i = 1; i < pieces.size(); ++i) {
        const size_t newline = pieces[i].find('\n');
        if (newline == std::string::npos) continue;
        const std::string name = pieces[i].substr(0, newline);
        if (!IsPlainName(name)) continue;
        const std::string body = pieces[i].substr(newline + 1);
        FuzzWriteFile(folder + "/" + name, reinterpret_cast<const uint8_t*>(body.data()), body.size());
    }
    return folder;
}

void UseTemplate(CMenuTpl& tpl) {
    for (int i = -1; i <= tpl.GetVideoButtonCount(); ++i) {
        if (CMenuTplItemImgBt* button = tpl.GetVideoButton(i)) {
            button->GetWidth();
            button->GetHeight();
        }
    }
    for (int i = 0; i < tpl.GetNavButtonCount(); ++i) tpl.GetNavButton(i)->GetName();
    tpl.GetItem("deco");
    CxImage target(180, 144, 24, 0);
    tpl.Draw(&target, KitRect{10, 10, 170, 130}, 0);
    tpl.drawItems(tpl.GetPageImage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitToolkit();
    const std::string path = WriteTemplate(data, size);

    // Title drawing needs a display; the fuzzed template never gets a title text.
    CMenuTpl tpl;
    if (tpl.LoadMenu(path.c_str(), "fuzz", PAL, false, nullptr, true)) UseTemplate(tpl);
    // The second standard without drawing: page drawing is the slow part and is the same.
    if (tpl.LoadMenu(path.c_str(), "fuzz", NTSC, false, nullptr, false)) UseTemplate(tpl);

    char name[64];
    char volume[33];
    std::unique_ptr<wxImage> preview(CMenuTpl::GetPreviewImage(wxString::FromUTF8(FuzzScratchFolder()), path.c_str(),
                                                               name, sizeof name, volume, sizeof volume));
    if (IMemFileSystem* store = OpenFileSystem(path.c_str())) {
        unsigned length = 0;
        for (const char* file : {"Menu.xml", "menu.XML", "../Menu.xml", "/etc/passwd", "preview.png"})
            std::free(store->ReadFile(file, &length));
        store->Release();
    }
    return 0;
}
