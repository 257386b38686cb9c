// The texts the dialogs derive from stored settings and measured sizes.
#include <gtest/gtest.h>

#include "BurnDialogBase.h"
#include "BurnToolDialog.h"
#include "PreferencesSettings.h"

namespace {

TEST(BurnSizeText, RoundsToHundredthsWithAFloorForNonEmptySources) {
    const struct {
        unsigned long long bytes;
        const char* text;
    } cases[] = {{0, "0.00GB"}, {1, "0.01GB"}, {1073741824ull, "1.00GB"}, {4700000000ull, "4.38GB"},
                 {5000000000ull, "4.66GB"}};
    for (const auto& c : cases) EXPECT_EQ(c.text, CBurnDialogBase::SizeText(c.bytes)) << c.bytes;
}

TEST(BurnFolderVolumeName, IsTheLastPartOfThePath) {
    EXPECT_EQ("Movie", CBurnToolDialog::VolumeNameOf("/home/me/Movie"));
    EXPECT_EQ("", CBurnToolDialog::VolumeNameOf("/"));
    EXPECT_EQ("Ferien 2026", CBurnToolDialog::VolumeNameOf("/media/Ferien 2026"));
    // A folder name longer than the disc's volume identifier is proposed cut to fit, never
    // inside a character.
    EXPECT_EQ(std::string(32, 'a'), CBurnToolDialog::VolumeNameOf("/m/" + std::string(45, 'a')).utf8_str());
    const std::string accents = std::string(31, 'a') + "\xc3\xa9";  // the accent would end at byte 33
    EXPECT_EQ(std::string(31, 'a'), CBurnToolDialog::VolumeNameOf(wxString::FromUTF8("/m/" + accents)).utf8_str());
}

TEST(PreferencesSettings, StoredTextsReadAsTheDialogShowsThem) {
    const struct {
        const char* text;
        long leading;
        int quality;
        int minutes;
        int menuSeconds;  // the motion-menu length a build uses, and the choice shows
    } cases[] = {
        {"", 0, 0, 1, 0},         {"1", 1, 0, 1, 1},       {"2", 2, 0, 2, 2},         {"1abc", 1, 0, 1, 1},
        {" 7", 7, 0, 7, 7},       {"-3", -3, 0, 1, 0},     {"121", 121, 0, 1, 20},    {"120", 120, 0, 120, 20},
        {"High", 0, 0, 1, 0},     {"Medium", 0, 1, 1, 0},  {"Low", 0, 2, 1, 0},       {"low", 0, 0, 1, 0},
        {"99999999999999999999", LONG_MAX, 0, 1, 20},      {"-7", -7, 0, 1, 0},       {"20", 20, 0, 20, 20},
        {"21", 21, 0, 21, 20},    {"0", 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.leading, LeadingInteger(c.text)) << c.text;
        EXPECT_EQ(c.quality, QualityIndex(c.text)) << c.text;
        EXPECT_EQ(c.minutes, ChapterMinutesStart(c.text)) << c.text;
        EXPECT_EQ(c.menuSeconds, MenuSecondsUsed(c.text)) << c.text;
        // Nothing stored shows no length; anything else shows the one used.
        EXPECT_EQ(*c.text ? wxString::Format("%d", c.menuSeconds) : wxString(), ChoiceShown("durationseconds", c.text))
            << c.text;
        EXPECT_EQ(c.text, ChoiceShown("videoformat", c.text)) << "other choices show the stored text";
    }
    EXPECT_EQ("High", QualityWord(0));
    EXPECT_EQ("Medium", QualityWord(1));
    EXPECT_EQ("Low", QualityWord(2));
    const wxArrayString seconds = MenuSecondsChoices();
    ASSERT_EQ(21u, seconds.size());
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(wxString::Format("%d", 20 - i), seconds[i]);
}

}  // namespace
