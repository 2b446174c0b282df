// The local wall clock: time zones and daylight saving, truncation, and the date-time text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "util/local_time.h"
#include "util/static.h"

namespace {

using namespace std::chrono;
using util::LocalDateTime;

// Runs the test body under the POSIX time zone `tz` (no zone database needed).
class TimeZone {
public:
  // The old value is copied because setenv may invalidate the pointer that getenv returned. An
  // empty old_ means TZ was unset, which differs from TZ set to an empty string. tzset makes the C
  // library take up the new zone.
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // A copy would put the old zone back a second time, possibly in the middle of another test body.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

private:
  std::optional<std::string> old_;
};

// This is pure calendar arithmetic that does not look at TZ, so instants can be built before a
// TimeZone is set up.
system_clock::time_point utc(int y, unsigned m, unsigned d, int h, int min, int s, int ms = 0) {
  return system_clock::time_point{sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s} +
                                  milliseconds{ms}};
}

// The result depends on the zone in force at the call, so a TimeZone must be alive around it.
std::int64_t localMs(system_clock::time_point instant) { return util::millisecondsSince1970(util::toLocal(instant)); }

TEST(LocalClock, CountsMillisecondsOfLocalTimeSince1970) {
  struct Case {
    const char* name;
    const char* tz;
    system_clock::time_point instant;
    std::int64_t expected;
  };
  // POSIX zone strings count hours west of Greenwich as positive, so "<+03>-3" is three hours
  // ahead of UTC. The row before 1970 lies half a millisecond before zero: truncation gives 0,
  // where rounding down would give -1.
  const Case cases[] = {
      {"UTC", "UTC0", utc(1970, 1, 1, 0, 0, 1, 500), 1500},
      // 00:00:01.500 local on 1970-01-01 is 21:00:01.500 UTC the day before in UTC+3.
      {"east of UTC", "<+03>-3", utc(1969, 12, 31, 21, 0, 1, 500), 1500},
      {"west of UTC", "<-05>5", utc(1970, 1, 1, 5, 0, 1, 500), 1500},
      {"before 1970 truncates toward zero", "UTC0", utc(1969, 12, 31, 23, 59, 59, 999) + microseconds{500}, -0},
      {"a whole day before", "UTC0", utc(1969, 12, 31, 0, 0, 0), -86'400'000},
  };
  for (const Case& c : cases) {
    TimeZone zone(c.tz);
    EXPECT_EQ(localMs(c.instant), c.expected) << c.name;
  }
}

TEST(LocalClock, FollowsZoneAndDaylightSavingChanges) {
  const auto winter = utc(2024, 1, 15, 12, 0, 0);
  const auto summer = utc(2024, 7, 15, 12, 0, 0);
  // Each zone has its own block, so the first is undone before the second is set.
  std::int64_t inUtc[2], inCentralEurope[2];
  {
    TimeZone zone("UTC0");
    inUtc[0] = localMs(winter);
    inUtc[1] = localMs(summer);
  }
  {
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    inCentralEurope[0] = localMs(winter);
    inCentralEurope[1] = localMs(summer);
  }
  // Central Europe is one hour ahead in January (3,600,000 ms) and two in July (7,200,000 ms),
  // because its summer time runs from the last Sunday of March to the last Sunday of October.
  EXPECT_EQ(inCentralEurope[0] - inUtc[0], 3'600'000);
  EXPECT_EQ(inCentralEurope[1] - inUtc[1], 7'200'000);
  // Two instants 5 s apart read 5000 ms apart.
  TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(localMs(summer + seconds{5}) - localMs(summer), 5000);
}

TEST(LocalClock, CurrentTimeInMilisecReadsTheLocalClockNow) {
  TimeZone zone("<+02>-2");
  // The two readings bracket the call, so the test needs no fixed time; it relies on the system
  // clock not being set back in between.
  const std::int64_t before = localMs(system_clock::now());
  const std::int64_t now = Static::CurrentTimeInMilisec();
  const std::int64_t after = localMs(system_clock::now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  const std::int64_t utcNow = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The UTC reading is taken later than now, so the difference falls slightly short of two hours;
  // one second of slack covers that.
  EXPECT_NEAR(static_cast<double>(now - utcNow), 7'200'000.0, 1000.0);
}

}  // namespace
