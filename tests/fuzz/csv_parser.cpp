// The CSV line splitter on any bytes. Beyond not crashing, the split is lossless: the fields joined with
// commas give back the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/utils/csv_parser.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fields = Kestrin::Utils::CSVParser::Parse(text);
  fuzz::Check(!fields.empty(), "every text has at least one field");
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined += ',';
    joined += fields[i];
  }
  fuzz::Check(joined == text, "the fields joined with commas give back the text");
  return 0;
}
