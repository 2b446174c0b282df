// Reading and writing board pictures.
#include "mechanics/rules/picture.h"

#include <stdexcept>

namespace rules {
namespace {

// Both directions rest on this order: parsePicture casts a character's position here to a Facing,
// and pieceToken indexes it by the Facing's number. Changing one side alone would silently turn
// pushers.
constexpr std::string_view kFacingChars = "<>^v";  // in Facing order

// The words are views into `line`, not copies, so they last only as long as the text they came
// from. A run of blanks yields no empty word, and counting '\r' as blank lets lines with CRLF
// endings parse alike.
std::vector<std::string_view> splitBlank(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string pieceToken(const Board& board, Cell c, bool withArmLength) {
  std::string token;
  switch (board.content(c)) {
    case Content::Empty: token = "."; break;
    case Content::Wall: token = "@"; break;
    case Content::Block: token = "T"; break;
    case Content::Arm: token = "="; break;
    case Content::Pusher:
      token = std::string(1, kFacingChars[static_cast<int>(board.facing(c))]);
      if (withArmLength && board.armLength(c) > 0) token += std::to_string(board.armLength(c));
      break;
  }
  return token;
}

}  // namespace

Board parsePicture(std::string_view text) {
  std::vector<std::vector<std::string_view>> rows;
  std::size_t start = 0;
  // `<=` gives the text after a final line feed one more pass, which finds no words and adds no
  // row. Empty text takes that same single pass and so ends in the exception for 0 rows.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string_view> words = splitBlank(text.substr(start, end - start));
    if (!words.empty()) rows.push_back(std::move(words));
    start = end + 1;
  }
  if (rows.empty() || rows.size() > kHeight)
    throw std::invalid_argument("a board picture needs 1 to 8 rows, not " + std::to_string(rows.size()));

  Board board;
  struct Pending {
    Cell cell;
    Facing facing;
    int length;
  };
  std::vector<Pending> pushers;
  std::vector<Cell> armCells;
  const int top = static_cast<int>(rows.size()) - 1;
  for (int r = 0; r <= top; ++r) {
    // Flips reading order into board height: of 3 rows, r = 0 becomes y = 2 and r = 2 becomes y =
    // 0.
    const int y = top - r;
    const auto where = [&](int x) {
      return "picture row " + std::to_string(r + 1) + " (y = " + std::to_string(y) + "), column " + std::to_string(x);
    };
    if (rows[r].size() != kWidth)
      throw std::invalid_argument(where(0) + ": expected 6 tokens, found " + std::to_string(rows[r].size()));
    for (int x = 0; x < kWidth; ++x) {
      std::string_view token = rows[r][x];
      const Cell c{x, y};
      // The size test keeps a lone "o" from becoming an empty token; it falls through to bad().
      // "v2o" marks the target and goes on as "v2".
      if (token.size() > 1 && token.back() == 'o') {
        board.setTarget(c);
        token.remove_suffix(1);
      }
      const auto bad = [&] { return std::invalid_argument(where(x) + ": unknown token \"" + std::string(rows[r][x]) + "\""); };
      if (token.size() == 1 && token[0] == '.') continue;
      if (token.size() == 1 && token[0] == '@') {
        board.setWall(c);
      } else if (token.size() == 1 && token[0] == 'T') {
        board.setBlock(c);
      } else if (token.size() == 1 && token[0] == '=') {
        // Only noted for now, since an "=" may be read before the pusher that owns it.
        armCells.push_back(c);
      } else if (!token.empty() && kFacingChars.find(token[0]) != std::string_view::npos) {
        int length = 0;
        // "v0" is refused: an idle pusher is written without a digit. A length too long for the
        // board passes here and fails below, where no "=" matches a cell off the board.
        if (token.size() == 2 && token[1] >= '1' && token[1] <= '7') length = token[1] - '0';
        else if (token.size() != 1) throw bad();
        pushers.push_back({c, static_cast<Facing>(kFacingChars.find(token[0])), length});
      } else {
        throw bad();
      }
    }
  }

  // Arms go last, onto the cells drawn "=" (still empty on the board); every "=" must belong to
  // exactly one arm.
  for (const Pending& p : pushers) {
    Cell at = p.cell;
    for (int n = 0; n < p.length; ++n) {
      at = at + step(p.facing);
      bool drawn = false;
      for (Cell& a : armCells) {
        if (a == at) {
          drawn = true;
          // Overwriting makes a second arm crossing this cell fail. The marker never matches a
          // walked cell, because an arm leaves its pusher along one axis and the other coordinate
          // stays on the board.
          a = Cell{-1, -1};  // claimed
        }
      }
      if (!drawn)
        throw std::invalid_argument("the arm of the pusher at (" + std::to_string(p.cell.x) + ", " +
                                    std::to_string(p.cell.y) + ") covers (" + std::to_string(at.x) + ", " +
                                    std::to_string(at.y) + "), which is not drawn \"=\" (or is another arm's)");
    }
  }
  for (const Cell a : armCells)
    if (a != Cell{-1, -1})
      throw std::invalid_argument("cell (" + std::to_string(a.x) + ", " + std::to_string(a.y) +
                                  ") is drawn \"=\" but no pusher's arm covers it");
  // The "=" cells reach the board only through the length passed here.
  for (const Pending& p : pushers) board.setPusher(p.cell, p.facing, p.length);
  return board;
}

std::string picture(const Board& board) {
  std::string text;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x > 0) text += ' ';
      text += pieceToken(board, {x, y}, true);
      // The "o" comes after any arm length, as parsePicture strips it first.
      if (board.isTarget({x, y})) text += 'o';
    }
    text += '\n';
  }
  return text;
}

// Lengths and targets are dropped, so different boards can give equal rows: "v" and "v2o" both
// print as "v".
std::vector<std::string> simRows(const Board& board) {
  std::vector<std::string> rows;
  for (int y = kHeight - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < kWidth; ++x) {
      if (x > 0) row += ' ';
      row += pieceToken(board, {x, y}, false);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace rules
