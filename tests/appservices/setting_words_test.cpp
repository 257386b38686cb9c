/*
 * Checks WordPosition, which gives a word's index in kQualityWords or kFitWords, or -1, and
 * WordList, which turns a word table into a wxArrayString in the same order. Each case tries the
 * word against both tables, so a quality word must give -1 among the fit words, and the reverse.
 */
#include <gtest/gtest.h>

#include "SettingWords.h"

// The stored words are matched exactly: another case or spacing is not the setting.
TEST(SettingWords, PositionsAreExactAndListsKeepTheOrder) {
    const struct {
        const char* word;
        int quality;
        int fit;
    } cases[] = {
        {"High", 0, -1},        {"Medium", 1, -1},     {"Low", 2, -1},        {"low", -1, -1},
        {"Letterbox", -1, 0},   {"Pan and Scan", -1, 1}, {"Full Screen", -1, 2}, {"Full screen", -1, -1},
        {"", -1, -1},           {" High", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.quality, WordPosition(kQualityWords, c.word)) << c.word;
        EXPECT_EQ(c.fit, WordPosition(kFitWords, c.word)) << c.word;
    }
    const wxArrayString fits = WordList(kFitWords);
    ASSERT_EQ(3u, fits.size());
    EXPECT_EQ("Letterbox", fits[0]);
    EXPECT_EQ("Pan and Scan", fits[1]);
    EXPECT_EQ("Full Screen", fits[2]);
}
