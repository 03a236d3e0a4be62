/*
 * Loads a JSON file and hands out checked values, turning a bad one into a ConfigError that says
 * where it stands. ReadFile parses the text and wraps its root; Members and Items then wrap nested
 * objects, each with a longer place prefix. The wrappers share ownership of the parsed document
 * and point into it, so a nested one may outlive its parent. The typed readers fetch through
 * Field, and their complaints end in Fail, which throws.
 */
#include "platform/ads/ConfigObject.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/FieldCodec.h"

namespace ads {
namespace {

using Json = nlohmann::json;

// Configuration values hold no object references.
class NoReferences : public engine::LoadContext {
 public:
  engine::GameObject* FindObject(const Json&) override { return nullptr; }
};

// Keeps messages short: a dump of 80 characters becomes its first 57 plus three dots, 60 in all.
std::string Shown(const Json& value) {
  const std::string text = value.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string Decimal(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

ConfigObject ConfigObject::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ConfigError(file.string() + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto document = std::make_shared<Json>();
  try {
    *document = Json::parse(text, nullptr, true, true);
  } catch (const Json::parse_error& error) {
    throw ConfigError(file.string() + ": not JSON (" + error.what() + ")");
  }
  if (!document->is_object()) throw ConfigError(file.string() + ": must hold one JSON object");
  // Bound before the call, because its parameters may be initialised in any order and the move
  // would leave `document` null.
  const Json& root = *document;
  return ConfigObject(std::move(document), root, file, "");
}

ConfigObject::ConfigObject(std::shared_ptr<const Json> document, const Json& object, std::filesystem::path file,
                           std::string place)
    : document(std::move(document)), object(&object), path(std::move(file)), place(std::move(place)) {}

ConfigObject::~ConfigObject() = default;
// The parsed tree does not move, so the copied `object` pointer stays valid in the new wrapper.
ConfigObject::ConfigObject(ConfigObject&&) noexcept = default;

bool ConfigObject::Has(const char* name) const { return object->contains(name); }

const Json& ConfigObject::Field(const char* name) const {
  const auto it = object->find(name);
  if (it == object->end()) Fail(name, "is missing");
  return *it;
}

// Both bounds are allowed, and the fallback is returned without a range check. A field that is
// present but null is not missing, so it is refused.
double ConfigObject::Number(const char* name, double min, double max, std::optional<double> fallback) const {
  if (fallback && !Has(name)) return *fallback;
  const Json& value = Field(name);
  // A value of another type becomes NAN, which the isfinite test below rejects with the same
  // message as an out-of-range number.
  const double number = value.is_number() ? value.get<double>() : NAN;
  if (!std::isfinite(number) || number < min || number > max) {
    Fail(name, "must be a number from " + Decimal(min) + " to " + Decimal(max) + ", found " + Shown(value));
  }
  return number;
}

std::string ConfigObject::Text(const char* name) const {
  const Json& value = Field(name);
  if (!value.is_string() || value.get<std::string>().empty()) Fail(name, "must be a text, found " + Shown(value));
  return value.get<std::string>();
}

// Rethrows the codec's FieldError as a ConfigError, so callers catch one type and see the field's
// place.
template <class T>
T ConfigObject::Coded(const char* name, std::optional<T> fallback) const {
  if (fallback && !Has(name)) return *fallback;
  T value{};
  NoReferences none;
  try {
    engine::FieldCodec<T>::Read(value, Field(name), none);
  } catch (const engine::FieldError& error) {
    Fail(name, error.what());
  }
  return value;
}

engine::Color ConfigObject::Colour(const char* name, std::optional<engine::Color> fallback) const {
  return Coded(name, fallback);
}

engine::Vector2 ConfigObject::Pair(const char* name, std::optional<engine::Vector2> fallback) const {
  return Coded(name, fallback);
}

std::vector<std::pair<std::string, ConfigObject>> ConfigObject::Members(const char* name) const {
  const Json& value = Field(name);
  if (!value.is_object()) Fail(name, "must be an object, found " + Shown(value));
  std::vector<std::pair<std::string, ConfigObject>> members;
  for (const auto& [key, member] : value.items()) {
    // For key "a" of field "units" in the root this is `units["a"].`, ready for a field name; the
    // error below drops the final dot.
    const std::string memberPlace = place + name + "[\"" + key + "\"].";
    if (!member.is_object()) throw ConfigError(path.string() + ": " + memberPlace.substr(0, memberPlace.size() - 1) +
                                               " must be an object, found " + Shown(member));
    members.emplace_back(key, ConfigObject(document, member, path, memberPlace));
  }
  return members;
}

// An empty list gives an empty vector; a single item that is no object refuses the whole list.
std::vector<ConfigObject> ConfigObject::Items(const char* name) const {
  const Json& value = Field(name);
  if (!value.is_array()) Fail(name, "must be a list, found " + Shown(value));
  std::vector<ConfigObject> items;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string itemPlace = place + name + "[" + std::to_string(i) + "].";
    if (!value[i].is_object()) {
      throw ConfigError(path.string() + ": " + itemPlace.substr(0, itemPlace.size() - 1) + " must be an object, found " +
                        Shown(value[i]));
    }
    items.push_back(ConfigObject(document, value[i], path, itemPlace));
  }
  return items;
}

// Stops at the first unknown key, and builds the list of accepted names only then.
void ConfigObject::RefuseOthers(std::initializer_list<const char*> known) const {
  for (const auto& [key, value] : object->items()) {
    const bool isKnown = std::any_of(known.begin(), known.end(), [&key](const char* name) { return key == name; });
    if (!isKnown) {
      std::string accepted;
      for (const char* name : known) accepted += std::string(accepted.empty() ? "" : ", ") + "\"" + name + "\"";
      Fail(key, "is not a field here; accepted: " + accepted);
    }
  }
}

void ConfigObject::Fail(const std::string& field, const std::string& problem) const {
  throw ConfigError(Where(field) + " " + problem);
}

// With place `items[0].` and field `size` the quoted part reads "items[0].size".
std::string ConfigObject::Where(const std::string& field) const {
  return path.string() + ": \"" + place + field + "\"";
}

}  // namespace ads
