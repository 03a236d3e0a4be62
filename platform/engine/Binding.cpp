/*
 * Reads a binding from scene data, calls it and writes it back. Read searches the target object's
 * components for the named method and checks the argument against the kind that method takes, so a
 * mismatch fails at load and not on a click. Invoke looks the method up by name again on each call
 * and passes the stored argument.
 */
#include "platform/engine/Binding.h"

namespace engine {

void Binding::Invoke() const {
  Component* component = target.Get();
  if (!component) return;
  if (const MethodInfo* info = component->Type().FindMethod(method)) info->call(*component, argument);
}

namespace {

Value ReadArgument(const Json& json, ValueKind kind, const std::string& method) {
  const auto mismatch = [&]() {
    return FieldError("method \"" + method + "\" takes " + KindName(kind) + ", the binding gives " +
                      (json.is_null() ? std::string("none") : JsonTypeName(json) + " " + json.dump()));
  };
  // Kinds are matched strictly, with one allowance: Float takes 2 as well as 2.5, while Int
  // refuses 2.0.
  switch (kind) {
    case ValueKind::None:
      if (!json.is_null()) throw mismatch();
      return {};
    case ValueKind::Int:
      if (!json.is_number_integer()) throw mismatch();
      return json.get<int>();
    case ValueKind::Float:
      if (!json.is_number()) throw mismatch();
      return json.get<float>();
    case ValueKind::Bool:
      if (!json.is_boolean()) throw mismatch();
      return json.get<bool>();
    case ValueKind::Text:
      if (!json.is_string()) throw mismatch();
      return json.get<std::string>();
  }
  return {};
}

Json WriteArgument(const Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

void FieldCodec<Binding>::Read(Binding& field, const Json& json, LoadContext& context) {
  if (json.is_null()) {
    field = {};
    return;
  }
  if (!json.is_object() || !json.contains("target") || !json.contains("method") || !json["method"].is_string()) {
    ThrowExpected("a binding {\"target\": id, \"method\": \"Name\", \"argument\": value}", json);
  }
  for (const auto& [key, value] : json.items()) {
    // A misspelt optional key such as "arg" would otherwise go unnoticed and look like a missing
    // argument.
    if (key != "target" && key != "method" && key != "argument") throw FieldError("unknown binding key \"" + key + "\"");
  }
  GameObject* object = ReadObjectReference(json["target"], context);
  if (!object) throw FieldError("a binding needs a target object");
  const std::string method = json["method"].get<std::string>();
  // The first component with the method wins, so a second one offering the same name on this
  // object cannot be reached.
  for (const auto& component : object->components()) {
    const MethodInfo* info = component->Type().FindMethod(method);
    if (!info) continue;
    field.target = component.get();
    field.method = method;
    // A missing argument is read as null, which only a method of kind None accepts.
    field.argument = ReadArgument(json.value("argument", Json()), info->argument, method);
    return;
  }
  throw FieldError("object " + json["target"].dump() + " (\"" + object->name + "\") has no method \"" + method + "\"");
}

Json FieldCodec<Binding>::Write(const Binding& field, SaveContext& context) {
  // An empty or expired target is written as null, which Read turns back into an empty binding.
  if (!field.target) return nullptr;
  Json json{{"target", context.IdOf(&field.target->gameObject())}, {"method", field.method}};
  // Left out for a method without an argument; Read treats the absence as null.
  if (!std::holds_alternative<std::monostate>(field.argument)) json["argument"] = WriteArgument(field.argument);
  return json;
}

}  // namespace engine
