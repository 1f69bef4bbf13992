#pragma once
// JSON forms of anything with declared fields (and of the plain field types themselves).
//   eng::ToJsonText(reward)             -> {"coins":5,"multiplier":1.5,"steps":[1,2],"tint":{"r":1,...}}
//   eng::FromJsonText(text, reward, ctx) fills `reward`, keeping defaults for fields the text leaves out.
// Floats are written as the shortest text that reads back as the same float (0.1, not 0.10000000149011612).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/content_error.h"
#include "engine/assets/fields.h"

namespace eng {

/// Fields in declaration order. References are written as null unless `ctx` names their paths.
template <class T>
Json ToJson(const T& value, const WriteContext& ctx = {}) {
  return detail::WriteValue(value, ctx);
}

/// Compact text, no spaces; invalid UTF-8 in strings is replaced rather than thrown on.
std::string JsonText(const Json& json);

template <class T>
std::string ToJsonText(const T& value, const WriteContext& ctx = {}) {
  return JsonText(ToJson(value, ctx));
}

/// Reads into `out`: missing fields keep their values, a wrong JSON type is a ContentError naming ctx's file
/// and the field path; unknown fields fail unless ctx's options allow them.
template <class T>
void FromJson(const Json& json, T& out, ReadContext& ctx) {
  detail::ReadValue(json, out, ctx);
}
template <class T>
void FromJson(const Json& json, T& out, ReadOptions options = {}) {
  ReadContext ctx({}, options);
  detail::ReadValue(json, out, ctx);
}

/// As FromJson, from text; malformed text is a ContentError with line and column.
template <class T>
void FromJsonText(std::string_view text, T& out, ReadContext& ctx) {
  const Json json = ParseJson(text, ctx.File());
  detail::ReadValue(json, out, ctx);
}
template <class T>
void FromJsonText(std::string_view text, T& out, ReadOptions options = {}) {
  ReadContext ctx({}, options);
  FromJsonText(text, out, ctx);
}

/// The whole file as bytes; a ContentError naming `displayName` when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file, const std::string& displayName);
/// Reads and parses a JSON file, naming it `displayName` in errors.
Json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName);

}  // namespace eng
