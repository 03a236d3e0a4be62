/*
 * Exercises the armory panel: buying and upgrading guns, buying grenades, choosing a gun, the
 * advice shown after a level, and how cost records are read from a scene. The panel tests write
 * stored values through Constants, activate the panel so that it reads them, then call the
 * handler's click methods and compare the store with the texts, bars and marks on screen. That
 * order matters, since the panel takes its starting state from the store as it opens. The table of
 * purchases runs twice, with exactly enough cash and with one too little.
 */
#include "game/menus/GunSelectionHandler.h"

#include <functional>

#include "game/storage/Constants.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// The three-gun armory of tests/fixtures/menus/Armory.json, with gun 0 owned at 20/27/27.
class GunSelectionHandlerTest : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    BuildFixture("Armory.json");
    Constants::SetGunStatus(0, 1);
    Constants::SetWeaponStats(0, 20, 27, 27);
  }
  GunSelectionHandler& armory() { return Get<GunSelectionHandler>("Canvas/Armory"); }
  // Activating the object is what makes the handler read the store and choose the gun to show, so
  // a test writes its stored values before this call.
  void Open() { Object("Canvas/Armory").SetActive(true); }
  // Stars count from 0, so at upgrade level 4 stars 0 to 3 are full and star 4 is the empty one.
  std::string Star(int gun, int star) {
    return Get<engine::Image>("Canvas/Armory/Stars" + std::to_string(gun) + "/S" + std::to_string(star)).sprite;
  }
  // The stat is the name of a slider: "Damage" holds the gun's present value, "DamageGain" the
  // value it would have after the next upgrade.
  float Bar(int gun, const std::string& stat) {
    return Get<engine::Slider>("Canvas/Armory/Specs" + std::to_string(gun) + "/" + stat).value();
  }
};

// One way of spending cash. The same entry serves the test with enough cash and the one without,
// so the cost here must match the price in the fixture.
struct Purchase {
  const char* name;
  int cost;
  std::function<void()> before;  // stored values, before the panel opens
  // The handler is passed in because armory() is protected in the fixture, out of reach of lambdas
  // written outside it.
  std::function<void(GunSelectionHandler&)> buy;
  std::function<void(menu_test::MenuTest&)> bought;
};

// The gun entry selects gun 1, which is not owned, so the panel opens on an offer to buy. The
// upgrade entry needs no preparation: gun 0 is owned from SetUp and is the one on display. The
// grenade entry starts at 4 so that the result, 5, shows an addition and not a fixed value.
const Purchase purchases[] = {
    {"Gun", 500, [] { Constants::SetSelectedGun(1); }, [](GunSelectionHandler& a) { a.OnBuyWeaponClick(); },
     [](menu_test::MenuTest& t) {
       EXPECT_EQ(Constants::GetGunStatus(1), 1);
       EXPECT_EQ(t.TextOf("Canvas/Armory/Price"), "$100");  // its first upgrade
       EXPECT_FALSE(t.Active("Canvas/Armory/Buy"));
       EXPECT_TRUE(t.Active("Canvas/Armory/Upgrade"));
       EXPECT_FALSE(t.Active("Canvas/Armory/Lock1"));
       EXPECT_TRUE(t.Active("Canvas/Armory/Stars1"));
     }},
    {"Upgrade", 100, [] {}, [](GunSelectionHandler& a) { a.OnUpgradeButtonClick(); },
     [](menu_test::MenuTest& t) {
       EXPECT_EQ(Constants::GetUpgradeStatus(0), 1);
       EXPECT_EQ(t.TextOf("Canvas/Armory/Price"), "$200");
     }},
    {"Grenade", 300, [] { Constants::SetGrenadeAmount(4); }, [](GunSelectionHandler& a) { a.BuyGrenade(); },
     [](menu_test::MenuTest& t) {
       EXPECT_EQ(Constants::GetGrenadeAmount(), 5);
       EXPECT_EQ(t.TextOf("Canvas/Armory/Grenades"), "5");
     }},
};

// Parameters print as their names, not as bytes.
void PrintTo(const Purchase& purchase, std::ostream* out) { *out << purchase.name; }

class ArmoryPurchaseTest : public GunSelectionHandlerTest, public ::testing::WithParamInterface<Purchase> {};

}  // namespace

// The boundary case: cash of 500 for a cost of 500 must buy and leave 0, which catches a
// comparison that demands more cash than the cost.
TEST_P(ArmoryPurchaseTest, CashEqualToTheCostIsEnough) {
  const Purchase& purchase = GetParam();
  purchase.before();
  Constants::SetCash(purchase.cost);
  Open();
  purchase.buy(armory());
  EXPECT_EQ(Constants::GetCash(), 0);
  EXPECT_EQ(TextOf("Canvas/Cash"), "0");
  EXPECT_FALSE(Active("Canvas/Armory/NoCash"));
  purchase.bought(*this);
}

TEST_P(ArmoryPurchaseTest, CashOneBelowTheCostShowsTheMessageAndStoresNothing) {
  const Purchase& purchase = GetParam();
  purchase.before();
  Constants::SetCash(purchase.cost - 1);
  Open();
  // Without this check, the models being hidden after the refusal would prove nothing, as they
  // might never have been shown.
  ASSERT_TRUE(Active("Models"));
  // The copy is taken after opening, so anything the panel stores while it opens does not count as
  // a change made by the refused purchase.
  const auto stored = Stored();
  purchase.buy(armory());
  EXPECT_EQ(Stored(), stored);
  EXPECT_TRUE(Active("Canvas/Armory/NoCash"));
  EXPECT_FALSE(Active("Models"));

  // Closing the message must also bring the models back, since showing it hid them.
  armory().DisableInsufficientCashMessage();
  EXPECT_FALSE(Active("Canvas/Armory/NoCash"));
  EXPECT_TRUE(Active("Models"));
}

INSTANTIATE_TEST_SUITE_P(Costs, ArmoryPurchaseTest, ::testing::ValuesIn(purchases),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 5 is the last level. The gun starts at level 4 with 1000 in cash, so one upgrade for 500
// completes it and leaves 500.
TEST_F(GunSelectionHandlerTest, UpgradingFromLevelFourCompletesTheGunAndAFurtherRequestDoesNothing) {
  Constants::SetUpgradeStatus(0, 4);
  Constants::SetCash(1000);
  Open();
  EXPECT_EQ(Bar(0, "Damage"), 20.0f);  // the stored values, for the gun shown at opening
  EXPECT_EQ(TextOf("Canvas/Armory/Price"), "$500");
  EXPECT_EQ(Star(0, 3), "full");
  EXPECT_EQ(Star(0, 4), "empty");

  armory().OnUpgradeButtonClick();
  EXPECT_EQ(Constants::GetUpgradeStatus(0), 5);
  EXPECT_EQ(Constants::GetCash(), 500);
  for (int star = 0; star < 5; ++star) EXPECT_EQ(Star(0, star), "full") << star;
  EXPECT_FALSE(Active("Canvas/Armory/Upgrade"));
  EXPECT_FALSE(Active("Canvas/Armory/Price"));
  EXPECT_TRUE(Active("Canvas/Armory/Fully"));
  // Gun 0 gains 1, 4 and 7 per upgrade: 20 + 1 = 21, 27 + 4 = 31 and 27 + 7 = 34.
  EXPECT_EQ(Constants::GetWeaponDamageStat(0), 21);
  EXPECT_EQ(Constants::GetWeaponRangeStat(0), 31);
  EXPECT_EQ(Constants::GetWeaponAccuracyStat(0), 34);

  // The 500 still in hand would pay the last price again, so it is the level, not a lack of cash,
  // that must stop this second request.
  const auto stored = Stored();
  armory().OnUpgradeButtonClick();
  EXPECT_EQ(Stored(), stored);
}

TEST_F(GunSelectionHandlerTest, TheGunOnDisplayIsMarkedAndItsBarsShowWhatTheNextUpgradeAdds) {
  Constants::SetUpgradeStatus(0, 3);
  Constants::SetCash(10000);
  Open();
  // Looks at all three marks, so a mark left behind on the previous gun fails as well as a missing
  // one.
  const auto expectMarked = [&](int gun) {
    for (int other = 0; other < 3; ++other) {
      EXPECT_EQ(Active("Canvas/Armory/Mark" + std::to_string(other)), other == gun) << other << " marked";
    }
  };
  const auto expectGains = [&](float damage, float range, float accuracy, const char* damageText) {
    EXPECT_EQ(Bar(0, "DamageGain"), damage);
    EXPECT_EQ(Bar(0, "RangeGain"), range);
    EXPECT_EQ(Bar(0, "AccuracyGain"), accuracy);
    EXPECT_EQ(TextOf("Canvas/Armory/Specs0/DamageGainText"), damageText);
  };
  expectMarked(0);
  expectGains(21, 31, 34, "+1");
  EXPECT_EQ(TextOf("Canvas/Armory/Specs0/AccuracyGainText"), "+7");

  armory().OnUpgradeButtonClick();
  // The gains now start from the upgraded values: 21 + 1 = 22, 31 + 4 = 35 and 34 + 7 = 41.
  expectGains(22, 35, 41, "+1");
  armory().OnUpgradeButtonClick();
  // Fully upgraded: the bright bars end with the bars and nothing more is offered.
  expectGains(22, 35, 41, "");

  armory().ActivateSelectedGun(1);
  expectMarked(1);
  armory().ActivateSelectedGun(0);
  expectMarked(0);
}

TEST_F(GunSelectionHandlerTest, OpeningBeforeAnyCompletedLevelShowsTheStoredGunWithItsOfferAndNoAdvice) {
  // Gun 1 was selected on an earlier visit and is not owned: it is offered for its price,
  // not for an upgrade.
  Constants::SetSelectedGun(1);
  Open();
  EXPECT_TRUE(Active("Models/Model1"));
  EXPECT_TRUE(Active("Canvas/Armory/Specs1"));
  EXPECT_TRUE(Active("Canvas/Armory/Buy"));
  EXPECT_EQ(TextOf("Canvas/Armory/Price"), "$500");
  EXPECT_FALSE(Active("Canvas/Armory/Advice"));
  EXPECT_TRUE(Active("Canvas/Armory/Start"));
  EXPECT_FALSE(Active("Canvas/Armory/Continue"));

  // The models stand outside the canvas, so hiding the panel does not hide them by itself; the
  // handler has to do it when the panel closes.
  Object("Canvas/Armory").SetActive(false);
  EXPECT_FALSE(Active("Models"));
}

TEST_F(GunSelectionHandlerTest, OpeningAfterACompletedLevelShowsTheAdviceForTheLevelFirst) {
  // This preference tells the panel that a level has been completed. Without it the panel opens
  // with no advice and offers Start in place of Continue.
  engine->preferences().SetInt(Constants::firstSession, 1);
  Constants::SetGunStatus(2, 1);
  Constants::levelSelected = 3;
  Open();
  EXPECT_TRUE(Active("Canvas/Armory/Advice"));
  EXPECT_EQ(TextOf("Canvas/Armory/Advice/Text"), "advice 3");
  EXPECT_FALSE(Active("Canvas/Armory/Lock2"));
  EXPECT_TRUE(Active("Canvas/Armory/Lock1"));
  EXPECT_FALSE(Active("Canvas/Armory/Start"));
  EXPECT_TRUE(Active("Canvas/Armory/Continue"));
  // The models stay hidden while the advice is up; OnNextClick closes it and shows the selected
  // gun.
  EXPECT_FALSE(Active("Models"));

  armory().OnNextClick();
  EXPECT_FALSE(Active("Canvas/Armory/Advice"));
  EXPECT_TRUE(Active("Models/Model0"));
  EXPECT_TRUE(Active("Canvas/Armory/Stars0"));
}

// Selecting and owning are separate: the choice is stored at once, while the status stays 0 until
// the gun is bought.
TEST_F(GunSelectionHandlerTest, SelectingAGunNotOwnedOffersItAndMakesItTheSelectedGun) {
  Open();
  armory().ActivateSelectedGun(2);
  EXPECT_EQ(Constants::GetSelectedGun(), 2);
  EXPECT_EQ(Constants::GetGunStatus(2), 0);
  EXPECT_TRUE(Active("Canvas/Armory/Buy"));
  EXPECT_EQ(TextOf("Canvas/Armory/Price"), "$1000");
  EXPECT_TRUE(Active("Models/Model2"));
  EXPECT_FALSE(Active("Models/Model0"));
  EXPECT_FALSE(Active("Canvas/Armory/Specs0"));
  EXPECT_FALSE(Active("Canvas/Armory/Stars2"));
}

TEST_F(GunSelectionHandlerTest, AGunBoughtThisVisitUpgradesFromTheBarValuesTheSceneGaveIt) {
  // Exactly the price of gun 1 and its first upgrade, 500 + 100, so the cash ends at 0.
  Constants::SetCash(600);
  Open();
  armory().ActivateSelectedGun(1);
  armory().OnBuyWeaponClick();
  armory().OnUpgradeButtonClick();
  // Bars 10/20/30 from the scene, plus gun 1's increments 2/5/8; its stored zeros play no part.
  EXPECT_EQ(Constants::GetWeaponDamageStat(1), 12);
  EXPECT_EQ(Constants::GetWeaponRangeStat(1), 25);
  EXPECT_EQ(Constants::GetWeaponAccuracyStat(1), 38);
  EXPECT_EQ(Bar(1, "Accuracy"), 38.0f);
  EXPECT_EQ(Constants::GetCash(), 0);
}

TEST_F(GunSelectionHandlerTest, AStoredSelectionThatIsNoGunIsLoggedAndReplacedByTheFirstGun) {
  Constants::SetSelectedGun(9);
  // The capture must exist before the panel opens, because the message is logged during opening.
  engine::LogCapture capture;
  Open();
  EXPECT_TRUE(capture.Contains("preference \"CurrentGun\" holds 9, which is no gun of the armory (0 to 2)"));
  EXPECT_EQ(Constants::GetSelectedGun(), 0);
  EXPECT_TRUE(Active("Models/Model0"));
}

TEST_F(GunSelectionHandlerTest, AStoredUpgradeLevelAboveFiveCountsAsFullyUpgraded) {
  Constants::SetUpgradeStatus(0, 7);
  // Enough cash for an upgrade, so the refusal below can only come from the level.
  Constants::SetCash(1000);
  Open();
  EXPECT_TRUE(Active("Canvas/Armory/Fully"));
  EXPECT_FALSE(Active("Canvas/Armory/Upgrade"));
  const auto stored = Stored();
  armory().OnUpgradeButtonClick();
  EXPECT_EQ(Stored(), stored);
}

// The cases are a value of the wrong type, a field that is not known, and an entry that is no
// object. The message must lead to the exact entry and field.
TEST_F(GunSelectionHandlerTest, ACostRecordThatDoesNotFitIsRefusedNamingTheField) {
  const struct {
    const char* record;
    const char* problem;
  } cases[] = {
      {R"({"weaponCost": "cheap"})", "field \"weaponCostHandler\": entry 0: field \"weaponCost\": expected an integer"},
      {R"({"weaponCost": 5, "discount": 2})", "field \"weaponCostHandler\": entry 0: unknown field \"discount\""},
      {R"([5])", "field \"weaponCostHandler\": entry 0: expected an object of fields"},
  };
  for (const auto& c : cases) {
    const std::string scene = std::string(R"({"objects": [{"name": "Armory", "components": [)") +
                              R"({"type": "GunSelectionHandler", "weaponCostHandler": [)" + c.record + "]}]}]}";
    try {
      engine::BuildScene(engine::Json::parse(scene), "armory.json");
      // Reached only if the scene loads without an exception, which would mean the bad record was
      // taken.
      ADD_FAILURE() << c.record << " was accepted";
    } catch (const engine::SceneLoadError& error) {
      // Stops the test unless there is exactly one problem, so that reading element 0 below is
      // valid.
      ASSERT_EQ(error.problems().size(), 1u);
      EXPECT_NE(error.problems()[0].find(c.problem), std::string::npos) << error.problems()[0];
      EXPECT_NE(error.problems()[0].find("object \"Armory\""), std::string::npos) << error.problems()[0];
    }
  }
}
