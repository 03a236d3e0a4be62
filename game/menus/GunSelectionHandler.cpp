/*
 * Runs the armory: it reads the stored selected gun, shows that gun's objects and offers either
 * its purchase or its next upgrade. ShowGun is the centre; the gun buttons, OnEnable and
 * OnNextClick reach it, and it stores the selection that the buy and upgrade handlers read back.
 * Guns, upgrades and grenades are paid for through Buy, and the handlers redraw only after it
 * succeeds. An upgrade passes its gun and level to the helpers through upgradeIndex and
 * newUpgradeStatus, so these must be set before the helpers run.
 */
#include "game/menus/GunSelectionHandler.h"

#include <array>
#include <functional>
#include <optional>

#include "game/menus/MainMenuManager.h"
#include "game/storage/ScreenObject.h"
#include "game/services/dataAnalysis.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"

namespace {

const engine::Registration<GunSelectionHandler> registration(
    "GunSelectionHandler", [](engine::TypeBuilder<GunSelectionHandler>& type) {
      type.Field("gunsModelParent", &GunSelectionHandler::gunsModelParent)
          .Field("gunsModel", &GunSelectionHandler::gunsModel)
          .Field("weaponSpecs", &GunSelectionHandler::weaponSpecs)
          .Field("starPanel", &GunSelectionHandler::starPanel)
          .Field("gunLocks", &GunSelectionHandler::gunLocks)
          .Field("selectedGunMarks", &GunSelectionHandler::selectedGunMarks)
          .Field("weaponSpecHandler", &GunSelectionHandler::weaponSpecHandler)
          .Field("weaponCostHandler", &GunSelectionHandler::weaponCostHandler)
          .Field("damageUpgradeDiff", &GunSelectionHandler::damageUpgradeDiff)
          .Field("rangeUpgradeDiff", &GunSelectionHandler::rangeUpgradeDiff)
          .Field("accuracyUpgradeDiff", &GunSelectionHandler::accuracyUpgradeDiff)
          .Field("grenadeCost", &GunSelectionHandler::grenadeCost)
          .Field("starFill", &GunSelectionHandler::starFill)
          .Field("priceText", &GunSelectionHandler::priceText)
          .Field("fullyUpgradedText", &GunSelectionHandler::fullyUpgradedText)
          .Field("buyButton", &GunSelectionHandler::buyButton)
          .Field("upgradeButton", &GunSelectionHandler::upgradeButton)
          .Field("grenadeAmountText", &GunSelectionHandler::grenadeAmountText)
          .Field("insufficientCashDialogue", &GunSelectionHandler::insufficientCashDialogue)
          .Field("recommendationDialogue", &GunSelectionHandler::recommendationDialogue)
          .Field("weaponRecommendationText", &GunSelectionHandler::weaponRecommendationText)
          .Field("recommendedWeaponsText", &GunSelectionHandler::recommendedWeaponsText)
          .Field("startButton", &GunSelectionHandler::startButton)
          .Field("continueButton", &GunSelectionHandler::continueButton)
          .Method("ActivateSelectedGun", &GunSelectionHandler::ActivateSelectedGun)
          .Method("OnBuyWeaponClick", &GunSelectionHandler::OnBuyWeaponClick)
          .Method("OnUpgradeButtonClick", &GunSelectionHandler::OnUpgradeButtonClick)
          .Method("BuyGrenade", &GunSelectionHandler::BuyGrenade)
          .Method("OnNextClick", &GunSelectionHandler::OnNextClick)
          .Method("DisableInsufficientCashMessage", &GunSelectionHandler::DisableInsufficientCashMessage);
    });

// Upgrade levels run from 0 to this value, and a level below it is also the index of the next
// upgrade's cost: a gun at level 2 pays entry 2, its third upgrade.
constexpr int fullyUpgraded = 5;

// Gives a pointer into the list, or null for an index outside it: -1 and 6 both give null for a
// list of six. The per-gun lists are separate fields and may differ in length, so a valid gun
// index need not exist in each of them.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// An entry of a per-gun list of screen objects; empty for an index the list does not have.
engine::Handle<engine::GameObject> ObjectAt(const std::vector<engine::Handle<engine::GameObject>>& list, int index) {
  const auto* entry = Entry(list, index);
  return entry ? *entry : nullptr;
}

// A gun without an entry gains 0, which ShowUpgradeGains shows as an empty gain text.
int DiffAt(const std::vector<int>& diffs, int gun) {
  const int* diff = Entry(diffs, gun);
  return diff ? *diff : 0;
}

std::string GunName(int gun) { return "gun " + std::to_string(gun); }

// Called once Buy has succeeded, so a refused or failed purchase is not reported.
void ReportSpending(int amount, const std::string& itemName) {
  if (dataAnalysis::instance) dataAnalysis::instance->SpentCash(amount, itemName);
}

// Switches the text's whole object, so the string stays in it while hidden.
void SetTextShown(const engine::Handle<engine::Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

}  // namespace

// Without the first-session preference the gun is shown at once; with it the recommendation comes
// first, and OnNextClick shows the gun later.
void GunSelectionHandler::OnEnable() {
  const int selected = SelectedGun();
  // The selected gun's upgrade state comes first, so that a gun not owned yet ends with its
  // buy offer and price rather than an upgrade price.
  CheckWeaponUpgradeStatus(selected);
  if (engine::Engine::current().preferences().HasKey(Constants::firstSession)) {
    CheckLock();
    ShowRandomText();
    HideObject(startButton);
    ShowObject(continueButton);
  } else {
    // The armory button that opened the panel has clicked already.
    ShowGun(selected);
  }
  // Needed for the path with the recommendation, where ShowGun has not run yet.
  MarkSelected(selected);
  CheckGrenades();
}

void GunSelectionHandler::OnDisable() { HideObject(gunsModelParent); }

// The length of gunsModel alone decides which indices count as guns.
bool GunSelectionHandler::IsGun(int index) const {
  return index >= 0 && index < static_cast<int>(gunsModel.size());
}

// Repairs the store as well as the result, because ShowGun and others read the preference again.
// With six guns, a stored 6 or -1 becomes 0.
int GunSelectionHandler::SelectedGun() {
  const int stored = Constants::GetSelectedGun();
  if (IsGun(stored)) return stored;
  engine::Log("preference \"" + Constants::selectedGun + "\" holds " + std::to_string(stored) +
              ", which is no gun of the armory (0 to " + std::to_string(static_cast<int>(gunsModel.size()) - 1) +
              "); showing gun 0");
  Constants::SetSelectedGun(0);
  return 0;
}

bool GunSelectionHandler::Owned(int gun) const { return Constants::GetGunStatus(gun) == 1; }

// One pass per opening is enough, as OnBuyWeaponClick hides the lock of a gun bought while the
// panel is open.
void GunSelectionHandler::CheckLock() {
  for (int gun = 0; gun < static_cast<int>(gunsModel.size()); ++gun) {
    if (Owned(gun)) HideObject(ObjectAt(gunLocks, gun));
  }
}

// Nothing is drawn at random: the text is the entry for the current level. A level without an
// entry is logged and leaves the dialogue open with the text it had.
void GunSelectionHandler::ShowRandomText() {
  ShowObject(recommendationDialogue);
  const std::string* recommendation = Entry(recommendedWeaponsText, Constants::levelSelected);
  if (!recommendation) {
    engine::Log("armory: no recommendation for level " + std::to_string(Constants::levelSelected));
    return;
  }
  if (weaponRecommendationText) weaponRecommendationText->text = *recommendation;
}

// ShowGun makes no sound itself, so that OnEnable can use it too; the click is played here.
void GunSelectionHandler::ActivateSelectedGun(int index) {
  MainMenuManager::PlayMenuClick();
  ShowGun(index);
}

void GunSelectionHandler::OnNextClick() {
  MainMenuManager::PlayMenuClick();
  HideObject(recommendationDialogue);
  ShowGun(SelectedGun());
}

// Swaps the gun on display and stores the choice. An owned gun gets its stars and upgrade offer,
// another one its price and the buy button. An index outside the armory leaves both the screen and
// the stored selection unchanged.
void GunSelectionHandler::ShowGun(int index) {
  if (!IsGun(index)) {
    engine::Log("armory: " + GunName(index) + " is no gun of the armory; nothing shown");
    return;
  }
  ShowObject(gunsModelParent);
  // The old gun must be read before SetSelectedGun overwrites it, and hidden before the new one is
  // shown. Both can be the same gun, as when OnEnable calls this, and hiding last would then leave
  // nothing on display.
  const int previous = Constants::GetSelectedGun();
  HideObject(ObjectAt(gunsModel, previous));
  HideObject(ObjectAt(starPanel, previous));
  HideObject(ObjectAt(weaponSpecs, previous));
  ShowObject(ObjectAt(gunsModel, index));
  ShowObject(ObjectAt(weaponSpecs, index));
  // A gun not owned can be the selected one: it is offered for sale.
  Constants::SetSelectedGun(index);
  MarkSelected(index);
  if (Owned(index)) {
    ShowObject(ObjectAt(starPanel, index));
    HideObject(buyButton);
    CheckWeaponUpgradeStatus(index);
  } else {
    ShowObject(buyButton);
    checkWeaponCost(index);
    // False puts each gain bar level with its stat bar and empties the gain texts, since a gun
    // must be owned before it can be upgraded.
    ShowUpgradeGains(index, false);
  }
}

// Goes through the whole list, so it need not know which mark was shown before.
void GunSelectionHandler::MarkSelected(int gun) {
  for (int other = 0; other < static_cast<int>(selectedGunMarks.size()); ++other) {
    if (other == gun) {
      ShowObject(selectedGunMarks[other]);
    } else {
      HideObject(selectedGunMarks[other]);
    }
  }
}

// Draws the gains on top of the stat bars' current values, so callers must set those bars first. A
// bar at 20 with an increment of 5 puts the gain bar at 25 and the text at "+5"; when not
// upgradable they become 20 and empty. A missing gain bar or text is skipped without affecting the
// others.
void GunSelectionHandler::ShowUpgradeGains(int gun, bool upgradable) {
  const MultidimensionalStarHandler* display = Entry(weaponSpecHandler, gun);
  if (!display) return;
  const std::array<int, 3> diffs{DiffAt(damageUpgradeDiff, gun), DiffAt(rangeUpgradeDiff, gun),
                                 DiffAt(accuracyUpgradeDiff, gun)};
  for (int stat = 0; stat < 3; ++stat) {
    const int gain = upgradable ? diffs[stat] : 0;
    const engine::Slider* bar = stat < static_cast<int>(display->weaponStats.size()) ? display->weaponStats[stat].Get()
                                                                                   : nullptr;
    if (const auto* gainBar = Entry(display->weaponGains, stat); gainBar && gainBar->Get() && bar) {
      (*gainBar)->SetValue(bar->value() + static_cast<float>(gain));
    }
    if (const auto* text = Entry(display->weaponGainTexts, stat); text && text->Get()) {
      (*text)->text = gain > 0 ? "+" + std::to_string(gain) : "";
    }
  }
}

void GunSelectionHandler::ShowPrice(int cost) {
  if (priceText) priceText->text = "$" + std::to_string(cost);
}

// Undoes what a fully upgraded gun shown earlier leaves behind: ShowUpgradeOffer shows the mark
// and hides the price for such a gun.
void GunSelectionHandler::checkWeaponCost(int weaponIndex) {
  HideObject(fullyUpgradedText);
  SetTextShown(priceText, true);
  if (const WeaponCostHandler* costs = Entry(weaponCostHandler, weaponIndex)) ShowPrice(costs->weaponCost);
}

// Level 0 gives the cost of the first upgrade. A missing entry is logged and gives null, which
// ShowUpgradeOffer turns into no offer and UpdateWeaponStar into no purchase.
const int* GunSelectionHandler::UpgradeCost(int gun, int level) const {
  const WeaponCostHandler* costs = Entry(weaponCostHandler, gun);
  const int* cost = costs ? Entry(costs->upgradeCost, level) : nullptr;
  if (!cost) engine::Log("armory: " + GunName(gun) + " has no upgrade cost for upgrade level " + std::to_string(level));
  return cost;
}

void GunSelectionHandler::ShowUpgradeOffer(int gun, int level) {
  const bool done = level >= fullyUpgraded;
  // A finished gun skips the lookup, since having no further cost is normal there and should not
  // be logged.
  const int* cost = done ? nullptr : UpgradeCost(gun, level);
  if (done) {
    ShowObject(fullyUpgradedText);
  } else {
    HideObject(fullyUpgradedText);
  }
  // Without a cost there is nothing to offer.
  const bool offered = cost != nullptr;
  if (offered) {
    ShowObject(upgradeButton);
    ShowPrice(*cost);
  } else {
    HideObject(upgradeButton);
  }
  SetTextShown(priceText, offered);
}

// Level 3 fills stars 0 to 2. Stars from `level` upwards are left as they are, not emptied.
void GunSelectionHandler::FillStars(int gun, int level) {
  const MultidimensionalStarHandler* display = Entry(weaponSpecHandler, gun);
  if (!display) return;
  for (int star = 0; star < level && star < static_cast<int>(display->weaponStars.size()); ++star) {
    if (engine::Image* image = display->weaponStars[star].Get()) image->sprite = starFill;
  }
}

// Redraws a gun's offer, stars and bars from the store, and leaves its level in newUpgradeStatus.
void GunSelectionHandler::CheckWeaponUpgradeStatus(int weaponIndex) {
  newUpgradeStatus = Constants::GetUpgradeStatus(weaponIndex);
  ShowUpgradeOffer(weaponIndex, newUpgradeStatus);
  FillStars(weaponIndex, newUpgradeStatus);
  const MultidimensionalStarHandler* display = Entry(weaponSpecHandler, weaponIndex);
  if (!display) return;
  const std::array<int, 3> stored{Constants::GetWeaponDamageStat(weaponIndex),
                                  Constants::GetWeaponRangeStat(weaponIndex),
                                  Constants::GetWeaponAccuracyStat(weaponIndex)};
  for (int stat = 0; stat < 3 && stat < static_cast<int>(display->weaponStats.size()); ++stat) {
    if (engine::Slider* bar = display->weaponStats[stat].Get()) bar->SetValue(static_cast<float>(stored[stat]));
  }
  // Must follow the loop above, because the gains are added to the bar values it sets. Ownership
  // is tested as OnEnable also calls this for a gun that is still for sale.
  ShowUpgradeGains(weaponIndex, Owned(weaponIndex) && newUpgradeStatus < fullyUpgraded);
}

void GunSelectionHandler::CheckGrenades() {
  if (grenadeAmountText) grenadeAmountText->text = std::to_string(Constants::GetGrenadeAmount());
}

// Cash equal to the cost is enough: 300 pays for a grenade at 300 and leaves 0, while 299 opens
// the message. False covers both short cash and a failed write, so callers must return on it
// before they change the display or report spending.
bool GunSelectionHandler::Buy(int cost, const std::function<void()>& deliver) {
  const int cash = Constants::GetCash();
  if (cash < cost) {
    EnableInsufficientCashMessage();
    return false;
  }
  // The cash and the goods are stored together: a crash or a failed write never takes the
  // one without the other. The store logs a failure; nothing on screen changes then.
  if (!Constants::StoreTogether([&] {
        Constants::SetCash(cash - cost);
        deliver();
      })) {
    return false;
  }
  if (MainMenuManager::instance) MainMenuManager::instance->UpdateCash(cash - cost);
  return true;
}

void GunSelectionHandler::OnBuyWeaponClick() {
  MainMenuManager::PlayMenuClick();
  const int gun = SelectedGun();
  const WeaponCostHandler* costs = Entry(weaponCostHandler, gun);
  // An owned gun is never sold twice, whatever state the buttons were left in.
  if (!costs || Owned(gun)) return;
  const int cost = costs->weaponCost;
  if (!Buy(cost, [gun] { Constants::SetGunStatus(gun, 1); })) return;
  HideObject(buyButton);
  ShowObject(upgradeButton);
  HideObject(ObjectAt(gunLocks, gun));
  ShowObject(ObjectAt(starPanel, gun));
  ReportSpending(cost, "Unlocked_Gun_" + std::to_string(gun));
  // The price text still holds the purchase price, so it is replaced by the cost of the first
  // upgrade.
  if (const int* firstUpgrade = Entry(costs->upgradeCost, 0)) ShowPrice(*firstUpgrade);
  ShowUpgradeGains(gun, true);
}

void GunSelectionHandler::OnUpgradeButtonClick() {
  MainMenuManager::PlayMenuClick();
  UpdateWeaponStar();
}

// Raises the selected gun by one level. The cost and the new stats are worked out before Buy, so a
// full gun or a missing cost ends here with nothing charged. At level 4 the fifth upgrade is
// bought, and ShowUpgradeOffer then replaces the button with the fully-upgraded mark.
void GunSelectionHandler::UpdateWeaponStar() {
  // UpgradedStats and UpdateWeaponStat take the gun from this member, so it has to be set before
  // either is called.
  upgradeIndex = SelectedGun();
  oldUpgradeStatus = Constants::GetUpgradeStatus(upgradeIndex);
  if (oldUpgradeStatus >= fullyUpgraded) return;
  const int* cost = UpgradeCost(upgradeIndex, oldUpgradeStatus);
  if (!cost) return;
  // An empty result does not stop the purchase: the level still rises and the stored stats are
  // kept.
  const std::optional<std::array<float, 3>> stats = UpgradedStats();
  // The upgrade level and the stats it brings are bought together with the cash.
  const bool bought = Buy(*cost, [&] {
    Constants::SetUpgradeStatus(upgradeIndex, oldUpgradeStatus + 1);
    // The sums are stored even where a bar cannot show that much.
    if (stats) {
      // The casts drop any fraction, so 25.7 would be stored as 25.
      Constants::SetWeaponStats(upgradeIndex, static_cast<int>((*stats)[0]), static_cast<int>((*stats)[1]),
                                static_cast<int>((*stats)[2]));
    }
  });
  if (!bought) return;
  // UpdateWeaponStat reads this to decide whether a further gain is shown, so it must be current
  // by then.
  newUpgradeStatus = Constants::GetUpgradeStatus(upgradeIndex);
  FillStars(upgradeIndex, newUpgradeStatus);
  ReportSpending(*cost, "Upgraded_Gun_" + std::to_string(upgradeIndex));
  ShowUpgradeOffer(upgradeIndex, newUpgradeStatus);
  if (stats) UpdateWeaponStat(*stats);
}

// Works from the bars, not the store: 30 on the damage bar and an increment of 5 give 35. It
// changes nothing, so the result can be dropped when the purchase fails.
std::optional<std::array<float, 3>> GunSelectionHandler::UpgradedStats() const {
  const MultidimensionalStarHandler* display = Entry(weaponSpecHandler, upgradeIndex);
  // Without the bars there is nothing to add the increments to; the stored values stay.
  if (!display || display->weaponStats.size() < 3) {
    engine::Log("armory: " + GunName(upgradeIndex) + " has no damage, range and accuracy bars");
    return std::nullopt;
  }
  const std::array<int, 3> diffs{DiffAt(damageUpgradeDiff, upgradeIndex), DiffAt(rangeUpgradeDiff, upgradeIndex),
                                 DiffAt(accuracyUpgradeDiff, upgradeIndex)};
  // A bar the scene left empty keeps its gun's stored value.
  std::array<float, 3> values{static_cast<float>(Constants::GetWeaponDamageStat(upgradeIndex)),
                              static_cast<float>(Constants::GetWeaponRangeStat(upgradeIndex)),
                              static_cast<float>(Constants::GetWeaponAccuracyStat(upgradeIndex))};
  for (int stat = 0; stat < 3; ++stat) {
    if (const engine::Slider* bar = display->weaponStats[stat].Get()) {
      values[stat] = bar->value() + static_cast<float>(diffs[stat]);
    }
  }
  return values;
}

// Indexes the lists unchecked, so it may only be given values that UpgradedStats returned for the
// same upgradeIndex; these prove that the gun has an entry and at least three bars.
void GunSelectionHandler::UpdateWeaponStat(const std::array<float, 3>& values) {
  const MultidimensionalStarHandler& display = weaponSpecHandler[upgradeIndex];
  for (int stat = 0; stat < 3; ++stat) {
    if (engine::Slider* bar = display.weaponStats[stat].Get()) bar->SetValue(values[stat]);
  }
  // After the fifth upgrade the condition is false, which clears the gains.
  ShowUpgradeGains(upgradeIndex, newUpgradeStatus < fullyUpgraded);
}

// The new amount is fixed before the sale, so the store and the text get the same number: 2
// becomes 3 in both.
void GunSelectionHandler::BuyGrenade() {
  MainMenuManager::PlayMenuClick();
  const int amount = Constants::GetGrenadeAmount() + 1;
  if (!Buy(grenadeCost, [amount] { Constants::SetGrenadeAmount(amount); })) return;
  if (grenadeAmountText) grenadeAmountText->text = std::to_string(amount);
  ReportSpending(grenadeCost, "Bought_Grenade");
}

// Hides the models while the message is open; DisableInsufficientCashMessage brings them back, so
// the two must stay a pair.
void GunSelectionHandler::EnableInsufficientCashMessage() {
  HideObject(gunsModelParent);
  ShowObject(insufficientCashDialogue);
}

void GunSelectionHandler::DisableInsufficientCashMessage() {
  MainMenuManager::PlayMenuClick();
  HideObject(insufficientCashDialogue);
  ShowObject(gunsModelParent);
}
