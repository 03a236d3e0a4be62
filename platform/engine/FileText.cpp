/*
 * Loads a file's bytes into a string in chunks of up to 64 KiB.
 */
#include "platform/engine/FileText.h"

#include <fstream>

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
  std::ifstream stream;
  // Must come before open, since some standard libraries ignore it afterwards.
  stream.rdbuf()->pubsetbuf(nullptr, 0);
  stream.open(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string text;
  char chunk[64 * 1024];
  while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) text.append(chunk, static_cast<size_t>(stream.gcount()));
  return text;
}

}  // namespace engine
