// Reading and writing level files.
#include "mechanics/rules/level_text.h"

#include <charconv>
#include <cstdint>

namespace rules {
namespace {

// --- Unicode white space, read from UTF-8

// The code point starting at `i` and its byte length; a byte that starts no valid sequence reads
// as one replacement character, which is not white space.
std::uint32_t codePointAt(std::string_view s, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Stays 1 on every failure return, so the caller steps over a single bad byte and tries again at
  // the next one.
  length = 1;
  const unsigned char lead = byte(i);
  if (lead < 0x80) return lead;
  std::size_t need = 0;
  if ((lead & 0xE0) == 0xC0) need = 2;
  else if ((lead & 0xF0) == 0xE0) need = 3;
  else if ((lead & 0xF8) == 0xF0) need = 4;
  if (need == 0 || i + need > s.size()) return 0xFFFD;
  // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 2, 3 or 4 bytes. For C2 A0 the
  // lead gives 2, and (2 << 6) | 0x20 is 0xA0, the no-break space.
  std::uint32_t cp = lead & (0x7Fu >> need);
  for (std::size_t k = 1; k < need; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  length = need;
  return cp;
}

// The characters that the game's trim removes: the Unicode White_Space set.
bool isWhiteSpace(std::uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// One forward pass, since UTF-8 is decoded from the lead byte on: `end` moves past each character
// that is not white space, so inner spaces stay and trailing ones drop out. For "  a b " begin is
// 2 and end 5. The result points into `s` and lives no longer than its text.
std::string_view trimmed(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool inText = false;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t length = 0;
    const bool space = isWhiteSpace(codePointAt(s, i, length));
    if (!space && !inText) {
      begin = i;
      inText = true;
    }
    i += length;
    if (!space) end = i;
  }
  return inText ? s.substr(begin, end - begin) : std::string_view{};
}

// --- the layers

// The tokens of lines `bottom` down to `top` (the bottom row first) as one list; notes the lines
// that do not hold exactly 6 tokens.
std::vector<std::string> layerTokens(const std::vector<std::string_view>& lines, int bottom, int top,
                                     std::vector<int>& irregular) {
  std::vector<std::string> tokens;
  // Line numbers grow downwards while y grows upwards, so walking them backwards makes token k
  // belong to cellAt(k).
  for (int line = bottom; line >= top; --line) {
    std::vector<std::string> row = rowTokens(lines[line]);
    if (row.size() != kWidth) irregular.push_back(line);
    for (std::string& t : row) tokens.push_back(std::move(t));
  }
  return tokens;
}

void placeMapToken(Board& board, Cell c, const std::string& token) {
  if (token == "@") board.setWall(c);
  else if (token == "T") board.setBlock(c);
  else if (token == "v") board.setPusher(c, Facing::Down);
  else if (token == ">") board.setPusher(c, Facing::Right);
  else if (token == "<") board.setPusher(c, Facing::Left);
  else if (token == "^") board.setPusher(c, Facing::Up);
}

std::string mapToken(const Board& board, Cell c) {
  switch (board.content(c)) {
    case Content::Wall: return "@";
    case Content::Block: return "T";
    // The string is indexed by the value of Facing, so its order must follow Left, Right, Up,
    // Down.
    case Content::Pusher: return std::string(1, "<>^v"[static_cast<int>(board.facing(c))]);
    case Content::Empty:
    case Content::Arm: break;
  }
  return ".";
}

}  // namespace

std::vector<std::string_view> levelLines(std::string_view text) {
  // Editors may open a UTF-8 file with a byte-order mark, which is no part of line 0.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Must come before the first line is parsed: the mark is not in the white-space set, so trimming
  // would leave it in front of the budget.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = text.find('\n', start);
    // The rest after the last feed is a line even when empty, so "a\n" gives "a" and "", and an
    // empty text gives one line. Callers may therefore read lines[0] unchecked.
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
}

std::vector<std::string> rowTokens(std::string_view row) {
  // Trimming also removes the carriage return that levelLines() leaves on a line. A blank row
  // yields one empty token, not none.
  const std::string_view t = trimmed(row);
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = t.find(' ', start);
    if (space == std::string_view::npos) {
      tokens.emplace_back(t.substr(start));
      return tokens;
    }
    tokens.emplace_back(t.substr(start, space - start));
    start = space + 1;
  }
}

std::optional<int> parseLevelInteger(std::string_view text) {
  std::string_view t = trimmed(text);
  bool negative = false;
  // The sign is taken off by hand because from_chars accepts no "+". The digit test below then
  // rejects a second sign, as in "+-5".
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Digits must run to the end of the text, so "12a" fails, as does a number too large for 64
  // bits.
  if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  if (negative) value = -value;
  // Checked after the sign is applied, so -2147483648 passes and 2147483648 does not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

Level readLevel(std::string_view text) {
  const std::vector<std::string_view> lines = levelLines(text);
  Level level;
  // Parsed before the line count is checked, so a short file with a bad first line is reported for
  // that line.
  const std::optional<int> budget = parseLevelInteger(lines[0]);
  if (!budget) throw LevelFormatError("line 0 is not an integer: \"" + std::string(lines[0]) + "\"");
  level.budget = *budget;
  if (lines.size() < 19)
    throw LevelFormatError("the file has " + std::to_string(lines.size()) + " lines; a level needs at least 19");
  if (lines.size() > 1) level.description = std::string(lines[1]);
  if (lines.size() > 19) level.solutionText = std::string(trimmed(lines[19]));

  const std::vector<std::string> targets = layerTokens(lines, 9, 2, level.irregularRows);
  const std::vector<std::string> map = layerTokens(lines, 18, 11, level.irregularRows);
  const auto tooShort = [](const char* layer, std::size_t count) {
    return LevelFormatError(std::string("the ") + layer + " layer has " + std::to_string(count) +
                            " tokens; its 48 cells need one each");
  };
  // Only the layer's total counts: rows of 7 and 5 tokens still make up 48 in all and are merely
  // noted in irregularRows. These checks also keep the indexing by k below within both lists.
  if (targets.size() < kCellCount) throw tooShort("target", targets.size());
  if (map.size() < kCellCount) throw tooShort("map", map.size());
  for (int k = 0; k < kCellCount; ++k) {
    const Cell c = cellAt(k);
    if (targets[k] == "T") level.board.setTarget(c);
    // The board starts empty and every pusher is placed with its arm in, so no token can land on
    // an arm cell and make clear() throw.
    placeMapToken(level.board, c, map[k]);
  }
  return level;
}

std::string writeLevel(int budget, const Board& board, std::string_view description,
                       const std::vector<Tap>& solution) {
  // A line feed here would push both layers down from the lines where readLevel() looks for them.
  if (description.find('\n') != std::string_view::npos)
    throw std::invalid_argument("a level description must fit on one line");
  std::string text = std::to_string(budget) + "\n" + std::string(description) + "\n";
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x > 0) text += ' ';
      text += board.isTarget({x, y}) ? "T" : ".";
    }
    text += '\n';
  }
  text += std::string(description) + "\n";
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      const Cell c{x, y};
      // mapToken() writes an arm cell as ".", so without this check an extended arm would be lost
      // silently and the pusher read back as idle.
      if (board.content(c) == Content::Pusher && board.armLength(c) > 0)
        throw std::invalid_argument("a level file cannot hold the arm out at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ")");
      if (x > 0) text += ' ';
      text += mapToken(board, c);
    }
    text += '\n';
  }
  if (!solution.empty()) text += tapsText(solution) + "\n";
  return text;
}

}  // namespace rules
