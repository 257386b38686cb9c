/*
 * Checks how CStaticLink turns a label, a URL and a mail flag into the address a click opens, and
 * that a left click hands that address to the function installed by SetLinkOpener. The table test
 * builds one link per case under a single HostFrame and destroys each link before the next. The
 * click test installs a recording opener, sends mouse events through SendMouse, and reinstalls the
 * previous opener at the end so later tests see it again.
 */
#include <gtest/gtest.h>

#include "CStaticLink.h"
#include "LinkOpener.h"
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
    std::vector<std::string> opened;
    // The returned opener is kept so the last step can put it back; the lambda holds opened by
    // reference, so it must be replaced before this test returns.
    LinkOpener previous = SetLinkOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    HostFrame* host = new HostFrame;
    CStaticLink* web = new CStaticLink(host, wxID_ANY, "Home", wxString::FromUTF8("example.com/?q=a&b=$(x)&\u00e9"), false,
                                       wxPoint(5, 5));
    CStaticLink* mail = new CStaticLink(host, wxID_ANY, "Mail", "me@example.com", true, wxPoint(5, 40));
    SendMouse(web, wxEVT_ENTER_WINDOW, 2, 2);
    // The enter and leave events around the click must neither add nor drop an open: exactly two
    // calls are expected.
    SendMouse(web, wxEVT_LEFT_DOWN, 2, 2, true);
    SendMouse(web, wxEVT_LEAVE_WINDOW, 200, 2);
    SendMouse(mail, wxEVT_LEFT_DOWN, 2, 2, true);
    ASSERT_EQ(2u, opened.size());
    // The address built from UTF-8 must reach the opener as the same UTF-8 bytes; "\xc3\xa9" is
    // the UTF-8 encoding of é.
    EXPECT_EQ("http://example.com/?q=a&b=$(x)&\xc3\xa9", opened[0]) << "UTF-8, byte for byte";
    EXPECT_EQ("mailto:me@example.com", opened[1]);
    // With an opener that reports failure, a click returns quietly and LaunchBrowser returns 0, so
    // the result reads as a success flag.
    SetLinkOpener([](const std::string&) { return false; });
    SendMouse(web, wxEVT_LEFT_DOWN, 2, 2, true);  // a failed start is not an error box
    EXPECT_EQ(0, LaunchBrowser("http://example.com"));
    SetLinkOpener(previous);
    host->Destroy();
}
