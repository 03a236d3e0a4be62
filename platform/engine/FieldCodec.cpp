/*
 * Converts JSON from scene files into numbers, colours and object references. Each reader checks
 * the value's form before converting it, and a mismatch goes to ThrowExpected, which ends the read
 * with a FieldError.
 */
#include "platform/engine/FieldCodec.h"

namespace engine {

std::string JsonTypeName(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// Wanting a number but given "fast", the message reads: expected a number, found a text "fast".
void ThrowExpected(const char* expected, const Json& json) {
  throw FieldError(std::string("expected ") + expected + ", found " + JsonTypeName(json) + " " + json.dump());
}

// The caller's out must point to count floats in a row. Entries are stored as they are checked, so
// a bad second entry leaves the first already written.
void ReadNumbers(float* out, int count, const Json& json, const char* expected) {
  if (!json.is_array() || json.size() != static_cast<size_t>(count)) ThrowExpected(expected, json);
  for (int i = 0; i < count; ++i) {
    if (!json[i].is_number()) ThrowExpected(expected, json);
    out[i] = json[i].get<float>();
  }
}

void FieldCodec<Color>::Read(Color& field, const Json& json, LoadContext&) {
  constexpr const char* expected = "a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"";
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    const bool sized = text.size() == 7 || text.size() == 9;
    if (!sized || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      ThrowExpected(expected, json);
    }
    // Setting bit 0x20 lower-cases a letter, so F and f both give 15. The check above guarantees
    // hex digits here.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    // A pair such as 80 becomes 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
    const auto channel = [&](size_t at) { return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f; };
    field = Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) ThrowExpected(expected, json);
  // Alpha stays 1 when the list has three entries. Listed values are stored without clamping.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_number()) ThrowExpected(expected, json);
    channels[i] = json[i].get<float>();
  }
  field = Color{channels[0], channels[1], channels[2], channels[3]};
}

GameObject* ReadObjectReference(const Json& json, LoadContext& context) {
  // Null is a valid empty reference, whereas an id that finds no object is an error.
  if (json.is_null()) return nullptr;
  if (!json.is_string() && !json.is_number_integer()) ThrowExpected("an object id", json);
  GameObject* object = context.FindObject(json);
  if (!object) throw FieldError("no object with id " + json.dump());
  return object;
}

}  // namespace engine
