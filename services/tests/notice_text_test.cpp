// The update notice's texts, which come from the network, cut to what its panel holds.
#include "services/notice_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services::fitNoticeText;

// Counts UTF-8 characters by skipping continuation bytes, which have the bit pattern 10xxxxxx. An
// accented e (2 bytes) followed by an ellipsis (3 bytes) is 5 bytes but counts as 2.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The character limit does not include the ellipsis. With a limit of 20, "Faster pushers and n"
// would fit, but the cut goes back to the last whole word, 18 characters, and then adds the
// ellipsis. Each byte that is not valid UTF-8 becomes one question mark.
TEST(NoticeText, ShortTextsStayAsTheyAreAndLongOnesAreCutWithAnEllipsis) {
  const struct {
    const char* what;
    std::string in;
    std::size_t chars, lines;
    std::string out;
  } cases[] = {
      {"fits", "Faster pushers", 48, 2, "Faster pushers"},
      {"exactly at the cap", std::string(10, 'a'), 10, 1, std::string(10, 'a')},
      {"cut after the last whole word", "Faster pushers and new levels", 20, 2, "Faster pushers and\u2026"},
      {"one long word cut inside", std::string(60, 'x'), 20, 1, std::string(20, 'x') + "\u2026"},
      {"too many lines", "one\ntwo\nthree\nfour", 100, 2, "one\ntwo\u2026"},
      {"code points, not bytes", "\u00e9\u00e9\u00e9\u00e9", 3, 1, "\u00e9\u00e9\u00e9\u2026"},
      {"bytes that are not UTF-8", "a\xff" "b", 10, 1, "a?b"},
      {"a truncated sequence at the end", "ab\xe2\x80", 10, 1, "ab??"},
  };
  for (const auto& c : cases) EXPECT_EQ(fitNoticeText(c.in, c.chars, c.lines), c.out) << c.what;
}

TEST(NoticeText, ADocumentOfSixtyKilobytesComesDownToThePanelsSize) {
  std::string body;
  while (body.size() < 60000) body += "A newer version is out, with more puzzles to push through. \n";
  const std::string fitted = fitNoticeText(body, services::kNoticeBodyChars, services::kNoticeBodyLines);
  // One above the limit, for the ellipsis.
  EXPECT_LE(codePoints(fitted), services::kNoticeBodyChars + 1);
  // Starts at one because n line breaks separate n + 1 lines.
  std::size_t lines = 1;
  for (char ch : fitted) lines += ch == '\n';
  EXPECT_LE(lines, services::kNoticeBodyLines);
  // The ellipsis takes three bytes in UTF-8, hence the last three.
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "\u2026");
}

}  // namespace
