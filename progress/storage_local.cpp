// The progress store: every persisted value under its fixed key.
#include "progress/storage_local.h"

#include <stdexcept>
#include <utility>

#include "engine/engine.h"
#include "engine/store/key_value_store.h"
#include "progress/store_key.h"
#include "util/date_time_text.h"

namespace Assets::Scripts::Singleton {
namespace {

// 32-bit sums wrap around, as the stored integers do, instead of overflowing into undefined
// behaviour.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  // Unsigned arithmetic is modulo 2^32, so 2147483647 + 1 comes back as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The per-puzzle keys, each composed in one place: name_n followed by a tail of its kind.
constexpr std::string_view kSolvedTail = "_status";
constexpr std::string_view kRelaxedSolvedTail = "_Relax_status";
// This tail has no underscore in front, so puzzle 12 of "Expert" keeps its stars under
// "Expert_12level_Star" but its solved mark under "Expert_12_status".
constexpr std::string_view kStarTail = "level_Star";
StoreKey recordKey(std::string_view name, std::int32_t n) { return StoreKey(name, "_", n); }
StoreKey solvedKey(std::string_view name, std::int32_t n, bool challenge) {
  return StoreKey(name, "_", n, challenge ? kSolvedTail : kRelaxedSolvedTail);
}
StoreKey starKey(std::string_view name, std::int32_t n) { return StoreKey(name, "_", n, kStarTail); }

// Calls `use` with the integer under name_n<tail> for n from first to last; the shared stem of the
// keys is composed once.
template <class Use>
void forEachInRange(const engine::KeyValueStore& s, std::string_view name, std::int32_t first, std::int32_t last,
                    std::string_view tail, Use use) {
  // For "Expert" the stem is "Expert_", 7 characters long; each step rewrites only what follows
  // it, giving "Expert_1_status", "Expert_2_status" and so on.
  StoreKey key(name, "_");
  const std::size_t stem = key.size();
  // The counter is 64 bits wide so that a `last` of 2147483647 still ends the loop; a 32-bit
  // counter would overflow on the final increment. When first is above last, `use` is not called.
  for (std::int64_t n = first; n <= last; ++n) {
    key.replaceTail(stem, static_cast<std::int32_t>(n), tail);
    use(s.getInt(key, 0));
  }
}
// The number follows the name directly, as in "Beginner1isunlock", unlike the record, mark and
// star keys, which put an underscore between them.
StoreKey unlockKey(std::string_view name, std::int32_t n) { return StoreKey(name, n, "isunlock"); }

// Whether `key` may be a solved mark or a star under some difficulty name: the keys of those two
// kinds end so, and no other key does.
bool mayHoldTotalPart(std::string_view key) { return key.ends_with(kSolvedTail) || key.ends_with(kStarTail); }

// These spellings are the keys of saved values, so changing one makes the value a player already
// has read as absent.
constexpr std::string_view kGold = "Gold";
constexpr std::string_view kSound = "SOUND";
constexpr std::string_view kVibration = "VIBRATION";
constexpr std::string_view kAnimation = "ANIMATION";
constexpr std::string_view kCountMoveMode = "COUNTMOVEMODE";
constexpr std::string_view kCountWatch = "COUNTWATCH";
constexpr std::string_view kYesterday = "YESTERDAY";
constexpr std::string_view kStarAllGame = "STARALLGAME";
constexpr std::string_view kSolvedAllGame = "SOLVEDALLGAME";
constexpr std::string_view kHelp = "HELP";

}  // namespace

// Each store access of this class passes through here, so using a persisted value while no engine
// runs throws std::logic_error instead of dereferencing null.
engine::KeyValueStore& StorageLocal::store() {
  engine::Engine* engine = engine::Engine::current();
  if (!engine) throw std::logic_error("StorageLocal: no engine is running, so there is no key-value store");
  return engine->store();
}

// An absent key counts as 0, so the first raise by 5 stores 5. The amount may be negative, and no
// lower bound is applied.
void StorageLocal::raise(std::string_view key, std::int32_t amount) {
  write(key, wrappingAdd(store().getInt(key, 0), amount));
}

void StorageLocal::write(std::string_view key, std::int32_t value) {
  // The version has to be read before the write: afterwards it could no longer be told which kept
  // totals were exact just before it.
  const std::uint64_t from = store().version();
  store().setInt(key, value);
  written(key, from);
}

void StorageLocal::writeText(std::string_view key, std::string_view value) {
  const std::uint64_t from = store().version();
  store().setString(key, value);
  written(key, from);
}

// The key alone does not tell which difficulty, puzzle or old value was involved, so a key that
// looks like a mark or a star drops both lists and the next question counts again. setSoldvedInMap
// and setStarInLevel know their change and therefore bypass this method.
void StorageLocal::written(std::string_view key, std::uint64_t from) {
  if (mayHoldTotalPart(key)) {
    solvedTotals_.clear();
    starTotals_.clear();
  } else {
    carryAllTotals(from);
  }
}

const StorageLocal::RangeTotal* StorageLocal::keptTotal(const std::vector<RangeTotal>& totals, std::uint64_t version,
                                                        std::string_view name, std::int32_t minlevel,
                                                        std::int32_t maxlevel) {
  // Version 0 stands for "nothing kept", so it never matches and the caller counts from the store.
  if (version == 0) return nullptr;
  for (const RangeTotal& kept : totals)
    if (kept.storeVersion == version && kept.minlevel == minlevel && kept.maxlevel == maxlevel && kept.name == name)
      return &kept;
  return nullptr;
}

// The list holds totals of a single store version at a time, which lets carryTotals move them all
// forward together.
void StorageLocal::keepTotal(std::vector<RangeTotal>& totals, RangeTotal total) {
  if (total.storeVersion == 0) return;
  // Ranges kept at an older version can never be exact again.
  std::erase_if(totals, [&](const RangeTotal& kept) { return kept.storeVersion != total.storeVersion; });
  constexpr std::size_t kMostKept = 64;
  // A full list is emptied rather than trimmed; the only cost is recounting ranges that are asked
  // for again. This bounds the linear search in keptTotal to 64 entries.
  if (totals.size() >= kMostKept) totals.clear();
  totals.push_back(std::move(total));
}

void StorageLocal::carryTotals(std::vector<RangeTotal>& totals, std::uint64_t from, const TotalChange* change) const {
  const std::uint64_t to = store().version();
  for (RangeTotal& kept : totals) {
    // An entry at a version other than `from` has missed some earlier write, so moving it forward
    // would pass off a stale total as exact.
    if (from == 0 || kept.storeVersion != from) continue;
    kept.storeVersion = to;
    // Both ends of the range are inclusive. With a delta of +2 for puzzle 5 of "Expert", a kept 1
    // to 900 total of 1200 becomes 1202, while a kept range of 10 to 20 only gets the new version.
    if (change && kept.name == change->name && change->level >= kept.minlevel && change->level <= kept.maxlevel)
      kept.total = wrappingAdd(kept.total, change->delta);
  }
}

void StorageLocal::carryAllTotals(std::uint64_t from) const {
  carryTotals(solvedTotals_, from, nullptr);
  carryTotals(starTotals_, from, nullptr);
}

// --- best move counts

void StorageLocal::SetRecordInMap(std::int32_t Record, std::string_view NameLevels, std::int32_t levels) {
  const StoreKey key = recordKey(NameLevels, levels);
  const std::int32_t stored = store().getInt(key, 0);
  // Fewer moves win: with 12 stored, 15 is ignored and 9 replaces it. An equal count writes
  // nothing.
  if (stored == 0 || stored > Record) write(key, Record);
}

std::int32_t StorageLocal::GetRecordInMap(std::string_view NameLevels, std::int32_t levels) const {
  return store().getInt(recordKey(NameLevels, levels), 0);
}

// --- solved marks

void StorageLocal::setSoldvedInMap(std::string_view NameLevel, std::int32_t level, std::int32_t status) {
  // The current mode picks the key, so isChalengerMode must be set correctly before the call.
  const StoreKey key = solvedKey(NameLevel, level, isChalengerMode);
  // Only challenge marks of exactly 1 are counted; no other key is spelt like one of them.
  const std::int32_t counted = isChalengerMode && store().getInt(key, 0) == 1 ? 1 : 0;
  const std::uint64_t from = store().version();
  // The store is written directly, not through write(), because written() would see the "_status"
  // ending and throw away every kept total.
  store().setInt(key, status);
  // The delta is the new contribution minus the old: 0 to 1 gives +1, 1 to 0 gives -1, and 1 to 1
  // gives 0. In relaxed mode it is 0, since the kept counts cover challenge marks only.
  const TotalChange change{NameLevel, level, (isChalengerMode && status == 1 ? 1 : 0) - counted};
  carryTotals(solvedTotals_, from, &change);
  // Star sums are unaffected by a mark but must still move to the new version, or the next
  // question would find them outdated.
  carryTotals(starTotals_, from, nullptr);
  // This is a second write with its own version step; raise() ends in written(), which carries the
  // totals across it as well.
  if (status == 1) raise(kSolvedAllGame, 1);
}

std::int32_t StorageLocal::getSoldvedInMap(std::string_view NameLevel, std::int32_t Level) const {
  return store().getInt(solvedKey(NameLevel, Level, isChalengerMode), 0);
}

bool StorageLocal::isSoldedInOneLevel(std::string_view NameLevel, std::int32_t level) const {
  return getSoldvedInMap(NameLevel, level) != 0;
}

bool StorageLocal::isSolvedInAnyMode(std::string_view NameLevel, std::int32_t level) const {
  SolvedInAnyMode& kept = solvedInAnyMode_;
  const std::uint64_t version = store().version();
  // Only one answer is kept, so asking about another puzzle replaces it, and any change of the
  // store's version forces a fresh read.
  if (version != 0 && kept.storeVersion == version && kept.level == level && kept.name == NameLevel) return kept.solved;
  // The relaxed mark is read only when the challenge mark is 0. Any nonzero mark counts here,
  // whereas GetAllSolvedInMaps counts only marks of exactly 1.
  const bool solved = store().getInt(solvedKey(NameLevel, level, true), 0) != 0 ||
                      store().getInt(solvedKey(NameLevel, level, false), 0) != 0;
  kept = {version, std::string(NameLevel), level, solved};
  return solved;
}

// GetAllSolvedInMaps reads back only the relaxed value written here; in challenge mode it counts
// the puzzles' own marks instead of reading "name_Solved".
void StorageLocal::SetAllSolvedInMaps(std::string_view NameLeves, std::int32_t leveSolved) {
  if (isChalengerMode)
    write(StoreKey(NameLeves, "_Solved"), leveSolved);
  else
    write(StoreKey(NameLeves, "All_Solved_Relax"), leveSolved);
}

std::int32_t StorageLocal::GetAllSolvedInMaps(std::string_view NameLevels, std::int32_t minlevel,
                                              std::int32_t maxlevel) const {
  engine::KeyValueStore& s = store();
  // The relaxed count is a single stored number, so nothing is kept for it. Returning here also
  // keeps relaxed answers out of solvedTotals_, whose entries do not record a mode.
  if (!isChalengerMode) return s.getInt(StoreKey(NameLevels, "All_Solved_Relax"), 0);
  const std::uint64_t version = s.version();
  if (const RangeTotal* kept = keptTotal(solvedTotals_, version, NameLevels, minlevel, maxlevel)) return kept->total;
  std::int32_t solved = 0;
  // The comparison adds 1 or 0, so marks of 1, 0, 2 and 1 give a count of 2.
  forEachInRange(s, NameLevels, minlevel, maxlevel, kSolvedTail, [&](std::int32_t mark) { solved += mark == 1; });
  keepTotal(solvedTotals_, {version, std::string(NameLevels), minlevel, maxlevel, solved});
  return solved;
}

void StorageLocal::AddSolvedAllGame(std::int32_t numSolved) { raise(kSolvedAllGame, numSolved); }
std::int32_t StorageLocal::GetSolvedAllGame() const { return store().getInt(kSolvedAllGame, 0); }
void StorageLocal::SetAllSolved(std::int32_t numStar) { write(kSolvedAllGame, numStar); }

// --- stars

void StorageLocal::setStarInLevel(std::string_view NameLevel, std::int32_t level, std::int32_t numStar) {
  const StoreKey key = starKey(NameLevel, level);
  // The old value must be read before it is overwritten, because the kept sums are adjusted by the
  // difference: going from 3 stars to 1 gives -2, and a kept sum of 40 becomes 38.
  const std::int32_t before = store().getInt(key, 0);
  const std::uint64_t from = store().version();
  store().setInt(key, numStar);
  const TotalChange change{NameLevel, level, wrappingSub(numStar, before)};
  carryTotals(starTotals_, from, &change);
  carryTotals(solvedTotals_, from, nullptr);
}

std::int32_t StorageLocal::getStarInLevel(std::string_view NameLevel, std::int32_t level) const {
  return store().getInt(starKey(NameLevel, level), 0);
}

std::int32_t StorageLocal::GetAllStarIndifficult(std::string_view NameLevels, std::int32_t minlevel,
                                                 std::int32_t maxlevel) const {
  engine::KeyValueStore& s = store();
  const std::uint64_t version = s.version();
  if (const RangeTotal* kept = keptTotal(starTotals_, version, NameLevels, minlevel, maxlevel)) return kept->total;
  std::int32_t sum = 0;
  // Puzzles without a stored star value add 0, so stars of 3, none and 2 sum to 5.
  forEachInRange(s, NameLevels, minlevel, maxlevel, kStarTail, [&](std::int32_t stars) { sum = wrappingAdd(sum, stars); });
  keepTotal(starTotals_, {version, std::string(NameLevels), minlevel, maxlevel, sum});
  return sum;
}

void StorageLocal::SetAllStarIndifficult(std::string_view NameLevels, std::int32_t numberStar) {
  // A key such as "Expert_Star" lacks the "level_Star" ending, so this write carries the kept star
  // sums forward instead of clearing them.
  write(StoreKey(NameLevels, "_Star"), numberStar);
  raise(kStarAllGame, numberStar);
}

void StorageLocal::AddStarAllGame(std::int32_t numStar) { raise(kStarAllGame, numStar); }
std::int32_t StorageLocal::GetStarAllGame() const { return store().getInt(kStarAllGame, 0); }
void StorageLocal::SetAllStar(std::int32_t numStar) { write(kStarAllGame, numStar); }

// --- unlocking

void StorageLocal::setLockLevelinMode(std::string_view nameMode, std::int32_t tempLock, std::int32_t v) {
  write(unlockKey(nameMode, tempLock), v);
}

std::int32_t StorageLocal::getLockLevelInMode(std::string_view nameMode, std::int32_t leve) const {
  return store().getInt(unlockKey(nameMode, leve), 0);
}

void StorageLocal::UnLock10LevelFirst(std::string_view nameMode) {
  for (std::int32_t n = 1; n <= 10; ++n) setLockLevelinMode(nameMode, n, 1);
  // The mode's own flag becomes 1 along with its first puzzles, so despite the "_islock" spelling
  // a 1 here goes with an opened mode.
  SetLockSelectMode(nameMode, 1);
}

void StorageLocal::SetLockSelectMode(std::string_view Namemode, std::int32_t state) {
  write(StoreKey(Namemode, "_islock"), state);
}

std::int32_t StorageLocal::GetStateSelectModeisLock(std::string_view nameMode) const {
  return store().getInt(StoreKey(nameMode, "_islock"), 0);
}

std::int32_t StorageLocal::GetLevelUnLockHighestInMode(std::string_view /*nameMode*/, std::int32_t minLevels,
                                                       std::int32_t /*maxLevel*/) const {
  HighestUnlocked& kept = highestUnlocked_;
  const std::uint64_t version = store().version();
  // NameMode and MaxLevel are public fields that can change without any store write, so the
  // version alone would not show that the kept answer is outdated.
  if (version != 0 && kept.storeVersion == version && kept.minLevels == minLevels && kept.maxLevel == MaxLevel &&
      kept.nameMode == NameMode)
    return kept.highest;
  std::int32_t highest = 0;
  // The search runs downward and stops at the first flag set: with puzzles 1 to 10 and 15 unlocked
  // and MaxLevel 20, it returns 15 after six reads, whatever the gap below. The 64-bit counter
  // lets it step below the smallest 32-bit minLevels without overflow.
  for (std::int64_t n = MaxLevel; n >= minLevels; --n)
    if (getLockLevelInMode(NameMode, static_cast<std::int32_t>(n)) != 0) {
      highest = static_cast<std::int32_t>(n);
      break;
    }
  // A result of 0 is kept too, so a range with nothing unlocked is not searched again on every
  // call.
  kept = {version, NameMode, minLevels, MaxLevel, highest};
  return highest;
}

void StorageLocal::CountUnLockModeNext() { raise(kCountMoveMode, 1); }
std::int32_t StorageLocal::GetCoundUnLockModeNext() const { return store().getInt(kCountMoveMode, 0); }

// --- gold

void StorageLocal::SetGold(std::int32_t numberGold) { write(kGold, numberGold); }
std::int32_t StorageLocal::GetGold() const { return store().getInt(kGold, 0); }
void StorageLocal::AddGold(std::int32_t numberGold) { raise(kGold, numberGold); }

bool StorageLocal::subGold(std::int32_t numberGold) {
  // Spending the whole balance is allowed: 50 minus 50 leaves 0 and succeeds, while 50 minus 51
  // gives -1 and is refused before SetGold runs.
  const std::int32_t left = wrappingSub(GetGold(), numberGold);
  if (left < 0) return false;
  SetGold(left);
  return true;
}

// --- settings, daily allowance, help flag

void StorageLocal::setOffSound(std::int32_t v) { write(kSound, v); }
// An absent setting reads as 0, which means on, so sound, vibration and animation start enabled
// without any initial write.
std::int32_t StorageLocal::getOffSound() const { return store().getInt(kSound, 0); }
void StorageLocal::setOffVibration(std::int32_t v) { write(kVibration, v); }
std::int32_t StorageLocal::getOffVibration() const { return store().getInt(kVibration, 0); }
void StorageLocal::setOffAnimation(std::int32_t v) { write(kAnimation, v); }
std::int32_t StorageLocal::getOffAnimation() const { return store().getInt(kAnimation, 0); }
void StorageLocal::setCoundWatch(std::int32_t num) { write(kCountWatch, num); }
// A count that was never written reads as 0, the same as one that has been used up.
std::int32_t StorageLocal::getCoundWatch() const { return store().getInt(kCountWatch, 0); }
void StorageLocal::SetYesterDay(util::LocalDateTime _time) {
  writeText(kYesterday, util::isoDateTimeText(_time));
}
// The text is returned exactly as stored, without parsing or checking its form, so interpreting it
// is left to the caller.
std::string StorageLocal::GetYesterDay() const { return store().getString(kYesterday, ""); }
void StorageLocal::setInstantHelpPanel(std::int32_t num) { write(kHelp, num); }
std::int32_t StorageLocal::getInstantHelpPanel() const { return store().getInt(kHelp, 0); }

}  // namespace Assets::Scripts::Singleton
