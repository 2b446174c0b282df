// The selection screen's solved share.
#include "menus/percent_text.h"

#include <charconv>
#include <cmath>

namespace menus {

std::string percentText(int solved, int count) {
  if (count <= 0) return "0%";
  const double share = static_cast<double>(solved) / static_cast<double>(count) * 100.0;
  // nearbyint rounds half to even under the default rounding mode.
  double rounded = std::nearbyint(share * 100.0) / 100.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char text[32];
  // The shortest text that reads back as the same double: "1.33", "50", "66.67".
  const auto result = std::to_chars(text, text + sizeof text, rounded);
  return std::string(text, result.ptr) + "%";
}

}  // namespace menus
