/*
 * Keeps the last good parse of each file beside the text it came from, and hands it out again
 * while the text is unchanged.
 */
#include "platform/engine/ParsedJson.h"

#include <unordered_map>

namespace engine {
namespace {

struct Parsed {
  std::string text;
  std::shared_ptr<const Json> json;
};

}  // namespace

std::shared_ptr<const Json> ParsedJson(const std::string& file, std::string text) {
  static std::unordered_map<std::string, Parsed> kept;
  Parsed& last = kept[file];
  if (last.json && last.text == text) return last.json;
  // A parse that throws leaves the kept text and tree as they were.
  auto json = std::make_shared<const Json>(Json::parse(text, nullptr, true, /*ignore_comments=*/true));
  last = Parsed{std::move(text), json};
  return json;
}

}  // namespace engine
