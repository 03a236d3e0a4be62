#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// What the game's SQLite stores (preferences, the analytics record) share: opening a file,
// telling a damaged one from one that is only unavailable, and moving a damaged one aside.
namespace engine::sqlite {

// Why a file could not be used. Only a damaged one is moved aside: any other failure (folder
// unwritable, file locked, disk full) leaves the file where it is, for a later run.
struct OpenFailure : std::runtime_error {
  OpenFailure(bool damaged, const std::string& reason);
  bool damaged;
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What a file that SQLite cannot open at all counts as.
enum class CantOpen { Unavailable, Damaged };

// A database file being opened for a store; each step throws OpenFailure. While opening, the
// SQL is fixed, so a plain SQL error means that the tables found do not fit it: the file's
// content is at fault, like a corrupt or foreign file.
class File {
 public:
  // Opens or creates `target` (a path, or ":memory:") and checks it with quick_check. Until
  // MarkUsable, closing never checkpoints a WAL into the file, so a file given up on is moved
  // aside exactly as it was found.
  File(const std::string& target, CantOpen cantOpen);

  // Accepts a file at schema `version`; an empty one is given it by `createSchema`. Other
  // tables, or another version, are damage; `contents` names what the tables hold.
  void AdoptSchema(int version, const std::string& createSchema, std::string_view contents) const;
  // WAL with synchronous=NORMAL.
  void UseWriteAheadLog() const;
  // Once the file has proved usable: from then on closing checkpoints into it.
  void MarkUsable() const;

  Statement Prepare(const std::string& sql, unsigned flags = 0) const;

  sqlite3* Get() const { return db.get(); }

 private:
  // The first column of the first row as text ("" when there is no row).
  std::string QueryText(const std::string& sql) const;
  void Execute(const std::string& sql) const;
  [[noreturn]] void Fail(int code) const;

  Database db;
  CantOpen cantOpen;
};

// Renames the file and its journal siblings to <file>.damaged-<unix time>[-n] (a name none of
// them has yet), each sibling keeping its suffix so that the set still opens together and
// none is left for a new file of the old name to read. Returns the new name of the file, empty
// when it could not be moved; `error` holds the first failure, also a sibling's.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace engine::sqlite
