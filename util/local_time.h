// Local wall-clock time: the device's local date and time, and milliseconds since 1970.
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


}  // namespace util
