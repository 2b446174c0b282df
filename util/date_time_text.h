// The start screen's opening mark as text: a local date and time written the same way in every
// locale, "YYYY-MM-DD HH:MM:SS" (ISO 8601 with a space), and read back strictly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/local_time.h"

namespace util {

// Whole seconds (a fraction is dropped); years 0000 to 9999.
std::string isoDateTimeText(util::LocalDateTime local);
// The date-time of such a text; nullopt for any other form, an impossible date or time, or "".
std::optional<util::LocalDateTime> parseIsoDateTime(std::string_view text);

}  // namespace util
