// The About box and the message list: their texts, places and sizes, and the close box
// as the only way out.
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AboutDlg.h"
#include "CStaticLink.h"
#include "LogDialog.h"
#include "settings_dialog_fixture.h"

namespace {

// AboutBox adds nothing to DialogFixture; it only gives the tests that use the fixture unchanged a
// name of their own.
class AboutBox : public DialogFixture {};

// One row of the layout table: the [PopUp] keys written into the skin, then the client size and
// the three label positions the dialog must show with them.
struct AboutPlaces {
    const char* name;
    std::string popUpKeys;  // the [PopUp] section the skin holds
    wxSize size;
    wxPoint version, copyright, link;
};

class AboutLayout : public DialogFixture, public ::testing::WithParamInterface<AboutPlaces> {};

TEST_P(AboutLayout, PlacesTheTextsFromThePopUpKeysOrTheirDefaults) {
    const AboutPlaces& c = GetParam();
    // The skin file is rewritten before the dialog is built so the dialog reads these keys; with
    // an empty popUpKeys the [PopUp] section is empty and every default applies.
    WriteWholeFile(bundle.skinDir() + "/skin.ini", "[Main]\nName=Default\n[PopUp]\n" + c.popUpKeys);
    bundle.writeConfig("[LinkStuff]\nCompanyLongName=Dorvo Software\nCompanyUrl=dorvo.example\n"
                       "CopyRight=(C) 2026 Dorvo\nProductVersion=2.5\n");
    // The title and label texts checked below are the [LinkStuff] values written just above, so
    // this call comes after writeConfig.
    InitAppInfo(0);
    wxFont font(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    CAboutDlg about(parent, wxString::FromUTF8(bundle.skinDir()) + "/aboutdlg.png", font);
    EXPECT_EQ(Text(CAboutDlg::CAPTION_TEXT) + " Dorvo Mavelin", about.GetTitle());
    EXPECT_EQ(c.size, about.GetClientSize());
    EXPECT_EQ("Dorvo Mavelin 2.5", about.VersionLabel()->GetLabel());
    EXPECT_EQ("(C) 2026 Dorvo", about.CopyrightLabel()->GetLabel());
    EXPECT_EQ("Dorvo Software", about.Link()->GetLabel());
    EXPECT_EQ("http://dorvo.example", about.Link()->GetAddressToOpen());
    EXPECT_EQ(c.version, about.VersionLabel()->GetPosition());
    EXPECT_EQ(c.copyright, about.CopyrightLabel()->GetPosition());
    EXPECT_EQ(c.link, about.Link()->GetPosition());
    EXPECT_TRUE(about.Link()->GetFont().GetUnderlined());
    // The link keeps the caller's bold weight and only adds the underline, while the version label
    // takes the caller's point size without an underline.
    EXPECT_EQ(wxFONTWEIGHT_BOLD, about.Link()->GetFont().GetWeight()) << "the caller's font, underlined";
    EXPECT_EQ(font.GetPointSize(), about.VersionLabel()->GetFont().GetPointSize());
    EXPECT_FALSE(about.VersionLabel()->GetFont().GetUnderlined());
}

// Each case is named after its name field; "Defaults" expects 430x250 with all three labels at x
// 10 and y 135, 155 and 175, each 20 pixels apart.
INSTANTIATE_TEST_SUITE_P(
    Table, AboutLayout,
    ::testing::Values(AboutPlaces{"Defaults", "", {430, 250}, {10, 135}, {10, 155}, {10, 175}},
                      AboutPlaces{"Skinned",
                                  "AboutDlgSizeW=500\nAboutDlgSizeH=300\nAboutDlgVersionX=30\nAboutDlgVersionY=40\n"
                                  "AboutDlgCompanyX=31\nAboutDlgCompanyY=60\nAboutDlgCompanylnkX=32\n"
                                  "AboutDlgCompanyLnkY=80\n",
                                  {500, 300}, {30, 40}, {31, 60}, {32, 80}}),
    [](const ::testing::TestParamInfo<AboutPlaces>& i) { return std::string(i.param.name); });

TEST_F(AboutBox, TheCloseBoxEndsItWithCancel) {
    // A nonexistent image and wxNullFont are enough here, since only the way out is checked.
    CAboutDlg about(parent, "/missing/aboutdlg.png", wxNullFont);
    // CallAfter queues the close to run once ShowModal's loop handles events, so ShowModal returns
    // instead of waiting for a user.
    wxTheApp->CallAfter([&] { about.Close(); });
    EXPECT_EQ(wxID_CANCEL, about.ShowModal());
}

TEST_F(AboutBox, MessageListShowsEveryLineAfterTheStartingBlank) {
    wxArrayString lines;
    for (const char* line : {"a", "b", "c"}) lines.Add(line);
    CLogDialog log(parent, wxID_ANY, "Log", wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE, lines);
    // A space comes before the first line, and each line ends with a newline.
    EXPECT_EQ(" a\nb\nc\n", log.TextField()->GetValue());
    EXPECT_EQ(Text(CLogDialog::LABEL_TEXT), log.Label()->GetLabel());
    EXPECT_FALSE(log.Label()->GetLabel().empty());
    // The 50x50 size passed to the constructor does not decide the client size: the test expects
    // 400x450.
    EXPECT_EQ(wxSize(400, 450), log.GetClientSize());
    wxTheApp->CallAfter([&] { log.Close(); });
    EXPECT_EQ(wxID_CANCEL, log.ShowModal());

    CLogDialog empty(parent, wxID_ANY, "Log", wxPoint(20, 20), wxSize(50, 50), wxDEFAULT_DIALOG_STYLE,
                     wxArrayString());
    // With no lines, the field holds only the starting space.
    EXPECT_EQ(" ", empty.TextField()->GetValue());
}

}  // namespace
