#pragma once
// Splits one line of comma-separated text while keeping double-quoted fields whole.
#include <string>
#include <string_view>
#include <vector>

namespace Kestrin::Utils {

class CSVParser {
 public:
  /// Splits `text` at every comma followed, up to the end of the text, by an even number of double
  /// quotes: with balanced quotes, every comma outside a quoted field. Fields keep their quotes and
  /// blanks, nothing is unescaped, and empty fields are kept ("" gives one empty field). Linear time.
  static std::vector<std::string> Parse(std::string_view text);
};

}  // namespace Kestrin::Utils
