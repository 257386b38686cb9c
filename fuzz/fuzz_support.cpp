#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

static void RemoveScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FuzzScratchFolder(), ec);
}

const std::string& FuzzScratchFolder() {
    // Never destroyed, so the exit handler can still read it.
    static const std::string* folder = [] {
        char tmpl[] = "/tmp/mavelin_fuzz_XXXXXX";
        const char* made = mkdtemp(tmpl);
        auto* path = new std::string(made ? made : "/tmp/mavelin_fuzz");
        std::atexit(RemoveScratchFolder);
        return path;
    }();
    return *folder;
}

void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}
