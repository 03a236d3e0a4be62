#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Value.h"

namespace engine {

// A method of a component on some object, with its argument: what a button calls when
// clicked. Written in scene files as {"target": id, "method": "Name", "argument": value}.
struct Binding {
  Handle<Component> target;
  std::string method;
  Value argument;

  // Calls the method; nothing happens once the target is gone.
  void Invoke() const;
};

template <>
struct FieldCodec<Binding> {
  static void Read(Binding& field, const Json& json, LoadContext& context);
  static Json Write(const Binding& field, SaveContext& context);
};

}  // namespace engine
