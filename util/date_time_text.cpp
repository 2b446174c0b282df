// The opening mark's text form.
#include "util/date_time_text.h"

#include <chrono>
#include <cstdio>

namespace util {
namespace {

using namespace std::chrono;

// The decimal value of text[at .. at + n), or -1 when any of it is not a digit.
int digits(std::string_view text, std::size_t at, std::size_t n) {
  int value = 0;
  // The caller must see to it that at + n stays within the text, since the loop does no bounds
  // check of its own. Signs and spaces count as non-digits, so "+7" gives -1.
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string isoDateTimeText(util::LocalDateTime local) {
  // Rounding down rather than toward zero keeps times before 1970 right: one second before
  // 1970-01-01 00:00 falls on 1969-12-31 and leaves 23:59:59, not a negative time of day.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(local - day)};
  char text[32];
  const int size = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                                 static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                 static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                                 static_cast<int>(time.seconds().count()));
  return std::string(text, static_cast<std::size_t>(size));
}

std::optional<util::LocalDateTime> parseIsoDateTime(std::string_view text) {
  // The length is tested first, so the fixed positions read here and by digits() all exist.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const int y = digits(text, 0, 4);
  const int mo = digits(text, 5, 2);
  const int d = digits(text, 8, 2);
  const int h = digits(text, 11, 2);
  const int mi = digits(text, 14, 2);
  const int s = digits(text, 17, 2);
  // A -1 from digits() ends here, before month and day become unsigned. Their upper limits are
  // left to date.ok(), which knows month lengths and leap years: 2024-02-29 passes, 2023-02-29
  // does not.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return util::LocalDateTime{local_days{date} + hours{h} + minutes{mi} + seconds{s}};
}

}  // namespace util
