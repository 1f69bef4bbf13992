/*
 * Holds named text values from two sources in separate maps and answers lookups from the
 * command-line map before the file map. Because the sources stay apart, a file loaded after a flag
 * was set cannot hide that flag. Values stay as text until asked for, and GetInt parses them anew
 * on each call.
 */
#include "engine/platform/sdk/remote_config.h"

#include <charconv>
#include <utility>

#include "engine/assets/json_io.h"
#include "engine/core/log.h"

namespace eng {

void RemoteConfig::LoadFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  const Json json = ReadJsonFile(file, name);
  if (!json.is_object()) throw ContentError(name, "", "expected an object of remote values, got " + DescribeJson(json));
  // Checked whole before anything is taken, so a broken file changes nothing.
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : json.items()) {
    if (value.is_number_integer()) {
      // Stored as decimal text, so 1 in the file and `1` on the command line read alike. A
      // fraction, a bool or null ends in the throw below.
      values[key] = value.dump();
    } else if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      throw ContentError(name, key, "expected a whole number or a string, got " + DescribeJson(value));
    }
  }
  // Merges into earlier files: keys this one does not mention keep their value.
  for (auto& [key, value] : values) file_[key] = std::move(value);
}

void RemoteConfig::SetFlag(std::string key, std::string value) { flags_[std::move(key)] = std::move(value); }

std::optional<RemoteConfig::Value> RemoteConfig::Find(std::string_view key) const {
  if (auto it = flags_.find(key); it != flags_.end()) return Value{it->second, Source::CommandLine};
  if (auto it = file_.find(key); it != file_.end()) return Value{it->second, Source::File};
  return std::nullopt;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  const auto value = Find(key);
  if (!value) return defaultValue;
  int parsed = 0;
  const char* first = value->text.data();
  const char* last = first + value->text.size();
  // The whole text must be used up: "12abc" parses as 12 but stops short of `last`, so the default
  // is answered. Empty text, a leading space or "+" and an overflow such as "3000000000" end the
  // same way.
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last) {
    Log::Error("remote value " + std::string(key) + " = '" + value->text + "' (" + SourceName(value->source) +
               ") is not a whole number; using the default " + std::to_string(defaultValue));
    return defaultValue;
  }
  return parsed;
}

std::string RemoteConfig::GetString(std::string_view key, std::string defaultValue) const {
  const auto value = Find(key);
  // A key set to empty text counts as found, so the default is not used.
  return value ? value->text : std::move(defaultValue);
}

std::vector<std::pair<std::string, RemoteConfig::Value>> RemoteConfig::Effective() const {
  std::map<std::string, Value> all;
  for (const auto& [key, text] : file_) all[key] = {text, Source::File};
  // Flags go in second to overwrite the file's entries: AB_Meta=0 in the file and 1 as a flag
  // leave one entry, 1 from the command line.
  for (const auto& [key, text] : flags_) all[key] = {text, Source::CommandLine};
  return {all.begin(), all.end()};
}

std::string RemoteConfig::Describe() const {
  std::string out;
  for (const auto& [key, value] : Effective())
    out += (out.empty() ? "" : ", ") + key + "=" + value.text + " (" + SourceName(value.source) + ")";
  return out.empty() ? "none" : out;
}

const char* RemoteConfig::SourceName(Source source) {
  return source == Source::CommandLine ? "command line" : "file";
}

}  // namespace eng
