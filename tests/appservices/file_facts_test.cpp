/*
 * Checks two FileFacts helpers: IsFolder, which reports a folder only when the path, after links
 * are followed, leads to an existing folder; and ShownGB, which turns a byte count into the
 * gigabyte figure shown to the user.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "FileFacts.h"
#include "temp_dir.h"

TEST(FileFacts, IsFolderFollowsLinksAndRefusesEverythingElse) {
    TempDir dir;
    WriteWholeFile(dir.file("file"), "x");
    ASSERT_EQ(0, symlink(dir.path().c_str(), dir.file("folder-link").c_str()));
    ASSERT_EQ(0, symlink(dir.file("file").c_str(), dir.file("file-link").c_str()));
    ASSERT_EQ(0, symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()));
    const struct {
        std::string path;
        bool folder;
    } cases[] = {{dir.path(), true},           {dir.file("folder-link"), true}, {dir.file("file"), false},
                 {dir.file("file-link"), false}, {dir.file("dangling"), false},  {dir.file("gone"), false},
                 {"", false}};
    // A link that leads to a folder counts as a folder. A dangling link, a missing path and an
    // empty path are all false.
    for (const auto& c : cases) EXPECT_EQ(c.folder, IsFolder(c.path)) << c.path;
}

TEST(FileFacts, ShownSizesNeverReadAsNothingUnlessNothing) {
    const struct {
        uint64_t bytes;
        double gb;
    } cases[] = {{0, 0.0}, {1, 0.01}, {10737418, 0.01}, {1073741824ull, 1.0}, {4700000000ull, 4700000000.0 / kBytesPerGB}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.gb, ShownGB(c.bytes)) << c.bytes;
}
