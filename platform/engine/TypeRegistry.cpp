/*
 * Holds the record of each registered component type and answers lookups by name or C++ type.
 * Registration fills the records through Add; after that, TypeInfo walks from a type to its bases
 * to find fields, methods and load checks, keeping the gathered lists. Those lists point into the
 * records' own vectors, so nothing may be registered on a type once they are built.
 */
#include "platform/engine/TypeRegistry.h"

namespace engine {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "no argument";
    case ValueKind::Int: return "an integer";
    case ValueKind::Float: return "a number";
    case ValueKind::Bool: return "true or false";
    case ValueKind::Text: return "a text";
  }
  return "?";
}

TypeRegistry& TypeRegistry::Get() {
  // Built on the first call, so registration blocks can use it during static initialization,
  // whichever source file runs first.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  byName[name] = std::move(info);
  // byName owns the record and byType only points to it; being on the heap, the record stays put
  // when either map grows.
  byType[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeInfo::Base() const {
  // A base that is not registered leaves this null, which ends the chain there.
  if (!baseInfo && base) baseInfo = TypeRegistry::Get().Find(*base);
  return baseInfo;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo* field : AllFields()) {
    if (field->name == fieldName) return field;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  // The walk starts at the type itself, so its own method hides a base's method of the same name.
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& method : t->methods) {
      if (method.name == methodName) return &method;
    }
  }
  return nullptr;
}

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
  if (!allFields) {
    allFields.emplace();
    for (const TypeInfo* t = this; t; t = t->Base()) {
      for (const auto& field : t->fields) allFields->push_back(&field);
    }
  }
  return *allFields;
}

const std::vector<const LoadCheck*>& TypeInfo::AllChecks() const {
  if (!allChecks) {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front turns the walk around: for C derived from B derived from A, the chain
    // becomes A, B, C.
    for (const TypeInfo* t = this; t; t = t->Base()) chain.insert(chain.begin(), t);
    allChecks.emplace();
    for (const TypeInfo* t : chain) {
      for (const auto& check : t->checks) allChecks->push_back(&check);
    }
  }
  return *allChecks;
}

}  // namespace engine
