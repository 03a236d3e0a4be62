#pragma once
#include <filesystem>

// Where the checkout's content, the test fixtures and the built program are. Defined in one
// file only, so that no other object file carries an absolute path of the checkout.
std::filesystem::path ContentDir();
std::filesystem::path FixturesDir();
std::filesystem::path FpsBinary();
std::filesystem::path ModelGeneratorBinary();
