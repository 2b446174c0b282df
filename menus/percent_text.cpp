// The selection screen's solved share.
#include "menus/percent_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace menus {

std::string percentText(int solved, int count) {
  if (count <= 0) return "0%";
  const double share = static_cast<double>(solved) / static_cast<double>(count) * 100.0;
  // nearbyint rounds half to even under the default rounding mode.
  double rounded = std::nearbyint(share * 100.0) / 100.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  // The shortest text that reads back as the same double: "1.33", "50", "66.67".
#if __cpp_lib_to_chars >= 201611L && !defined(PUSHERS_NO_DOUBLE_TO_CHARS)
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, rounded);
  return std::string(text, result.ptr) + "%";
#else
  // A C++ library without to_chars of doubles (the browser build's): with at most two decimals
  // after the rounding, the fewest decimals that read back the same give the same text.
  char text[32];
  for (int decimals = 0;; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    if (decimals == 2 || std::strtod(text, nullptr) == rounded) break;
  }
  return std::string(text) + "%";
#endif
}

}  // namespace menus
