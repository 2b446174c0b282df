// Thin RAII wrappers over the SQLite C interface, and the one-table layout that the SQLite-backed
// stores of this folder share.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class ValueTable;

// A failed SQLite call; what() names the file and what was being done.
class SqliteError : public std::runtime_error {
public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // The extended result code.
  int code() const { return code_; }
  // True when the file is not a database or its content is damaged (as opposed to a file that
  // cannot be opened or written).
  bool damagedFile() const;

private:
  int code_;
};

// A prepared statement, kept for reuse: bind, step, reset.
class SqliteStatement {
public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameters count from 1. A bound text must stay valid until reset().
  void bind(int index, std::int32_t value);
  void bind(int index, std::string_view text);
  // Runs one step: true while it yields a row, false when done. Throws SqliteError.
  bool step();
  // Makes the statement ready to run again and clears its bindings.
  void reset();

  int columnType(int column) const { return sqlite3_column_type(statement_, column); }
  std::int64_t columnInt(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string_view columnText(int column) const;

private:
  [[noreturn]] void fail(int code, std::string_view doing) const;
  sqlite3_stmt* statement_ = nullptr;
};

// An open database connection.
class SqliteConnection {
public:
  enum class Access {
    ReadWrite,  // opens or creates the file; refuses a file that cannot be written
    ReadOnly,   // opens an existing file for reading, also in a folder that cannot be written
    Immutable,  // reads an existing file as if nothing could change it: no locks, its WAL unread
  };
  // Opens `file`. Throws SqliteError.
  explicit SqliteConnection(const std::filesystem::path& file, Access access = Access::ReadWrite);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }
  // Runs statements that return no rows we need. Throws SqliteError.
  void exec(std::string_view sql);
  // The text of the first column of the first row of `sql` ("" when no row). Throws SqliteError.
  std::string queryText(std::string_view sql);
  // The error of the last failed call, `code` when SQLite holds none; fail() throws it.
  SqliteError error(int code, std::string_view doing) const;
  [[noreturn]] void fail(int code, std::string_view doing) const { throw error(code, doing); }

private:
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

// The layout shared by the SQLite-backed stores: one table `store(key TEXT PRIMARY KEY, value)`
// where value is an INTEGER or a TEXT, the database in WAL mode with synchronous=NORMAL.
namespace store_layout {

// Sets the modes, creates the table when missing and checks the file's structure. Throws
// SqliteError (damagedFile() for a file that is not a sound database).
void prepare(SqliteConnection& db);

// Reads every value of the table into `into`: 32-bit integers and texts (anything else is not ours
// and is left out). Throws SqliteError.
void readAll(SqliteConnection& db, ValueTable& into);

inline constexpr std::string_view kSelectAll = "SELECT key, value FROM store";
inline constexpr std::string_view kSelectOne = "SELECT value FROM store WHERE key = ?1";
inline constexpr std::string_view kUpsert =
    "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace store_layout

}  // namespace engine
