#pragma once
// The remote configuration values the SDK stand-in answers with: a local JSON file and values given on
// the command line (`--remote AB_Meta=1`); a command-line value beats the file's.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class RemoteConfig {
 public:
  enum class Source { File, CommandLine };

  struct Value {
    std::string text;
    Source source = Source::File;
  };

  /// Reads a JSON object whose values are whole numbers or strings, e.g. {"AB_Meta": 1}. A file that is
  /// not such an object throws ContentError naming the file and the key. Keys read earlier from another
  /// file are replaced.
  void LoadFile(const std::filesystem::path& file);
  /// A command-line value; the last one given for a key wins.
  void SetFlag(std::string key, std::string value);

  /// The value in effect for `key`: the command line's, else the file's.
  std::optional<Value> Find(std::string_view key) const;
  /// The value as a whole number. A value that is not one (or does not fit an int) is logged as an error
  /// naming the key, the value and where it came from, and the default is answered.
  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string defaultValue) const;

  /// Every key with its value in effect, by key.
  std::vector<std::pair<std::string, Value>> Effective() const;
  /// "AB_Meta=1 (command line), Shop=on (file)", or "none" when empty: the start-up line.
  std::string Describe() const;

  static const char* SourceName(Source source);

 private:
  std::map<std::string, std::string, std::less<>> file_;
  std::map<std::string, std::string, std::less<>> flags_;
};

}  // namespace eng
