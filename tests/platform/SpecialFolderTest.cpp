#include "platform/Date.h"
#include "platform/SpecialFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(SpecialFolder, DocumentsFollowsHome)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", pattern.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");

    auto documents = platform::SpecialFolder::Documents();
    setenv("HOME", oldHome.c_str(), 1);
    std::filesystem::remove_all(pattern);

    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->Path(), pattern + "/Documents");
}

TEST(Date, ReadsTheYearFromTheClockInLocalTime)
{
    // Mid-year, so that no time zone moves it into another year.
    platform::Date::SetClockForTesting([]() -> std::time_t { return 1719835200; }); // 2024-07-01 12:00 UTC
    EXPECT_EQ(platform::Date().Year(), 2024);
    platform::Date::SetClockForTesting(nullptr);
    EXPECT_GE(platform::Date().Year(), 2024);
}

}
