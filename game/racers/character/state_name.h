#pragma once
// The class name of a state object, for the read-outs the state machines refresh every frame; names are
// worked out once per class.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Zarvik::Game {

template <class T>
const std::string& StateName(const T& state) {
  static std::unordered_map<std::type_index, std::string> names;
  const std::type_info& type = typeid(state);
  auto it = names.find(type);
  if (it != names.end()) return it->second;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const std::size_t cut = name.rfind("::");
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return names.emplace(type, std::move(name)).first->second;
}

}  // namespace Zarvik::Game
