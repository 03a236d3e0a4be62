#pragma once
#include <filesystem>
#include <ostream>

// `fps --bake-navigation`: builds the navigation tiles of every level of each campaign scene in
// the content folder and writes them beside the scenes, content/nav/<scene>.navtiles, one line
// a file on `out`. False, with the reason on `out`, when a scene cannot be built or a file
// cannot be written.
bool BakeNavigation(const std::filesystem::path& contentFolder, std::ostream& out);
