/*
 * Turns path macros set outside this source into filesystem paths for the tests.
 */
#include "tests/support/Paths.h"

std::filesystem::path ContentDir() { return FPS_CONTENT_DIR; }
std::filesystem::path FixturesDir() { return FPS_TEST_FIXTURES; }
std::filesystem::path FpsBinary() { return FPS_BINARY; }
std::filesystem::path ModelGeneratorBinary() { return FPS_MODEL_GENERATOR; }
