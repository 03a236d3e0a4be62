/*
 * Sets up a level as it starts and pages through its objective text. Start clears the shared
 * counters in Constants, then uses one level index for the text, the player's place and the
 * totals, with campaign lists supplied by virtual accessors. SetObjective and OnObjectiveNextClick
 * each put a page into textToShow and let a sequence type it out. The kill rules compare the same
 * counters to decide when a mission is complete.
 */
#include "game/missions/LevelDirector.h"

#include "game/storage/ScreenObject.h"
#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

namespace {

const engine::Registration<LevelDirector> registration("LevelDirector", [](engine::TypeBuilder<LevelDirector>& type) {
  type.Field("objectiveArray", &LevelDirector::objectiveArray)
      .Field("Player", &LevelDirector::Player)
      .Field("objectiveDialouge", &LevelDirector::objectiveDialouge)
      .Field("playerPos", &LevelDirector::playerPos)
      .Field("nextButton", &LevelDirector::nextButton)
      .Field("startButton", &LevelDirector::startButton)
      .Field("objectiveHeadingText", &LevelDirector::objectiveHeadingText)
      .Field("objectiveText", &LevelDirector::objectiveText)
      .Field("pauseObjectiveText", &LevelDirector::pauseObjectiveText)
      .Field("totalEnemies", &LevelDirector::totalEnemies)
      .Field("enemiesKilled", &LevelDirector::enemiesKilled)
      .Method("OnObjectiveNextClick", &LevelDirector::OnObjectiveNextClick)
      .Method("UpdateEnemiesKilled", &LevelDirector::UpdateEnemiesKilled);
});

// An unlinked widget is skipped, so a scene may leave any of them out.
void Show(const engine::Handle<engine::Text>& widget, const std::string& text) {
  if (widget) widget->text = text;
}

// The byte offset after the character that starts at `offset`.
size_t NextCharacter(const std::string& text, size_t offset) {
  // Skips UTF-8 continuation bytes, which have the bit form 10xxxxxx: for a character stored as C3
  // A9 at offset 0, the loop passes A9 and 2 is returned.
  ++offset;
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  return offset;
}

}  // namespace

void LevelDirector::Start() {
  // Must run before the totals are set: a total of 0 raises its cleared flag, and a later reset
  // would lower it again, so the mission could not complete.
  ResetValues();
  const int level = SelectedLevel();
  // Kept so that later clicks on Next look up the same record.
  objectiveIndex = level;
  SetObjective(level);
  ActivateLevel(level);
  SetPlayerPosition(level);
  SetTotalEnemies(level);
  SetTotalPrisoners(level);
  SetTotalComputers(level);
  SetCampaignTotals(level);
  // Comes last so that the HUD shows the enemy total set above.
  UpdateEnemiesKilled();
}

void LevelDirector::ResetValues() {
  Constants::levelCash = 0;
  Constants::killCounter = 0;
  Constants::headShotCounter = 0;
  Constants::totalPrisoners = 0;
  Constants::prisonerRescuedCounter = 0;
  Constants::totalComputers = 0;
  Constants::totalComputersHacked = 0;
  Constants::computerHackingCleared = false;
  Constants::prisonersClear = false;
}

void LevelDirector::UpdateEnemiesKilled() {
  Show(totalEnemies, std::to_string(Constants::totalEnemies));
  Show(enemiesKilled, std::to_string(Constants::killCounter));
}

void LevelDirector::SetObjective(int objectiveTextIndex) {
  const ObjectiveRecord* record = LevelEntry(objectiveArray, objectiveTextIndex, "objectiveArray");
  if (!record) return;
  totalObjectives = static_cast<int>(record->objectiveText.size());
  const std::string heading = record->objectiveHeading.empty() ? std::string() : record->objectiveHeading[0];
  Show(objectiveHeadingText, heading);
  Show(pauseObjectiveText, heading);
  // An index past the last page gives an empty text instead of reading out of range.
  textToShow = textIndex < totalObjectives ? record->objectiveText[textIndex] : std::string();
  ShowObject(objectiveDialouge);
  StartReveal();
}

void LevelDirector::OnObjectiveNextClick() {
  OnNextClickSound();
  // Raised before the range check: with two pages, the first click moves from 0 to 1 and shows the
  // second page, and a further click moves to 2 and leaves the text as it is.
  ++textIndex;
  const ObjectiveRecord* record = LevelEntry(objectiveArray, objectiveIndex, "objectiveArray");
  if (!record || textIndex >= static_cast<int>(record->objectiveText.size())) return;
  textToShow = record->objectiveText[textIndex];
  StartReveal();
}

void LevelDirector::StartReveal() {
  // Two reveals writing different lengths into one text would flicker.
  if (reveal) StopSequence(reveal);
  reveal = StartSequence(OnSetObjectiveCall());
}

engine::Sequence LevelDirector::OnSetObjectiveCall() {
  // With three pages, indices 0 and 1 offer Next and index 2 offers Start; a record with one page
  // or none offers Start at once.
  const bool lastPage = totalObjectives < 2 || textIndex + 1 == totalObjectives;
  if (lastPage) {
    HideObject(nextButton);
    ShowObject(startButton);
  } else {
    ShowObject(nextButton);
    HideObject(startButton);
  }
  // One character a step (a UTF-8 sequence is never cut), the first step showing nothing.
  for (size_t shown = 0;; shown = NextCharacter(textToShow, shown)) {
    // Drawn before the exit test, so the whole text is shown before the loop ends: "Go" appears as
    // nothing, "G", then "Go". An empty text is drawn once. The wait uses real seconds, so the
    // time scale does not slow the typing.
    currentText = textToShow.substr(0, shown);
    Show(objectiveText, currentText);
    co_await engine::RealSeconds{0.01f};
    if (shown >= textToShow.size()) break;
  }
}

void LevelDirector::SetPlayerPosition(int PlayerPosIndex) {
  const engine::Handle<engine::GameObject>* marker = LevelEntry(playerPos, PlayerPosIndex, "playerPos");
  // Without an entry, a linked marker and a Player, the player stays where the scene put him.
  if (!marker || !*marker || !Player) return;
  Player->transform.SetPosition((*marker)->transform.position());
  Player->transform.SetRotation((*marker)->transform.rotation());
}

void LevelDirector::SetTotalEnemies(int totalEnemiesIndex) {
  if (const int* total = LevelEntry(EnemyTotals(), totalEnemiesIndex, "the enemy totals")) Constants::totalEnemies = *total;
}

void LevelDirector::SetTotalPrisoners(int totalPrisonerIndex) {
  const int* total = LevelEntry(PrisonerTotals(), totalPrisonerIndex, "the prisoner totals");
  if (!total) return;
  Constants::totalPrisoners = *total;
  // With nobody to rescue the objective counts as met from the start; any other total leaves the
  // flag at the false set by ResetValues.
  if (*total == 0) Constants::prisonersClear = true;
}

void LevelDirector::SetTotalComputers(int totalComputerIndex) {
  const int* total = LevelEntry(ComputerTotals(), totalComputerIndex, "the computer totals");
  if (!total) return;
  Constants::totalComputers = *total;
  // Same rule as for prisoners; the kill rules require this flag too, so a level without computers
  // has to start with it raised.
  if (*total == 0) Constants::computerHackingCleared = true;
}
