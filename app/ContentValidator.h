#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Loads every scene file of the content folder without starting it and returns each
// problem found, naming the file, the object and the field. Empty: all is consistent.
std::vector<std::string> ValidateContent(const std::filesystem::path& contentFolder, int& scenesChecked);
