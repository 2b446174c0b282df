// Reading the options that the commands share.
#include "tools/levels/commands.h"

#include <charconv>

namespace levels {
namespace {

std::size_t positiveNumber(const std::string& option, const std::string& text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0)
    throw UsageError(option + " needs a positive whole number, not \"" + text + "\"");
  return value;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--limit" || a == "--jobs") {
      if (i + 1 == args.size()) throw UsageError(a + " needs a value");
      const std::size_t value = positiveNumber(a, args[++i]);
      if (a == "--limit") options.limit = value;
      else options.jobs = static_cast<int>(std::min<std::size_t>(value, 1024));
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("unknown option \"" + a + "\"");
    } else {
      options.positional.push_back(a);
    }
  }
  return options;
}

}  // namespace levels
