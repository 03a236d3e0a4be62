// The real program killed at random instants while it buys in the armory: whatever the
// instant, the cash and the goods it bought are worth exactly the cash it started with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/storage/FirstGunValues.h"
#include "platform/engine/PreferenceStore.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int startingCash = 10'000'000;
constexpr int gunCount = 6;

// The armory's prices and increments, as the shipped menu sets them.
struct Economy {
  std::vector<int> gunCost;
  std::vector<std::vector<int>> upgradeCost;
  std::vector<std::vector<int>> increments;  // damage, range, accuracy; per gun
  int grenadeCost = 0;
};

Economy ShippedEconomy() {
  std::ifstream file(ContentDir() / "scenes" / "MainMenu.json");
  const nlohmann::json scene = nlohmann::json::parse(file, nullptr, true, /*ignore_comments=*/true);
  Economy economy;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component["type"] != "GunSelectionHandler") continue;
      for (const auto& costs : component["weaponCostHandler"]) {
        economy.gunCost.push_back(costs["weaponCost"]);
        economy.upgradeCost.push_back(costs["upgradeCost"]);
      }
      for (const char* field : {"damageUpgradeDiff", "rangeUpgradeDiff", "accuracyUpgradeDiff"}) {
        economy.increments.push_back(component[field]);
      }
      economy.grenadeCost = component["grenadeCost"];
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) visit(child);
  };
  for (const auto& object : scene["objects"]) visit(object);
  return economy;
}

// Opens the armory; with `shop`, buys every gun with all its upgrades, then grenades, as fast
// as taps go.
fs::path WriteScript(const fs::path& folder, bool shop) {
  const fs::path script = folder / (shop ? "shopping.txt" : "armory.txt");
  std::ofstream out(script);
  out << "tap Canvas/MainPanel/ArmoryButton\n";
  if (!shop) return script;
  for (int gun = 0; gun < gunCount; ++gun) {
    const std::string select = "tap Canvas/GunSelectionPanel/Guns/Gun" + std::to_string(gun) + "Button\n";
    out << select;
    if (gun > 0) out << "tap Canvas/GunSelectionPanel/BuyButton\n" << select;  // the bars show the stored stats
    for (int upgrade = 0; upgrade < 5; ++upgrade) out << "tap Canvas/GunSelectionPanel/UpgradeButton\n";
  }
  for (int grenade = 0; grenade < 200; ++grenade) out << "tap Canvas/GunSelectionPanel/GrenadeButton\n";
  return script;
}

// Starts the program on the script; returns its process id.
pid_t StartShopping(const fs::path& script, const fs::path& data) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string binary = FpsBinary().string();
    execl(binary.c_str(), binary.c_str(), "--headless", "--script", script.c_str(), "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// What the store holds, in cash: the cash itself and everything bought with it. Also checks
// that each gun's stats are those of its upgrade level.
int Worth(const engine::PreferenceStore& store, const Economy& economy) {
  int worth = store.GetInt("TotalCash") + store.GetInt("GrenadeAmount") * economy.grenadeCost;
  for (int gun = 0; gun < gunCount; ++gun) {
    const std::string index = std::to_string(gun);
    if (store.GetInt("Gun" + index) == 1) worth += economy.gunCost[gun];
    const int level = store.GetInt("GunUpgrade" + index);
    for (int upgrade = 0; upgrade < level; ++upgrade) worth += economy.upgradeCost[gun][upgrade];
    if (!store.HasKey("DamageStat" + index)) continue;
    const char* stats[] = {"DamageStat", "RangeStat", "AccuracyStat"};
    const GunValues& first = firstGunValues[static_cast<size_t>(gun)];
    const int firstStats[] = {first.damage, first.range, first.accuracy};
    for (int stat = 0; stat < 3; ++stat) {
      EXPECT_EQ(store.GetInt(stats[stat] + index), firstStats[stat] + level * economy.increments[stat][gun])
          << stats[stat] << index << " at upgrade level " << level;
    }
  }
  return worth;
}

// The cash a running program has spent so far, read from its store beside it as another
// process may (committed transactions only); -1 while the store cannot be read.
class SpendingWatch {
 public:
  explicit SpendingWatch(const fs::path& data) {
    const std::string file = (data / "preferences.sqlite3").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
    sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'TotalCash'", -1, &query, nullptr);
  }
  ~SpendingWatch() {
    sqlite3_finalize(query);
    sqlite3_close(db);
  }
  SpendingWatch(const SpendingWatch&) = delete;
  SpendingWatch& operator=(const SpendingWatch&) = delete;

  long long Spent() {
    if (!query) return -1;
    const long long spent = sqlite3_step(query) == SQLITE_ROW ? startingCash - sqlite3_column_int64(query, 0) : -1;
    sqlite3_reset(query);
    return spent;
  }

 private:
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;
};

}  // namespace

TEST(PurchaseKill, CashAndGoodsNeverDropWhereverThePurchaseIsKilled) {
  const Economy economy = ShippedEconomy();
  ASSERT_EQ(economy.gunCost.size(), static_cast<size_t>(gunCount));
  testing_support::TempFolder folder;
  const fs::path script = WriteScript(folder.path(), true);
  const auto reset = [](const fs::path& data) {
    fs::remove_all(data);
    engine::PreferenceStore(data).SetInt("TotalCash", startingCash);
  };
  // One whole run, unkilled: everything bought, and what it all costs.
  const fs::path whole = folder.path() / "whole";
  reset(whole);
  int status = 0;
  const pid_t wholeRun = StartShopping(script, whole);
  ASSERT_EQ(waitpid(wholeRun, &status, 0), wholeRun);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the shopping script fails: status " << status;
  long long everything = 0;
  {
    const engine::PreferenceStore store(whole);
    ASSERT_EQ(store.GetInt("GrenadeAmount"), 200);
    EXPECT_EQ(Worth(store, economy), startingCash);
    everything = startingCash - store.GetInt("TotalCash");
  }

  // Each program is killed as soon as its store shows a chosen share of the shopping spent:
  // by the program's progress, not by the clock, so a loaded machine only moves the instant
  // within the purchases, and a kill right after a purchase's first committed write is one
  // that a purchase split over two writes would not survive. A few programs run at a time.
  constexpr int rounds = 64;
  constexpr int atOnce = 4;
  constexpr auto patience = std::chrono::seconds(100);
  std::mt19937 random(8);
  std::uniform_int_distribution<long long> share(1, everything - 1);
  int killedWhileShopping = 0;
  for (int batch = 0; batch < rounds / atOnce; ++batch) {
    struct Run {
      fs::path data;
      long long killAt = 0;
      pid_t child = 0;
      std::unique_ptr<SpendingWatch> watch;
      bool running = true;
      bool killed = false;
    };
    std::vector<Run> runs(atOnce);
    for (int i = 0; i < atOnce; ++i) {
      Run& run = runs[static_cast<size_t>(i)];
      run.data = folder.path() / ("data" + std::to_string(i));
      reset(run.data);
      run.killAt = share(random);
      run.watch = std::make_unique<SpendingWatch>(run.data);
      run.child = StartShopping(script, run.data);
    }
    const auto givenUp = std::chrono::steady_clock::now() + patience;
    const auto anyRunning = [&] {
      return std::any_of(runs.begin(), runs.end(), [](const Run& run) { return run.running; });
    };
    while (anyRunning()) {
      for (Run& run : runs) {
        if (!run.running) continue;
        if (waitpid(run.child, &status, WNOHANG) == run.child) {
          run.running = false;
        } else if (run.watch->Spent() >= run.killAt || std::chrono::steady_clock::now() > givenUp) {
          kill(run.child, SIGKILL);
          waitpid(run.child, &status, 0);
          run.running = false;
          run.killed = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (Run& run : runs) {
      run.watch.reset();
      const engine::PreferenceStore store(run.data);
      EXPECT_EQ(Worth(store, economy), startingCash) << "batch " << batch << ", " << run.data.filename();
      const long long spent = startingCash - store.GetInt("TotalCash");
      if (run.killed && spent > 0 && spent < everything) ++killedWhileShopping;
    }
  }
  EXPECT_GT(killedWhileShopping, rounds / 2) << "the kills land in the middle of the shopping";
}
