/*
 * Keeps the process-wide table of registered types, owned in one list and indexed both by name and
 * by exact C++ type. Add and the lookups reach it through State(), which registers the engine's
 * types on first use. Entries are not removed or moved, so the pointers and references handed out
 * stay good as long as the table does.
 */
#include "engine/assets/type_registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>


namespace eng {

namespace {
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  // std::less<> lets Find search with a string_view without building a std::string.
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
  bool engineTypesAdded = false;
};

Registry& Raw() {
  static Registry r;
  return r;
}

// A flag rather than a static initialiser: registering the engine types re-enters the registry.
Registry& State() {
  auto& r = Raw();
  if (!r.engineTypesAdded) {
    // Set before the call: registrations go through Add, which calls State() again, and with the
    // flag still false that would recurse without end.
    r.engineTypesAdded = true;
    RegisterEngineTypes();
  }
  return r;
}
}  // namespace

const char* TypeKindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::Component: return "component";
    case TypeKind::Asset: return "asset";
    case TypeKind::Record: return "record";
  }
  return "type";
}

const char* TypeKindPhrase(TypeKind kind) {
  switch (kind) {
    case TypeKind::Component: return "a component type";
    case TypeKind::Asset: return "an asset type";
    case TypeKind::Record: return "a record type";
  }
  return "a type";
}

const FieldList& TypeRegistry::NoFields() {
  static const FieldList none;
  return none;
}

const OperationList& TypeRegistry::NoOperations() {
  static const OperationList none;
  return none;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  auto& r = State();
  auto byName = r.byName.find(info->Name());
  auto byType = r.byType.find(info->CppType());
  // Only a repeat with the same name, type and kind gets the existing entry back; the new info is
  // dropped. The checks that throw come before any insertion, so a refused type leaves the table
  // unchanged.
  if (byName != r.byName.end() && byType != r.byType.end() && byName->second == byType->second &&
      byName->second->Kind() == info->Kind())
    return *byName->second;
  if (info->Name().empty()) throw std::logic_error("a type cannot be registered without a name");
  if (byName != r.byName.end())
    throw std::logic_error("the type name \"" + info->Name() + "\" is already registered for another type");
  if (byType != r.byType.end())
    throw std::logic_error("the type " + info->Name() + " is already registered as \"" + byType->second->Name() + "\"");
  const TypeInfo* raw = info.get();
  r.types.push_back(std::move(info));
  r.byName.emplace(raw->Name(), raw);
  r.byType.emplace(raw->CppType(), raw);
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = State();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = State();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  // byName is an ordered map, so the result comes out sorted by name.
  for (const auto& [name, info] : State().byName) out.push_back(info);
  return out;
}

std::string_view UnqualifiedTypeName(std::string_view qualified) {
  auto cut = qualified.rfind("::");
  // For "a::b::C" the last "::" is at 4, so the name starts at 6: "C".
  return cut == std::string_view::npos ? qualified : qualified.substr(cut + 2);
}

}  // namespace eng
