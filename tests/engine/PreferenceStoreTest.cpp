/*
 * Exercises a typed key-value store kept in an SQLite file: plain reads and writes, foreign and
 * damaged files, unusable locations, killed processes and transactions. Each test works in its own
 * temporary folder. Many write through one store, let it close, and open another on the same
 * folder, so that what they read back comes from disk and not from the first object. Raw bytes,
 * plain SQL and a killed child process prepare states that an orderly run of the store would not
 * leave behind. Reports are collected by a log capture, which has to be alive before the store
 * that is expected to complain is opened.
 */
#include "platform/engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/engine/Log.h"

namespace {

using engine::PreferenceStore;
using Kind = PreferenceStore::Kind;
using Value = PreferenceStore::Value;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes when the statement ends, so the
// bytes are in place before a store opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a database file as another program would (a new file gets a rollback journal).
void MakeDatabase(const fs::path& path, const char* sql) {
  // An absent file is created and an existing one is opened, so this can build a foreign database
  // as well as alter a store's own. The statements in the string run in order, stopping at the
  // first that fails.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Runs `write` in a child process that is then killed with the store still open.
void KilledAfter(const fs::path& folder, const std::function<void(PreferenceStore&)>& write) {
  // The child opens a store of its own, because an SQLite connection must not be carried across a
  // fork. Callers therefore close theirs before coming here.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PreferenceStore store(folder);
    write(store);
    // SIGKILL runs no destructors or exit handlers, so the store is never closed. It also keeps
    // the child from returning into the test runner and going on with the tests itself.
    std::raise(SIGKILL);
  }
  int status = 0;
  // Waiting for the child to end means its file locks are gone and the files no longer change when
  // the caller looks at them.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

void Put(PreferenceStore& store, const std::string& key, const Value& value) {
  // The variant's index is taken as the kind, so the alternatives of Value must stand in the same
  // order as the enumerators of Kind. If they drift apart, std::get throws.
  switch (static_cast<Kind>(value.index())) {
    case Kind::Int: store.SetInt(key, std::get<int32_t>(value)); break;
    case Kind::Float: store.SetFloat(key, std::get<float>(value)); break;
    case Kind::Text: store.SetString(key, std::get<std::string>(value)); break;
  }
}

// Reads the key as the kind `like` has, with a default that no case stores.
Value Fetch(const PreferenceStore& store, const std::string& key, const Value& like) {
  // Only the kind of the sample value matters here; its content is not looked at.
  switch (static_cast<Kind>(like.index())) {
    case Kind::Int: return store.GetInt(key, 12345);
    case Kind::Float: return store.GetFloat(key, 12345.0f);
    case Kind::Text: return store.GetString(key, "absent");
  }
  return {};
}

// Floats compare by their bits, so -0.0 and 0.0 differ and NaN never slips through.
bool SameBits(const Value& a, const Value& b) {
  // Plain == would call -0.0f and 0.0f equal although their bits differ. Values of two different
  // kinds fall through to the variant comparison, which is false for them.
  if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
    return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // buffer, and the name is final only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path StoreFile() const { return folder / "preferences.sqlite3"; }

  // The store files moved aside, without their -wal/-shm siblings.
  std::vector<fs::path> MovedAside() const {
    // Directory iteration has no fixed order, so callers may count or compare these paths but not
    // rely on which comes first.
    std::vector<fs::path> moved;
    for (const auto& item : fs::directory_iterator(folder)) {
      const std::string name = item.path().filename().string();
      if (name.starts_with("preferences.sqlite3.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        moved.push_back(item.path());
      }
    }
    return moved;
  }

  fs::path folder;
};

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefaultsAndTheFolderIsCreated) {
  // Neither "saves" nor "player" exists yet, so two levels have to be created. The file is there
  // as soon as the store opens, before any write.
  const PreferenceStore store(folder / "saves" / "player");
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(fs::exists(folder / "saves" / "player" / "preferences.sqlite3"));
  EXPECT_FALSE(store.HasKey("cash"));
  EXPECT_EQ(store.GetInt("cash"), 0);
  EXPECT_EQ(store.GetInt("cash", -7), -7);
  EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("name"), "");
  EXPECT_EQ(store.GetString("name", "Player"), "Player");
  // Reading with a default must not store that default: after all the reads above the store is
  // still empty.
  EXPECT_TRUE(store.All().empty());
}

TEST_F(PreferenceStoreTest, ValuesRoundTripExactlyAndSurviveReopening) {
  // 3.0f must come back as a float even though it is a whole number. The last text gives its
  // length, 6 + 1 + 5 = 12, because building it from a plain C string would stop at the NUL after
  // "before".
  const std::vector<std::pair<std::string, Value>> cases = {
      {"int zero", 0},
      {"int negative", -42},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"float three", 3.0f},
      {"float tenth", 0.1f},
      {"float negative zero", -0.0f},
      {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float lowest", std::numeric_limits<float>::lowest()},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"text empty", std::string()},
      {"text utf8", std::string("Pistolet \xC3\xA0 eau \xF0\x9F\x94\xAB")},
      {"text embedded nul", std::string("before\0after", 12)},
  };
  {
    PreferenceStore store(folder);
    for (const auto& [key, value] : cases) Put(store, key, value);
    for (const auto& [key, value] : cases) EXPECT_TRUE(SameBits(Fetch(store, key, value), value)) << key;
  }
  // The first store has closed by now, so these reads depend on the file alone.
  const PreferenceStore reopened(folder);
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_TRUE(SameBits(Fetch(reopened, key, value), value)) << key;
  }
}

TEST_F(PreferenceStoreTest, WritingAnotherKindReplacesKindAndValue) {
  PreferenceStore store(folder);
  store.SetInt("gun", 3);
  store.SetString("gun", "shotgun");
  // A value is not converted to the kind asked for. Once "gun" holds text, the number getters give
  // their defaults.
  EXPECT_EQ(store.GetInt("gun", -1), -1);
  EXPECT_EQ(store.GetFloat("gun", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("gun"), "shotgun");

  store.SetFloat("gun", 2.5f);
  EXPECT_EQ(store.GetString("gun", "none"), "none");
  EXPECT_EQ(store.GetFloat("gun"), 2.5f);

  store.SetInt("gun", 7);
  EXPECT_EQ(store.GetFloat("gun", -1.0f), -1.0f);
  // One entry after four writes: a key has one value of one kind, not one value per kind.
  const std::vector<PreferenceStore::Entry> expected = {{"gun", Kind::Int, 7}};
  EXPECT_EQ(store.All(), expected);
}

TEST_F(PreferenceStoreTest, ListsEveryEntrySortedByKey) {
  {
    PreferenceStore store(folder);
    store.SetString("name", "Rex");
    store.SetInt("cash", 900);
    store.SetFloat("Volume", 0.75f);
  }
  // The order goes by character code, so the capital V of "Volume" comes before "cash". An order
  // that ignored case would put it last.
  const std::vector<PreferenceStore::Entry> expected = {
      {"Volume", Kind::Float, 0.75f},
      {"cash", Kind::Int, 900},
      {"name", Kind::Text, std::string("Rex")},
  };
  EXPECT_EQ(PreferenceStore(folder).All(), expected);
}

TEST_F(PreferenceStoreTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "'; DROP TABLE preferences; --", "x' OR '1'='1", "\"quoted\"", "?1", "%", "_", "semi;colon",
  };
  {
    PreferenceStore store(folder);
    // Each key stores its own index, so if "%" or "_" acted as a wildcard, or two keys collapsed
    // into one, a wrong number or count would show.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
    store.SetString("motto", "'); DELETE FROM preferences; --");
  }
  const PreferenceStore reopened(folder);
  EXPECT_EQ(reopened.All().size(), keys.size() + 1);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];
  EXPECT_EQ(reopened.GetString("motto"), "'); DELETE FROM preferences; --");
  // A key cut short at its quote would have ended up as "x".
  EXPECT_FALSE(reopened.HasKey("x"));
}

TEST_F(PreferenceStoreTest, ValuesOfNoKindWrittenByOtherToolsReadAsAbsent) {
  // The temporary store creates the table and closes before the SQL below inserts into it.
  PreferenceStore(folder).SetInt("cash", 5);
  // 4294967296 is 2^32, too large for int32_t. Cut down to 32 bits it would read as 0, so getting
  // the default -1 shows that it is rejected and not truncated. The INSERT names no columns and so
  // relies on the table having just key and value, in that order.
  MakeDatabase(StoreFile(), "INSERT INTO preferences VALUES ('blob', x'00ff'), ('huge', 4294967296);");
  const PreferenceStore store(folder);
  EXPECT_FALSE(store.HasKey("blob"));
  EXPECT_EQ(store.GetString("blob", "none"), "none");
  EXPECT_EQ(store.GetInt("huge", -1), -1);
  const std::vector<PreferenceStore::Entry> expected = {{"cash", Kind::Int, 5}};
  EXPECT_EQ(store.All(), expected);
}

TEST_F(PreferenceStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
  PreferenceStore store(folder);
  store.SetFloat("sensitivity", 1.5f);
  // The capture starts after the valid write, so the single line expected below can only come from
  // the NaN. SQLite stores a bound NaN as NULL, which could not be read back as a float.
  engine::LogCapture capture;
  store.SetFloat("sensitivity", std::numeric_limits<float>::quiet_NaN());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("sensitivity")) << capture.Lines()[0];
  EXPECT_TRUE(capture.Contains("not a number")) << capture.Lines()[0];
  EXPECT_EQ(store.GetFloat("sensitivity"), 1.5f);
}

TEST_F(PreferenceStoreTest, DamagedFileIsReportedMovedAsideAndReplacedByWhatCanStillBeRead) {
  // Each make function gets the store's path in an empty folder and leaves a bad file there. The
  // reason is text that the log line must contain.
  struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reason;
    bool keysLeft = false;  // some of its keys can still be read
  };
  const std::vector<DamageCase> cases = {
      {"garbage bytes",
       [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not a database at all"); },
       "not a database"},
      {"corrupt page under the WAL of a crashed run",
       [](const fs::path& file) {
         {
           // The inner scope closes the store, which brings the entries into the main file before
           // part of that file is overwritten.
           PreferenceStore store(file.parent_path());
           // 400 values of 100 bytes plus about 2,300 bytes of keys come to over 42,000 bytes, so
           // the file reaches past the offset 40,960 that is overwritten below.
           for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         // The killed child leaves a WAL behind. This has to come before the damage, because a
         // store opened afterwards would already replace the file.
         KilledAfter(file.parent_path(), [](PreferenceStore& store) { store.SetString("key5", "unsaved"); });
         // Opening for both reading and writing keeps the existing content; out alone would empty
         // the file.
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         out.seekp(10 * 4096);
         out << std::string(32, '\x0d');
       },
       "quick_check", true},
      {"another program's database",
       [](const fs::path& file) { MakeDatabase(file, "CREATE TABLE scores (name TEXT, points INTEGER);"); },
       "not preferences"},
      {"newer schema version",
       [](const fs::path& file) {
         // The columns are the ones the store uses, so the version alone makes this file
         // unacceptable.
         MakeDatabase(file, "CREATE TABLE preferences (key TEXT PRIMARY KEY, value); PRAGMA user_version = 9;");
       },
       "schema version 9"},
      {"unusable table",
       [](const fs::path& file) {
         // Here the table's name raises no objection, only its columns do: the expected text is
         // SQLite's own error for a column that is not there.
         MakeDatabase(file, "CREATE TABLE preferences (name TEXT, colour TEXT); PRAGMA user_version = 1;");
       },
       "no such column"},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    // Starts each case from an empty folder; a file moved aside in the previous round would spoil
    // the count of one below.
    fs::remove_all(folder);
    fs::create_directories(folder);
    damage.make(StoreFile());
    // The bytes are taken before the store opens, since opening is what moves the files and may
    // touch them.
    const std::string original = ReadBytes(StoreFile());
    const fs::path wal = StoreFile().string() + "-wal";
    const std::string originalWal = fs::exists(wal) ? ReadBytes(wal) : "";
    const bool hadShm = fs::exists(StoreFile().string() + "-shm");
    {
      engine::LogCapture capture;
      PreferenceStore store(folder);
      ASSERT_EQ(capture.Lines().size(), 1u);
      EXPECT_EQ(capture.Lines()[0].find('\n'), std::string::npos) << capture.Lines()[0];
      EXPECT_TRUE(capture.Contains(StoreFile().string() + " is damaged")) << capture.Lines()[0];
      EXPECT_TRUE(capture.Contains(damage.reason)) << capture.Lines()[0];
      const size_t left = store.All().size();
      // Compares two truth values: some keys must be left in exactly the cases that set keysLeft.
      EXPECT_EQ(left > 0, damage.keysLeft) << left << " keys left";
      EXPECT_TRUE(capture.Contains(left ? "started again with the " + std::to_string(left) + " keys"
                                        : std::string("started with empty preferences")))
          << capture.Lines()[0];
      EXPECT_TRUE(store.IsPersistent());
      store.SetInt("cash", 50);
    }
    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the damaged file was changed";
    if (!originalWal.empty()) {
      // SQLite finds a WAL by adding "-wal" to the database's name, so it must move under the
      // matching name or the damaged file loses its latest writes.
      EXPECT_TRUE(ReadBytes(moved[0].string() + "-wal") == originalWal) << "its WAL was not moved along unchanged";
    }
    // The shared-memory index is rebuilt from the WAL whenever it is read, so only its place counts.
    EXPECT_EQ(fs::exists(moved[0].string() + "-shm"), hadShm);
    // The write made after the recovery is found at the usual path, so the replacement is a
    // lasting store and not one in memory.
    EXPECT_EQ(PreferenceStore(folder).GetInt("cash"), 50);
  }
}

TEST_F(PreferenceStoreTest, RepeatedDamageKeepsEveryDamagedFile) {
  for (const char* bytes : {"first damaged file", "second damaged file"}) {
    // On the second round this overwrites the healthy replacement that the first round produced.
    WriteBytes(StoreFile(), std::string(2048, '\x01') + bytes);
    engine::LogCapture capture;
    const PreferenceStore store(folder);
  }
  std::vector<std::string> contents;
  for (const auto& path : MovedAside()) contents.push_back(ReadBytes(path));
  // Two files mean the second move did not take the first one's name, and their differing contents
  // show that both originals survive.
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_NE(contents[0], contents[1]);
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemory) {
  // The blocker is the path that stands in the way. In the first case it is the data folder
  // itself, in the second it is a folder that occupies the store file's name.
  struct LocationCase {
    const char* name;
    fs::path dataFolder;
    fs::path blocker;
  };
  const std::vector<LocationCase> cases = {
      // Permissions cannot be relied on (tests may run as root), paths can.
      {"data folder is a file", folder / "blocker", folder / "blocker"},
      {"store file is a folder", folder / "saves", folder / "saves" / "preferences.sqlite3"},
  };
  for (const auto& location : cases) {
    SCOPED_TRACE(location.name);
    fs::create_directories(location.blocker.parent_path());
    if (location.dataFolder == location.blocker) {
      WriteBytes(location.blocker, "not a folder");
    } else {
      fs::create_directories(location.blocker);
    }
    engine::LogCapture capture;
    PreferenceStore store(location.dataFolder);
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The full file path is reported even where the data folder is a plain file and no such path
    // could exist.
    EXPECT_TRUE(capture.Contains((location.dataFolder / "preferences.sqlite3").string())) << capture.Lines()[0];
    EXPECT_TRUE(capture.Contains("changes will not be kept")) << capture.Lines()[0];
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("cash", 10);
    EXPECT_EQ(store.GetInt("cash"), 10);
    EXPECT_EQ(capture.Lines().size(), 1u) << "writes in memory are not reported again";
    // Whatever blocks the location must be left where it is, unlike a damaged store file, which is
    // moved aside.
    EXPECT_TRUE(fs::exists(location.blocker));
  }
}

TEST_F(PreferenceStoreTest, WritesSurviveTheProcessBeingKilledRightAfterSet) {
  // Every write has to be durable by itself, with no closing step. A kill tests the death of the
  // process, not a power cut, as the system still holds what was written.
  KilledAfter(folder, [](PreferenceStore& store) {
    store.SetInt("cash", 1500);
    store.SetString("gun", "pistol");
    store.SetInt("gun", 4);
  });
  // The child never closed the store, so what it wrote is still only in the WAL.
  EXPECT_TRUE(fs::exists(folder / "preferences.sqlite3-wal"));
  const PreferenceStore reopened(folder);
  EXPECT_EQ(reopened.GetInt("cash"), 1500);
  EXPECT_EQ(reopened.GetInt("gun"), 4);
}

}  // namespace

TEST_F(PreferenceStoreTest, ATransactionKeepsItsWritesTogetherOrNotAtAll) {
  PreferenceStore(folder).SetInt("cash", 900);
  {
    PreferenceStore store(folder);
    // Declared after its store, so it is destroyed first, while the store is still open. The other
    // scopes keep the same order.
    PreferenceStore::Transaction purchase(store);
    store.SetInt("cash", 500);
    store.SetInt("Gun1", 1);
    EXPECT_EQ(store.GetInt("cash"), 500) << "the transaction reads its own writes";
    EXPECT_TRUE(purchase.Commit());
    EXPECT_FALSE(purchase.Commit()) << "a scope commits once";
  }
  {
    PreferenceStore store(folder);
    // Leaves the scope without Commit, so cash must stay at 500 from the scope before and not
    // become 0.
    PreferenceStore::Transaction abandoned(store);
    store.SetInt("cash", 0);
    store.SetInt("Gun2", 1);
  }
  {
    PreferenceStore store(folder);
    PreferenceStore::Transaction outer(store);
    store.SetInt("GrenadeAmount", 3);
    {
      // This inner scope is abandoned, yet the outer one can still commit GrenadeAmount and the
      // work of the next inner scope.
      PreferenceStore::Transaction inner(store);
      store.SetInt("Gun3", 1);
    }
    {
      PreferenceStore::Transaction inner(store);
      store.SetInt("Gun4", 1);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(outer.Commit());
  }
  const PreferenceStore reopened(folder);
  EXPECT_EQ(reopened.GetInt("cash"), 500);
  EXPECT_EQ(reopened.GetInt("Gun1"), 1);
  EXPECT_FALSE(reopened.HasKey("Gun2")) << "a scope left without Commit undoes its writes";
  EXPECT_EQ(reopened.GetInt("GrenadeAmount"), 3);
  EXPECT_FALSE(reopened.HasKey("Gun3")) << "an abandoned inner scope undoes only its own writes";
  EXPECT_EQ(reopened.GetInt("Gun4"), 1);
}

TEST_F(PreferenceStoreTest, AFailedWriteUndoesItsWholeTransaction) {
  // Creates the table first, because the trigger below needs one to attach to.
  PreferenceStore(folder).SetInt("cash", 900);
  // Another program's trigger makes one write fail, as a full disk would.
  MakeDatabase(StoreFile(),
               "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'Gun5' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  PreferenceStore store(folder);
  engine::LogCapture capture;
  {
    PreferenceStore::Transaction purchase(store);
    // True here only means that the write itself worked; the failure further down still undoes it.
    EXPECT_TRUE(store.SetInt("cash", 100));
    {
      PreferenceStore::Transaction stats(store);
      // In SQLite, RAISE(ABORT) takes back only the failing statement and leaves the transaction
      // open. Undoing the earlier writes as well is up to the transaction scopes.
      EXPECT_FALSE(store.SetInt("Gun5", 1));
      EXPECT_FALSE(stats.Commit());
    }
    EXPECT_FALSE(store.SetInt("GunUpgrade5", 1)) << "no write after a failure is committed on its own";
    EXPECT_FALSE(purchase.Commit());
  }
  EXPECT_TRUE(capture.Contains("refused")) << "the failure is logged";
  // The same store reads 900 again, so the 100 it accepted earlier is gone without reopening.
  EXPECT_EQ(store.GetInt("cash"), 900);
  EXPECT_FALSE(store.HasKey("GunUpgrade5"));
  EXPECT_TRUE(store.SetInt("cash", 800)) << "the next write starts clean";
  EXPECT_EQ(PreferenceStore(folder).GetInt("cash"), 800);
}

TEST_F(PreferenceStoreTest, AProcessKilledInsideATransactionKeepsNoneOfIt) {
  PreferenceStore(folder).SetInt("cash", 900);
  KilledAfter(folder, [](PreferenceStore& store) {
    // Leaked on purpose: the process dies with the transaction open.
    auto* purchase = new PreferenceStore::Transaction(store);
    store.SetInt("cash", 500);
    store.SetInt("Gun1", 1);
    (void)purchase;
  });
  // Opening the file must drop the unfinished work: SQLite ignores WAL content that no commit
  // follows, so cash is the 900 stored before the fork.
  const PreferenceStore reopened(folder);
  EXPECT_EQ(reopened.GetInt("cash"), 900);
  EXPECT_FALSE(reopened.HasKey("Gun1"));
}

TEST_F(PreferenceStoreTest, ABadPageCostsOnlyTheKeysOnIt) {
  constexpr int keys = 2000;
  const auto key = [](int i) {
    // Pads to four digits, so 7 gives "key0007" and the keys sort in numeric order. Numbers of
    // more than four digits would make the subtraction wrap around.
    std::string number = std::to_string(i);
    return "key" + std::string(4 - number.size(), '0') + number;
  };
  {
    PreferenceStore store(folder);
    // One transaction makes the 2000 writes a single commit. It ends before the store closes, and
    // only then is the file measured.
    PreferenceStore::Transaction all(store);
    for (int i = 0; i < keys; ++i) store.SetString(key(i), std::string(100, 'v'));
    ASSERT_TRUE(all.Commit());
  }
  const auto pages = static_cast<long>(fs::file_size(StoreFile()) / 4096);
  {
    std::fstream out(StoreFile(), std::ios::binary | std::ios::in | std::ios::out);
    // The division comes first, so the offset falls on a page boundary: 61 pages would give 30 *
    // 4096 = 122,880. The write then covers exactly one page.
    out.seekp(pages / 2 * 4096);
    out << std::string(4096, '\x0d');
  }
  engine::LogCapture capture;
  const PreferenceStore store(folder);
  const std::vector<PreferenceStore::Entry> left = store.All();
  EXPECT_LT(left.size(), static_cast<size_t>(keys));
  // The limit is 2000 * 9 / 10 = 1800. An entry has at least 107 bytes of key and value, so a page
  // of 4096 holds at most 38 of them, and losing one page stays well within the limit.
  EXPECT_GT(left.size(), static_cast<size_t>(keys * 9 / 10)) << "more than one page's keys were lost";
  // The first and last keys lie on either side of the bad page, so the rescue has to carry on
  // beyond it and not stop at the first error.
  EXPECT_TRUE(store.HasKey(key(0)));
  EXPECT_TRUE(store.HasKey(key(keys - 1)));
  EXPECT_EQ(store.GetString(key(keys - 1)), std::string(100, 'v'));
  EXPECT_TRUE(capture.Contains("started again with the " + std::to_string(left.size()) + " keys")) << capture.Lines()[0];
  EXPECT_EQ(PreferenceStore(folder).All(), left) << "what was saved is in the new file";
}
