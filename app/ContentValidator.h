#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Loads every scene file of the content folder without starting it (with the models and
// animator controllers they name), every model file, and the key bindings table, checks each
// campaign scene's levels (app/CampaignChecks.h) and the input names of every scene
// (app/InputNameChecks.h), and returns each problem found, naming the file, the object and the
// field (or the level and the object). Empty: all is consistent.
std::vector<std::string> ValidateContent(const std::filesystem::path& contentFolder, int& scenesChecked);
