/*
 * Gives each fuzz run a scratch folder made once per process with mkdtemp and removed at exit,
 * writes input bytes to files under it after creating their parent folders, and splits one input
 * into pieces at the separator line.
 */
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
        // If mkdtemp fails, a fixed path is used instead.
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
    // A zero size still leaves an empty, truncated file.
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

std::vector<std::string> FuzzSplitPieces(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator(kFuzzPieceSeparator);
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "a\n--piece--\nb" this gives {"a","b"}. Without a separator the result is one piece, and
    // a trailing separator adds an empty last piece, so the result always has at least one piece.
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}
