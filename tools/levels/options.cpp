// Reading the options that the commands share.
#include "tools/levels/commands.h"

#include <algorithm>
#include <charconv>

namespace levels {
namespace {

// For an unsigned type std::from_chars takes no sign and skips no spaces, so "-1", "+5" and " 7"
// are all refused.
std::uint64_t wholeNumber(const std::string& option, const std::string& text, bool zeroAllowed) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test catches trailing text: "12x" parses as 12 but stops at the x. Empty text and
  // values beyond 64 bits come back through `error`.
  if (error != std::errc() || end != text.data() + text.size() || (value == 0 && !zeroAllowed))
    throw UsageError(option + " needs a " + (zeroAllowed ? "" : "positive ") + "whole number, not \"" + text + "\"");
  return value;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args, std::initializer_list<std::string_view> accepted) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is too short to be an option and counts as positional.
    if (a.size() > 1 && a[0] == '-') {
      if (std::find(accepted.begin(), accepted.end(), a) == accepted.end())
        throw UsageError("unknown option \"" + a + "\"");
      if (i + 1 == args.size()) throw UsageError(a + " needs a value");
      // Advancing i here keeps the value from being read as an argument of its own. When an option
      // is repeated, the last value wins.
      const std::string& value = args[++i];
      // The caps below are applied in 64 bits before narrowing to int, so --jobs 5000000000 gives
      // 1024 and not a wrapped number.
      if (a == "--limit") options.limit = static_cast<std::size_t>(wholeNumber(a, value, false));
      else if (a == "--jobs") options.jobs = static_cast<int>(std::min<std::uint64_t>(wholeNumber(a, value, false), 1024));
      else if (a == "--seed") options.seed = wholeNumber(a, value, true);
      else if (a == "--count") options.count = static_cast<int>(std::min<std::uint64_t>(wholeNumber(a, value, false), 1'000'000));
      else if (a == "--difficulty") options.difficulty = value;
      else if (a == "--table") options.table = value;
      else if (a == "--from") options.from = value;
    } else {
      options.positional.push_back(a);
    }
  }
  return options;
}

}  // namespace levels
