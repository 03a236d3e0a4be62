#include "platform/engine/ModelLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<std::string_view, primitiveCount> primitiveNames{"box", "sphere", "capsule", "cylinder", "plane"};

// The radius of the sphere around each unit primitive.
float UnitRadius(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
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

void ComputeBounds(Model& model) {
  std::vector<Vector3> centers;
  std::vector<float> radii;
  Vector3 low(INFINITY), high(-INFINITY);
  for (ModelPart& part : model.parts) {
    const Vector3 center(part.local[3]);
    const float stretch = std::max({glm::length(Vector3(part.local[0])), glm::length(Vector3(part.local[1])),
                                    glm::length(Vector3(part.local[2]))});
    const float radius = UnitRadius(part.primitive) * stretch;
    part.radius = radius;
    centers.push_back(center);
    radii.push_back(radius);
    low = glm::min(low, center - radius);
    high = glm::max(high, center + radius);
  }
  model.boundsCenter = (low + high) * 0.5f;
  model.boundsRadius = 0.0f;
  for (size_t i = 0; i < centers.size(); ++i) {
    model.boundsRadius = std::max(model.boundsRadius, glm::distance(model.boundsCenter, centers[i]) + radii[i]);
  }
}

}  // namespace

std::string_view NameOf(Primitive primitive) { return primitiveNames[static_cast<size_t>(primitive)]; }

const std::vector<Model>& ModelLibrary::Models() {
  static const std::vector<Model> models = [] {
    std::vector<Model> all;
    for (int i = 0; i < primitiveCount; ++i) {
      const auto primitive = static_cast<Primitive>(i);
      ModelPart part;
      part.primitive = primitive;
      all.push_back(Model{std::string(NameOf(primitive)), {part}});
    }
    for (Model& composite : BuildComposites()) all.push_back(std::move(composite));
    for (Model& model : all) ComputeBounds(model);
    return all;
  }();
  return models;
}

const Model* ModelLibrary::Find(std::string_view name) {
  const std::vector<Model>& models = Models();
  const auto found = std::find_if(models.begin(), models.end(), [&](const Model& m) { return m.name == name; });
  return found == models.end() ? nullptr : &*found;
}

const std::vector<std::string>& ModelLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Model& model : Models()) all.push_back(model.name);
    return all;
  }();
  return names;
}

void FieldCodec<const Model*>::Read(const Model*& field, const Json& json, LoadContext& context) {
  if (json.is_null()) {
    field = nullptr;
    return;
  }
  std::string name;
  FieldCodec<std::string>::Read(name, json, context);
  const Model* model = ModelLibrary::Find(name);
  if (!model) {
    std::string known;
    for (const std::string& entry : ModelLibrary::Names()) known += (known.empty() ? "" : ", ") + entry;
    throw FieldError("unknown mesh \"" + name + "\" (one of " + known + ")");
  }
  field = model;
}

Json FieldCodec<const Model*>::Write(const Model* field, SaveContext&) {
  return field ? Json(field->name) : Json(nullptr);
}

}  // namespace engine
