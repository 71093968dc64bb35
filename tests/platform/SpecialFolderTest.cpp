/*
 * Checks that the documents folder is found under the current home and that the year is read from
 * a replaceable clock.
 */
#include "platform/Date.h"
#include "platform/SpecialFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SpecialFolder, DocumentsFollowsHome)
{
    testsupport::TempHome home(testsupport::TempHome::Layout::NoDocuments);
    auto documents = platform::SpecialFolder::Documents();
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->Path(), home.Path() + "/Documents");
}

TEST(Date, ReadsTheYearFromTheClockInLocalTime)
{
    // Mid-year, so that no time zone moves it into another year.
    platform::Date::SetClockForTesting([]() -> std::time_t { return 1719835200; }); // 2024-07-01 12:00 UTC
    EXPECT_EQ(platform::Date().Year(), 2024);
    // The clock is shared by the whole process, so the fixed one is removed before the next check.
    platform::Date::SetClockForTesting(nullptr);
    EXPECT_GE(platform::Date().Year(), 2024);
}

}
