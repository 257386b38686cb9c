/*
 * Checks the AutoTools file helpers: bounded reads and writes, sizes and types, folder creation
 * for a file path, free-space and tree-size measures, text conversion to UTF-8, and finding a
 * bundle's executable from its Info.plist. Each test works inside its own TempDir. The helpers
 * report success as 0 and failure as -1, and the tests also check what they leave in output
 * arguments when they fail.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AutoTools.h"
#include "temp_dir.h"

TEST(AutoReadFile, ReadsAtMostTheBufferAndFailsOnEmptyFiles) {
    TempDir dir;
    WriteWholeFile(dir.file("big"), std::string(100, 'x'));
    WriteWholeFile(dir.file("empty"), "");
    char buf[16];
    int len = -1;
    EXPECT_EQ(0, AutoReadFile(dir.file("big").c_str(), buf, sizeof buf, &len));
    EXPECT_EQ(16, len);
    // An empty file counts as a failure, yet the length is still set to 0.
    EXPECT_EQ(-1, AutoReadFile(dir.file("empty").c_str(), buf, sizeof buf, &len));
    EXPECT_EQ(0, len);
    EXPECT_EQ(-1, AutoReadFile(dir.file("missing").c_str(), buf, sizeof buf, &len));
    EXPECT_EQ(-1, AutoReadFile("", buf, sizeof buf, &len));
    // A zero-size buffer and a null length pointer are each refused with -1.
    EXPECT_EQ(-1, AutoReadFile(dir.file("big").c_str(), buf, 0, &len));
    EXPECT_EQ(-1, AutoReadFile(dir.file("big").c_str(), buf, sizeof buf, nullptr));
}

TEST(AutoWriteFile, ReplacesALongerFileWithExactlyTheNewData) {
    TempDir dir;
    WriteWholeFile(dir.file("f"), "a much longer old content");
    ASSERT_EQ(0, AutoWriteFile(dir.file("f").c_str(), "new", 3));
    EXPECT_EQ("new", ReadWholeFile(dir.file("f")));
    // A zero-length write is refused, and a missing parent folder is not created.
    EXPECT_EQ(-1, AutoWriteFile(dir.file("f").c_str(), "x", 0));
    EXPECT_EQ(-1, AutoWriteFile(dir.file("no/such/folder/f").c_str(), "x", 1));
}

TEST(AutoWriteFile, KeepsTheProcessUmaskAndTheRequestedMode) {
    TempDir dir;
    ASSERT_EQ(0, AutoWriteFile(dir.file("private").c_str(), "x", 1, 0600));
    struct stat st;
    ASSERT_EQ(0, stat(dir.file("private").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // The umask can only be read by setting it, so it is set to 022 and at once put back. This
    // shows AutoWriteFile left a nonzero mask behind.
    mode_t mask = umask(022);
    umask(mask);
    EXPECT_NE(0u, mask) << "the process umask must never be set to 0";
}

TEST(AutoGetFileSize, ReportsBytesAndFailsOnMissingFiles) {
    TempDir dir;
    WriteWholeFile(dir.file("f"), "12345");
    uint64_t size = 0;
    EXPECT_EQ(0, AutoGetFileSize(dir.file("f").c_str(), &size));
    EXPECT_EQ(5u, size);
    EXPECT_EQ(-1, AutoGetFileSize(dir.file("nope").c_str(), &size));
    // A null path is refused, not dereferenced.
    EXPECT_EQ(-1, AutoGetFileSize(nullptr, &size));
}

TEST(AutoJudgePathType, TellsFilesFromFolders) {
    TempDir dir;
    WriteWholeFile(dir.file("f"), "x");
    // AutoJudgePathType returns stat mode bits that the S_IS macros can test, or -1 when the path
    // cannot be examined.
    EXPECT_TRUE(S_ISDIR(AutoJudgePathType(dir.path().c_str())));
    EXPECT_TRUE(S_ISREG(AutoJudgePathType(dir.file("f").c_str())));
    EXPECT_EQ(-1, AutoJudgePathType(dir.file("missing").c_str()));
    EXPECT_EQ(-1, AutoJudgePathType(""));
}

struct CreateDirCase {
    const char* name;
    // The name passed to TempDir::file, which may include folders.
    const char* relativeFile;  // under the temp folder
    int expected;
    // When not null, the folder that must exist afterwards.
    const char* folderThatMustExist;  // may be null
};

class AutoCreateFileDirTest : public testing::TestWithParam<CreateDirCase> {};

TEST_P(AutoCreateFileDirTest, CreatesTheFolderPart) {
    TempDir dir;
    WriteWholeFile(dir.file("plainfile"), "x");
    ::mkdir(dir.file("exists").c_str(), 0755);
    const CreateDirCase& c = GetParam();
    std::string path = dir.file(c.relativeFile);
    const std::string before = path;
    // The helper takes a writable char* and may change the text while it works, but it must
    // restore it. A copy of the string made beforehand shows this.
    EXPECT_EQ(c.expected, AutoCreateFileDir(&path[0]));
    EXPECT_EQ(before, path) << "the caller's text is restored";
    if (c.folderThatMustExist) {
        EXPECT_TRUE(S_ISDIR(AutoJudgePathType(dir.file(c.folderThatMustExist).c_str())));
    }
}

// The last two cases fail because a plain file stands where a folder is needed, whether directly
// or one level further down.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCreateFileDirTest,
    testing::Values(CreateDirCase{"OneLevel", "logs/Mavelin_ui_0.log", 0, "logs"},
                    CreateDirCase{"SeveralLevels", "a/b/c/file", 0, "a/b/c"},
                    CreateDirCase{"AlreadyThere", "exists/file", 0, "exists"},
                    CreateDirCase{"FolderPartIsAFile", "plainfile/file", -1, nullptr},
                    CreateDirCase{"FileOnTheWay", "plainfile/deeper/file", -1, nullptr}),
    [](const testing::TestParamInfo<CreateDirCase>& info) { return std::string(info.param.name); });

// A path with no slash, or an empty one, has no folder part, so there is nothing to create.
TEST(AutoCreateFileDir, FailsWithoutAFolderPart) {
    char relative[] = "justafile";
    EXPECT_EQ(-1, AutoCreateFileDir(relative));
    char empty[] = "";
    EXPECT_EQ(-1, AutoCreateFileDir(empty));
}

TEST(AutoFreeSpaceByPath, MeasuresTheVolumeWithOrWithoutTrailingSlash) {
    TempDir dir;
    uint64_t a = 0, b = 0;
    ASSERT_EQ(0, AutoFreeSpaceByPath(dir.path().c_str(), &a));
    ASSERT_EQ(0, AutoFreeSpaceByPath((dir.path() + "/").c_str(), &b));
    EXPECT_GT(a, 0u);
    // Free space may change between the two calls, so a 64 MiB tolerance is allowed instead of
    // strict equality.
    EXPECT_NEAR(static_cast<double>(a), static_cast<double>(b), 64.0 * 1024 * 1024);
    uint64_t root = 0;
    EXPECT_EQ(0, AutoFreeSpaceByPath("/", &root));
    uint64_t untouched = 42;
    EXPECT_EQ(-1, AutoFreeSpaceByPath(dir.file("missing").c_str(), &untouched));
    // On failure the output keeps its earlier value.
    EXPECT_EQ(42u, untouched);
}

TEST(AutoGetPathSize, SumsAllocatedBlocksCountingHardLinksOnce) {
    TempDir dir;
    ::mkdir(dir.file("tree").c_str(), 0755);
    ::mkdir(dir.file("tree/sub").c_str(), 0755);
    WriteWholeFile(dir.file("tree/sub/a"), std::string(100000, 'a'));
    uint64_t one = 0;
    ASSERT_EQ(0, AutoGetPathSize(dir.file("tree").c_str(), &one));
    ASSERT_EQ(0, link(dir.file("tree/sub/a").c_str(), dir.file("tree/b").c_str()));
    ASSERT_EQ(0, symlink("/usr", dir.file("tree/link").c_str()));
    uint64_t two = 0;
    ASSERT_EQ(0, AutoGetPathSize(dir.file("tree").c_str(), &two));
    EXPECT_GE(one, 100000u);
    // The size counts allocated blocks, not bytes written, so it comes out as a whole multiple of
    // 1024.
    EXPECT_EQ(0u, one % 1024);
    // The extra name for the file shares its blocks, and the link to /usr is not followed. Only
    // the folder entries may add a little, so the gap stays under 8192.
    EXPECT_LT(two - one, 8192u) << "a second hard link and a symbolic link add no data blocks";
}

TEST(AutoToolsMacLocalToUTF8, CopiesValidTextAndRejectsWhatDoesNotFit) {
    char out[8];
    EXPECT_EQ(0, AutoToolsMacLocalToUTF8("abc", out, sizeof out));
    EXPECT_STREQ("abc", out);
    // Ten characters plus the terminating NUL need 11 bytes, and the buffer holds 8.
    EXPECT_EQ(-1, AutoToolsMacLocalToUTF8("abcdefghij", out, sizeof out));
    // 0xFF 0xFE is not valid UTF-8, so it is rejected.
    EXPECT_EQ(-1, AutoToolsMacLocalToUTF8("\xff\xfe", out, sizeof out));
    EXPECT_EQ(-1, AutoToolsMacLocalToUTF8(nullptr, out, sizeof out));
}

TEST(AutoToolsUnicodeToUTF8, ConvertsUtf16) {
    const char16_t text[] = u"D\u00e9j\u00e0 \u4e2d";
    char out[64];
    // The length is in bytes: 7 char16_t units take 14 bytes, and subtracting 2 drops the
    // terminating NUL.
    ASSERT_EQ(0, AutoToolsUnicodeToUTF8(text, (sizeof text) - 2, out, sizeof out));
    EXPECT_STREQ("D\xc3\xa9j\xc3\xa0 \xe4\xb8\xad", out);
    EXPECT_EQ(-1, AutoToolsUnicodeToUTF8(text, 0, out, sizeof out));
    // The UTF-8 form needs 1+2+1+2+1+3 = 10 bytes plus the NUL, which cannot fit in 4.
    EXPECT_EQ(-1, AutoToolsUnicodeToUTF8(text, (sizeof text) - 2, out, 4));
}

TEST(AutoGetMacExeNameByDir, ReadsTheExecutableNameAndFailsWhenNoneIsNamed) {
    TempDir dir;
    const std::string bundle = dir.file("Viewer.app");
    struct Case {
        const char* name;
        const char* plist;  // null: no Info.plist
        const char* expected;  // the executable's name, or null for a failure
    } cases[] = {
        {"no Info.plist", nullptr, nullptr},
        {"named", "<dict>\n\t<key>CFBundleExecutable</key>\n\t<string> Viewer </string>\n</dict>\n", "Viewer"},
        {"empty name", "<key>CFBundleExecutable</key>\n<string></string>\n", nullptr},
        {"no key", "<dict>\n\t<key>CFBundleName</key>\n\t<string>Viewer</string>\n</dict>\n", nullptr},
        {"key on the last line", "<key>CFBundleExecutable</key>", nullptr},
        {"no element after the key", "<key>CFBundleExecutable</key>\nViewer\n", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts with no Info.plist, so a file from an earlier case cannot answer for
        // this one.
        std::remove((bundle + "/Contents/Info.plist").c_str());
        if (c.plist) WriteWholeFile(bundle + "/Contents/Info.plist", c.plist);
        char out[512];
        // Filling the output first shows that a failure clears it to an empty string and does not
        // leave old text behind.
        std::strcpy(out, "untouched");
        const int result = AutoGetMacExeNameByDir(bundle.c_str(), out, sizeof out);
        if (c.expected) {
            EXPECT_EQ(0, result) << c.name;
            EXPECT_EQ(bundle + "/Contents/MacOS/" + c.expected, out) << c.name;
        } else {
            EXPECT_EQ(-1, result) << c.name;
            EXPECT_STREQ("", out) << c.name << ": no made-up path";
        }
    }
    char out[512];
    EXPECT_EQ(-1, AutoGetMacExeNameByDir("", out, sizeof out));
}
