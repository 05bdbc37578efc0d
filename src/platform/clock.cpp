// The system clock in local time, replaceable for tests.
#include <ctime>

#include "platform/platform.h"

namespace platform {
namespace {

// While this is empty the real clock is read. Once set, clock_hundredths returns its value
// unchecked, and clock_time_of_day follows it; the date, UTC offset, Unix time and monotonic time
// keep using the system.
std::function<int32_t()> g_source;

struct LocalNow {
    std::tm tm{};
    int hundredths = 0;
};

LocalNow local_now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    LocalNow now;
    const time_t secs = ts.tv_sec;
    localtime_r(&secs, &now.tm);
    // tv_nsec stays below 1,000,000,000, so the division gives 0 to 99, cut off rather than
    // rounded.
    now.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    return now;
}

}  // namespace

int32_t clock_hundredths() {
    if (g_source) return g_source();
    const LocalNow now = local_now();
    return ((now.tm.tm_hour * 60 + now.tm.tm_min) * 60 + now.tm.tm_sec) * 100 + now.hundredths;
}

void clock_today(int& year, int& month, int& day) {
    const LocalNow now = local_now();
    year = now.tm.tm_year + 1900;
    month = now.tm.tm_mon + 1;
    day = now.tm.tm_mday;
}

// With a test clock set, the time of day is derived from it.
void clock_time_of_day(int& hour, int& minute, int& second, int& hundredths) {
    const int32_t t = clock_hundredths();
    // 4530678 splits into 12:35:06.78: the hour is 4530678 / 360000 = 12, the minute 755 % 60 =
    // 35, the second 45306 % 60 = 6 and the rest 78.
    hour = t / 360000;
    minute = t / 6000 % 60;
    second = t / 100 % 60;
    hundredths = t % 100;
}

void set_clock_source(std::function<int32_t()> source) { g_source = std::move(source); }

int clock_utc_offset_minutes() { return static_cast<int>(local_now().tm.tm_gmtoff / 60); }

double clock_unix_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Unaffected by changes to the system time, so only differences between two readings mean
// anything.
int64_t clock_monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace platform
