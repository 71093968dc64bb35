#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// A date, the current one when made, in local time.
class Date {
public:
    Date();

    std::int64_t Year() const { return m_year; }

    // For tests only: the clock that new dates read (null restores the system's).
    using Clock = std::time_t (*)();
    static void SetClockForTesting(Clock clock);

private:
    std::int64_t m_year { 0 };
};

}
