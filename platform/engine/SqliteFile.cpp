/*
 * Opens SQLite files for stores and sorts failures into damaged and merely unavailable.
 * Constructing a File checks the content, AdoptSchema then accepts or creates the tables, and
 * MarkUsable comes last, since it lets closing write the WAL back into the file. SQLite errors in
 * these steps pass through Fail, which throws OpenFailure; its `damaged` flag tells the caller
 * whether MoveAside is called for.
 */
#include "platform/engine/SqliteFile.h"

#include <algorithm>
#include <chrono>

namespace engine::sqlite {

OpenFailure::OpenFailure(bool damaged, const std::string& reason) : std::runtime_error(reason), damaged(damaged) {}

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

File::File(const std::string& target, CantOpen cantOpen) : cantOpen(cantOpen) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands out a connection even when opening fails. Owning it before the check lets
  // Fail read its message and closes it when the constructor throws.
  db.reset(raw);
  if (opened != SQLITE_OK) Fail(opened);
  // Nothing is written to an existing file until its schema has proved usable, and a
  // connection given up on never checkpoints its WAL into the file when it closes.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process using the file at the same time (a tool, the sqlite3 shell) delays a
  // write rather than failing it.
  sqlite3_busy_timeout(raw, 1000);

  std::string check = QueryText("PRAGMA quick_check");
  if (check != "ok") {
    // Its report spans lines; a log line must not.
    std::replace(check.begin(), check.end(), '\n', ' ');
    throw OpenFailure(true, "quick_check: " + check);
  }
}

void File::AdoptSchema(int version, const std::string& createSchema, std::string_view contents) const {
  const std::string found = QueryText("PRAGMA user_version");
  // SQLite reports user_version 0 until something sets it, so 0 with no tables means a new file,
  // and 0 with tables a foreign one. createSchema must therefore set user_version itself, or the
  // next opening would reject the file.
  if (found == "0") {
    if (QueryText("SELECT count(*) FROM sqlite_master") != "0") {
      throw OpenFailure(true, "it holds tables that are not " + std::string(contents));
    }
    Execute(createSchema);
  } else if (found != std::to_string(version)) {
    throw OpenFailure(true, "unknown schema version " + found);
  }
}

void File::UseWriteAheadLog() const {
  if (QueryText("PRAGMA journal_mode = WAL") != "wal") {
    throw OpenFailure(false, "the WAL journal mode is unavailable");
  }
  Execute("PRAGMA synchronous = NORMAL");
}

void File::MarkUsable() const { sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

Statement File::Prepare(const std::string& sql, unsigned flags) const {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db.get(), sql.c_str(), static_cast<int>(sql.size()), flags, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) Fail(code);
  return statement;
}

std::string File::QueryText(const std::string& sql) const {
  const Statement statement = Prepare(sql);
  const int code = sqlite3_step(statement.get());
  if (code == SQLITE_DONE) return "";
  if (code != SQLITE_ROW) Fail(code);
  const auto* text = sqlite3_column_text(statement.get(), 0);
  // The text belongs to the statement; it is copied into the returned string before the statement
  // is finalized. SQL NULL becomes "".
  return text ? reinterpret_cast<const char*>(text) : "";
}

void File::Execute(const std::string& sql) const {
  const int code = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code);
}

void File::Fail(int code) const {
  // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
                       (primary == SQLITE_CANTOPEN && cantOpen == CantOpen::Damaged);
  // Without a connection there is no message to ask for, so the code's general text is used.
  throw OpenFailure(damaged, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  static constexpr const char* siblings[] = {"-wal", "-shm", "-journal"};
  // A name also counts as taken when only a journal of that name exists, so that the moved file is
  // not paired with an older file's journal.
  const auto taken = [&error](const std::string& name) {
    if (std::filesystem::exists(name, error)) return true;
    for (const char* suffix : siblings) {
      if (std::filesystem::exists(name + suffix, error)) return true;
    }
    return false;
  };
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string stem =
      file.string() + ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  std::string aside = stem;
  // A second file moved within the same second gets "-2" after the time, the next one "-3".
  for (int n = 2; taken(aside); ++n) aside = stem + "-" + std::to_string(n);
  if (error) return {};
  // The main file goes first: if it cannot be moved, its journals stay beside it and the set
  // remains whole.
  std::filesystem::rename(file, aside, error);
  if (error) return {};
  // A journal left beside the new store's name would be read into the new store.
  for (const char* suffix : siblings) {
    const std::filesystem::path sibling = file.string() + suffix;
    // Kept apart from `error`, so that one sibling's failure neither stops the others nor hides an
    // earlier one.
    std::error_code siblingError;
    if (std::filesystem::exists(sibling, siblingError)) std::filesystem::rename(sibling, aside + suffix, siblingError);
    if (siblingError && !error) error = siblingError;
  }
  return aside;
}

}  // namespace engine::sqlite
