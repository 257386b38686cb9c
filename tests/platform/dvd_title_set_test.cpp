// The title set's IFO as the DVD title reader loads it: damaged tables are refused before
// libdvdread reads them (it crashes or frees twice on some), and cells that cannot exist
// are refused so that no position arithmetic overflows. The IFO is one dvdauthor wrote for
// a short title (fixtures/VTS_01_0.IFO).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>

#include "DvdIfoCheck.h"
#include "DvdTitleSet.h"
#include "temp_dir.h"
#include "test_bundle.h"

namespace {

uint32_t Get32(const std::string& d, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
    return v;
}

void Put32(std::string& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The first program chain's first cell playback entry.
size_t FirstCell(const std::string& ifo) {
    const size_t table = static_cast<size_t>(Get32(ifo, 0xCC)) * 2048;
    const size_t chain = table + Get32(ifo, table + 12);
    return chain + ((static_cast<unsigned char>(ifo[chain + 0xE8]) << 8) | static_cast<unsigned char>(ifo[chain + 0xE9]));
}

}  // namespace

TEST(DvdTitleSet, RefusesDamagedTablesAndImpossibleCells) {
    const std::string original = ReadWholeFile(SourceDir() + "/tests/platform/fixtures/VTS_01_0.IFO");
    ASSERT_GT(original.size(), 4096u);
    const size_t cell = FirstCell(original);
    const size_t chains = static_cast<size_t>(Get32(original, 0xCC)) * 2048;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool tablesFit;  // what the check before libdvdread says
        bool loads;
    } const cases[] = {
        {"undamaged", [](std::string&) {}, true, true},
        {"program chain count", [&](std::string& d) { d[chains + 1] = '\xFF'; }, false, false},
        {"video manager header", [](std::string& d) { d.replace(9, 3, "VMG"); }, false, false},
        {"chain table beyond the file", [](std::string& d) { Put32(d, 0xCC, 0x00100000); }, false, false},
        {"chain table end beyond the file", [&](std::string& d) { Put32(d, chains + 4, 0x00FFFFFF); }, false, false},
        {"chain beyond its table", [&](std::string& d) { Put32(d, chains + 12, 0x00FFFFF0); }, false, false},
        {"cells beyond their chain table", [&](std::string& d) { d[chains + Get32(d, chains + 12) + 3] = '\xFF'; },
         false, false},
        {"cut after the header", [](std::string& d) { d.resize(2048); }, false, false},
        {"VOBU address map shorter than its head",
         [](std::string& d) { Put32(d, static_cast<size_t>(Get32(d, 0xE4)) * 2048, 0); }, false, false},
        {"cell address table shorter than its head",
         [](std::string& d) { Put32(d, static_cast<size_t>(Get32(d, 0xE0)) * 2048 + 4, 2); }, false, false},
        // The tables fit; the cells' sectors are the loader's to judge.
        {"cell past 2^31 sectors", [&](std::string& d) { Put32(d, cell + 20, 0x90000000u); }, true, false},
        {"cell starting past 2^31 sectors", [&](std::string& d) { Put32(d, cell + 8, 0x80000000u); }, true, false},
        {"cell that ends before it starts", [&](std::string& d) { Put32(d, cell + 8, Get32(d, cell + 20) + 1); },
         true, false},
    };
    TempDir dir;
    const std::string path = dir.file("VTS_01_0.IFO");
    for (const Case& c : cases) {
        std::string bytes = original;
        c.damage(bytes);
        WriteWholeFile(path, bytes);
        DvdTitleSet set;
        EXPECT_EQ(c.loads, set.Load(path)) << c.name;
        if (c.loads) {
            EXPECT_FALSE(set.Cells(0).empty()) << c.name;
        }
        EXPECT_EQ(c.tablesFit, DvdIfoTablesPlausible(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << c.name;
    }
}

// A FIFO named like an IFO would block libdvdread's read for ever.
TEST(DvdTitleSet, RefusesAnIfoThatIsNoRegularFile) {
    TempDir dir;
    const std::string path = dir.file("VTS_01_0.IFO");
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    DvdTitleSet set;
    EXPECT_FALSE(set.Load(path));
}
