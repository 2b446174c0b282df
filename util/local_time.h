// Local wall-clock time: an instant seen in the device's time zone, and the locale's general
// date-and-time text that the progress store keeps.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// A local date and time with no time zone attached (what a wall clock shows).
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

// `instant` in the device's current time zone (TZ, else /etc/localtime), read afresh at each call so
// that a change of zone or daylight-saving offset shows at once.
LocalDateTime toLocal(std::chrono::system_clock::time_point instant);
LocalDateTime localNow();

// Milliseconds from 1970-01-01 00:00 (no zone) to `local`, truncated toward zero.
std::int64_t millisecondsSince1970(LocalDateTime local);

// The general date-and-time text of the current LC_TIME locale: its short date, a space, its long
// time (strftime "%x %X"; "05/04/24 10:00:00" in the C locale). Whole seconds.
std::string formatGeneralDateTime(LocalDateTime local);
// Reads such a text back with the same locale; nullopt when it does not parse whole.
std::optional<LocalDateTime> parseGeneralDateTime(std::string_view text);

}  // namespace util
