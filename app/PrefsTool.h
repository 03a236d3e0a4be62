#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

// fps prefs: lists, reads and writes the player's preference store.
// Returns 0, 1 for a key that is not set (get) or a value that could not be stored (set), 2 for
// a value that does not parse.
int RunPrefsTool(const CommandLine& commandLine, std::ostream& out);
