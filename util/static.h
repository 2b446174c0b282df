// The game's class of class-wide utility functions: the millisecond wall clock on local time.
#pragma once

#include <cstdint>

class Static {
public:
  Static() = delete;

  // Milliseconds from 1970-01-01 00:00 to the device's current local date and time (local, not
  // UTC: a change of time zone or daylight-saving offset shifts it). Read afresh at each call.
  static std::int64_t CurrentTimeInMilisec();
};
