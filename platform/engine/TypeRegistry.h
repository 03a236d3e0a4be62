#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Value.h"

namespace engine {

class Component;
class GameObject;
using Json = nlohmann::json;

// A field value that does not fit its field: wrong JSON type, unknown method, missing id.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns the ids written in a scene file into the objects of the scene being built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual GameObject* FindObject(const Json& id) = 0;
};

// Writes references as ids (used to copy a template with Instantiate).
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  virtual Json IdOf(const GameObject* object) = 0;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&, SaveContext&)> write;
};

// What a component's load check found wrong with its field values.
class CheckReport {
 public:
  void Problem(std::string field, std::string message) { found.push_back({std::move(field), std::move(message)}); }
  struct Entry {
    std::string field;
    std::string message;
  };
  const std::vector<Entry>& problems() const { return found; }

 private:
  std::vector<Entry> found;
};

// A check of a component's loaded values (see TypeBuilder::Check).
using LoadCheck = std::function<void(const Component&, CheckReport&)>;

struct MethodInfo {
  std::string name;
  ValueKind argument = ValueKind::None;
  std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::optional<std::type_index> base;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  // Whether the type (or a base below Component) has its own Update, LateUpdate, FixedUpdate:
  // the frame loop calls only the components whose type has.
  bool updates = true;
  bool lateUpdates = true;
  bool fixedUpdates = true;

  // Own entries first, then the base chain's.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  const std::vector<const FieldInfo*>& AllFields() const;

  // Every load check of this type and its bases, base first.
  const std::vector<const LoadCheck*>& AllChecks() const;

  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Run once a scene file's fields and references are all read; a problem refuses the file.
  std::vector<LoadCheck> checks;

 private:
  // The base's record and the chain's fields and checks, gathered on first use (registration is
  // over by then): a scene load asks for them for every component it builds.
  const TypeInfo* Base() const;
  mutable const TypeInfo* baseInfo = nullptr;
  mutable std::optional<std::vector<const FieldInfo*>> allFields;
  mutable std::optional<std::vector<const LoadCheck*>> allChecks;
};

// Every component type registers its name, factory, fields and callable methods once,
// in a registration block beside the class.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  TypeInfo& Add(const std::string& name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;

 private:
  // Looked up by a view of the name as written, without copying it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>, NameHash, std::equal_to<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Reads and writes one field type from and to JSON. Specialised per supported type.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    info.base = std::type_index(typeid(Base));
    return *this;
  }

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member) {
    info.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& json, LoadContext& context) {
          FieldCodec<F>::Read(static_cast<T&>(c).*member, json, context);
        },
        [member](const Component& c, SaveContext& context) {
          return FieldCodec<F>::Write(static_cast<const T&>(c).*member, context);
        }});
    return *this;
  }

  // A check of the loaded values that the field types alone cannot make (a negative magazine,
  // a template without the parts it needs): `check(component, report)` names each problem's
  // field, and the scene file is refused with the file, object and field named.
  template <class F>
  TypeBuilder& Check(F check) {
    info.checks.push_back([check](const Component& c, CheckReport& report) { check(static_cast<const T&>(c), report); });
    return *this;
  }

  template <class R>
  TypeBuilder& Method(const char* name, R (T::*method)()) {
    info.methods.push_back(MethodInfo{
        name, ValueKind::None, [method](Component& c, const Value&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  template <class R, class A>
  TypeBuilder& Method(const char* name, R (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info.methods.push_back(MethodInfo{name, KindFor<Arg>(), [method](Component& c, const Value& value) {
                                        (static_cast<T&>(c).*method)(std::get<Arg>(value));
                                      }});
    return *this;
  }

 private:
  template <class Arg>
  static constexpr ValueKind KindFor() {
    if constexpr (std::is_same_v<Arg, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<Arg, bool>) return ValueKind::Bool;
    else {
      static_assert(std::is_same_v<Arg, std::string>, "methods take no argument, or an int, float, bool or text");
      return ValueKind::Text;
    }
  }

  TypeInfo& info;
};

// Registration block: `const engine::Registration<Foo> registration("Foo", [](auto& type) {...});`
template <class T>
struct Registration {
  Registration(const char* name, const std::function<void(TypeBuilder<T>&)>& describe) {
    TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
    if constexpr (!std::is_abstract_v<T>) {
      info.create = [&info] {
        T* made = new T();
        made->typeInfo = &info;
        return std::unique_ptr<Component>(made);
      };
    }
    // A call named through T that resolves to Component's own is the empty default.
    info.updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info.fixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    TypeBuilder<T> builder(info);
    if (describe) describe(builder);
  }
};

}  // namespace engine
