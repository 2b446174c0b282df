// Fuzz target: the remote update document, outside input from a web server. Any text either is
// refused with the reader's own errors or gives a document; its title and body fit the notice as
// valid UTF-8 within their character and line bounds; its link is taken for opening only when it
// is a plain http or https address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/notice_text.h"
#include "services/platform/link_opener.h"
#include "services/update_document.h"

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Checks that `text` is valid UTF-8 of at most `chars` code points on at most `lines` lines; a text
// that was cut may have its closing ellipsis beyond them.
void expectFits(const std::string& text, std::size_t chars, std::size_t lines, const char* what) {
  static constexpr std::string_view kEllipsis = "\u2026";
  if (text.ends_with(kEllipsis)) ++chars;
  std::size_t points = 0, feeds = 0;
  for (std::size_t i = 0; i < text.size(); ++points) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    fuzz::expect(length > 0 && i + length <= text.size(), std::string(what) + " is not valid UTF-8");
    for (std::size_t k = 1; k < length; ++k)
      fuzz::expect((static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80, std::string(what) + " is not valid UTF-8");
    feeds += lead == '\n';
    i += length;
  }
  fuzz::expect(points <= chars, std::string(what) + " has more characters than the notice holds");
  fuzz::expect(feeds < lines, std::string(what) + " has more lines than the notice holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  services::UpdateDocument document;
  try {
    document = services::readUpdateDocument(text);
  } catch (const nlohmann::json::exception&) {
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;
  } catch (const std::out_of_range&) {
    return 0;
  }
  expectFits(services::fitNoticeText(document.title, services::kNoticeTitleChars, 2), services::kNoticeTitleChars, 2,
             "the title");
  expectFits(services::fitNoticeText(document.content, services::kNoticeBodyChars, services::kNoticeBodyLines),
             services::kNoticeBodyChars, services::kNoticeBodyLines, "the body");
  const std::string& link = document.linkUpdate;
  if (services::isWebLink(link)) {
    fuzz::expect(startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://"),
                 "a link that is not http or https would be opened: " + link);
    for (unsigned char c : link)
      fuzz::expect(c > ' ' && c != 0x7f, "a link with white space or a control character would be opened");
  }
  return 0;
}
