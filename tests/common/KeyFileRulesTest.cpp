/*
 * Checks the rules for key files: the code made from a year, the names accepted for that year, and
 * the length a key's text may have. Names are judged against a code from yearCode, so the cases
 * give plain years.
 */
#include "common/KeyFileRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyFileRules, YearCodeAndEnding)
{
    // The code is the year less 1900: 2024 gives 124, and 1850 gives -50, whose sign stays in the
    // ending.
    EXPECT_EQ(common::yearCode(2024), 124);
    EXPECT_EQ(common::yearCode(1850), -50);
    EXPECT_EQ(common::keyEnding(124), ".124.key");
    EXPECT_EQ(common::keyEnding(-50), ".-50.key");
}

TEST(KeyFileRules, KeyNamesOfThisYearAndTheNext)
{
    struct Case {
        std::int64_t year;
        std::string name;
        bool isKey;
    };
    // For 2024 the endings .124.key and .125.key pass, while 123 and 126 lie just outside. A name
    // also fails when it starts with a dot, has anything after the ending, or differs in case.
    const Case cases[] = {
        { 2024, "alpha.124.key", true },
        { 2024, ".alpha.124.key", false },
        { 2024, "notes.txt", false },
        { 2024, "beta.125.key", true },
        { 2024, "gamma.123.key", false },
        { 2024, "delta.126.key", false },
        { 2024, "x.2024.key", false },
        { 2024, "x.124.key.bak", false },
        { 2024, "124.key", false },
        { 2024, ".124.key", false },
        { 2024, "x.124.KEY", false },
        { 2024, "cl\xC3\xA9_\xE2\x82\xAC.124.key", true },
        { 2024, "", false },
        // Code 99 gives a 7-character ending, which the 8 characters compared never equal.
        { 1999, "a.99.key", false },
        { 1999, "a.100.key", true },
        // Code 1000 gives a 9-character ending.
        { 2899, "a.999.key", true },
        { 2899, "a.1000.key", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + c.name);
        EXPECT_EQ(common::isKeyName(c.name, common::yearCode(c.year)), c.isKey);
    }
}

TEST(KeyFileRules, KeyLengthBoundsAreExclusiveAndInCharacters)
{
    // Each bound is tried on both sides: 3001 and 4999 are the shortest and longest lengths
    // accepted.
    const std::pair<std::string, bool> cases[] = {
        { std::string(3000, 'k'), false },
        { std::string(3001, 'k'), true },
        { std::string(4999, 'k'), true },
        { std::string(5000, 'k'), false },
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(common::hasValidKeyLength(text), valid);
    }

    // 2000 two-byte characters are 4000 bytes but too few characters.
    std::string accents;
    for (int i = 0; i < 2000; ++i)
        accents += "\xC3\xA9";
    // A count of bytes would accept this text, since 4000 lies between the bounds; 2000 characters
    // do not.
    EXPECT_FALSE(common::hasValidKeyLength(accents));
}

}
