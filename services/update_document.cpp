// The remote update document.
#include "services/update_document.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace services {

// Turns the fetched JSON text into a flat struct whose version is an integer that can be compared.
// Each member is looked up with at() and taken as a string, so a missing or differently typed one
// throws, and callers get a complete struct or none. The version name passes through
// versionNumber, whose exceptions go straight on to the caller.
UpdateDocument readUpdateDocument(std::string_view text) {
  const auto document = nlohmann::json::parse(text);
  UpdateDocument d;
  const auto& idadmod = document.at("idadmod");
  d.baner = idadmod.at("baner").get<std::string>();
  d.banerfull = idadmod.at("banerfull").get<std::string>();
  const auto& version = document.at("version");
  d.version = versionNumber(version.at("name").get<std::string>());
  d.title = version.at("title").get<std::string>();
  d.content = version.at("content").get<std::string>();
  d.linkUpdate = version.at("linkUpdate").get<std::string>();
  return d;
}

std::int32_t versionNumber(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '.') digits += c;
  // Trimming comes after the dots are gone: " 1.0.7 " becomes " 107 " and then 107, while a space
  // between digits stays and is refused below.
  std::size_t begin = 0, end = digits.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(digits[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(digits[end - 1]))) --end;
  // from_chars takes '-' but not '+'; one sign at most.
  if (begin + 1 < end && digits[begin] == '+' && digits[begin + 1] != '-') ++begin;
  std::int32_t value = 0;
  const char* first = digits.data() + begin;
  const char* last = digits.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // Tested before the general failure, which would otherwise report 2147483648 as not a number.
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("version '" + std::string(text) + "' is outside the 32-bit range");
  if (ec != std::errc() || ptr != last || first == last)
    throw std::invalid_argument("version '" + std::string(text) + "' is not a number");
  return value;
}

}  // namespace services
