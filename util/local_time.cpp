// Local wall-clock time and the locale's general date-and-time text.
#include "util/local_time.h"

#include <ctime>

namespace util {
namespace {

using namespace std::chrono;

std::tm toTm(LocalDateTime local) {
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(local - day)};
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  tm.tm_hour = static_cast<int>(time.hours().count());
  tm.tm_min = static_cast<int>(time.minutes().count());
  tm.tm_sec = static_cast<int>(time.seconds().count());
  tm.tm_wday = static_cast<int>(weekday{day}.c_encoding());
  tm.tm_yday = static_cast<int>((day - local_days{date.year() / January / 1}).count());
  tm.tm_isdst = -1;
  return tm;
}

LocalDateTime fromTm(const std::tm& tm) {
  const local_days day{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                       static_cast<unsigned>(tm.tm_mday)};
  return LocalDateTime{day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec}};
}

}  // namespace

LocalDateTime toLocal(system_clock::time_point instant) {
  const auto wholeSeconds = floor<seconds>(instant);
  const std::time_t t = system_clock::to_time_t(system_clock::time_point{wholeSeconds});
  ::tzset();  // localtime_r alone would keep the zone it read first
  std::tm tm{};
  localtime_r(&t, &tm);
  return fromTm(tm) + (instant - wholeSeconds);
}

LocalDateTime localNow() { return toLocal(system_clock::now()); }

std::int64_t millisecondsSince1970(LocalDateTime local) {
  return duration_cast<milliseconds>(local.time_since_epoch()).count();
}

std::string formatGeneralDateTime(LocalDateTime local) {
  const std::tm tm = toTm(local);
  char text[128];
  // The locale's own short date is wanted here, two-digit year and all (the C locale writes one).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
  const std::size_t size = std::strftime(text, sizeof text, "%x %X", &tm);
#pragma GCC diagnostic pop
  return std::string(text, size);
}

std::optional<LocalDateTime> parseGeneralDateTime(std::string_view text) {
  const std::string copy(text);
  std::tm tm{};
  const char* end = ::strptime(copy.c_str(), "%x %X", &tm);
  if (!end || *end != '\0') return std::nullopt;
  return fromTm(tm);
}

}  // namespace util
