#include "framework/utils/csv_parser.h"

namespace Kestrin::Utils {

std::vector<std::string> CSVParser::Parse(std::string_view text) {
  // The rule looks ahead to the end of the text, so count the quotes from the back: a comma splits when
  // the quotes after it are even. With an odd count of quotes in total this differs from "outside
  // quotes", and that is the rule content was written against.
  std::vector<bool> splitsHere(text.size(), false);
  bool evenAfter = true;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '"') {
      evenAfter = !evenAfter;
    } else if (text[i] == ',') {
      splitsHere[i] = evenAfter;
    }
  }
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!splitsHere[i]) continue;
    fields.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

}  // namespace Kestrin::Utils
