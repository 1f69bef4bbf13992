// The remote table's reply reader and its column readers on any reply text. The first bytes pick the
// column and row a reader starts at; the rest is the reply. The readers' documented errors are fine; the
// table must come out rectangular.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/google_sheets_manager.h"
#include "tests/fuzz/fuzz_support.h"

using Kestrin::Utils::FormatException;
using Kestrin::Utils::GoogleSheetsManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int column = in.ConsumeIntegralInRange<int>(-1, 6);
  const int row = in.ConsumeIntegralInRange<int>(-1, 6);
  const std::string text = in.ConsumeRemainingBytesAsString();

  GoogleSheetsManager::Table table = {{"stale"}};
  GoogleSheetsManager::FillData(text, table);
  for (const auto& r : table) fuzz::Check(r.size() == table.front().size(), "every row of the table is as long");

  try {
    std::vector<int> integers;
    GoogleSheetsManager::FillIntegerList(integers, table, column, row);
  } catch (const FormatException&) {
  } catch (const std::out_of_range&) {
  }
  try {
    std::vector<float> floats;
    GoogleSheetsManager::FillFloatList(floats, table, column, row);
  } catch (const FormatException&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}
