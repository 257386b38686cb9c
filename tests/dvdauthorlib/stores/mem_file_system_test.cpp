/*
 * Tests the two IMemFileSystem stores: one reads members of a zip archive, the other reads files
 * under a folder. Both stores must find names regardless of case and must never give content from
 * outside their root. OpenFileSystem chooses the kind of store from the path it is given. The
 * tests also cover reference counting, and check that damaged archives, or members claiming false
 * sizes, yield no content or bounded content. Every store a test opens is released through
 * StoreRef, except in the reference counting test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MemFileSystem.h"
#include "temp_dir.h"
#include "zip_builder.h"

namespace {

// Releases one reference when the test scope ends, and tolerates a null store.
struct StoreRef {
    explicit StoreRef(IMemFileSystem* s) : store(s) {}
    ~StoreRef() {
        if (store) store->Release();
    }
    IMemFileSystem* store;
};

// The file's content, or "(null)" when the store gives none; checks that the length
// agrees with the buffer and that a NUL follows it.
std::string Read(IMemFileSystem* store, const char* name) {
    // Set to a non-zero value first, so the check below proves that a null result resets the
    // length to 0.
    unsigned length = 12345;
    char* data = store->ReadFile(name, &length);
    if (!data) {
        EXPECT_EQ(length, 0u) << name;
        return "(null)";
    }
    // A NUL terminator must follow the content.
    EXPECT_EQ(data[length], '\0');
    std::string text(data, length);
    // The caller owns the returned buffer and releases it with free.
    std::free(data);
    return text;
}

// One name to look up and the content expected for it, where "(null)" means no content.
struct NameCase {
    const char* name;
    const char* expected;
};

// Names asked of both kinds of store holding the same files.
const NameCase kNames[] = {
    {"Menu.xml", "<menu/>"},
    {"MENU.XML", "<menu/>"},
    {"pics/Back.png", "picture"},
    {"PICS/back.PNG", "picture"},
    {"missing.png", "(null)"},
    {"empty.txt", "(null)"},
    {"../outside.txt", "(null)"},
    {"pics/../Menu.xml", "(null)"},
    {"..", "(null)"},
    {"", "(null)"},
};

// Each test gets a tpl folder and a tpl.menu archive with the same files, plus outside.txt beside
// them that neither store may reach.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWholeFile(dir.file("outside.txt"), "secret");
        mkdir(dir.file("tpl").c_str(), 0755);
        mkdir(dir.file("tpl/pics").c_str(), 0755);
        WriteWholeFile(dir.file("tpl/menu.XML"), "<menu/>");
        WriteWholeFile(dir.file("tpl/pics/back.PNG"), "picture");
        WriteWholeFile(dir.file("tpl/empty.txt"), "");
        // The archive also holds a member named "../outside.txt" with its own content; that name
        // must still give nothing.
        WriteWholeFile(dir.file("tpl.menu"),
                       BuildZip({{"menu.XML", "<menu/>"},
                                 {"pics/back.PNG", "picture", true},
                                 {"empty.txt", ""},
                                 {"../outside.txt", "inside the archive"}}));
    }
    TempDir dir;
};

// Every name in kNames must give the expected result, so case is ignored while parent-folder
// steps, the empty name and empty members give nothing.
TEST_F(StoreTest, ZipStoreFindsMembersWithoutRegardToCaseAndNothingOutside) {
    StoreRef zip(CZipFileSystem::CreateInstance(dir.file("tpl.menu").c_str()));
    ASSERT_NE(zip.store, nullptr);
    for (const NameCase& c : kNames) EXPECT_EQ(Read(zip.store, c.name), c.expected) << c.name;
    // The absolute path names a real file, yet the store must not read it.
    EXPECT_EQ(Read(zip.store, dir.file("outside.txt").c_str()), "(null)")
        << "an absolute path is never read through a store";
    // A null name gives no content rather than failing.
    EXPECT_EQ(Read(zip.store, nullptr), "(null)");
}

// Applies the same kNames table to the folder store, then adds links, a FIFO and a folder.
TEST_F(StoreTest, FolderStoreFindsFilesWithoutRegardToCaseAndNothingOutside) {
    StoreRef folder(CDirFileSystem::CreateInstance(dir.file("tpl").c_str()));
    for (const NameCase& c : kNames) EXPECT_EQ(Read(folder.store, c.name), c.expected) << c.name;
    EXPECT_EQ(Read(folder.store, dir.file("outside.txt").c_str()), "(null)");

    // A link inside the folder that points outside it must not be followed.
    ASSERT_EQ(symlink(dir.file("outside.txt").c_str(), dir.file("tpl/link.txt").c_str()), 0);
    EXPECT_EQ(Read(folder.store, "link.txt"), "(null)") << "a link leading out of the folder";
    // A relative link that stays inside the folder is read like the file it points to.
    ASSERT_EQ(symlink("pics/back.PNG", dir.file("tpl/inner.png").c_str()), 0);
    EXPECT_EQ(Read(folder.store, "inner.png"), "picture");
    // A FIFO has no writer here, so opening it for reading would block; the store must return
    // nothing without blocking.
    ASSERT_EQ(mkfifo(dir.file("tpl/fifo").c_str(), 0600), 0);
    EXPECT_EQ(Read(folder.store, "fifo"), "(null)") << "a FIFO neither blocks nor is read";
    // A folder is not a file, so it gives nothing.
    EXPECT_EQ(Read(folder.store, "pics"), "(null)");
}

// An archive gets a zip store; a folder given with a trailing slash gets a folder store.
TEST_F(StoreTest, OpenFileSystemPicksTheKindOfStore) {
    StoreRef zip(OpenFileSystem(dir.file("tpl.menu").c_str()));
    EXPECT_NE(dynamic_cast<CZipFileSystem*>(zip.store), nullptr);
    StoreRef slash(OpenFileSystem((dir.file("tpl") + "/").c_str()));
    EXPECT_NE(dynamic_cast<CDirFileSystem*>(slash.store), nullptr);
    EXPECT_EQ(Read(slash.store, "Menu.xml"), "<menu/>");
    // A missing path still yields a store, which simply finds nothing.
    StoreRef missing(OpenFileSystem(dir.file("nowhere").c_str()));
    ASSERT_NE(missing.store, nullptr);
    EXPECT_EQ(Read(missing.store, "Menu.xml"), "(null)");
    // A plain file that is not an archive is opened as a folder store, and opening "x" through it
    // gives -1.
    StoreRef notZip(OpenFileSystem(dir.file("outside.txt").c_str()));
    EXPECT_NE(dynamic_cast<CDirFileSystem*>(notZip.store), nullptr);
    EXPECT_EQ(Read(notZip.store, "Menu.xml"), "(null)");
    EXPECT_EQ(notZip.store->Open("x", false), -1);
}

// Open on an existing zip store replaces its archive: 0 means the new one is read; a non-archive
// gives -2 and leaves nothing readable; a missing file gives -1.
TEST_F(StoreTest, ZipStoreReopensOnAnotherArchive) {
    WriteWholeFile(dir.file("other.zip"), BuildZip({{"Menu.xml", "<other/>"}}));
    StoreRef zip(CZipFileSystem::CreateInstance(dir.file("tpl.menu").c_str()));
    ASSERT_NE(zip.store, nullptr);
    EXPECT_EQ(zip.store->Open(dir.file("other.zip").c_str(), false), 0);
    EXPECT_EQ(Read(zip.store, "menu.xml"), "<other/>");
    EXPECT_EQ(zip.store->Open(dir.file("outside.txt").c_str(), false), -2);
    EXPECT_EQ(Read(zip.store, "menu.xml"), "(null)");
    EXPECT_EQ(zip.store->Open(dir.file("nowhere").c_str(), false), -1);
}

// A new store starts with one reference, so AddRef returns 2; the final Release returns 0, which
// is why no StoreRef wraps it.
TEST_F(StoreTest, ReferenceCounting) {
    IMemFileSystem* store = OpenFileSystem(dir.file("tpl.menu").c_str());
    EXPECT_EQ(store->AddRef(), 2);
    EXPECT_EQ(store->Release(), 1);
    EXPECT_EQ(Read(store, "menu.xml"), "<menu/>");
    EXPECT_EQ(store->Release(), 0);
}

// Damaged or empty archives must still open as a store, must not crash, and must never give more
// than the real member size.
TEST(ZipStoreBadInput, DamagedArchivesFailCleanly) {
    TempDir dir;
    const std::string good = BuildZip({{"Menu.xml", std::string(5000, 'm'), true}, {"b.png", "bb"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // Every third byte from 80 to 22 bytes before the end is changed, which leaves the final
    // 22-byte end record untouched.
    for (size_t i = flipped.size() - 80; i < flipped.size() - 22; i += 3) flipped[i] ^= 0x5A;
    std::string corruptData = good;
    // Bytes 40 to 89 are inverted, which lies in the first member's header or data.
    for (size_t i = 40; i < 90; ++i) corruptData[i] ^= 0xFF;
    const Case cases[] = {
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"damaged directory", flipped},
        {"damaged member data", corruptData},
        {"nothing", ""},
        {"end record only", good.substr(good.size() - 22)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.zip");
        WriteWholeFile(path, c.bytes);
        StoreRef store(OpenFileSystem(path.c_str()));
        ASSERT_NE(store.store, nullptr) << c.what;
        const std::string menu = Read(store.store, "Menu.xml");
        // Either no content or at most the 5000 bytes that were really stored.
        EXPECT_TRUE(menu == "(null)" || menu.size() <= 5000) << c.what;
        // Read only to show that reading the second member survives the damage too.
        Read(store.store, "b.png");
    }
}

// Members whose recorded size is near 4 GiB, or just over kMaxStoreFileSize, must give no content.
TEST(ZipStoreBadInput, MemberClaimingAHugeSizeIsRefused) {
    TempDir dir;
    // The claims are 0xFFFFFFF0 and 0x7FFFFFFF bytes, and one byte more than kMaxStoreFileSize.
    const int64_t claims[] = {0xFFFFFFF0LL, 0x7FFFFFFFLL, int64_t(kMaxStoreFileSize) + 1};
    for (int64_t claim : claims) {
        ZipEntry stored{"Menu.xml", "tiny"};
        stored.claimedSize = claim;
        ZipEntry packed{"b.png", "tiny", true};
        packed.claimedSize = claim;
        WriteWholeFile(dir.file("huge.zip"), BuildZip({stored, packed}));
        StoreRef store(CZipFileSystem::CreateInstance(dir.file("huge.zip").c_str()));
        // The claims may make the whole archive refused, which the test accepts.
        if (!store.store) continue;  // refusing the archive outright is as good
        EXPECT_EQ(Read(store.store, "Menu.xml"), "(null)") << claim;
        EXPECT_EQ(Read(store.store, "b.png"), "(null)") << claim;
    }
}

// A member of 1 MiB that claims only 10 bytes must give nothing or at most those 10 bytes.
TEST(ZipStoreBadInput, MemberClaimingTooLittleGivesAtMostItsClaim) {
    TempDir dir;
    ZipEntry bomb{"Menu.xml", std::string(1 << 20, 'z'), true};
    bomb.claimedSize = 10;
    WriteWholeFile(dir.file("bomb.zip"), BuildZip({bomb}));
    StoreRef store(CZipFileSystem::CreateInstance(dir.file("bomb.zip").c_str()));
    ASSERT_NE(store.store, nullptr);
    const std::string text = Read(store.store, "Menu.xml");
    // The size is printed on failure rather than the text, which could run to a megabyte.
    EXPECT_TRUE(text == "(null)" || text.size() <= 10) << text.size();
}

}  // namespace
