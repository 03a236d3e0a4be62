#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace ads {

// A configuration file of the ads SDK that cannot be used; the message names the file and the
// field, e.g. `content/ads/network.json: "fillRate" must be a number from 0 to 1, found "high"`.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One JSON object of a configuration file (comments allowed), read field by field with the
// field's place in every error. A field the reader does not know is refused too, so a typo
// never passes as a default.
class ConfigObject {
 public:
  // Throws ConfigError when the file cannot be read, is not JSON or holds no object.
  static ConfigObject ReadFile(const std::filesystem::path& file);
  ~ConfigObject();
  ConfigObject(ConfigObject&&) noexcept;

  const std::filesystem::path& file() const { return path; }
  bool Has(const char* name) const;
  // Each throws ConfigError for a missing field (unless a fallback is given) or a wrong value.
  double Number(const char* name, double min, double max, std::optional<double> fallback = std::nullopt) const;
  std::string Text(const char* name) const;
  engine::Color Colour(const char* name, std::optional<engine::Color> fallback = std::nullopt) const;
  engine::Vector2 Pair(const char* name, std::optional<engine::Vector2> fallback = std::nullopt) const;
  // One of the names `choices` pairs with their values; `fallback` when the field is missing.
  template <class T>
  T Choice(const char* name, std::initializer_list<std::pair<const char*, T>> choices, T fallback) const {
    if (!Has(name)) return fallback;
    const std::string chosen = Text(name);
    std::string accepted;
    for (const auto& [text, value] : choices) {
      if (chosen == text) return value;
      accepted += std::string(accepted.empty() ? "" : ", ") + "\"" + text + "\"";
    }
    Fail(name, "must be one of " + accepted + ", found \"" + chosen + "\"");
  }
  // The names and objects of an object of objects, in file order.
  std::vector<std::pair<std::string, ConfigObject>> Members(const char* name) const;
  // The objects of an array of objects.
  std::vector<ConfigObject> Items(const char* name) const;
  // Throws ConfigError naming the first field that is none of these.
  void RefuseOthers(std::initializer_list<const char*> known) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

 private:
  ConfigObject(std::shared_ptr<const nlohmann::json> document, const nlohmann::json& object,
               std::filesystem::path file, std::string place);
  const nlohmann::json& Field(const char* name) const;
  // A field read as the scene files' codec reads its type.
  template <class T>
  T Coded(const char* name, std::optional<T> fallback) const;
  std::string Where(const std::string& field) const;

  std::shared_ptr<const nlohmann::json> document;  // keeps `object` alive
  const nlohmann::json* object;
  std::filesystem::path path;
  std::string place;  // e.g. `elements[2].` before a field name
};

}  // namespace ads
