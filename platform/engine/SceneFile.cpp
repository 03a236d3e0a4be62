/*
 * Turns scene JSON into game objects and describes live objects as JSON again. SceneBuilder works
 * in phases: it creates the objects, expanding prefabs as it meets them, and queues their
 * components; then it reads the queued fields, then the overrides, and last runs the components'
 * checks. Because fields wait until the objects exist, a reference may point to an object further
 * on in the file. Problems are collected rather than thrown one by one, and BuildScene throws them
 * together as a SceneLoadError. DescribeObject goes the other way, with instance ids in place of
 * the file's ids.
 */
#include "platform/engine/SceneFile.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/FileText.h"
#include "platform/engine/ParsedJson.h"

namespace engine {

// The message is the first problem and a count of the rest: three problems give the first one and
// " (and 2 more problems)". The base class is initialised before `problemList`, so the list is
// still whole when the message is made from it and is moved from afterwards.
SceneLoadError::SceneLoadError(std::vector<std::string> problems)
    : std::runtime_error(problems.empty() ? "scene load error"
                                          : problems.front() + (problems.size() > 1
                                                                    ? " (and " + std::to_string(problems.size() - 1) +
                                                                          " more problems)"
                                                                    : "")),
      problemList(std::move(problems)) {}

// Good for one Build: the objects, scopes and problems gather in its members, and success moves
// the scene out. The queues hold pointers into the JSON passed to Build, which must therefore stay
// alive until it returns.
class SceneBuilder : public LoadContext {
 public:
  // Unless `describing`, the words that place a problem (file, object path, component) are left
  // out: a scene of thousands of objects would spend much of its build on them.
  SceneBuilder(std::string label, OutsideObjects outside, std::filesystem::path prefabFolder, bool describing)
      : outside(std::move(outside)), prefabFolder(std::move(prefabFolder)), describing(describing) {
    root = NewScope(std::move(label));
  }

  // The scene, or nothing when it has problems.
  std::optional<BuiltScene> Build(const Json& description) {
    const auto objects = description.is_object() ? description.find("objects") : description.end();
    if (!description.is_object() || objects == description.end() || !objects->is_array()) {
      problems.push_back(root->label + ": expected {\"objects\": [...]} at the top");
      return std::nullopt;
    }
    for (const auto& key : description.items()) {
      // An unknown key does not stop the build, so the problems further down are found in the same
      // pass.
      if (key.key() != "objects") problems.push_back(root->label + ": unknown top-level key \"" + key.key() + "\"");
    }
    for (const Json& spec : *objects) {
      // A null object has already left its problem in the list, so nothing is reported here.
      if (GameObject* object = CreateObject(spec, nullptr, *root)) built.roots.push_back(object);
    }
    // A prefab's own values first, then what each instance overrides.
    for (const PendingComponent& pending : pendingComponents) ReadFields(pending);
    // Overrides apply in the order they were queued, and an inner instance queues its own before
    // the instance around it does. If prefab A places B with a speed of 2 and the scene overrides
    // that same field with 3, the 3 is read last and stays.
    for (const PendingComponent& pending : pendingOverrides) ReadFields(pending);
    if (problems.empty()) {
      // Checks wait for a build without problems, since a field that failed to read would still
      // hold its old value and could cause a second, misleading report. Each component is checked
      // once, with its overrides already applied.
      for (const PendingComponent& pending : pendingComponents) Check(pending);
    }
    if (!problems.empty()) return std::nullopt;
    // `built` is a member, so it has to be moved explicitly; the builder is spent after this.
    return std::move(built);
  }

  const std::vector<std::string>& Problems() const { return problems; }

  // Ids are the file's own; "instance/inner" names an object inside a prefab instance.
  GameObject* FindObject(const Json& id) override { return Resolve(*reading, id, reading == root); }

 private:
  // The ids of the scene file or of one prefab instance: references inside a prefab resolve
  // among its own objects, so each instance points at its own copies.
  struct Scope {
    std::string label;
    // Keyed as Key writes an id: the text id 7 has its quotes in the key, the integer 7 has none.
    std::unordered_map<std::string, GameObject*> ids;
    // The scopes of the prefab instances placed here, by instance id; Resolve steps through them
    // for "instance/inner". An instance without an id is not in the map and cannot be reached this
    // way.
    std::unordered_map<std::string, Scope*> instances;
  };

  // A component already on its object whose JSON values are still to be read. The same struct
  // serves for a component's own entry and for an override of it.
  struct PendingComponent {
    Component* component;
    // Points into the scene's or a prefab's parsed JSON and owns nothing.
    const Json* spec;
    // Empty unless the builder is describing problems.
    std::string where;
    // Where references in `spec` are looked up: the scope that holds the component for its own
    // values, the scope that places the instance for an override.
    Scope* scope;
  };

  Scope* NewScope(std::string label) {
    // Each scope has its own allocation, so pointers to it stay good while the list grows.
    scopes.push_back(std::make_unique<Scope>());
    scopes.back()->label = std::move(label);
    return scopes.back().get();
  }

  // Ids 7 and "7" are different ids: an id's key is the id as JSON writes it.
  static std::string Key(const Json& id) { return id.is_string() ? TextKey(id.get_ref<const std::string&>()) : id.dump(); }

  // A text id as JSON writes it: plain ASCII with nothing to escape is just put in quotes, without
  // the writer (a scene registers and resolves thousands of ids).
  static std::string TextKey(const std::string& text) {
    // The cast to unsigned char matters: bytes of 0x80 and above would be negative in a signed
    // char, and the test for ASCII would let them pass.
    const auto plain = [](unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; };
    // Both ways must give the same key for the same text, or an id registered one way would be
    // missed the other way. The text soldier becomes "soldier" with its quotes; one holding a
    // quote or a line break goes through the writer to be escaped.
    if (!std::all_of(text.begin(), text.end(), plain)) return Json(text).dump();
    std::string key;
    key.reserve(text.size() + 2);
    key += '"';
    key += text;
    key += '"';
    return key;
  }

  // An id written as a text where JSON allows only texts (an object key, a part of
  // "instance/inner"): the text id, else the integer id it spells.
  template <class Map>
  static auto FindWritten(const Map& map, const std::string& written) {
    // The written text 7 is tried first as the text id "7", quotes included, and then bare as the
    // integer id 7. When a scope has both, the text id wins.
    auto it = map.find(TextKey(written));
    return it != map.end() ? it : map.find(written);
  }

  // Looks for the id itself first, so an id that contains a slash is found before it is taken for
  // a path. Otherwise the part before the first slash names an instance and the rest is resolved
  // inside it: "base/gun/barrel" goes to instance base, then gun, then the id barrel. Gives null
  // when nothing matches.
  GameObject* Resolve(const Scope& scope, const Json& id, bool mayLookOutside) const {
    if (auto it = scope.ids.find(Key(id)); it != scope.ids.end()) return it->second;
    if (id.is_string()) {
      const std::string text = id.get<std::string>();
      if (const size_t slash = text.find('/'); slash != std::string::npos) {
        if (auto it = FindWritten(scope.instances, text.substr(0, slash)); it != scope.instances.end()) {
          const std::string rest = text.substr(slash + 1);
          // Inner scopes may not look outside, so a path that fails inside its instance is not
          // passed on cut short.
          if (GameObject* found = Resolve(*it->second, Json(rest), false)) return found;
          // The recursive call treats `rest` as a text id, so "s1/7" would miss the integer id 7
          // inside s1; this second lookup finds it.
          if (auto inner = FindWritten(it->second->ids, rest); inner != it->second->ids.end()) return inner->second;
        }
      }
    }
    // `outside` may be empty, as it is for scenes built from a file; the id is then simply not
    // found.
    return mayLookOutside && outside ? outside(id) : nullptr;
  }

  // The words placing a problem, put together only when problems are described.
  template <class Words>
  std::string Place(Words words) const {
    // Takes a callable rather than a finished string, so that a build that is not describing does
    // not even join the words.
    return describing ? words() : std::string();
  }

  std::string Where(const GameObject& object, const Json& spec, const Scope& scope) const {
    std::string where = scope.label + ": object \"" + object.Path() + "\"";
    if (const auto id = spec.find("id"); id != spec.end()) where += " (id " + id->dump() + ")";
    return where;
  }

  // The value under a key of an object, or null.
  static const Json* Member(const Json& spec, std::string_view key) {
    const auto it = spec.find(key);
    return it == spec.end() ? nullptr : &*it;
  }

  // The keys an object entry, a prefab instance or an override may have, found in one pass
  // over the entry; `others` counts the rest (unknown keys, or an override's components).
  struct EntryKeys {
    // These point into the entry. Null means that the key is absent; a key whose value is JSON
    // null still has a pointer here and goes to the reader of that value.
    const Json* id = nullptr;
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* prefab = nullptr;
    const Json* overrides = nullptr;
    size_t others = 0;
  };

  // The entry must be a JSON object, which callers test first. Each key either sets its pointer or
  // adds to `others`: {"id": 1, "colour": 2} sets `id` and leaves `others` at 1. Callers look for
  // the offending name in a second pass, made just when the counts or a misplaced key call for it.
  static EntryKeys KeysOf(const Json& spec) {
    static constexpr std::pair<std::string_view, const Json* EntryKeys::*> slots[] = {
        {"id", &EntryKeys::id},
        {"name", &EntryKeys::name},
        {"tag", &EntryKeys::tag},
        {"layer", &EntryKeys::layer},
        {"active", &EntryKeys::active},
        {"transform", &EntryKeys::transform},
        {"components", &EntryKeys::components},
        {"children", &EntryKeys::children},
        {"prefab", &EntryKeys::prefab},
        {"overrides", &EntryKeys::overrides}};
    EntryKeys keys;
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      const std::string_view key = it.key();
      const auto slot = std::find_if(std::begin(slots), std::end(slots), [&](const auto& s) { return s.first == key; });
      if (slot == std::end(slots)) {
        ++keys.others;
      } else {
        // The slot holds a pointer to a member of EntryKeys, so this sets the field that belongs
        // to the key.
        keys.*(slot->second) = &*it;
      }
    }
    return keys;
  }

  // The value of a key (null when the entry has none).
  template <class T>
  bool ReadValue(const Json* value, const char* key, T& out, const std::string& where) {
    // False stands both for an absent key and for a value that was refused, but just the second
    // adds a problem. Callers may use `out` as a newly read value when the result is true.
    if (!value) return false;
    NoOutside context;
    try {
      FieldCodec<T>::Read(out, *value, context);
      return true;
    } catch (const FieldError& error) {
      problems.push_back(where + ", field \"" + key + "\": " + error.what());
      return false;
    }
  }

  // Codecs need a context, but an object's own keys are read while objects are still being
  // created, when ids are not all registered. This one finds no object at all.
  struct NoOutside : LoadContext {
    GameObject* FindObject(const Json&) override { return nullptr; }
  };

  // Creates one object and, depth first, what hangs below it. Null means that the entry could not
  // become an object and that a problem has been recorded; other mistakes are recorded and the
  // object is still returned, so that its children are looked at too.
  GameObject* CreateObject(const Json& spec, GameObject* parent, Scope& scope) {
    if (!spec.is_object()) {
      problems.push_back(scope.label + ": an object entry under \"" + (parent ? parent->Path() : std::string("objects")) +
                         "\" is " + JsonTypeName(spec) + ", expected an object");
      return nullptr;
    }
    const EntryKeys keys = KeysOf(spec);
    // An instance leaves here before anything is made, because its object comes from the prefab's
    // root entry.
    if (keys.prefab) return CreateInstance(spec, keys, parent, scope);
    auto owned = std::make_unique<GameObject>("GameObject");
    GameObject* object = owned.get();
    // `built` owns the object from here on, and the parent, child and scope links are plain
    // pointers to it. A parent is stored before its children.
    built.objects.push_back(std::move(owned));
    if (parent) {
      object->parentObject = parent;
      parent->childObjects.push_back(object);
    }
    const std::string provisional = Place([&] {
      return scope.label + ": an object under \"" + (parent ? parent->Path() : std::string("")) + "\"";
    });
    // The name is read first, under a provisional place, because later problems are placed by the
    // object's path.
    ReadValue(keys.name, "name", object->name, provisional);
    const std::string where = Place([&] { return Where(*object, spec, scope); });

    // `overrides` is known to KeysOf but belongs to instances alone, so it does not count in
    // `others` and needs its own test.
    if (keys.others > 0 || keys.overrides) {
      for (const auto& item : spec.items()) {
        static constexpr std::string_view known[] = {"id",     "name",      "tag",        "layer",
                                                     "active", "transform", "components", "children"};
        if (std::find(std::begin(known), std::end(known), item.key()) == std::end(known)) {
          problems.push_back(where + ", field \"" + item.key() + "\": unknown object field");
        }
      }
    }
    Register(keys.id, *object, scope, where);
    ReadObjectKeys(keys, *object, where);

    if (const Json* components = keys.components) {
      if (!components->is_array()) {
        problems.push_back(where + ", field \"components\": expected a list, found " + JsonTypeName(*components));
      } else {
        for (const Json& componentSpec : *components) CreateComponent(componentSpec, *object, where, scope);
      }
    }
    CreateChildren(keys.children, *object, where, scope);
    return object;
  }

  // True just when the object is now listed under its id. An entry without an id is no problem; it
  // merely cannot be referred to.
  bool Register(const Json* found, GameObject& object, Scope& scope, const std::string& where) {
    if (!found) return false;
    const Json& id = *found;
    if (!id.is_string() && !id.is_number_integer()) {
      problems.push_back(where + ", field \"id\": expected a text or an integer, found " + JsonTypeName(id));
      return false;
    }
    // emplace leaves the first holder of an id in place, and the second is reported.
    if (!scope.ids.emplace(Key(id), &object).second) {
      problems.push_back(where + ", field \"id\": the id " + id.dump() + " is used twice");
      return false;
    }
    return true;
  }

  // Tag, layer, active flag and transform: an object's own, or an instance's over its prefab's.
  void ReadObjectKeys(const EntryKeys& keys, GameObject& object, const std::string& where) {
    ReadValue(keys.tag, "tag", object.tag, where);
    // The range is tested just after a successful read, so a layer of the wrong type is reported
    // once, not twice. Layers 0 and 31 are both accepted.
    if (ReadValue(keys.layer, "layer", object.layer, where) && (object.layer < 0 || object.layer > 31)) {
      problems.push_back(where + ", field \"layer\": expected a layer from 0 to 31, found " +
                         std::to_string(object.layer));
    }
    ReadValue(keys.active, "active", object.activeSelfFlag, where);
    ReadTransform(keys.transform, object, where);
  }

  void CreateChildren(const Json* children, GameObject& object, const std::string& where, Scope& scope) {
    if (!children) return;
    if (!children->is_array()) {
      problems.push_back(where + ", field \"children\": expected a list, found " + JsonTypeName(*children));
      return;
    }
    for (const Json& childSpec : *children) CreateObject(childSpec, &object, scope);
  }

  // {"prefab": "soldier", "id": "s1", "name", "tag", "layer", "active", "transform",
  //  "overrides": {"<id inside the prefab>": {"<Component>": {"field": value}, "active": false}},
  //  (an id inside an instance the prefab places as "<instance id>/<id>"),
  //  "children": [...]}: the prefab file's one root object, built afresh for this instance. The
  // instance's keys replace the root's; override values and extra children are read among the
  // ids of the file that places the instance.
  GameObject* CreateInstance(const Json& spec, const EntryKeys& keys, GameObject* parent, Scope& scope) {
    const Json* id = keys.id;
    const std::string where = Place([&] {
      return scope.label + ": prefab instance" + (id ? " " + id->dump() : "") +
             (parent ? " under \"" + parent->Path() + "\"" : "");
    });
    // `components` is a known key that an instance may not have: it changes components through
    // `overrides`. Hence the test beside `others`.
    if (keys.others > 0 || keys.components) {
      for (const auto& item : spec.items()) {
        static constexpr std::string_view known[] = {"prefab", "id",        "name",      "tag",     "layer",
                                                     "active", "transform", "overrides", "children"};
        if (std::find(std::begin(known), std::end(known), item.key()) == std::end(known)) {
          problems.push_back(where + ", field \"" + item.key() + "\": unknown prefab instance field");
        }
      }
    }
    const Json& prefabName = *keys.prefab;
    const Json* prefab = LoadPrefab(prefabName, where);
    if (!prefab) return nullptr;
    // LoadPrefab gives null for a name that is not a text, so taking the string here cannot throw.
    // The reference points into the JSON, which also keeps the views in `instancing` valid.
    const std::string& name = prefabName.get_ref<const std::string&>();
    Scope& inner = *NewScope(Place([&] {
      return where + " of prefab \"" + name + "\" (" + (prefabFolder / (name + ".json")).string() + ")";
    }));
    // The name is on the stack just while the prefab's own entries are built, which is how
    // LoadPrefab notices a cycle: with a placing b and b placing a, the stack is a, b when a is
    // asked for again. It is off before the instance's extra children are made, so these may use
    // the same prefab.
    instancing.push_back(name);
    // LoadPrefab has made sure that there is exactly one root entry. That entry may itself be an
    // instance of another prefab.
    GameObject* object = CreateObject((*prefab)["objects"][0], parent, inner);
    instancing.pop_back();
    if (!object) return nullptr;

    ReadValue(keys.name, "name", object->name, where);
    const std::string at = Place([&] { return where + " of prefab \"" + name + "\", object \"" + object->Path() + "\""; });
    // The root object can be listed twice: under the prefab's id in `inner` and under the
    // instance's id in `scope`. The instance's scope becomes reachable for paths just when its id
    // was accepted, so a duplicate id does not redirect them.
    if (Register(id, *object, scope, at)) scope.instances.emplace(Key(*id), &inner);
    // The prefab's values are already in the object, so keys the instance leaves out keep them.
    // Overrides come after this and win where both set the same key of the root.
    ReadObjectKeys(keys, *object, at);
    if (keys.overrides) ApplyOverrides(*keys.overrides, inner, scope, at);
    CreateChildren(keys.children, *object, at, scope);
    return object;
  }

  const Json* LoadPrefab(const Json& nameJson, const std::string& where) {
    // A prefab is named, never a path: nothing outside the prefab folder is read.
    const auto usable = [](const std::string& n) {
      return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
      });
    };
    // The type is tested first because get would throw on a value that is not a text.
    if (!nameJson.is_string() || !usable(nameJson.get<std::string>())) {
      problems.push_back(where + ", field \"prefab\": expected a prefab name (letters, digits, '_' and '-'), found " +
                         nameJson.dump());
      return nullptr;
    }
    const std::string name = nameJson.get<std::string>();
    if (std::find(instancing.begin(), instancing.end(), name) != instancing.end()) {
      problems.push_back(where + ", field \"prefab\": prefab \"" + name + "\" contains itself");
      return nullptr;
    }
    if (prefabFolder.empty()) {
      problems.push_back(where + ", field \"prefab\": no prefab folder for \"" + name + "\" here");
      return nullptr;
    }
    // One attempt for each name in a build, kept whether it worked or not: a prefab placed a
    // hundred times is read from disk once.
    auto [entry, fresh] = prefabs.try_emplace(name);
    if (fresh) {
      const std::filesystem::path file = prefabFolder / (name + ".json");
      std::optional<std::string> text = ReadFileText(file);
      if (!text) {
        entry->second.error = file.string() + ": cannot be read (no prefab named \"" + name + "\")";
      } else {
        try {
          // The shared pointer stays in `prefabs` until the builder goes, which keeps alive the
          // entries that queued components point to.
          entry->second.description = ParsedJson(file.string(), std::move(*text));
          const Json& d = *entry->second.description;
          // The order of the tests matters: indexing a const Json by a missing key is undefined,
          // so contains comes before the first use of "objects".
          if (!d.is_object() || d.size() != 1 || !d.contains("objects") || !d["objects"].is_array() ||
              d["objects"].size() != 1) {
            entry->second.error = file.string() + ": expected {\"objects\": [one root object]}";
          }
        } catch (const Json::parse_error& error) {
          entry->second.error = file.string() + ": not valid JSON: " + error.what();
        }
      }
    }
    if (!entry->second.error.empty()) {
      // The kept error is reported at each place that uses the prefab, with that place's own
      // words.
      problems.push_back(where + ": " + entry->second.error);
      return nullptr;
    }
    return entry->second.description.get();
  }

  // Object keys are applied at once, while component values join `pendingOverrides` because they
  // may refer to objects not made yet. A bad entry is reported and skipped, and the others are
  // still applied.
  void ApplyOverrides(const Json& overrides, Scope& inner, Scope& outer, const std::string& where) {
    if (!overrides.is_object()) {
      problems.push_back(where + ", field \"overrides\": expected {\"<id inside the prefab>\": {...}}, found " +
                         JsonTypeName(overrides));
      return;
    }
    for (const auto& entry : overrides.items()) {
      const std::string at = Place([&] { return where + ", override of \"" + entry.key() + "\""; });
      // An id of the prefab, or a path into an instance it places ("weapons/sniperRifle").
      GameObject* target = Resolve(inner, Json(entry.key()), false);
      if (!target) {
        problems.push_back(at + ": the prefab has no object with that id");
        continue;
      }
      GameObject& object = *target;
      if (!entry.value().is_object()) {
        problems.push_back(at + ": expected {\"<Component>\": {...}}, found " + JsonTypeName(entry.value()));
        continue;
      }
      ReadObjectKeys(KeysOf(entry.value()), object, at);
      for (const auto& item : entry.value().items()) {
        // Keys other than these four are taken as component types, so "name" or "children" in an
        // override is looked up as a component and reported when the object has none.
        static constexpr std::string_view objectKeys[] = {"tag", "layer", "active", "transform"};
        if (std::find(std::begin(objectKeys), std::end(objectKeys), item.key()) != std::end(objectKeys)) continue;
        Component* component = nullptr;
        // The first component of the type is the one overridden; a second one of the same type on
        // the object cannot be reached.
        for (const auto& c : object.components()) {
          if (c->Type().name == item.key()) {
            component = c.get();
            break;
          }
        }
        if (!component) {
          problems.push_back(at + ", component \"" + item.key() + "\": the object \"" + object.Path() + "\" has none");
        } else if (!item.value().is_object()) {
          problems.push_back(at + ", component " + item.key() + ": expected {\"field\": value}, found " +
                             JsonTypeName(item.value()));
        } else {
          pendingOverrides.push_back(PendingComponent{
              component, &item.value(), Place([&] { return at + ", component " + item.key(); }), &outer});
        }
      }
    }
  }

  // Parts that are left out keep what the object has: the defaults for a new object, the prefab's
  // values for an instance or an override.
  void ReadTransform(const Json* found, GameObject& object, const std::string& where) {
    if (!found) return;
    const Json& transform = *found;
    if (!transform.is_object()) {
      problems.push_back(where + ", field \"transform\": expected an object, found " + JsonTypeName(transform));
      return;
    }
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    for (auto it = transform.begin(); it != transform.end(); ++it) {
      const std::string_view key = it.key();
      if (key == "position") {
        position = &*it;
      } else if (key == "rotation") {
        rotation = &*it;
      } else if (key == "scale") {
        scale = &*it;
      } else {
        problems.push_back(where + ", field \"transform." + it.key() + "\": unknown transform field");
      }
    }
    ReadValue(position, "position", object.transform.localPosition, where);
    // Euler degrees [x, y, z] as designers write them, or an exact quaternion [x, y, z, w].
    if (rotation && rotation->is_array() && rotation->size() == 4) {
      float q[4];
      try {
        ReadNumbers(q, 4, *rotation, "[x, y, z] degrees or a quaternion [x, y, z, w]");
        // The file has w last and the constructor takes it first, so [0, 0, 0, 1] is no rotation.
        // Normalising makes up for digits rounded in the file.
        object.transform.localRotation = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
      } catch (const FieldError& error) {
        problems.push_back(where + ", field \"rotation\": " + error.what());
      }
    } else {
      // Whatever is not a list of four comes here, so a list of the wrong length gets the Vector3
      // reader's error. The angles go through a local value, and the object's rotation changes
      // just when they were read.
      Vector3 euler{0.0f};
      if (ReadValue(rotation, "rotation", euler, where)) object.transform.localRotation = EulerDegrees(euler);
    }
    ReadValue(scale, "scale", object.transform.localScale, where);
  }

  // Puts the component on its object with its default values and queues its entry for ReadFields.
  // Creating it now lets an override find it by type before any of its fields are read.
  void CreateComponent(const Json& spec, GameObject& object, const std::string& where, Scope& scope) {
    const Json* typeJson = spec.is_object() ? Member(spec, "type") : nullptr;
    if (!typeJson || !typeJson->is_string()) {
      problems.push_back(where + ", field \"components\": each component needs {\"type\": \"Name\", ...}");
      return;
    }
    const std::string& typeName = typeJson->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      problems.push_back(where + ", component \"" + typeName + "\": unknown component type");
      return;
    }
    // An abstract type is registered without a create function.
    if (!type->create) {
      problems.push_back(where + ", component \"" + typeName + "\": an abstract type cannot be created");
      return;
    }
    Component* component = object.AddComponent(type->create());
    pendingComponents.push_back(
        PendingComponent{component, &spec, Place([&] { return where + ", component " + typeName; }), &scope});
  }

  void ReadFields(const PendingComponent& pending) {
    // FindObject resolves in this scope while the fields below are read, which is why `this` can
    // serve as their context.
    reading = pending.scope;
    const TypeInfo& type = pending.component->Type();
    for (const auto& item : pending.spec->items()) {
      const std::string& key = item.key();
      if (std::string_view(key) == "type") continue;
      // Put together only for a problem: a scene holds thousands of fields.
      const auto where = [&] { return pending.where + ", field \"" + key + "\": "; };
      // `enabled` is set through the component and not looked up among the type's registered
      // fields.
      if (std::string_view(key) == "enabled") {
        if (!item.value().is_boolean()) {
          problems.push_back(where() + "expected true or false, found " + JsonTypeName(item.value()));
        } else {
          pending.component->SetEnabled(item.value().get<bool>());
        }
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) {
        problems.push_back(where() + "unknown field of " + type.name);
        continue;
      }
      try {
        field->read(*pending.component, item.value(), *this);
      } catch (const FieldError& error) {
        // Caught for each field, so one bad value does not hide the problems in the rest of the
        // entry.
        problems.push_back(where() + error.what());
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

  // The outcome of loading one prefab file. A text in `error` means it cannot be used, even when
  // `description` is set, as with valid JSON of the wrong shape.
  struct Prefab {
    std::shared_ptr<const Json> description;
    std::string error;
  };

  OutsideObjects outside;
  std::filesystem::path prefabFolder;
  const bool describing;
  std::vector<std::unique_ptr<Scope>> scopes;
  Scope* root = nullptr;
  // Null until ReadFields sets it, and FindObject dereferences it, so references can be resolved
  // during field reading but not while objects are being created.
  Scope* reading = nullptr;
  std::unordered_map<std::string, Prefab> prefabs;
  std::vector<std::string_view> instancing;  // prefabs being built, outermost first
  BuiltScene built;
  std::vector<PendingComponent> pendingComponents;
  std::vector<PendingComponent> pendingOverrides;
  std::vector<std::string> problems;
};

BuiltScene BuildScene(const Json& description, const std::string& label, const OutsideObjects& outside,
                      const std::filesystem::path& prefabFolder) {
  // Almost every scene has no problem: it is built once without placing problems in words, and
  // only a scene with problems is built again to describe them.
  if (std::optional<BuiltScene> scene = SceneBuilder(label, outside, prefabFolder, false).Build(description)) {
    return std::move(*scene);
  }
  SceneBuilder describing(label, outside, prefabFolder, true);
  // The second builder reads the prefab files anew, so it can succeed where the first failed if a
  // file changed in between; its scene is then used.
  if (std::optional<BuiltScene> scene = describing.Build(description)) return std::move(*scene);
  throw SceneLoadError(describing.Problems());
}

// Goes up from the scene's own folder and across: content/scenes/level1.json gives
// content/prefabs.
std::filesystem::path PrefabFolderFor(const std::filesystem::path& sceneFile) {
  return sceneFile.parent_path().parent_path() / "prefabs";
}

// The text comes from the caller, and `file` is not opened here: it labels the problems,
// identifies the kept parse and leads to the prefab folder.
BuiltScene BuildSceneFileText(const std::filesystem::path& file, std::string text) {
  std::shared_ptr<const Json> description;
  try {
    description = ParsedJson(file.string(), std::move(text));
  } catch (const Json::parse_error& error) {
    // Broken JSON leaves as the same type as other scene problems, so callers have one exception
    // to handle.
    throw SceneLoadError({file.string() + ": not valid JSON: " + error.what()});
  }
  // `description` holds the parse until the build is over. With no outside lookup, references must
  // resolve within the scene itself.
  return BuildScene(*description, file.string(), {}, PrefabFolderFor(file));
}

BuiltScene LoadSceneFile(const std::filesystem::path& file) {
  std::optional<std::string> text = ReadFileText(file);
  if (!text) throw SceneLoadError({file.string() + ": cannot be read"});
  return BuildSceneFileText(file, std::move(*text));
}

namespace {

// Writes a reference as the target's instance id, the same number Describe puts in that object's
// "id", so the two match when the JSON is built again.
class InstanceIds : public SaveContext {
 public:
  Json IdOf(const GameObject* object) override { return object ? Json(object->GetInstanceID()) : Json(nullptr); }
};

// Writes an object and its subtree in the form CreateObject reads. An object that came from a
// prefab is written out in full like any other, with no mention of the prefab.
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
    // Components and children waiting to be destroyed are left out, or they would come back when
    // the JSON is built. The object that was asked for is not tested itself.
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
