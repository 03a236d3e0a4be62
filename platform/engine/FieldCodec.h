#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

// How each kind of scene-settable field is read from and written to a scene file.
// A value of the wrong JSON type is a FieldError that names what was expected.
namespace engine {

std::string JsonTypeName(const Json& json);
// Being noreturn, it lets a reader carry on after a failed check without a return of its own.
[[noreturn]] void ThrowExpected(const char* expected, const Json& json);

template <>
struct FieldCodec<bool> {
  static void Read(bool& field, const Json& json, LoadContext&) {
    // The numbers 0 and 1 are refused; there is no conversion to a truth value.
    if (!json.is_boolean()) ThrowExpected("true or false", json);
    field = json.get<bool>();
  }
  static Json Write(bool field, SaveContext&) { return field; }
};

template <>
struct FieldCodec<int> {
  static void Read(int& field, const Json& json, LoadContext&) {
    // A number written as 2.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!json.is_number_integer()) ThrowExpected("an integer", json);
    // Read at 64 bits so the range can be tested before narrowing: 3000000000 fits here, then
    // fails the test instead of wrapping to a negative int.
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      ThrowExpected("a 32-bit integer", json);
    }
    field = static_cast<int>(value);
  }
  static Json Write(int field, SaveContext&) { return field; }
};

template <>
struct FieldCodec<float> {
  static void Read(float& field, const Json& json, LoadContext&) {
    // Accepts integers too, so a scene may say 2 instead of 2.0.
    if (!json.is_number()) ThrowExpected("a number", json);
    field = json.get<float>();
  }
  static Json Write(float field, SaveContext&) { return field; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& field, const Json& json, LoadContext&) {
    if (!json.is_string()) ThrowExpected("a text", json);
    field = json.get<std::string>();
  }
  static Json Write(const std::string& field, SaveContext&) { return field; }
};

// Reads a field that names an entry of a library (a model, an audio clip, an animator
// controller): null leaves the field empty, a name is turned into the entry by `find`, which
// throws a FieldError for a name it does not know.
template <typename Field, typename Find>
void ReadEntryField(Field& field, const Json& json, LoadContext& context, Find find) {
  if (json.is_null()) {
    field = nullptr;
    return;
  }
  std::string name;
  FieldCodec<std::string>::Read(name, json, context);
  field = find(name);
}

// Vectors are arrays of numbers: [x, y] and [x, y, z].
void ReadNumbers(float* out, int count, const Json& json, const char* expected);

template <>
struct FieldCodec<Vector2> {
  // ReadNumbers writes through a pointer to x, so x and y must remain adjacent floats, in that
  // order. Vector3 relies on the same layout for x, y and z.
  static void Read(Vector2& field, const Json& json, LoadContext&) { ReadNumbers(&field.x, 2, json, "[x, y]"); }
  static Json Write(const Vector2& field, SaveContext&) { return Json::array({field.x, field.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(Vector3& field, const Json& json, LoadContext&) {
    ReadNumbers(&field.x, 3, json, "[x, y, z]");
  }
  static Json Write(const Vector3& field, SaveContext&) { return Json::array({field.x, field.y, field.z}); }
};

// Colours are [r, g, b] or [r, g, b, a] with channels from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(Color& field, const Json& json, LoadContext&);
  // Writes four channels even if the colour was read from a hex text or a three-entry array.
  static Json Write(const Color& field, SaveContext&) { return Json::array({field.r, field.g, field.b, field.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& field, const Json& json, LoadContext& context) {
    if (!json.is_array()) ThrowExpected("a list", json);
    // Entries are read into a separate list that replaces the field only once all have succeeded,
    // so a bad entry leaves the field as it was. An empty array empties the field.
    std::vector<T> values(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      try {
        FieldCodec<T>::Read(values[i], json[i], context);
      } catch (const FieldError& error) {
        // Each level of nesting adds its index, so an error inside a list of lists reads "entry 2:
        // entry 0: expected ...".
        throw FieldError("entry " + std::to_string(i) + ": " + error.what());
      }
    }
    field = std::move(values);
  }
  static Json Write(const std::vector<T>& field, SaveContext& context) {
    Json array = Json::array();
    for (const auto& value : field) array.push_back(FieldCodec<T>::Write(value, context));
    return array;
  }
};

// Returns nullptr only for a JSON null. An id that matches no object throws, so callers can take
// nullptr to mean a reference left empty on purpose.
GameObject* ReadObjectReference(const Json& json, LoadContext& context);

// An object reference is the id of the object in the scene file, or null.
template <>
struct FieldCodec<Handle<GameObject>> {
  static void Read(Handle<GameObject>& field, const Json& json, LoadContext& context) {
    field = ReadObjectReference(json, context);
  }
  static Json Write(const Handle<GameObject>& field, SaveContext& context) { return context.IdOf(field.Get()); }
};

// A component reference is the id of the object that carries it.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Handle<T>& field, const Json& json, LoadContext& context) {
    GameObject* object = ReadObjectReference(json, context);
    if (!object) {
      field = nullptr;
      return;
    }
    // The component has to be on the object by the time the reference is read, so a loader must
    // create components before it fills in fields that point to them.
    T* component = object->GetComponent<T>();
    if (!component) {
      throw FieldError("object " + json.dump() + " (\"" + object->name + "\") has no " + TypeNameOf<T>());
    }
    field = component;
  }
  static Json Write(const Handle<T>& field, SaveContext& context) {
    // An empty handle must not be dereferenced, so it passes nullptr to IdOf instead of asking for
    // its object.
    return context.IdOf(field ? &field->gameObject() : nullptr);
  }

 private:
  template <class U>
  static std::string TypeNameOf() {
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(U));
    // A type without a registration has no name to show, and the message then ends in "has no such
    // component".
    return info ? info->name : "such component";
  }
};

}  // namespace engine
