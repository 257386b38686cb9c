/*
 * Checks CStaticLink's address rules, its hand-off of a clicked address to the opener installed by
 * SetLinkOpener, and the default opener used once null is installed. The first two tests follow
 * the table and the click sequence of the controls version, with the opener taking a wxString. The
 * third test writes a shell script named xdg-open into a temporary directory and puts that
 * directory first on PATH. It then calls LaunchBrowser with an address full of shell syntax.
 * Because the script writes down its argument count and first argument, the test can check exactly
 * what the started program received and that nothing in the address was run as a command.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <sys/stat.h>

#include "CStaticLink.h"
#include "temp_dir.h"
#include "widget_test_helpers.h"

TEST(CStaticLink, AddressRules) {
    struct Case {
        const char* label;
        const char* url;
        bool isMail;
        const char* address;  // what a click opens
    } cases[] = {
        {"www.example.com", "", false, "http://www.example.com"},
        {"Example", "www.example.com/a b", false, "http://www.example.com/a b"},
        {"Example", "http://www.example.com", false, "http://www.example.com"},
        {"Example", "https://www.example.com", false, "https://www.example.com"},
        {"Example", "HTTPS://www.example.com", false, "HTTPS://www.example.com"},
        {"Example", "ftp.example.com", false, "http://ftp.example.com"},
        {"Write to us", "info@example.com", true, "mailto:info@example.com"},
        {"info@example.com", "", true, "mailto:info@example.com"},
    };
    HostFrame* host = new HostFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CStaticLink* link = new CStaticLink(host, wxID_ANY, c.label, c.url, c.isMail, wxPoint(5, 5));
        EXPECT_EQ(c.address, link->GetAddressToOpen());
        EXPECT_EQ(c.label, link->GetLabel());
        EXPECT_TRUE(link->GetFont().GetUnderlined());
        link->Destroy();
    }
    host->Destroy();
}

TEST(CStaticLink, LeftClickHandsTheExactAddressToTheOpener) {
    std::vector<wxString> opened;
    // The previous opener is kept for reinstalling; the lambda holds opened by reference, so it is
    // replaced before the test returns.
    LinkOpener previous = SetLinkOpener([&opened](const wxString& address) {
        opened.push_back(address);
        return true;
    });
    HostFrame* host = new HostFrame;
    CStaticLink* web = new CStaticLink(host, wxID_ANY, "Home", "example.com/?q=a&b=$(x)", false, wxPoint(5, 5));
    CStaticLink* mail = new CStaticLink(host, wxID_ANY, "Mail", "me@example.com", true, wxPoint(5, 40));
    SendMouse(web, wxEVT_ENTER_WINDOW, 2, 2);
    SendMouse(web, wxEVT_LEFT_DOWN, 2, 2, true);
    SendMouse(web, wxEVT_LEAVE_WINDOW, 200, 2);
    // Exactly two opens must be recorded, one per left click, whatever the enter and leave events
    // around them.
    SendMouse(mail, wxEVT_LEFT_DOWN, 2, 2, true);
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ("http://example.com/?q=a&b=$(x)", opened[0]);
    EXPECT_EQ("mailto:me@example.com", opened[1]);
    SetLinkOpener([](const wxString&) { return false; });
    // With an opener that reports failure, LaunchBrowser returns 0.
    EXPECT_EQ(0, LaunchBrowser("http://example.com"));
    SetLinkOpener(previous);
    host->Destroy();
}

// The default opener starts "xdg-open" by its name; a stand-in earlier on PATH records
// its arguments, so the test sees exactly what a real xdg-open would get.
TEST(CStaticLink, DefaultOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    const std::string record = dir.file("args");
    // The script writes to a .tmp file and then renames it, so the polling loop never reads a
    // record that is only partly written.
    WriteWholeFile(dir.file("xdg-open"),
                   "#!/bin/sh\n"
                   "{ echo \"$#\"; printf '%s' \"$1\"; } > '" + record + ".tmp'\n"
                   "mv '" + record + ".tmp' '" + record + "'\n");
    chmod(dir.file("xdg-open").c_str(), 0755);
    // Puts the temporary directory first so this script is found before any other xdg-open; uses
    // "/usr/bin:/bin" when PATH is unset.
    const std::string path = dir.path() + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    // Null puts back the default opener.
    SetLinkOpener(nullptr);

    // The address holds spaces, a semicolon, quotes, $(), backticks, %s and a non-ASCII letter; if
    // a shell parsed it, the touch command would create the file checked at the end.
    const wxString address = wxString::FromUTF8("http://example.com/a b;touch ") + wxString::FromUTF8(dir.file("pwned")) +
                             wxString::FromUTF8(" 'q' \"$(id)\" `id` %s \u00e9");
    // A return of 1 means the program was started; the script itself runs separately, hence the
    // wait that follows.
    EXPECT_EQ(1, LaunchBrowser(address));
    // Waits up to 1000 times 10 ms, about ten seconds, yielding to the event loop between checks.
    for (int i = 0; i < 1000 && !PathExists(record); ++i) {
        wxTheApp->Yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(PathExists(record));
    // Expects an argument count of 1 and that single argument equal to the address's UTF-8 bytes.
    EXPECT_EQ("1\n" + std::string(address.utf8_str()), ReadWholeFile(record));
    // No file from the touch command means no part of the address was run.
    EXPECT_FALSE(PathExists(dir.file("pwned")));
}
