// Fuzz target: values read back from the store file in a type other than the one written, and
// values the game never writes (64-bit integers, reals, blobs, texts of any bytes) left in the
// file by another program. A reopened store answers an integer only for a 32-bit integer row, a
// text only for a text row, and the fallback otherwise; a value then written over a key in the
// other type is what the next open reads.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/log.h"
#include "engine/store/sqlite_database.h"
#include "engine/store/sqlite_key_value_store.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;

// A row as left in the file by the fuzzer.
struct Blob {
  std::string bytes;
};
using Row = std::variant<std::int64_t, double, std::string, Blob>;

// What the store must answer for a row: an integer, a text, or nothing.
using Answer = std::variant<std::monostate, std::int32_t, std::string>;

Answer answerFor(const Row& row) {
  if (const auto* i = std::get_if<std::int64_t>(&row)) {
    if (*i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(*i);
    return {};
  }
  if (const auto* s = std::get_if<std::string>(&row)) return *s;
  return {};
}

void removeStore(const std::string& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
}

void insertRows(const std::string& file, const std::map<std::string, Row>& rows) {
  engine::SqliteConnection db(file);
  engine::store_layout::prepare(db);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db.handle(), "INSERT OR REPLACE INTO store(key, value) VALUES(?1, ?2)", -1, &insert, nullptr);
  for (const auto& [key, row] : rows) {
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int64_t>(&row)) sqlite3_bind_int64(insert, 2, *i);
    if (const auto* d = std::get_if<double>(&row)) sqlite3_bind_double(insert, 2, *d);
    if (const auto* s = std::get_if<std::string>(&row))
      sqlite3_bind_text(insert, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    if (const auto* b = std::get_if<Blob>(&row))
      sqlite3_bind_blob(insert, 2, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
    fuzz::expect(sqlite3_step(insert) == SQLITE_DONE, "the fuzzer's own insert failed");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

constexpr std::int32_t kIntFallback = -123456789;
const std::string kTextFallback = "\x01" "fallback";

void expectAnswers(const engine::KeyValueStore& store, const std::string& key, const Answer& answer,
                   const char* when) {
  const std::string where = std::string(when) + ", key of " + std::to_string(key.size()) + " bytes";
  const auto* number = std::get_if<std::int32_t>(&answer);
  const auto* text = std::get_if<std::string>(&answer);
  fuzz::expect(store.getInt(key, kIntFallback) == (number ? *number : kIntFallback), "integer read: " + where);
  fuzz::expect(store.getString(key, kTextFallback) == (text ? *text : kTextFallback), "text read: " + where);
  fuzz::expect(store.hasKey(key) == !std::holds_alternative<std::monostate>(answer), "has-key: " + where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = [] {
    engine::Log::setEchoToStderr(false);
    return fuzz::scratchFile("progress.db");
  }();
  FuzzedDataProvider in(data, size);
  std::map<std::string, Row> rows;
  while (in.remaining_bytes() > 0 && rows.size() < 64) {
    const int kind = in.ConsumeIntegralInRange(0, 4);
    std::string key = in.ConsumeRandomLengthString(24);
    switch (kind) {
      case 0: rows[key] = in.ConsumeIntegral<std::int64_t>(); break;
      case 1: rows[key] = std::int64_t{in.ConsumeIntegral<std::int8_t>()}; break;
      case 2: rows[key] = in.ConsumeRandomLengthString(64); break;
      case 3: rows[key] = in.ConsumeFloatingPoint<double>(); break;
      default: rows[key] = Blob{in.ConsumeRandomLengthString(32)}; break;
    }
  }
  removeStore(file);
  insertRows(file, rows);

  // Each key read in both types, then written over in the other type (an unreadable row as an
  // integer).
  std::map<std::string, Answer> written;
  {
    engine::SqliteKeyValueStore store(file);
    for (const auto& [key, row] : rows) {
      const Answer answer = answerFor(row);
      expectAnswers(store, key, answer, "as found in the file");
      if (const auto* text = std::get_if<std::string>(&answer)) {
        const auto number = static_cast<std::int32_t>(text->size());
        store.setInt(key, number);
        written[key] = number;
      } else {
        const auto* number = std::get_if<std::int32_t>(&answer);
        const std::string asText = std::to_string(number ? *number : 0);
        store.setString(key, asText);
        written[key] = asText;
      }
      expectAnswers(store, key, written[key], "after writing the other type");
    }
  }
  engine::SqliteKeyValueStore reopened(file);
  for (const auto& [key, answer] : written) expectAnswers(reopened, key, answer, "after reopening");
  return 0;
}
