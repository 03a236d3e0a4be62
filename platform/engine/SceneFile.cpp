#include "platform/engine/SceneFile.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine/FieldCodec.h"

namespace engine {

SceneLoadError::SceneLoadError(std::vector<std::string> problems)
    : std::runtime_error(problems.empty() ? "scene load error"
                                          : problems.front() + (problems.size() > 1
                                                                    ? " (and " + std::to_string(problems.size() - 1) +
                                                                          " more problems)"
                                                                    : "")),
      problemList(std::move(problems)) {}

class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(std::string label, OutsideObjects outside) : label(std::move(label)), outside(std::move(outside)) {}

  BuiltScene Build(const Json& description) {
    if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array()) {
      problems.push_back(label + ": expected {\"objects\": [...]} at the top");
      throw SceneLoadError(problems);
    }
    for (const auto& key : description.items()) {
      if (key.key() != "objects") problems.push_back(label + ": unknown top-level key \"" + key.key() + "\"");
    }
    for (const Json& spec : description["objects"]) {
      if (GameObject* root = CreateObject(spec, nullptr)) built.roots.push_back(root);
    }
    for (const PendingComponent& pending : pendingComponents) ReadFields(pending);
    if (problems.empty()) {
      for (const PendingComponent& pending : pendingComponents) Check(pending);
    }
    if (!problems.empty()) throw SceneLoadError(problems);
    return std::move(built);
  }

  GameObject* FindObject(const Json& id) override {
    auto it = ids.find(id.dump());
    if (it != ids.end()) return it->second;
    return outside ? outside(id) : nullptr;
  }

 private:
  struct PendingComponent {
    Component* component;
    const Json* spec;
    std::string where;
  };

  std::string Where(const GameObject& object, const Json& spec) const {
    std::string where = label + ": object \"" + object.Path() + "\"";
    if (spec.contains("id")) where += " (id " + spec["id"].dump() + ")";
    return where;
  }

  template <class T>
  bool ReadKey(const Json& spec, const char* key, T& out, const std::string& where) {
    if (!spec.contains(key)) return false;
    NoOutside context;
    try {
      FieldCodec<T>::Read(out, spec[key], context);
      return true;
    } catch (const FieldError& error) {
      problems.push_back(where + ", field \"" + key + "\": " + error.what());
      return false;
    }
  }

  struct NoOutside : LoadContext {
    GameObject* FindObject(const Json&) override { return nullptr; }
  };

  GameObject* CreateObject(const Json& spec, GameObject* parent) {
    if (!spec.is_object()) {
      problems.push_back(label + ": an object entry under \"" + (parent ? parent->Path() : std::string("objects")) +
                         "\" is " + JsonTypeName(spec) + ", expected an object");
      return nullptr;
    }
    std::string name = "GameObject";
    auto owned = std::make_unique<GameObject>(name);
    GameObject* object = owned.get();
    built.objects.push_back(std::move(owned));
    if (parent) {
      object->parentObject = parent;
      parent->childObjects.push_back(object);
    }
    const std::string provisional = label + ": an object under \"" + (parent ? parent->Path() : std::string("")) + "\"";
    ReadKey(spec, "name", object->name, provisional);
    const std::string where = Where(*object, spec);

    for (const auto& item : spec.items()) {
      static const char* known[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
      if (std::find(std::begin(known), std::end(known), item.key()) == std::end(known)) {
        problems.push_back(where + ", field \"" + item.key() + "\": unknown object field");
      }
    }
    if (spec.contains("id")) {
      const Json& id = spec["id"];
      if (!id.is_string() && !id.is_number_integer()) {
        problems.push_back(where + ", field \"id\": expected a text or an integer, found " + JsonTypeName(id));
      } else if (!ids.emplace(id.dump(), object).second) {
        problems.push_back(where + ", field \"id\": the id " + id.dump() + " is used twice");
      }
    }
    ReadKey(spec, "tag", object->tag, where);
    if (ReadKey(spec, "layer", object->layer, where) && (object->layer < 0 || object->layer > 31)) {
      problems.push_back(where + ", field \"layer\": expected a layer from 0 to 31, found " +
                         std::to_string(object->layer));
    }
    ReadKey(spec, "active", object->activeSelfFlag, where);
    ReadTransform(spec, *object, where);

    if (spec.contains("components")) {
      if (!spec["components"].is_array()) {
        problems.push_back(where + ", field \"components\": expected a list, found " + JsonTypeName(spec["components"]));
      } else {
        for (const Json& componentSpec : spec["components"]) CreateComponent(componentSpec, *object, where);
      }
    }
    if (spec.contains("children")) {
      if (!spec["children"].is_array()) {
        problems.push_back(where + ", field \"children\": expected a list, found " + JsonTypeName(spec["children"]));
      } else {
        for (const Json& childSpec : spec["children"]) CreateObject(childSpec, object);
      }
    }
    return object;
  }

  void ReadTransform(const Json& spec, GameObject& object, const std::string& where) {
    if (!spec.contains("transform")) return;
    const Json& transform = spec["transform"];
    if (!transform.is_object()) {
      problems.push_back(where + ", field \"transform\": expected an object, found " + JsonTypeName(transform));
      return;
    }
    for (const auto& item : transform.items()) {
      if (item.key() != "position" && item.key() != "rotation" && item.key() != "scale") {
        problems.push_back(where + ", field \"transform." + item.key() + "\": unknown transform field");
      }
    }
    ReadKey(transform, "position", object.transform.localPosition, where);
    // Euler degrees [x, y, z] as designers write them, or an exact quaternion [x, y, z, w].
    if (transform.contains("rotation") && transform["rotation"].is_array() && transform["rotation"].size() == 4) {
      float q[4];
      try {
        ReadNumbers(q, 4, transform["rotation"], "[x, y, z] degrees or a quaternion [x, y, z, w]");
        object.transform.localRotation = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
      } catch (const FieldError& error) {
        problems.push_back(where + ", field \"rotation\": " + error.what());
      }
    } else {
      Vector3 euler{0.0f};
      if (ReadKey(transform, "rotation", euler, where)) object.transform.localRotation = EulerDegrees(euler);
    }
    ReadKey(transform, "scale", object.transform.localScale, where);
  }

  void CreateComponent(const Json& spec, GameObject& object, const std::string& where) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      problems.push_back(where + ", field \"components\": each component needs {\"type\": \"Name\", ...}");
      return;
    }
    const std::string typeName = spec["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      problems.push_back(where + ", component \"" + typeName + "\": unknown component type");
      return;
    }
    if (!type->create) {
      problems.push_back(where + ", component \"" + typeName + "\": an abstract type cannot be created");
      return;
    }
    Component* component = object.AddComponent(type->create());
    pendingComponents.push_back(PendingComponent{component, &spec, where + ", component " + typeName});
  }

  void ReadFields(const PendingComponent& pending) {
    const TypeInfo& type = pending.component->Type();
    for (const auto& item : pending.spec->items()) {
      const std::string& key = item.key();
      if (key == "type") continue;
      const std::string where = pending.where + ", field \"" + key + "\": ";
      if (key == "enabled") {
        if (!item.value().is_boolean()) {
          problems.push_back(where + "expected true or false, found " + JsonTypeName(item.value()));
        } else {
          pending.component->SetEnabled(item.value().get<bool>());
        }
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) {
        problems.push_back(where + "unknown field of " + type.name);
        continue;
      }
      try {
        field->read(*pending.component, item.value(), *this);
      } catch (const FieldError& error) {
        problems.push_back(where + error.what());
      }
    }
  }

  // Values each field could hold but the component cannot use, once the whole file is read.
  void Check(const PendingComponent& pending) {
    CheckReport report;
    for (const auto* check : pending.component->Type().AllChecks()) (*check)(*pending.component, report);
    for (const CheckReport::Entry& problem : report.problems()) {
      problems.push_back(pending.where + ", field \"" + problem.field + "\": " + problem.message);
    }
  }

  std::string label;
  OutsideObjects outside;
  BuiltScene built;
  std::unordered_map<std::string, GameObject*> ids;
  std::vector<PendingComponent> pendingComponents;
  std::vector<std::string> problems;
};

BuiltScene BuildScene(const Json& description, const std::string& label, const OutsideObjects& outside) {
  return SceneBuilder(label, outside).Build(description);
}

BuiltScene LoadSceneFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw SceneLoadError({file.string() + ": cannot be read"});
  std::stringstream text;
  text << stream.rdbuf();
  Json description;
  try {
    description = Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& error) {
    throw SceneLoadError({file.string() + ": not valid JSON: " + error.what()});
  }
  return BuildScene(description, file.string());
}

namespace {

class InstanceIds : public SaveContext {
 public:
  Json IdOf(const GameObject* object) override { return object ? Json(object->GetInstanceID()) : Json(nullptr); }
};

Json Describe(const GameObject& object, SaveContext& context) {
  Json spec{{"id", object.GetInstanceID()},
            {"name", object.name},
            {"tag", object.tag},
            {"layer", object.layer},
            {"active", object.activeSelf()}};
  const Transform& t = object.transform;
  Json position = Json::array({t.localPosition.x, t.localPosition.y, t.localPosition.z});
  const Quaternion& q = t.localRotation;
  spec["transform"] = {{"position", position},
                       {"rotation", Json::array({q.x, q.y, q.z, q.w})},
                       {"scale", Json::array({t.localScale.x, t.localScale.y, t.localScale.z})}};
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (component->IsDestroyRequested()) continue;
    const TypeInfo& type = component->Type();
    Json componentSpec{{"type", type.name}, {"enabled", component->enabled()}};
    for (const FieldInfo* field : type.AllFields()) componentSpec[field->name] = field->write(*component, context);
    components.push_back(std::move(componentSpec));
  }
  spec["components"] = std::move(components);
  Json children = Json::array();
  for (const GameObject* child : object.children()) {
    if (!child->IsDestroyRequested()) children.push_back(Describe(*child, context));
  }
  spec["children"] = std::move(children);
  return spec;
}

}  // namespace

Json DescribeObject(const GameObject& object) {
  InstanceIds context;
  return Describe(object, context);
}

}  // namespace engine
