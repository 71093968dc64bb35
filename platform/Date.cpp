/*
 * Reads the clock once, at construction, and keeps only the local year.
 */
#include "platform/Date.h"

namespace platform {

static Date::Clock s_clock = nullptr;

Date::Date()
{
    std::time_t now = s_clock != nullptr ? s_clock() : std::time(nullptr);
    // tm_year counts from 1900, so 124 becomes 2024; if the conversion fails, the year stays 0.
    std::tm local {};
    if (localtime_r(&now, &local) != nullptr)
        m_year = std::int64_t { local.tm_year } + 1900;
}

void Date::SetClockForTesting(Clock clock)
{
    s_clock = clock;
}

}
