// config.ini: any bytes must read, and a write must keep the file readable.
#include <cstdint>
#include <string>

#include "AppPref.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitToolkit();
    // One preferences object serves every run. It is built from an executable path inside a bundle
    // in the scratch folder, and config.ini is written into the same bundle's Resources folder.
    static CAppPref* pref = [] {
        const std::string exe = FuzzScratchFolder() + "/Mavelin.app/Contents/MacOS/Mavelin";
        auto* p = new CAppPref(exe.c_str());
        p->GetAppDir();
        return p;
    }();
    const std::string config = FuzzScratchFolder() + "/Mavelin.app/Contents/Resources/config.ini";
    // Each run replaces the file with the input before reading.
    FuzzWriteFile(config, data, size);
    pref->GetString("language", "DVDConfig", "");
    pref->GetString("CopyRight", "LinkStuff", "");
    pref->PutString("videoformat", "NTSC", "DVDConfig");
    // Whatever the file held, the value just written must read back unchanged.
    if (pref->GetString("videoformat", "DVDConfig", "") != "NTSC") __builtin_trap();
    return 0;
}
