#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/MultidimensionalStarHandler.h"
#include "game/menus/WeaponCostHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Text.h"

// The armory panel of the main menu: shows one of the six guns at a time with its stat bars
// and upgrade stars, buys guns, their five upgrades and grenades with cash. Everything bought
// is stored at once; the next level equips the player from the store. The gun shown is the
// stored "CurrentGun", which is also the gun the buy and upgrade buttons act on. Lists of
// screen objects hold one entry per gun, by gun index.
class GunSelectionHandler : public engine::Component {
 public:
  engine::Handle<engine::GameObject> gunsModelParent;
  std::vector<engine::Handle<engine::GameObject>> gunsModel;
  std::vector<engine::Handle<engine::GameObject>> weaponSpecs;
  // Shown for owned guns.
  std::vector<engine::Handle<engine::GameObject>> starPanel;
  // Shown by the scene, hidden for owned guns.
  std::vector<engine::Handle<engine::GameObject>> gunLocks;
  // Shown for the gun on display only (a frame around its button).
  std::vector<engine::Handle<engine::GameObject>> selectedGunMarks;
  std::vector<MultidimensionalStarHandler> weaponSpecHandler;
  std::vector<WeaponCostHandler> weaponCostHandler;
  // Per gun, what one upgrade adds to its damage, range and accuracy.
  std::vector<int> damageUpgradeDiff = std::vector<int>(6, 0);
  std::vector<int> rangeUpgradeDiff = std::vector<int>(6, 0);
  std::vector<int> accuracyUpgradeDiff = std::vector<int>(6, 0);
  int grenadeCost = 300;
  // The sprite of a filled star.
  std::string starFill;
  // The cost of the current offer, "$" and the number.
  engine::Handle<engine::Text> priceText;
  // Shown instead of the upgrade cost once a gun has all five upgrades.
  engine::Handle<engine::GameObject> fullyUpgradedText;
  engine::Handle<engine::GameObject> buyButton;
  engine::Handle<engine::GameObject> upgradeButton;
  engine::Handle<engine::Text> grenadeAmountText;
  engine::Handle<engine::GameObject> insufficientCashDialogue;
  engine::Handle<engine::GameObject> recommendationDialogue;
  engine::Handle<engine::Text> weaponRecommendationText;
  // One recommendation per level index.
  std::vector<std::string> recommendedWeaponsText;
  engine::Handle<engine::GameObject> startButton;
  engine::Handle<engine::GameObject> continueButton;

  // The panel is shown and hidden.
  void OnEnable() override;
  void OnDisable() override;

  // Button handlers.
  void ActivateSelectedGun(int index);
  void OnBuyWeaponClick();
  void OnUpgradeButtonClick();
  void BuyGrenade();
  // Closes the recommendation and shows the stored selected gun.
  void OnNextClick();
  void DisableInsufficientCashMessage();

 private:
  void CheckLock();
  void ShowRandomText();
  void CheckWeaponUpgradeStatus(int weaponIndex);
  void checkWeaponCost(int weaponIndex);
  void CheckGrenades();
  void UpdateWeaponStar();
  // Sets the upgraded gun's bars to its new damage, range and accuracy.
  void UpdateWeaponStat(const std::array<float, 3>& values);
  void EnableInsufficientCashMessage();

  // Shows the gun with its stats and its buy or upgrade offer, and makes it the selected gun.
  void ShowGun(int index);
  bool IsGun(int index) const;
  // The stored selected gun; a value that is no gun of the armory is logged and replaced by 0.
  int SelectedGun();
  bool Owned(int gun) const;
  // Takes `cost` from the stored cash and stores what `deliver` writes in the same
  // transaction; or shows the not-enough-cash message and takes nothing. True when bought.
  bool Buy(int cost, const std::function<void()>& deliver);
  // What the upgraded gun's bars will show: each bar's value plus the gun's increment (the
  // stored value for a bar the scene left empty); nothing when the gun has no bars.
  std::optional<std::array<float, 3>> UpgradedStats() const;
  void ShowPrice(int cost);
  // The upgrade button with the next upgrade's cost, or the fully-upgraded mark.
  void ShowUpgradeOffer(int gun, int level);
  void FillStars(int gun, int level);
  // Shows the selection mark of `gun` and hides the others.
  void MarkSelected(int gun);
  // What the gun's next upgrade would add to each bar, while it can be bought.
  void ShowUpgradeGains(int gun, bool upgradable);
  const int* UpgradeCost(int gun, int level) const;

  int upgradeIndex = 0;
  int oldUpgradeStatus = 0;
  int newUpgradeStatus = 0;
};
