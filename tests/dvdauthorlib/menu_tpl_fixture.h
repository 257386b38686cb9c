#pragma once
// Menu templates written at test time: flat-colour PNG pictures made with our own
// raster class and a "Menu.xml", stored as a folder or as a zip archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CxImage.h"
#include "temp_dir.h"
#include "zip_builder.h"

// A picture of one colour (0x00BBGGRR), with an optional rectangle of another colour
// (columns left..right-1, rows top..bottom-1 from the top).
inline std::string PngBytes(int width, int height, uint32_t colour, KitRect inner = {0, 0, 0, 0},
                            uint32_t innerColour = 0) {
    CxImage picture(width, height, 32, 0);
    picture.FillSolid(colour);
    if (inner.right > inner.left) picture.FillSolid(innerColour, inner);
    uint8_t* buffer = nullptr;
    long size = 0;
    EXPECT_TRUE(picture.Encode(buffer, size, KIT_FORMAT_PNG));
    std::string bytes(reinterpret_cast<char*>(buffer), static_cast<size_t>(size));
    KitImage::FreeMemory(buffer);
    return bytes;
}

using TemplateFiles = std::map<std::string, std::string>;

// Writes the files as a folder at `path`.
inline void WriteTemplateFolder(const std::string& path, const TemplateFiles& files) {
    for (const auto& [name, data] : files) {
        const std::filesystem::path file = std::filesystem::path(path) / name;
        std::filesystem::create_directories(file.parent_path());
        WriteWholeFile(file.string(), data);
    }
}

// Writes the files as a zip archive at `path`.
inline void WriteTemplateZip(const std::string& path, const TemplateFiles& files) {
    std::vector<ZipEntry> entries;
    for (const auto& [name, data] : files) entries.push_back({name, data, true, -1});
    WriteWholeFile(path, BuildZip(entries));
}

// The pixel at (x, y), counted from the top, as 0x00BBGGRR.
inline uint32_t PixelAt(const CxImage& picture, long x, long yFromTop) {
    const RGBQUAD c = picture.GetPixelColor(x, picture.GetHeight() - 1 - yFromTop);
    return c.rgbRed | c.rgbGreen << 8 | c.rgbBlue << 16;
}

// Every path below `root` with its size and time, to show that nothing was written.
inline std::set<std::string> Snapshot(const std::string& root) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
        out.insert(line);
    }
    return out;
}
