#pragma once
// Enums that content writes by name ("solidColor", not 2), through the declared-fields system: a header
// declares ReadValue and WriteValue specialisations for its enum and defines them with these helpers.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/fields.h"

namespace eng::detail {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, std::string_view>, N>;

template <class E, std::size_t N>
std::string_view EnumName(const EnumNames<E, N>& names, E value) {
  for (const auto& [e, name] : names)
    if (e == value) return name;
  return {};
}

/// Reads a name from `names`; anything else fails, listing the names.
template <class E, std::size_t N>
void ReadEnumName(const Json& j, E& out, ReadContext& ctx, const EnumNames<E, N>& names) {
  const std::string text = ReadString(j, ctx);
  for (const auto& [e, name] : names) {
    if (name == text) {
      out = e;
      return;
    }
  }
  std::string list;
  for (const auto& [e, name] : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  ctx.Expected("one of " + list, j);
}

template <class E, std::size_t N>
Json WriteEnumName(E value, const EnumNames<E, N>& names) {
  return Json(std::string(EnumName(names, value)));
}

}  // namespace eng::detail
