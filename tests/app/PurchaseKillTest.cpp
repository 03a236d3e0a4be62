// The real program killed at random instants while it buys in the armory: whatever the
// instant, the cash and the goods it bought are worth exactly the cash it started with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
int Worth(const engine::PreferenceStore& store, const Economy& economy, const std::vector<std::array<int, 3>>& first) {
  int worth = store.GetInt("TotalCash") + store.GetInt("GrenadeAmount") * economy.grenadeCost;
  for (int gun = 0; gun < gunCount; ++gun) {
    const std::string index = std::to_string(gun);
    if (store.GetInt("Gun" + index) == 1) worth += economy.gunCost[gun];
    const int level = store.GetInt("GunUpgrade" + index);
    for (int upgrade = 0; upgrade < level; ++upgrade) worth += economy.upgradeCost[gun][upgrade];
    if (!store.HasKey("DamageStat" + index)) continue;
    const char* stats[] = {"DamageStat", "RangeStat", "AccuracyStat"};
    for (int stat = 0; stat < 3; ++stat) {
      EXPECT_EQ(store.GetInt(stats[stat] + index), first[gun][stat] + level * economy.increments[stat][gun])
          << stats[stat] << index << " at upgrade level " << level;
    }
  }
  return worth;
}

}  // namespace

TEST(PurchaseKill, CashAndGoodsNeverDropWhereverThePurchaseIsKilled) {
  const Economy economy = ShippedEconomy();
  ASSERT_EQ(economy.gunCost.size(), static_cast<size_t>(gunCount));
  // The first-start values of every gun.
  const std::vector<std::array<int, 3>> first = {
      {20, 27, 27}, {30, 30, 30}, {35, 34, 39}, {40, 37, 42}, {100, 27, 27}, {100, 160, 160}};
  testing_support::TempFolder folder;
  const fs::path script = WriteScript(folder.path(), true);
  const auto reset = [](const fs::path& data) {
    fs::remove_all(data);
    engine::PreferenceStore(data).SetInt("TotalCash", startingCash);
  };
  // Whole runs, unkilled: how long the program takes to open the armory, and to shop.
  const fs::path whole = folder.path() / "whole";
  const auto microsecondsOf = [&](const fs::path& run) {
    reset(whole);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartShopping(run, whole);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run << " fails: status " << status;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  };
  const long long opening = microsecondsOf(WriteScript(folder.path(), false));
  const long long shopping = microsecondsOf(script);
  {
    const engine::PreferenceStore store(whole);
    ASSERT_EQ(store.GetInt("GrenadeAmount"), 200);
    EXPECT_EQ(Worth(store, economy, first), startingCash);
  }

  // A kill between two writes of a purchase is a small share of its frame, so many rounds are
  // run, a few programs at a time. The kills land while the programs shop, not while they start.
  constexpr int rounds = 64;
  constexpr int atOnce = 4;
  std::mt19937 random(8);
  std::uniform_int_distribution<long long> instant(opening * 3 / 4, std::max(shopping, opening));
  int boughtWhenKilled = 0;
  for (int batch = 0; batch < rounds / atOnce; ++batch) {
    std::vector<std::pair<long long, pid_t>> kills;
    std::vector<fs::path> folders;
    for (int i = 0; i < atOnce; ++i) {
      folders.push_back(folder.path() / ("data" + std::to_string(i)));
      reset(folders.back());
    }
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& data : folders) kills.emplace_back(instant(random), StartShopping(script, data));
    std::sort(kills.begin(), kills.end());
    for (const auto& [at, child] : kills) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(at));
      kill(child, SIGKILL);
    }
    for (const auto& [at, child] : kills) waitpid(child, nullptr, 0);
    for (const fs::path& data : folders) {
      const engine::PreferenceStore store(data);
      EXPECT_EQ(Worth(store, economy, first), startingCash) << "batch " << batch << ", " << data.filename();
      if (store.GetInt("TotalCash") < startingCash) ++boughtWhenKilled;
    }
  }
  EXPECT_GT(boughtWhenKilled, rounds / 4) << "most kills should land in the middle of the shopping";
}
