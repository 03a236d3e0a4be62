/*
 * Keeps the meshes a scene can name: primitives built in the constructor, and model files that are
 * listed there by stem but read when Find first asks for them. Find looks among the primitives,
 * then the models already read, then the listed files; Names and CheckAll keep to the same
 * precedence. The library owns the models and nothing here removes one, so the pointers it hands
 * out last as long as it does. FieldCodec turns a mesh name in JSON into such a pointer and back.
 */
#include "platform/engine/ModelLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ModelFile.h"
#include "platform/engine/PrimitiveMesh.h"

namespace engine {
namespace {

// The radius of the sphere around each unit primitive.
float UnitRadius(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      // Half the diagonal of a cube with edges of 1, about 0.87.
      return std::sqrt(3.0f) * 0.5f;
    case Primitive::Sphere:
      return 0.5f;
    case Primitive::Capsule:
      return 1.0f;
    case Primitive::Cylinder:
      return std::sqrt(1.25f);
    case Primitive::Plane:
      return std::sqrt(50.0f);
  }
  return 1.0f;
}

// Curved primitives get coarser as they shrink on screen (radius in pixels).
std::unique_ptr<Model> PrimitiveModel(Primitive primitive) {
  auto model = std::make_unique<Model>();
  model->name = std::string(NameOf(primitive));
  model->boundsRadius = UnitRadius(primitive);
  if (primitive == Primitive::Box || primitive == Primitive::Plane) {
    model->lods.push_back({BuildPrimitiveMesh(primitive), 0.0f});
  } else {
    model->lods.push_back({BuildPrimitiveMesh(primitive, MeshDetail::Full), 16.0f});
    model->lods.push_back({BuildPrimitiveMesh(primitive, MeshDetail::Low), 5.0f});
    model->lods.push_back({BuildPrimitiveMesh(primitive, MeshDetail::Minimal), 0.0f});
  }
  return model;
}

}  // namespace

ModelLibrary::ModelLibrary(Engine& engine) : folder(engine.options().contentFolder / "models") {
  for (int i = 0; i < primitiveCount; ++i) {
    std::unique_ptr<Model> model = PrimitiveModel(static_cast<Primitive>(i));
    const std::string name = model->name;
    primitives.emplace(name, std::move(model));
  }
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and the library then knows just the primitives.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    // emplace keeps the first entry of a name: of soldier.gltf and soldier.glb, both "soldier",
    // the one the directory walk reaches first is used.
    if (path.extension() == ".gltf" || path.extension() == ".glb") files.emplace(path.stem().string(), path);
  }
}

ModelLibrary::~ModelLibrary() = default;

ModelLibrary& ModelLibrary::current() { return Engine::current().Service<ModelLibrary>(); }

const Model* ModelLibrary::Find(std::string_view name) {
  if (const auto primitive = primitives.find(name); primitive != primitives.end()) return primitive->second.get();
  if (const auto model = loaded.find(name); model != loaded.end()) return model->second.get();
  const auto file = files.find(name);
  if (file == files.end()) return nullptr;
  // A read that throws stores nothing, so the next Find of this name tries the file again.
  auto model = std::make_unique<Model>(ReadModelFile(file->second, file->first));
  return loaded.emplace(file->first, std::move(model)).first->second.get();
}

std::vector<std::string> ModelLibrary::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < primitiveCount; ++i) names.emplace_back(NameOf(static_cast<Primitive>(i)));
  for (const auto& [name, path] : files) {
    if (!primitives.contains(name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> ModelLibrary::CheckAll() {
  std::vector<std::string> problems;
  for (const auto& [name, path] : files) {
    if (primitives.contains(name)) {
      problems.push_back(path.string() + ": named like the primitive \"" + name + "\", which scenes get instead");
      continue;
    }
    try {
      // A model read here stays in `loaded`, so a later Find of its name does not read the file
      // again.
      Find(name);
    } catch (const ModelFileError& failure) {
      problems.push_back(failure.what());
    }
  }
  return problems;
}

void FieldCodec<const Model*>::Read(const Model*& field, const Json& json, LoadContext& context) {
  ReadEntryField(field, json, context, [](const std::string& name) {
    const Model* model = nullptr;
    try {
      model = ModelLibrary::current().Find(name);
    } catch (const ModelFileError& failure) {
      // Both failures leave as FieldError, the type the scene loader catches to add the place and
      // go on with the next field.
      throw FieldError("mesh \"" + name + "\": " + failure.what());
    }
    if (!model) {
      std::string known;
      for (const std::string& entry : ModelLibrary::current().Names()) known += (known.empty() ? "" : ", ") + entry;
      throw FieldError("unknown mesh \"" + name + "\" (one of " + known + ")");
    }
    return model;
  });
}

Json FieldCodec<const Model*>::Write(const Model* field, SaveContext&) {
  return field ? Json(field->name) : Json(nullptr);
}

}  // namespace engine
