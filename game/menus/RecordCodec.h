#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

// Reads and writes a plain record (not a component) as a JSON object of its fields, e.g.
// {"weaponCost": 900, "upgradeCost": [150, 250, 350, 450, 600]}. A field left out keeps the
// record's own value; a key the record does not have, or a value of the wrong type, is a
// FieldError naming the key, so the scene loader reports file, object and field.
template <class Record>
class RecordCodec {
 public:
  template <class F>
  RecordCodec& Field(const char* name, F Record::*member) {
    fields.push_back(Entry{
        name,
        [member](Record& record, const engine::Json& json, engine::LoadContext& context) {
          engine::FieldCodec<F>::Read(record.*member, json, context);
        },
        [member](const Record& record, engine::SaveContext& context) {
          return engine::FieldCodec<F>::Write(record.*member, context);
        }});
    return *this;
  }

  void Read(Record& record, const engine::Json& json, engine::LoadContext& context) const {
    if (!json.is_object()) engine::ThrowExpected("an object of fields", json);
    for (const auto& [key, value] : json.items()) {
      const Entry* entry = Find(key);
      if (!entry) throw engine::FieldError("unknown field \"" + key + "\"");
      try {
        entry->read(record, value, context);
      } catch (const engine::FieldError& error) {
        throw engine::FieldError("field \"" + key + "\": " + error.what());
      }
    }
  }

  engine::Json Write(const Record& record, engine::SaveContext& context) const {
    engine::Json json = engine::Json::object();
    for (const Entry& entry : fields) json[entry.name] = entry.write(record, context);
    return json;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(Record&, const engine::Json&, engine::LoadContext&)> read;
    std::function<engine::Json(const Record&, engine::SaveContext&)> write;
  };

  const Entry* Find(const std::string& name) const {
    for (const Entry& entry : fields) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  std::vector<Entry> fields;
};
