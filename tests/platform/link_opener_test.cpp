#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "LinkOpener.h"
#include "temp_dir.h"

namespace {

// PATH as it was before the test: the sanitizer stage runs every test of this program in one
// process, where a PATH left changed would hide "sh" from the tests that follow.
class PathKept {
public:
    PathKept() {
        const char* path = getenv("PATH");
        m_path = path ? path : "/usr/bin:/bin";
    }
    ~PathKept() { setenv("PATH", m_path.c_str(), 1); }
    const std::string& Before() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

// The default opener starts "xdg-open" by its name; a stand-in earlier on PATH records
// its arguments, so the test sees exactly what a real xdg-open would get.
TEST(LinkOpener, DefaultPassesTheAddressAsOneArgumentWithoutAShell) {
    PathKept path;
    TempDir dir;
    const std::string record = dir.file("args");
    WriteWholeFile(dir.file("xdg-open"),
                   "#!/bin/sh\n"
                   "{ echo \"$#\"; printf '%s' \"$1\"; } > '" + record + ".tmp'\n"
                   "mv '" + record + ".tmp' '" + record + "'\n");
    chmod(dir.file("xdg-open").c_str(), 0755);
    setenv("PATH", (dir.path() + ":" + path.Before()).c_str(), 1);
    SetLinkOpener(nullptr);

    const std::string address = "http://example.com/a b;touch " + dir.file("pwned") +
                                " 'q' \"$(id)\" `id` %s \xc3\xa9";
    EXPECT_TRUE(OpenLink(address));
    for (int i = 0; i < 1000 && !PathExists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(PathExists(record));
    EXPECT_EQ("1\n" + address, ReadWholeFile(record));
    EXPECT_FALSE(PathExists(dir.file("pwned")));
}

TEST(LinkOpener, AReplacedOpenerGetsTheAddressAndCanBeRestored) {
    PathKept path;
    std::string seen;
    LinkOpener previous = SetLinkOpener([&seen](const std::string& address) {
        seen = address;
        return false;
    });
    EXPECT_FALSE(OpenLink("mailto:me@example.com"));
    EXPECT_EQ("mailto:me@example.com", seen);
    SetLinkOpener(previous);
    seen.clear();
    setenv("PATH", "/nonexistent", 1);
    OpenLink("http://example.com");  // the default: whatever it returns, not ours
    EXPECT_TRUE(seen.empty());
}
