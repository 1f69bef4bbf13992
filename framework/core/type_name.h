#pragma once
// Readable class names for objects the framework creates and names after their type.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Kestrin {

/// The unqualified class name of T ("SequenceManager" for Kestrin::SequenceManager).
template <class T>
std::string TypeNameOf() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  // Drop template arguments' namespaces last: cut at the last "::" outside angle brackets.
  int depth = 0;
  std::size_t cut = std::string::npos;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return cut == std::string::npos ? name : name.substr(cut);
}

}  // namespace Kestrin
