// The log keeps every message on one line: outside text with line breaks, NULs or other control
// characters is escaped, and quoted text is cut to a sensible length at a character boundary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

using namespace std::string_literals;

TEST(LogExcerpt, EscapesControlCharactersAndCutsAtACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const std::string e = "\xc3\xa9";        // é, two bytes
  const std::string dots = "\xe2\x80\xa6";  // …
  for (const Case& c : std::vector<Case>{
           {"https://example.org/\nGET /evil", 80, "https://example.org/\\nGET /evil"},
           {"a\0b"s, 80, "a\\x00b"},
           {"tab\there\r\x7f\x1b[2J", 80, "tab\\there\\r\\x7f\\x1b[2J"},
           {"12345", 5, "12345"},
           {"123456", 5, "12345" + dots},
           {"1234" + e, 5, "1234" + dots},  // the two-byte character does not fit whole
           {"123" + e, 5, "123" + e},
           {"1234\n", 5, "1234" + dots},  // nor does the two-byte escape
           {"", 5, ""},
       })
    EXPECT_EQ(engine::logExcerpt(c.text, c.max), c.expected) << c.expected;
}

TEST(Log, AMessageWithLineBreaksAndNulsStaysOneLineAndALongOneIsCut) {
  engine::Log::setEchoToStderr(false);
  const auto file = std::filesystem::temp_directory_path() / ("pushers-log-test-" + std::to_string(::getpid()) + ".log");
  ASSERT_TRUE(engine::Log::openFile(file.string()));
  engine::LogCapture capture;
  engine::Log::warning("update link ignored: 'https://x/\n2026-01-01 [error] forged\0cut'"s);
  engine::Log::info(std::string(100000, 'z'));
  engine::Log::openFile("");
  engine::Log::setEchoToStderr(true);

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'https://x/\\n2026-01-01 [error] forged\\x00cut'"), std::string::npos) << lines[0];
  EXPECT_LT(lines[1].size(), engine::Log::kMaxMessageBytes + 100);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "\xe2\x80\xa6");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos) << "sinks get the escaped message";
}

}  // namespace
