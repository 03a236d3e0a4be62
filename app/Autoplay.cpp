#include "app/Autoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/AutoplayGeometry.h"
#include "app/AutoplayPilot.h"
#include "app/AutoplayTargets.h"
#include "app/Runner.h"
#include "app/ScreenTaps.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace {

using engine::Vector3;

// A failed level is played again this many times before the bot gives up on it.
constexpr int restartLimit = 3;
// An attempt that has not ended after this long, or that has had nothing to do for this long,
// is given up through the pause panel's restart (game seconds).
constexpr float attemptLimit = 300.0f;
constexpr float idleLimit = 45.0f;
// The bot looks at the level afresh every this many frames: a person's reaction time.
constexpr int surveyFrames = 6;
// A walk to something not in sight is given up after this long, for this long; a soldier, who
// walks on, for less (game seconds).
constexpr double pursuitLimit = 40.0;
constexpr double asideSeconds = 45.0;
constexpr double soldierAsideSeconds = 10.0;
// and searches the whole world for new ones (reinforcements) every this many looks.
constexpr int resurveyRounds = 10;
// Longest wait for a screen to come up (game seconds).
constexpr float screenWait = 30.0f;

const char* const objectiveBox = "Canvas/ObjectiveDialogue/Box/";
const char* const completePanel = "Canvas/LevelCompletePanel";
const char* const failPanel = "Canvas/LevelFailPanel";
const char* const finalPanel = "Canvas/FinalPanel";
const char* const autoOn = "Canvas/PlayerControls/AutoShootOnButton";
const char* const autoOff = "Canvas/PlayerControls/AutoShootOffButton";
const char* const reloadButton = "Canvas/PlayerControls/ReloadButton";
const char* const weaponButton = "Canvas/PlayerControls/hideControlsOnAim/WeaponButton";
const char* const rightFireButton = "Canvas/PlayerControls/RightFireButton";
// Frames between presses of the weapon button: the next gun is drawn meanwhile.
constexpr int weaponSwitchFrames = 50;
// A grenade plan is given up after this many frames; the next waits at least this many.
constexpr int grenadeFrames = 400;
constexpr int grenadePause = 600;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// One level as the bot played it, for its JSON line.
struct LevelReport {
  std::string campaign;
  int level = 0;  // 1 to 8
  bool completed = false;
  double gameSeconds = 0.0;
  int kills = 0;
  int headShots = 0;
  int earning = 0;  // cash the level paid, its failed attempts included
  int deaths = 0;
  int restarts = 0;
  std::string lastFailure;  // why the last attempt ended without the level completed
  int levelIndex = 0;       // the stored "LevelIndex" as the completed panel shows

  nlohmann::json Json() const {
    nlohmann::json line{{"campaign", campaign}, {"level", level},       {"result", completed ? "completed" : "failed"},
                        {"gameSeconds", std::round(gameSeconds * 100.0) / 100.0},
                        {"kills", kills},       {"headShots", headShots}, {"earning", earning},
                        {"deaths", deaths},     {"restarts", restarts}};
    if (completed) line["levelIndex"] = levelIndex;
    if (!completed) line["why"] = lastFailure;
    return line;
  }
};

enum class Ending { Completed, Failed, GaveUp };

class AutoplayRun {
 public:
  AutoplayRun(engine::Engine& engine, const CommandLine& commandLine, std::ostream& out)
      : engine(engine), commandLine(commandLine), out(out), taps(engine), pilot(engine, taps, commandLine.seed) {}

  int Run() {
    const auto startedReal = std::chrono::steady_clock::now();
    const double startedCpu = CpuSeconds();
    engine.scenes().LoadSceneNow("MainMenu", engine.world());
    Frames(2);
    if (const auto refused = IntoFirstLevel()) {
      out << nlohmann::json{{"error", *refused}}.dump() << "\n";
      return ExitLevelUnfinished;
    }
    const int wanted = commandLine.autoplayLevels > 0 ? commandLine.autoplayLevels : 16;
    int played = 0;
    bool allCompleted = true;
    while (played < wanted) {
      const LevelReport report = PlayLevel();
      ++played;
      out << report.Json().dump() << "\n" << std::flush;
      if (!report.completed) {
        allCompleted = false;
        break;
      }
      // City level 8 ends the game: its Next shows the final panel.
      const bool lastOfGame = report.campaign == "City" && report.level == 8;
      if (played == wanted && !lastOfGame) break;
      if (!TapAndWait(std::string(completePanel) + "/Box/NextButton",
                      [&] { return lastOfGame ? Active(finalPanel) : LevelStarted(); })) {
        allCompleted = false;
        break;
      }
      if (lastOfGame) break;
    }
    Summary(played, std::chrono::steady_clock::now() - startedReal, CpuSeconds() - startedCpu);
    engine.RequestQuit();
    Frames(1);
    return allCompleted ? ExitSuccess : ExitLevelUnfinished;
  }

 private:
  // One frame: the bot's hands, then the game.
  void Frame() {
    pilot.Apply();
    engine.Step(simulatedFrame);
    ++frames;
  }

  void Frames(int count) {
    for (int i = 0; i < count && !engine.Finished(); ++i) Frame();
  }

  // Frames until `done`, at most `seconds` of game time; whether it came.
  bool WaitFor(const std::function<bool()>& done, float seconds = screenWait) {
    for (int i = 0; i < static_cast<int>(seconds / simulatedFrame); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  bool TapAndWait(const std::string& path, const std::function<bool()>& done) {
    if (!WaitFor([&] { return !taps.WhyNotTappable(path); }, 5.0f)) return false;
    taps.Tap(path);
    Frame();
    return WaitFor(done);
  }

  engine::GameObject* Find(std::string_view path) const { return engine.world().FindByPath(path); }

  bool Active(std::string_view path) const {
    const engine::GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }

  std::string TextOf(std::string_view path) const {
    const engine::GameObject* object = Find(path);
    const engine::Text* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text : std::string();
  }

  int NumberOf(std::string_view path) const {
    try {
      return std::stoi(TextOf(path));
    } catch (const std::exception&) {
      return 0;
    }
  }

  std::string Campaign() const {
    const std::string& scene = engine.scenes().activeSceneName();
    return scene == "Map2" ? "City" : scene == "Map1" ? "Desert" : "";
  }

  // A level's scene is up and its objective dialogue shown.
  bool LevelStarted() const { return !Campaign().empty() && Active("Canvas/ObjectiveDialogue"); }

  // From the main menu into the first level to play: a level-selection tile for --level (or for
  // a campaign other than the stored one), else the menu's start or continue button. The reason
  // when the way is closed.
  std::optional<std::string> IntoFirstLevel() {
    const std::string stored = engine.preferences().GetString("ModeSelected", "Desert");
    const std::string campaign = commandLine.autoplayCampaign.empty() ? stored : commandLine.autoplayCampaign;
    const int level = commandLine.autoplayLevel > 0 ? commandLine.autoplayLevel : campaign != stored ? 1 : 0;
    if (level == 0) {
      const std::string start = "Canvas/MainPanel/StartButton";
      const std::string continuing = "Canvas/MainPanel/ContinueButton";
      const bool continues = Active(continuing);
      if (TapAndWait(continues ? continuing : start, [&] { return LevelStarted(); })) return std::nullopt;
      return "the main menu's " + std::string(continues ? "continue" : "start") + " button did not lead to a level";
    }
    if (!TapAndWait("Canvas/MainPanel/" + campaign + "LevelsButton",
                    [&] { return Active("Canvas/" + campaign + "LevelSelection"); })) {
      return "the " + campaign + " level selection did not open";
    }
    const std::string tile = "Canvas/" + campaign + "LevelSelection/Level" + std::to_string(level) + "Button";
    const std::string lock = tile + "/Lock";
    if (Active(lock)) {
      // A locked tile says why when its lock is tapped.
      taps.Tap(lock);
      Frames(2);
      return campaign + " level " + std::to_string(level) + " cannot be chosen: " + LockedMessage(campaign);
    }
    if (const auto refused = taps.WhyNotTappable(tile)) return *refused;
    taps.Tap(tile);
    Frame();
    if (WaitFor([&] { return LevelStarted(); })) return std::nullopt;
    return campaign + " level " + std::to_string(level) + " did not start";
  }

  std::string LockedMessage(const std::string& campaign) const {
    const std::string why = TextOf("Canvas/" + campaign + "LevelSelection/LockedMessage");
    return why.empty() ? "it is locked" : why;
  }

  // Reads the objective pages and closes the dialogue; the objective's words.
  std::string ReadObjective() {
    std::string words = TextOf(std::string(objectiveBox) + "objectiveHeadingText");
    for (int page = 0; page < 20; ++page) {
      // A page is read once it has been revealed in full.
      std::string shown;
      int steady = 0;
      WaitFor([&] {
        const std::string now = TextOf(std::string(objectiveBox) + "objectiveText");
        steady = now == shown ? steady + 1 : 0;
        shown = now;
        // The first step of a reveal shows an empty page.
        return steady >= (now.empty() ? 30 : 3);
      });
      words += " " + shown;
      const std::string start = std::string(objectiveBox) + "StartButton";
      if (!taps.WhyNotTappable(start)) {
        TapAndWait(start, [&] { return !Active("Canvas/ObjectiveDialogue"); });
        break;
      }
      taps.Tap(std::string(objectiveBox) + "NextButton");
      Frame();
    }
    return Lower(words);
  }

  // Plays the level on screen until it is completed, or failed more often than the bot retries.
  LevelReport PlayLevel() {
    LevelReport report;
    report.campaign = Campaign();
    report.level = Constants::levelSelected + 1;
    for (;;) {
      const double started = engine::Time::timeAsDouble();
      const std::string objective = ReadObjective();
      const bool defuse = objective.find("defuse") != std::string::npos || objective.find("mines") != std::string::npos;
      const Ending ending = PlayAttempt(AutoplayTargets(defuse));
      report.gameSeconds += engine::Time::timeAsDouble() - started;
      if (ending == Ending::Completed) {
        const std::string box = std::string(completePanel) + "/Box/";
        report.completed = true;
        report.kills = NumberOf(box + "totalTerroristsKilled");
        report.headShots = NumberOf(box + "totalHeadShots");
        report.earning += NumberOf(box + "totalEarning");
        report.levelIndex = engine.preferences().GetInt("LevelIndex");
        return report;
      }
      report.lastFailure = WhyUnfinished(ending);
      std::string restart;
      if (ending == Ending::Failed) {
        ++report.deaths;
        report.earning += NumberOf(std::string(failPanel) + "/Box/LF_totalEarning");
        restart = std::string(failPanel) + "/Box/RestartButton";
      } else {
        taps.Tap("Canvas/PlayerControls/PauseButton");
        Frame();
        restart = "Canvas/PausePanel/Box/RestartButton";
      }
      if (report.restarts >= restartLimit) return report;
      ++report.restarts;
      pilot.Reset();
      if (!TapAndWait(restart, [&] { return LevelStarted(); })) return report;
    }
  }

  // For the level's authors: how an attempt ended, with the objectives' state at that moment.
  std::string WhyUnfinished(Ending ending) const {
    const std::string how = ending == Ending::Failed ? "the player died"
                            : engine::Time::timeAsDouble() - attempt.started > attemptLimit
                                ? "the attempt ran past " + std::to_string(static_cast<int>(attemptLimit)) + " s"
                                : "nothing left to do for " + std::to_string(static_cast<int>(idleLimit)) +
                                      " s (no enemy, mission object or pickup found that is not done)";
    const auto count = [](int done, int total) { return std::to_string(done) + "/" + std::to_string(total); };
    return how + "; enemies killed " + count(Constants::killCounter, Constants::totalEnemies) + ", prisoners " +
           count(Constants::prisonerRescuedCounter, Constants::totalPrisoners) + ", computers " +
           count(Constants::totalComputersHacked, Constants::totalComputers) +
           (Campaign() == "City" ? ", trucks " + count(Constants::cargoDestroyed, Constants::totalCargo) : "");
  }

  // The player as the screen shows it; nothing while the level has no living player.
  std::optional<AutoplayTargets::Player> ReadPlayer() {
    if (!attempt.body) attempt.body = fps::CameraControl::Player();
    if (!attempt.rack) {
      const auto racks = engine.world().FindObjectsOfType<fps::WeaponRack>();
      if (!racks.empty()) attempt.rack = racks.front();
    }
    const auto view = pilot.CurrentView();
    if (!attempt.body || !view || !attempt.body->activeInHierarchy()) return std::nullopt;
    AutoplayTargets::Player player;
    player.feet = attempt.body->transform.position();
    player.eye = view->eye;
    if (!attempt.vitals) attempt.vitals = attempt.body->GetComponent<fps::PlayerVitals>();
    if (const fps::PlayerVitals* vitals = attempt.vitals.Get()) player.health = vitals->hitPoints;
    if (const fps::WeaponUnit* unit = attempt.rack ? attempt.rack->CurrentUnit() : nullptr) {
      player.weaponRange = unit->range;
      player.roundsLeft = unit->melee() ? 0 : unit->bulletsLeft + unit->ammo;
      player.magazine = unit->bulletsPerClip;
    }
    player.grenades = NumberOf("Canvas/PlayerControls/hideControlsOnAim/GrenadeButton/grenadesLeftText");
    return player;
  }

  // The gun in hand needs its magazine filled and has rounds to fill it with.
  bool WantsReload() const {
    const fps::WeaponUnit* unit = attempt.rack ? attempt.rack->CurrentUnit() : nullptr;
    return unit && unit->doReload && !unit->melee() && unit->bulletsLeft == 0 && unit->ammo > 0 && !unit->reloading();
  }

  Ending PlayAttempt(AutoplayTargets targets) {
    pilot.Reset();
    attempt = Attempt{};
    const double started = engine::Time::timeAsDouble();
    attempt.started = started;
    double lastBusy = started;
    AutoplayTargets::Goal goal;
    for (int frame = 0;; ++frame) {
      if (Active(completePanel)) return Ending::Completed;
      if (Active(failPanel)) return Ending::Failed;
      const double now = engine::Time::timeAsDouble();
      if (now - started > attemptLimit || now - lastBusy > idleLimit) return Ending::GaveUp;
      const auto player = ReadPlayer();
      if (!player) {
        // Dying, or the level is being wrapped up: wait for the panel.
        if (!WaitFor([&] { return Active(completePanel) || Active(failPanel); })) return Ending::GaveUp;
        continue;
      }
      if (frame % surveyFrames == 0) {
        if (frame % (surveyFrames * resurveyRounds) == 0) {
          targets.Survey(engine.world(), *player);
        } else {
          targets.Refresh(*player);
        }
        goal = targets.Choose(*player);
      } else if (goal.target) {
        AutoplayTargets::Track(*goal.target);
        if (goal.shoot && goal.target->kind != AutoplayTargets::Kind::Camera) goal.moveTo = goal.target->standPoint;
      }
      if (goal.target) lastBusy = now;
      GoToVantage(goal);
      WatchPursuit(goal, targets, player->feet);
      if (frame % surveyFrames == 0 && !attempt.grenade && frame >= attempt.nextGrenadeFrame) {
        if (const auto group = targets.GrenadeGroup(*player)) attempt.grenade = GrenadeThrow{*group, grenadeFrames};
      }
      if (!attempt.grenade || !ThrowGrenade(frame)) {
        Steer(goal, *player, targets);
        if (!attempt.grenade) HoldBestGun();
      }
      FireByHand(goal);
      if (WantsReload()) pilot.PushButton(reloadButton);
      Frame();
    }
  }

  // A walk towards something that does not come in sight is given up for a while: at once where
  // the mesh's way to it ends, else after a while of walking (counted over every walk to it).
  void WatchPursuit(const AutoplayTargets::Goal& goal, AutoplayTargets& targets, const Vector3& feet) {
    const engine::GameObject* object = goal.target ? goal.target->object.Get() : nullptr;
    if (!object || !goal.move || goal.target->visible) return;
    double& walked = attempt.pursuit[object];
    walked += simulatedFrame;
    const bool deadEnd = pilot.AtDeadEnd(feet, goal.moveTo);
    if (deadEnd && goal.shoot && !attempt.vantage.contains(object)) {
      // Out of the mesh's reach: somewhere to shoot it from, when there is such a place.
      if (const auto point = AutoplayTargets::VantagePoint(*goal.target, feet)) {
        attempt.vantage[object] = *point;
        return;
      }
    }
    const bool atVantage = attempt.vantage.contains(object) && FlatDistance(attempt.vantage[object], feet) < 0.6f;
    if (deadEnd || atVantage || walked > pursuitLimit) {
      // A soldier walks on: he may be in reach again soon.
      const bool walks = goal.target->kind == AutoplayTargets::Kind::Enemy || goal.target->kind == AutoplayTargets::Kind::Bomber;
      targets.PutAside(object, engine::Time::timeAsDouble() + (walks ? soldierAsideSeconds : asideSeconds));
      attempt.vantage.erase(object);
      walked = 0.0;
    }
  }

  // A target the mesh does not reach is walked to by way of its vantage point.
  void GoToVantage(AutoplayTargets::Goal& goal) const {
    const engine::GameObject* object = goal.target ? goal.target->object.Get() : nullptr;
    const auto point = object ? attempt.vantage.find(object) : attempt.vantage.end();
    if (point == attempt.vantage.end() || goal.target->visible) return;
    goal.moveTo = point->second;
    goal.move = true;
  }

  // Automatic fire shoots only at its tags: a target in sight that shows none of them (a car
  // whose body carries no tag) is shot with the fire button, automatic fire switched off for it
  // and back on after.
  void FireByHand(const AutoplayTargets::Goal& goal) {
    const bool byHand = goal.shoot && goal.target && goal.target->visible && !goal.target->autoFireTarget &&
                        (!attempt.rack || attempt.rack->currentWeapon() != attempt.rack->grenadeWeapon);
    if (!byHand) {
      if (attempt.firingByHand && !taps.Tap(autoOff)) attempt.firingByHand = false;
      return;
    }
    if (Active(autoOn)) {
      if (!taps.Tap(autoOn)) attempt.firingByHand = true;
      return;
    }
    if (pilot.AimError(goal.target->aimPoint) < 1.5f) pilot.PushButton(rightFireButton, 3);
  }

  // Draws the best gun, one press of the weapon button at a time (each draws the next one owned).
  void HoldBestGun() {
    if (!attempt.rack || attempt.weaponCooldown-- > 0) return;
    if (attempt.rack->currentWeapon() == AutoplayTargets::BestGun(*attempt.rack)) return;
    NextGun();
  }

  // One press of the weapon button, then a wait while the gun it draws comes up.
  void NextGun() {
    pilot.PushButton(weaponButton, 3);
    attempt.weaponCooldown = weaponSwitchFrames;
  }

  // The grenade plan's frame: the grenades drawn, then the view raised for the arc and the fire
  // button pressed. False while the grenades are still being drawn (the bot fights on meanwhile).
  bool ThrowGrenade(int frame) {
    if (!attempt.rack || --attempt.grenade->framesLeft <= 0) {
      attempt.grenade.reset();
      return false;
    }
    const fps::WeaponUnit* unit = attempt.rack->CurrentUnit();
    if (attempt.rack->currentWeapon() != attempt.rack->grenadeWeapon || !unit) {
      if (attempt.weaponCooldown-- <= 0) NextGun();
      return false;
    }
    pilot.StandStill();
    const Vector3 aim = pilot.ThrowAimPoint(attempt.grenade->at, unit->throwSpeed);
    pilot.AimAt(aim);
    if (pilot.AimError(aim) < 1.0f && !unit->busy()) {
      pilot.PushButton(rightFireButton, 2);
      attempt.grenade.reset();
      attempt.nextGrenadeFrame = frame + grenadePause;
    }
    return true;
  }

  void Steer(const AutoplayTargets::Goal& goal, const AutoplayTargets::Player& player, const AutoplayTargets& targets) {
    if (goal.shoot && goal.target) {
      pilot.AimAt(goal.target->aimPoint);
    } else if (goal.move) {
      // Look where the feet go, at eye height, so that the ground's mines stay out of the sights.
      Vector3 ahead = pilot.NextCorner(goal.moveTo);
      ahead.y = player.eye.y;
      if (glm::length(ahead - player.eye) > 0.5f) pilot.AimAt(ahead);
    } else {
      pilot.LookAround();
    }
    if (goal.move) {
      pilot.WalkTo(player.feet, goal.moveTo, targets.hazards());
    } else {
      pilot.StandStill();
    }
  }

  void Summary(int levels, std::chrono::steady_clock::duration real, double cpuSeconds) {
    const double realSeconds = std::chrono::duration<double>(real).count();
    const double gameSeconds = engine::Time::timeAsDouble();
    out << nlohmann::json{{"summary", "autoplay"},
                          {"levels", levels},
                          {"frames", frames},
                          {"gameSeconds", std::round(gameSeconds * 10.0) / 10.0},
                          {"realSeconds", std::round(realSeconds * 100.0) / 100.0},
                          {"timesRealTime", realSeconds > 0 ? std::round(gameSeconds / realSeconds) : 0.0},
                          {"cpuMsPerFrame", frames > 0 ? std::round(cpuSeconds * 1e6 / frames) / 1000.0 : 0.0}}
               .dump()
        << "\n";
  }

  engine::Engine& engine;
  const CommandLine& commandLine;
  std::ostream& out;
  ScreenTaps taps;
  AutoplayPilot pilot;
  long long frames = 0;
  // What the bot keeps track of while it plays one attempt at a level.
  struct GrenadeThrow {
    Vector3 at;      // where it should land
    int framesLeft;  // how long the bot keeps trying
  };
  struct Attempt {
    double started = 0.0;  // game seconds
    // The level's player body, its hit points and weapon rack, looked up once.
    engine::Handle<engine::GameObject> body;
    engine::Handle<fps::PlayerVitals> vitals;
    engine::Handle<fps::WeaponRack> rack;
    int weaponCooldown = 0;
    bool firingByHand = false;  // automatic fire switched off for a target it does not shoot
    // How long the bot has walked towards each thing without a sight of it (game seconds).
    std::unordered_map<const engine::GameObject*, double> pursuit;
    // Where to shoot from what the mesh's way does not reach.
    std::unordered_map<const engine::GameObject*, Vector3> vantage;
    std::optional<GrenadeThrow> grenade;  // a grenade on its way to a group
    int nextGrenadeFrame = 0;
  };
  Attempt attempt;
};

}  // namespace

int RunAutoplay(const CommandLine& commandLine, const std::filesystem::path& contentFolder, std::ostream& out) {
  engine::Engine engine(EngineOptionsFor(commandLine, contentFolder, true));
  ApplyHeadlessOptions(commandLine, engine);
  try {
    return AutoplayRun(engine, commandLine, out).Run();
  } catch (const engine::SceneLoadError& error) {
    for (const std::string& problem : error.problems()) out << nlohmann::json{{"error", problem}}.dump() << "\n";
    return ExitContentError;
  }
}
