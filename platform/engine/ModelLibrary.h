#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Model.h"

namespace engine {

// Every mesh a scene file can name: the primitives ("box", "sphere", "capsule", "cylinder",
// "plane") and the composite models built from them (soldier, the six guns "gun_0".."gun_5",
// vehicles, props, scenery). Fixed at build time and known without a window, so a scene's
// mesh names are checked wherever it loads.
class ModelLibrary {
 public:
  // nullptr for a name the library does not know.
  static const Model* Find(std::string_view name);
  // Primitives first, then composite models, each in the order they are defined.
  static const std::vector<std::string>& Names();

 private:
  static const std::vector<Model>& Models();
  // The composite models, part by part (ModelLibraryModels.cpp).
  static std::vector<Model> BuildComposites();
};

// A mesh field is written as the model's name, or null for none; an unknown name is an error
// that lists the names there are.
template <>
struct FieldCodec<const Model*> {
  static void Read(const Model*& field, const Json& json, LoadContext& context);
  static Json Write(const Model* field, SaveContext&);
};

}  // namespace engine
