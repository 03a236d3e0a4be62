#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/FrameSystem.h"
#include "platform/engine/Model.h"

namespace engine {

class Engine;

// Every mesh a scene file can name: the primitives ("box", "sphere", "capsule", "cylinder",
// "plane") and the models of the content folder's models/ (soldier.gltf is "soldier"). An
// engine service, so it works headless: the files are listed when it is made and each is
// read the first time a scene names it, so a scene pays only for the models it uses.
class ModelLibrary : public FrameSystem {
 public:
  explicit ModelLibrary(Engine& engine);
  ~ModelLibrary() override;
  // The running engine's library.
  static ModelLibrary& current();

  // nullptr for a name the library does not know; throws ModelFileError for a model file
  // that cannot be read.
  const Model* Find(std::string_view name);
  // Primitives first, then the model files, sorted.
  std::vector<std::string> Names() const;
  // Reads every model file; one line for each that cannot be read.
  std::vector<std::string> CheckAll();

 private:
  std::filesystem::path folder;
  std::map<std::string, std::unique_ptr<Model>, std::less<>> primitives;
  // Model files by name; empty until read.
  std::map<std::string, std::filesystem::path, std::less<>> files;
  std::map<std::string, std::unique_ptr<Model>, std::less<>> loaded;
};

// A mesh field is written as the model's name, or null for none; an unknown name is an error
// that lists the names there are.
template <>
struct FieldCodec<const Model*> {
  static void Read(const Model*& field, const Json& json, LoadContext& context);
  static Json Write(const Model* field, SaveContext&);
};

}  // namespace engine
