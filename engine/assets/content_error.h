#pragma once
// The one error type of content loading: every message says which file, which field and what was wrong,
// so a broken content file can be fixed without a debugger.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// JSON as the content layer reads and writes it: objects keep their keys in file (or declaration) order.
using Json = nlohmann::ordered_json;

/// A content file that cannot be used. what() is `file: field "path": problem`, or `file: problem` when the
/// problem is not about one field.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, std::string problem);

  const std::string& File() const { return file_; }
  /// Dotted path of the field inside the file ("rewards.steps[2]"); empty for whole-file problems.
  const std::string& Field() const { return field_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_;
  std::string field_;
  std::string problem_;
};

/// Short text of a JSON value for "got ..." in messages: compact, cut off when long.
std::string DescribeJson(const Json& value);

/// Parses JSON text. Malformed text and keys given twice in one object are ContentErrors naming `file`
/// (with line and column for syntax errors).
Json ParseJson(std::string_view text, std::string_view file);

}  // namespace eng
