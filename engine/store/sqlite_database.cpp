// Thin RAII wrappers over the SQLite C interface, and the shared store layout.
#include "engine/store/sqlite_database.h"

#include <limits>
#include <utility>

#include "engine/store/persistent_storage.h"
#include "engine/store/value_table.h"

namespace engine {
namespace {

std::string describe(sqlite3* db, int code, std::string_view doing, const std::filesystem::path& file) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return "SQLite error while " + std::string(doing) + " (" + file.string() + "): " + text;
}

std::filesystem::path fileOf(sqlite3_stmt* statement) {
  const char* name = statement ? sqlite3_db_filename(sqlite3_db_handle(statement), "main") : nullptr;
  return name ? std::filesystem::path(name) : std::filesystem::path();
}

// A file: URI of `file`, with the characters that a URI gives a meaning escaped.
std::string uriOf(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

bool SqliteError::damagedFile() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// --- statements

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement_, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = describe(db, rc, "preparing \"" + std::string(sql) + "\"",
                                         sqlite3_db_filename(db, "main"));
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    throw SqliteError(sqlite3_extended_errcode(db), message);
  }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::bind(int index, std::int32_t value) {
  if (const int rc = sqlite3_bind_int(statement_, index, value); rc != SQLITE_OK) fail(rc, "binding an integer");
}

void SqliteStatement::bind(int index, std::string_view text) {
  const int rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) fail(rc, "binding a text");
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc, "running \"" + std::string(sqlite3_sql(statement_)) + "\"");
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string_view SqliteStatement::columnText(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string_view();
}

void SqliteStatement::fail(int code, std::string_view doing) const {
  sqlite3* db = sqlite3_db_handle(statement_);
  const std::string message = describe(db, code, doing, fileOf(statement_));
  // A failed step leaves the statement needing a reset before its next use.
  sqlite3_reset(statement_);
  throw SqliteError(db ? sqlite3_extended_errcode(db) : code, message);
}

// --- connections

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Access access) : file_(file) {
  // One thread uses a connection, so SQLite's own per-connection mutex is not needed.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = file.string();
  if (access == Access::ReadWrite) {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = uriOf(file) + (access == Access::Immutable ? "?immutable=1" : "?mode=ro");
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = describe(db_, rc, "opening the database", file);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(lockWait(std::chrono::milliseconds(2000)).count()));
  // SQLite falls back to read-only when the file cannot be written; a store must be writable.
  if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(SQLITE_READONLY, "the database file " + file.string() + " cannot be written");
  }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::exec(std::string_view sql) {
  const std::string text(sql);
  if (const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
    fail(rc, "running \"" + text + "\"");
}

std::string SqliteConnection::queryText(std::string_view sql) {
  SqliteStatement statement(db_, sql);
  return statement.step() ? std::string(statement.columnText(0)) : std::string();
}

SqliteError SqliteConnection::error(int code, std::string_view doing) const {
  const int held = sqlite3_extended_errcode(db_);
  return SqliteError(held != SQLITE_OK ? held : code, describe(db_, code, doing, file_));
}

// --- layout

void store_layout::prepare(SqliteConnection& db) {
  // Without real file locks (a browser), the connection takes the file for itself: the WAL index
  // then lives in this program's memory rather than in a shared-memory file that needs them.
  if (!kFileLocksAreReal) db.exec("PRAGMA locking_mode=EXCLUSIVE");
  // The first statement reads the file header, so a file that is not a database fails here.
  const std::string mode = db.queryText("PRAGMA journal_mode=WAL");
  if (mode != "wal")
    throw SqliteError(SQLITE_CANTOPEN, "the database " + db.file().string() + " cannot use write-ahead logging (mode \"" +
                                           mode + "\")");
  db.exec("PRAGMA synchronous=NORMAL");
  db.exec("PRAGMA wal_autocheckpoint=" + std::to_string(kLogPagesBeforeCheckpoint));
  const std::string check = db.queryText("PRAGMA quick_check");
  if (check != "ok")
    throw SqliteError(SQLITE_CORRUPT, "the database " + db.file().string() + " is damaged: " + check);
  db.exec("CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
}

void store_layout::readAll(SqliteConnection& db, ValueTable& into) {
  SqliteStatement all(db.handle(), kSelectAll);
  while (all.step()) {
    const std::string_view key = all.columnText(0);
    switch (all.columnType(1)) {
      case SQLITE_INTEGER: {
        const std::int64_t value = all.columnInt(1);
        // Only 32-bit integers are ever written; anything else is not ours and is left alone.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
          into.setInt(key, static_cast<std::int32_t>(value));
        break;
      }
      case SQLITE_TEXT: into.setString(key, all.columnText(1)); break;
      default: break;
    }
  }
}

}  // namespace engine
