// Bounds for the update notice's texts, which come from the network: a title and a body cut to
// what the notice panel holds, so that no document can spill them over the screen or make a
// frame render megabytes of text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services {

inline constexpr std::size_t kNoticeTitleChars = 48;  // two lines of the panel's title
inline constexpr std::size_t kNoticeBodyChars = 240;  // about seven lines of the body's box
inline constexpr std::size_t kNoticeBodyLines = 7;

// `text` with at most `maxChars` characters (UTF-8 code points) and `maxLines` lines; a text that
// had to be cut ends in "…" beyond them, after the last whole word when one ends near the cut.
// Bytes that are not UTF-8 become "?".
std::string fitNoticeText(std::string_view text, std::size_t maxChars, std::size_t maxLines);

}  // namespace services
