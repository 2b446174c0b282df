// Hint searches as jobs of bytes.
#include "board/solve_job.h"

#include <cstdint>
#include <stdexcept>

namespace board {
namespace {

// Little-endian fixed-size integers, appended to and read from a byte text.
void put(std::string& out, std::uint64_t value, int bytes) {
  // The lowest byte goes first: 300 in two bytes is 44, then 1. Bits above the given width are
  // dropped.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Walks once through the bytes, front to back. It holds only a view, so the bytes must outlive it.
class Reader {
public:
  Reader(std::string_view bytes, const char* what) : bytes_(bytes), what_(what) {}
  std::uint64_t take(int bytes) {
    // at_ never passes the size, so the subtraction cannot wrap round. With 64 bytes and at_ at
    // 60, a request for 8 finds 4 and throws.
    if (bytes_.size() - at_ < static_cast<std::size_t>(bytes))
      throw std::invalid_argument(std::string(what_) + ": " + std::to_string(bytes_.size()) + " bytes are too few");
    std::uint64_t value = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0xf0 would otherwise
    // spread its sign into the higher bits.
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
    return value;
  }
  // Called after the last field, so that input longer than the format is refused rather than
  // partly read.
  void end() const {
    if (at_ != bytes_.size()) throw std::invalid_argument(std::string(what_) + ": bytes left over");
  }

private:
  std::string_view bytes_;
  const char* what_;
  std::size_t at_ = 0;
};

// Must be kept equal to the number of enum values, because decodeSolveResult() refuses any status
// from this number up.
constexpr int kStatuses = 4;  // the values of rules::SolveStatus

}  // namespace

rules::SolveResult solveForHint(const rules::Board& board, std::size_t stateLimit) {
  rules::SearchLimits limits;
  limits.maxStates = stateLimit;
  try {
    return rules::solve(board, limits);
  } catch (const std::exception&) {
    // Out of memory on a huge board: no answer.
    rules::SolveResult none;
    // Reported as a reached limit, so callers handle a failed search just like one that ran out of
    // states.
    none.status = rules::SolveStatus::LimitReached;
    return none;
  }
}

// A job: the 48 cell codes, the targets (8 bytes), the state limit (8 bytes).
std::string encodeSolveJob(const SolveJob& job) {
  std::string out;
  // One byte per cell in index order, which decodeSolveJob() relies on. The whole job is 48 + 8 +
  // 8 = 64 bytes.
  for (const rules::CellCode code : job.board.codes()) put(out, code, 1);
  put(out, job.board.targets(), 8);
  put(out, job.stateLimit, 8);
  return out;
}

SolveJob decodeSolveJob(std::string_view bytes) {
  Reader in(bytes, "solve job");
  SolveJob job;
  for (int i = 0; i < rules::kCellCount; ++i) job.board.setCode(i, static_cast<rules::CellCode>(in.take(1)));
  const std::uint64_t targets = in.take(8);
  // Bit i stands for cell index i, so a value of 5 sets targets on cells 0 and 2. Bits past the
  // last cell are ignored.
  for (int i = 0; i < rules::kCellCount; ++i)
    if ((targets >> i) & 1) job.board.setTarget(rules::cellAt(i));
  job.stateLimit = static_cast<std::size_t>(in.take(8));
  in.end();
  return job;
}

// A result: the status (1 byte), states expanded and seen (8 bytes each), the tap count (4 bytes)
// and one cell index per tap.
std::string encodeSolveResult(const rules::SolveResult& result) {
  std::string out;
  put(out, static_cast<std::uint64_t>(result.status), 1);
  put(out, result.statesExpanded, 8);
  put(out, result.statesSeen, 8);
  // The count comes before the taps so that the reader knows how many follow. A result with three
  // taps is 1 + 8 + 8 + 4 + 3 = 24 bytes.
  put(out, result.taps.size(), 4);
  for (const rules::Tap& tap : result.taps) put(out, static_cast<std::uint64_t>(rules::indexOf(tap.cell)), 1);
  return out;
}

rules::SolveResult decodeSolveResult(std::string_view bytes) {
  Reader in(bytes, "solve result");
  rules::SolveResult result;
  const std::uint64_t status = in.take(1);
  // Checked while still a plain number, before the cast to the enum.
  if (status >= kStatuses) throw std::invalid_argument("solve result: no status " + std::to_string(status));
  result.status = static_cast<rules::SolveStatus>(status);
  result.statesExpanded = static_cast<std::size_t>(in.take(8));
  result.statesSeen = static_cast<std::size_t>(in.take(8));
  const std::uint64_t taps = in.take(4);
  // Each tap takes one byte, so a count above the size of the whole input cannot be true. A
  // smaller count that still exceeds the bytes left is caught by take().
  if (taps > bytes.size()) throw std::invalid_argument("solve result: " + std::to_string(taps) + " taps are too many");
  for (std::uint64_t i = 0; i < taps; ++i) {
    const std::uint64_t cell = in.take(1);
    // Keeps cellAt() from being given an index outside the board.
    if (cell >= rules::kCellCount) throw std::invalid_argument("solve result: no cell " + std::to_string(cell));
    result.taps.push_back(rules::Tap{rules::cellAt(static_cast<int>(cell))});
  }
  in.end();
  return result;
}

// Bytes that are no job throw out of here, while a search that fails comes back as an ordinary
// LimitReached result.
std::string runSolveJob(std::string_view jobBytes) {
  const SolveJob job = decodeSolveJob(jobBytes);
  return encodeSolveResult(solveForHint(job.board, job.stateLimit));
}

}  // namespace board
