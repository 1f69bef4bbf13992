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

/// Short text of a JSON value for "got ..." in messages: compact, cut off when long. Only the shown prefix
/// is ever written out, so a huge or deeply nested value costs no more than a small one.
std::string DescribeJson(const Json& value);

/// Arrays and objects nest at most this deep in any JSON the game reads. Deeper text is refused while it is
/// parsed, before anything walks it recursively.
inline constexpr int kMaxJsonDepth = 256;

/// Parses JSON text. Every problem is a ContentError naming `file` and, where there is one, the field:
/// malformed text (with line and column), keys given twice in one object, numbers beyond the range of a
/// double (1e400) and nesting deeper than kMaxJsonDepth. No exception of the JSON library gets out.
Json ParseJson(std::string_view text, std::string_view file);

}  // namespace eng
