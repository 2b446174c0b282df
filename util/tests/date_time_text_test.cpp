// The opening mark's text: written the same in every locale and read back strictly.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>

#include "util/date_time_text.h"

namespace {

using namespace std::chrono;

// Each row is checked in both directions, so the writer and the parser must agree on one form. The
// rows cover the last second of a year, a leap day, and one-digit fields that need a leading zero
// (07:05:03).
TEST(DateTimeText, WritesIsoWithASpaceAndReadsItBack) {
  struct Case {
    util::LocalDateTime at;
    const char* text;
  };
  const Case cases[] = {
      {util::LocalDateTime{local_days{2024y / May / 4} + 10h}, "2024-05-04 10:00:00"},
      {util::LocalDateTime{local_days{1999y / December / 31} + 23h + 59min + 59s}, "1999-12-31 23:59:59"},
      {util::LocalDateTime{local_days{2024y / February / 29} + 7h + 5min + 3s}, "2024-02-29 07:05:03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::isoDateTimeText(c.at), c.text);
    const auto back = util::parseIsoDateTime(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.at) << c.text;
  }
  // A fraction of a second is dropped, not rounded.
  EXPECT_EQ(util::isoDateTimeText(util::LocalDateTime{local_days{2024y / May / 4} + 999ms}), "2024-05-04 00:00:00");
}

// The reference text is taken before the loop changes the locale. setlocale returns null and
// changes nothing when a locale is not installed, so that one is skipped.
TEST(DateTimeText, TheLocaleDoesNotChangeTheText) {
  const util::LocalDateTime at{local_days{2024y / May / 4} + 10h};
  const std::string before = util::isoDateTimeText(at);
  for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    EXPECT_EQ(util::isoDateTimeText(at), before) << locale;
  }
  // The locale belongs to the whole process, so without this later tests would run under the last
  // one set.
  std::setlocale(LC_ALL, "C");
}

TEST(DateTimeText, RefusesEveryOtherForm) {
  // Some rows break the shape, others only the range: 2023-02-29 is refused because 2023 is not a
  // leap year, and "+024" keeps the length at 19 characters but is not four digits.
  for (const char* text : {"", "05/04/24 10:00:00", "2024-05-04T10:00:00", "2024-05-04 10:00", "2024-05-04 10:00:00Z",
                           " 2024-05-04 10:00:00", "2024-13-01 10:00:00", "2024-02-30 10:00:00", "2023-02-29 10:00:00",
                           "2024-05-04 24:00:00", "2024-05-04 10:60:00", "2024-05-04 10:00:60", "2024-05-0a 10:00:00",
                           "+024-05-04 10:00:00"})
    EXPECT_FALSE(util::parseIsoDateTime(text).has_value()) << '"' << text << '"';
}

}  // namespace
