// The progress store: the one long-lived object through which every screen reads and writes the
// player's lasting state under fixed keys, and which carries the current choices (mode, difficulty,
// puzzle range, puzzle) and the move counter from screen to screen.
//
// It caches nothing that could go stale: every operation reads or writes Engine::current()->store()
// at once, so a value written on one screen is seen at once by every other. (The highest unlocked
// puzzle and whether a puzzle is solved in either mode, asked every frame, are kept beside the
// store's version and their inputs, and worked out again when any of them changed; so are the
// solved counts and star sums over a range of puzzles, which a write made through this object
// carries to the store's new version at once, adjusted by what it changed.) Reach it
// through Instance() on every use and keep no reference. Main thread only; the read-modify-write operations assume one caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/singleton.h"
#include "util/local_time.h"

namespace engine {
class KeyValueStore;
}

namespace Assets::Scripts::Singleton {

class StorageLocal : public Singleton<StorageLocal> {
public:
  // --- in memory only, reset each time the app starts
  bool isChalengerMode = true;     // true: challenge mode, false: relaxed mode
  std::string NameMode;            // the chosen difficulty
  std::int32_t MinLevel = 0;       // first puzzle of the chosen puzzle set
  std::int32_t MaxLevel = 0;       // last puzzle (inclusive) of the chosen puzzle set
  std::int32_t MaxLevelInMode = 0; // number of puzzles of the chosen difficulty
  std::int32_t levelcurrent = 0;   // the chosen puzzle

  // Moves made on the puzzle in play.
  std::int32_t Moves() const { return moves_; }
  void setMoves(std::int32_t moves) { moves_ = moves; }

  // --- best move counts: name_n; 0 = no record
  // Writes record when none is stored (0) or the stored one is greater.
  void SetRecordInMap(std::int32_t Record, std::string_view NameLevels, std::int32_t levels);
  std::int32_t GetRecordInMap(std::string_view NameLevels, std::int32_t levels) const;

  // --- solved marks: name_n_status in challenge mode, name_n_Relax_status in relaxed mode
  // Writes status under the current mode's key; a status of 1 also raises SOLVEDALLGAME by one.
  void setSoldvedInMap(std::string_view NameLevel, std::int32_t level, std::int32_t status);
  std::int32_t getSoldvedInMap(std::string_view NameLevel, std::int32_t Level) const;
  bool isSoldedInOneLevel(std::string_view NameLevel, std::int32_t level) const;
  // Whether the puzzle holds a solved mark of either mode, whatever the current mode.
  bool isSolvedInAnyMode(std::string_view NameLevel, std::int32_t level) const;
  // name_Solved in challenge mode, nameAll_Solved_Relax in relaxed mode.
  void SetAllSolvedInMaps(std::string_view NameLeves, std::int32_t leveSolved);
  // Relaxed mode: the stored relaxed count (the range is not used). Challenge mode: how many
  // puzzles from minlevel to maxlevel carry a solved mark of exactly 1.
  std::int32_t GetAllSolvedInMaps(std::string_view NameLevels, std::int32_t minlevel, std::int32_t maxlevel) const;
  void AddSolvedAllGame(std::int32_t numSolved);
  std::int32_t GetSolvedAllGame() const;
  void SetAllSolved(std::int32_t numStar);

  // --- stars: name_nlevel_Star, 0 to 3
  // Unconditional: a worse result replaces a better one (the callers decide).
  void setStarInLevel(std::string_view NameLevel, std::int32_t level, std::int32_t numStar);
  std::int32_t getStarInLevel(std::string_view NameLevel, std::int32_t level) const;
  // The sum of the stars of puzzles minlevel to maxlevel; 0 for an empty range.
  std::int32_t GetAllStarIndifficult(std::string_view NameLevels, std::int32_t minlevel, std::int32_t maxlevel) const;
  // Writes name_Star, then adds numberStar to STARALLGAME.
  void SetAllStarIndifficult(std::string_view NameLevels, std::int32_t numberStar);
  void AddStarAllGame(std::int32_t numStar);
  std::int32_t GetStarAllGame() const;
  void SetAllStar(std::int32_t numStar);

  // --- unlocking: namenisunlock (no separator after the name), name_islock, COUNTMOVEMODE
  void setLockLevelinMode(std::string_view nameMode, std::int32_t tempLock, std::int32_t v);
  std::int32_t getLockLevelInMode(std::string_view nameMode, std::int32_t leve) const;
  // Unlocks puzzles 1 to 10 in that order, then SetLockSelectMode(name, 1).
  void UnLock10LevelFirst(std::string_view nameMode);
  void SetLockSelectMode(std::string_view Namemode, std::int32_t state);
  std::int32_t GetStateSelectModeisLock(std::string_view nameMode) const;
  // The highest puzzle n from minLevels up to this store's MaxLevel field whose unlock flag under
  // this store's NameMode field is not 0; 0 when none. nameMode and maxLevel are not consulted.
  std::int32_t GetLevelUnLockHighestInMode(std::string_view nameMode, std::int32_t minLevels,
                                           std::int32_t maxLevel) const;
  void CountUnLockModeNext();
  std::int32_t GetCoundUnLockModeNext() const;

  // --- gold
  void SetGold(std::int32_t numberGold);
  std::int32_t GetGold() const;
  void AddGold(std::int32_t numberGold);
  // False, and nothing written, when the balance would go below 0.
  bool subGold(std::int32_t numberGold);

  // --- settings (1 = off, 0 = on), daily video allowance, help flag
  void setOffSound(std::int32_t v);
  std::int32_t getOffSound() const;
  void setOffVibration(std::int32_t v);
  std::int32_t getOffVibration() const;
  void setOffAnimation(std::int32_t v);
  std::int32_t getOffAnimation() const;
  void setCoundWatch(std::int32_t num);
  std::int32_t getCoundWatch() const;
  // Writes the date-time as "YYYY-MM-DD HH:MM:SS" (util::isoDateTimeText): one form in every
  // locale, so that a change of locale cannot make the stored mark unreadable.
  void SetYesterDay(util::LocalDateTime _time);
  std::string GetYesterDay() const;
  void setInstantHelpPanel(std::int32_t num);
  std::int32_t getInstantHelpPanel() const;

private:
  // The engine's persistent key-value store, looked up afresh on every call.
  static engine::KeyValueStore& store();
  // Adds `amount` to the integer under `key` (read, add, write back).
  void raise(std::string_view key, std::int32_t amount);
  // Every write of a key that is not a solved mark or a star goes through these two: the kept
  // totals cannot depend on it, so they stay exact at the store's new version.
  void write(std::string_view key, std::int32_t value);
  void writeText(std::string_view key, std::string_view value);
  // After a write of `key` that moved the store from version `from`.
  void written(std::string_view key, std::uint64_t from);

  // A solved count (challenge mode) or a star sum over puzzles minlevel to maxlevel, and the store
  // version it is exact at.
  struct RangeTotal {
    std::uint64_t storeVersion = 0;
    std::string name;
    std::int32_t minlevel = 0;
    std::int32_t maxlevel = 0;
    std::int32_t total = 0;
  };
  // A change by `delta` to the total of every range of `name` that holds `level`.
  struct TotalChange {
    std::string_view name;
    std::int32_t level = 0;
    std::int32_t delta = 0;
  };
  // The kept total of that range if it is exact at `version`, else nullptr.
  static const RangeTotal* keptTotal(const std::vector<RangeTotal>& totals, std::uint64_t version,
                                     std::string_view name, std::int32_t minlevel, std::int32_t maxlevel);
  static void keepTotal(std::vector<RangeTotal>& totals, RangeTotal total);
  // After a write through this object moved the store from version `from`: the totals exact at
  // `from` become exact at the current version, with `change` applied when given.
  void carryTotals(std::vector<RangeTotal>& totals, std::uint64_t from, const TotalChange* change) const;
  void carryAllTotals(std::uint64_t from) const;

  std::int32_t moves_ = 0;

  // The last answer of GetLevelUnLockHighestInMode and what it was worked out from.
  struct HighestUnlocked {
    std::uint64_t storeVersion = 0;  // 0: nothing kept
    std::string nameMode;
    std::int32_t minLevels = 0;
    std::int32_t maxLevel = 0;
    std::int32_t highest = 0;
  };
  mutable HighestUnlocked highestUnlocked_;
  // The last answer of isSolvedInAnyMode (asked every frame by the solution control), kept alike.
  struct SolvedInAnyMode {
    std::uint64_t storeVersion = 0;  // 0: nothing kept
    std::string name;
    std::int32_t level = 0;
    bool solved = false;
  };
  mutable SolvedInAnyMode solvedInAnyMode_;
  // Kept answers of GetAllSolvedInMaps in challenge mode and of GetAllStarIndifficult: the
  // difficulty list asks for every difficulty's whole range each time it is built.
  mutable std::vector<RangeTotal> solvedTotals_;
  mutable std::vector<RangeTotal> starTotals_;
};

}  // namespace Assets::Scripts::Singleton

// Callers name the store plainly, as if they had a using-directive for its namespace.
using Assets::Scripts::Singleton::StorageLocal;
