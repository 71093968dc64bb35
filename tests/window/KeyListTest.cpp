#include "support/ProgramFixture.h"

#include "platform/Date.h"
#include "support/QrDecoder.h"
#include "support/QrPayloadExpectation.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::TempHome;

namespace {

struct Entry {
    const char* name;
    bool isFolder;
};

struct KeyListCase {
    const char* label;
    int year;
    std::vector<Entry> entries;
    // The names the list must show, in this order.
    std::vector<std::string> rows;
};

const KeyListCase kCases[] = {
    { "Year2024", 2024,
        {
            { "alpha.124.key", false },
            { ".alpha.124.key", false },
            { "notes.txt", false },
            { "beta.125.key", false },
            { "gamma.123.key", false },
            { "delta.126.key", false },
            { "x.2024.key", false },
            { "x.124.key.bak", false },
            { "124.key", false },
            { ".124.key", false },
            { "x.124.KEY", false },
            { "y.124.key", true },
            // Byte order puts capitals first and accented letters last.
            { "\xC3\xA9mile.125.key", false },
            { "Zulu.124.key", false },
        },
        { "Zulu.124.key", "alpha.124.key", "beta.125.key", "y.124.key", "\xC3\xA9mile.125.key" } },
    // The year code has two digits, so its ending has seven characters and
    // never matches; next year's ending has eight.
    { "Year1999", 1999,
        { { "a.99.key", false }, { "a.100.key", false }, { "a.98.key", false }, { "a.101.key", false } },
        { "a.100.key" } },
    // Next year's code has four digits, so its ending has nine characters.
    { "Year2899", 2899,
        { { "a.999.key", false }, { "a.1000.key", false }, { "a.998.key", false } },
        { "a.999.key" } },
};

// Test names and messages show the case by its label.
void PrintTo(const KeyListCase& testCase, std::ostream* out) { *out << testCase.label; }

std::time_t s_now = 0;
std::time_t fixedClock() { return s_now; }

// Midsummer noon, so that no time zone moves the date into another year.
std::time_t middleOf(int year)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = 6;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class KeyListTest : public testsupport::ProgramFixture, public testing::WithParamInterface<KeyListCase> {
protected:
    void TearDown() override
    {
        platform::Date::SetClockForTesting(nullptr);
        ProgramFixture::TearDown();
    }
};

TEST_P(KeyListTest, ListsOnlyThisAndNextYearsKeysInByteOrder)
{
    const KeyListCase& params = GetParam();
    s_now = middleOf(params.year);
    platform::Date::SetClockForTesting(&fixedClock);
    ASSERT_EQ(platform::Date().Year(), params.year);

    TempHome& home = Home();
    for (const Entry& entry : params.entries) {
        if (entry.isFolder)
            std::filesystem::create_directory(std::filesystem::path(home.KeyFolderPath()) / entry.name);
        else
            home.AddKey(entry.name, TempHome::KeyText(4000));
    }
    Window1& window = StartProgram();

    std::vector<std::string> rows;
    for (int row = 0; row < window.PopupMenu1().RowCount(); ++row)
        rows.push_back(window.PopupMenu1().RowText(row));
    EXPECT_EQ(rows, params.rows);

    EXPECT_EQ(window.PopupMenu1().ListIndex(), 0);
    ASSERT_NE(window.Canvas1().Backdrop(), nullptr);
    EXPECT_EQ(testsupport::DecodeQr(*window.Canvas1().Backdrop()), testsupport::expectedQrPayload(params.rows.front()));
}

INSTANTIATE_TEST_SUITE_P(Years, KeyListTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<KeyListCase>& caseInfo) { return std::string(caseInfo.param.label); });

}
