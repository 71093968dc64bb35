/*
 * Checks the text helpers on UTF-8: equality goes by bytes, while counting and cutting go by code
 * points. Short cases have their results written out; the long one compares the count with a
 * simple tally kept beside it.
 */
#include "common/Utf8Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, EqualityIsExactAndCaseSensitive)
{
    EXPECT_TRUE(common::textEquals("a.124.key", "a.124.key"));
    EXPECT_FALSE(common::textEquals("a.124.key", "a.124.KEY"));
    // These are é and É, which differ only in their second byte.
    EXPECT_FALSE(common::textEquals("\xC3\xA9", "\xC3\x89"));
    EXPECT_FALSE(common::textEquals("a", "a "));
}

TEST(Utf8Text, CountsAndCutsInCodePoints)
{
    struct Case {
        const char* text;
        std::size_t characters;
        const char* first;
        const char* lastThree;
    };
    // A text of fewer than three characters comes back whole as its last three. In the fifth case
    // the last three characters take 8 bytes.
    const Case cases[] = {
        { "", 0, "", "" },
        { "ab", 2, "a", "ab" },
        { "abcd", 4, "a", "bcd" },
        { "\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9", "\xC3\xA9t\xC3\xA9" },
        { "x\xE2\x82\xAC\xF0\x9F\x94\x91y", 4, "x", "\xE2\x82\xAC\xF0\x9F\x94\x91y" },
        { "\xF0\x9F\x94\x91z", 2, "\xF0\x9F\x94\x91", "\xF0\x9F\x94\x91z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::characterCount(c.text), c.characters);
        EXPECT_EQ(common::firstCharacter(c.text), c.first);
        EXPECT_EQ(common::lastCharacters(c.text, 3), c.lastThree);
    }
}

TEST(Utf8Text, LongTextsCountTheSameAtEveryOffset)
{
    // Characters of one to four bytes, and stray bytes of every kind, cut at
    // every length so that each byte falls at each place of an 8-byte word.
    const std::string pieces = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\x91\x80\xBF\xC0\xFF\x7F";
    std::string text;
    std::size_t expected = 0;
    for (int round = 0; round < 40; ++round) {
        for (char byte : pieces) {
            text.push_back(byte);
            // Bytes of the form 10xxxxxx continue a character and are not counted; any other byte
            // counts as one, even a stray 0xFF. Each round thus adds 15 bytes and 7 characters.
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
                ++expected;
            SCOPED_TRACE(text.size());
            // ASSERT stops at the first wrong length, since later ones would probably fail as
            // well.
            ASSERT_EQ(common::characterCount(text), expected);
        }
    }
}

}
