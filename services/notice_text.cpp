// Bounds for the update notice's texts.
#include "services/notice_text.h"

namespace services {
namespace {

// The length of the UTF-8 sequence starting at `text[i]`, or 0 when it is not a valid one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string fitNoticeText(std::string_view text, std::size_t maxChars, std::size_t maxLines) {
  std::string out;
  std::size_t chars = 0, lines = 1, lastSpace = std::string::npos;
  bool cut = false;
  std::size_t cutAt = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    if (chars == maxChars || (text[i] == '\n' && lines == maxLines)) {
      cut = true;
      cutAt = i;
      break;
    }
    if (text[i] == '\n') ++lines;
    if (text[i] == ' ' || text[i] == '\n') lastSpace = out.size();
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
    ++chars;
  }
  if (!cut) return out;
  // Cut inside a word: back to the end of the last whole one, unless that throws away most of a line.
  const bool insideWord = !out.empty() && out.back() != ' ' && out.back() != '\n' && cutAt < text.size() &&
                          text[cutAt] != ' ' && text[cutAt] != '\n';
  if (insideWord && lastSpace != std::string::npos && out.size() - lastSpace < 16) out.resize(lastSpace);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out + "\u2026";
}

}  // namespace services
