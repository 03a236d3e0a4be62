// The real program killed at random instants while it buys in the armory: whatever the
// instant, the cash and the goods it bought are worth exactly the cash it started with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Buys every gun with all its upgrades, then grenades, as fast as taps go.
fs::path WriteShoppingScript(const fs::path& folder) {
  const fs::path script = folder / "shopping.txt";
  std::ofstream out(script);
  out << "tap Canvas/MainPanel/ArmoryButton\n";
  for (int gun = 0; gun < gunCount; ++gun) {
    const std::string select = "tap Canvas/GunSelectionPanel/Guns/Gun" + std::to_string(gun) + "Button\n";
    out << select;
    if (gun > 0) out << "tap Canvas/GunSelectionPanel/BuyButton\n" << select;  // the bars show the stored stats
    for (int upgrade = 0; upgrade < 5; ++upgrade) out << "tap Canvas/GunSelectionPanel/UpgradeButton\n";
  }
  for (int grenade = 0; grenade < 300; ++grenade) out << "tap Canvas/GunSelectionPanel/GrenadeButton\n";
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
  const fs::path script = WriteShoppingScript(folder.path());
  const fs::path data = folder.path() / "data";

  // A whole run, unkilled, to know how long the shopping takes.
  const auto reset = [&] {
    fs::remove_all(data);
    engine::PreferenceStore(data).SetInt("TotalCash", startingCash);
  };
  reset();
  const auto start = std::chrono::steady_clock::now();
  const pid_t whole = StartShopping(script, data);
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the shopping script fails: status " << status;
  const auto runTime = std::chrono::steady_clock::now() - start;
  {
    const engine::PreferenceStore store(data);
    ASSERT_EQ(store.GetInt("GrenadeAmount"), 300);
    EXPECT_EQ(Worth(store, economy, first), startingCash);
  }

  std::mt19937 random(8);
  const long long runMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
  std::uniform_int_distribution<long long> instant(0, runMicroseconds);
  int boughtWhenKilled = 0;
  for (int round = 0; round < 60; ++round) {
    reset();
    const pid_t child = StartShopping(script, data);
    std::this_thread::sleep_for(std::chrono::microseconds(instant(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const engine::PreferenceStore store(data);
    EXPECT_EQ(Worth(store, economy, first), startingCash) << "round " << round;
    if (store.GetInt("TotalCash") < startingCash) ++boughtWhenKilled;
  }
  EXPECT_GT(boughtWhenKilled, 15) << "most kills should land in the middle of the shopping";
}
