// The selection screen's solved share: solved / count x 100, rounded to two decimals (ties to
// even) and written without trailing zeros, then "%" ("1.33%", "0%", "100%").
#pragma once

#include <string>

namespace menus {

// A count of 0 or less gives "0%".
std::string percentText(int solved, int count);

}  // namespace menus
