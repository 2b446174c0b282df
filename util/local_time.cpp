// Local wall-clock time.
#include "util/local_time.h"

#include <ctime>

namespace util {
namespace {

using namespace std::chrono;

LocalDateTime fromTm(const std::tm& tm) {
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  const local_days day{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                       static_cast<unsigned>(tm.tm_mday)};
  return LocalDateTime{day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec}};
}

}  // namespace

LocalDateTime toLocal(system_clock::time_point instant) {
  // time_t carries the whole seconds through the zone conversion. Rounding down keeps the
  // remainder from being negative, even before 1970, and the return adds it back so no precision
  // is lost.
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

}  // namespace util
