#pragma once
#include <nlohmann/json.hpp>

// The game's mission counters by name, for the script driver's dump.
nlohmann::json MissionCountersAsJson();
