// Fuzz target: the level text reader. Any text either fails with the reader's own error or gives
// a level that writes back to a file which reads again to the same budget, board, description and
// solution, with every row regular.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rules::Level first;
  try {
    first = rules::readLevel(text);
  } catch (const rules::LevelFormatError&) {
    return 0;
  }
  std::vector<rules::Tap> solution;
  try {
    solution = rules::parseTaps(first.solutionText);
  } catch (const std::invalid_argument&) {
    // A bad solution line is the tools' concern; the board is written without it.
  }
  const std::string written = rules::writeLevel(first.budget, first.board, first.description, solution);
  rules::Level again;
  try {
    again = rules::readLevel(written);
  } catch (const rules::LevelFormatError& e) {
    fuzz::fail(std::string("a written level does not read again: ") + e.what() + "\n" + written);
  }
  fuzz::expect(again.budget == first.budget, "the budget changed on the way back");
  fuzz::expect(again.board == first.board,
               "the board changed on the way back:\n" + rules::picture(first.board) + "became\n" + rules::picture(again.board));
  fuzz::expect(again.description == first.description, "the description changed on the way back");
  fuzz::expect(again.irregularRows.empty(), "a written row does not hold 6 tokens");
  fuzz::expect(rules::parseTaps(again.solutionText) == solution, "the solution changed on the way back");
  return 0;
}
