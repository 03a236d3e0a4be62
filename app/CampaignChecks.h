#pragma once
#include <string>
#include <vector>

#include "app/CampaignScene.h"
#include "platform/engine/SceneFile.h"

// The checks of a campaign scene's eight levels against what its director and its manager say
// of them. Each adds one line per problem, naming the scene, the level and the object.

// Every check below, for a built scene file (`label`: its file name); nothing for a scene
// that has no level director.
std::vector<std::string> CheckCampaignScene(const engine::BuiltScene& scene, const std::string& label);

// Every per-level list of the director holds one entry per level; each objective has a heading
// and a page; every level has a root of its own, switched off in the file, and a spawn point.
void CheckLevelLists(const CampaignScene& scene, std::vector<std::string>& problems);
// Each level's enemy, prisoner, computer and cargo totals are what its root holds.
void CheckLevelTotals(const CampaignScene& scene, std::vector<std::string>& problems);
// Each backup group is switched off, each that a level's cameras can call holds `enemiesToAdd`
// enemies, and there are as many groups as the cameras of any one level can call.
void CheckBackupWaves(const CampaignScene& scene, std::vector<std::string>& problems);
// Every tagged object carries what the rule of its tag calls.
void CheckTaggedObjects(const CampaignScene& scene, std::vector<std::string>& problems);
// Where a City level can end on a path walker, every gun can play the final shot.
void CheckFinalShot(const CampaignScene& scene, std::vector<std::string>& problems);
// Routes, spawn points and the soldiers who walk lie on each level's navigation mesh.
void CheckNavigation(const CampaignScene& scene, std::vector<std::string>& problems);
