#pragma once

class EnemyAi;

// The game's kill and hit rules in the framework's soldiers, weapons and explosive props, filled
// into their hook slots once, at start-up:
// - a framework soldier's death counts the kill, refreshes the HUD tally and, when that kill
//   completes the mission, asks for the objective check;
// - a shot on the non-player-character layer wrecks a security camera or a cargo truck, or
//   disarms a land mine's tag, once; it kills a path-walking soldier outright, except the last
//   enemy of a City level, who freezes for the final shot; a first ray on a head counts a head
//   shot and deals a framework soldier 1000 damage;
// - a vehicle prop tagged "Car" counts as a kill at its first damage; a blast kills the
//   path-walking soldiers it reaches, sparing them the framework's damage;
// - while the final shot is pending the framework's soldiers take no new destinations and hold
//   their fire.
// Every kill counted outside the framework's soldiers (path walkers, cars, the final shot) also
// refreshes the tally and asks for the check when it completes the mission, so a level whose
// last kill is one of them still ends.
namespace kill_rules {

// The running campaign's tally refreshed, and the objective check asked for when the counters
// now complete the mission ("Desert": kills, prisoners, computers; "City": also the trucks).
void ReportKill();
// The end of the final shot: the frozen soldier dies and the kill is reported.
void FinishSoldier(EnemyAi& soldier);

}  // namespace kill_rules
