/*
 * Downloads the values of an online sheet, turns the reply into a table of strings and converts
 * table columns to integers or floats. FetchSheetData builds on FetchSheetDataJSON, which works
 * out the address and starts the Download routine; the reply then goes through FillData to the
 * caller's callback. A failed download or missing configuration reaches the callback as an empty
 * table or text. The reply is matched by its exact line breaks and indentation, so a change in
 * that layout needs new markers. The environment source is shared by all instances.
 */
#include "framework/utils/google_sheets_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/platform/http/http_client.h"
#include "framework/utils/csv_parser.h"

namespace Kestrin::Utils {
namespace {

// The service's pretty-printed reply: two blanks per level, each row an array of strings.
constexpr std::string_view kValuesStart = "values\": [\n    [";
// Closes the last row, the list of values and the reply as a whole.
constexpr std::string_view kValuesEnd = "]\n  ]\n}";
// Like the other markers it holds a raw line break, which a JSON string cannot contain, so no cell
// text can be taken for it.
constexpr std::string_view kRowSeparator = "    ],\n    [";
// An empty row of the sheet is printed on one line as "[]", which the markers above do not expect (the
// row would come out as cells like "]" and "[ b"). It is rewritten first to a row holding only this
// character, which no JSON string can hold raw, and that row is read as a row of no cells.
constexpr char kEmptyRowMark = '\x01';

constexpr std::string_view kBlanks = " \t\n\v\f\r";

eng::DataFolder::Environment& ConfiguredEnvironment() {
  // A function-local static is built on first use, so it is ready whatever the order of static
  // initialisation.
  static eng::DataFolder::Environment environment;
  return environment;
}
// Exists for its side effect: the initialiser registers the reset that drops the configured
// environment.
const bool kReset = eng::StaticResets::Add([] { ConfiguredEnvironment() = nullptr; });

std::optional<std::string> Lookup(std::string_view name) {
  (void)kReset;
  const auto& env = ConfiguredEnvironment();
  // A configured function replaces the system environment completely: a name it does not know is
  // not looked up there.
  return env ? env(name) : eng::DataFolder::SystemEnvironment(name);
}

std::string_view Trim(std::string_view s) {
  // Text made of blanks alone gives an empty view. Otherwise the result points into s and is valid
  // no longer than s.
  const auto begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(kBlanks);
  return s.substr(begin, end - begin + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so the loop ends even when to contains from. from
  // must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::vector<std::string> SplitDroppingEmpty(std::string_view text, std::string_view separator) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto at = text.find(separator, start);
    const auto end = at == std::string_view::npos ? text.size() : at;
    // Neighbouring separators and one at either end leave no empty entries. An empty text gives no
    // segments, hence a table without rows.
    if (end > start) segments.emplace_back(text.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return segments;
}

std::vector<std::string> ReadRow(std::string_view row) {
  // Trimming each comma-separated segment removes the line breaks and indentation between cells.
  std::string joined;
  std::size_t start = 0;
  while (true) {
    const auto comma = row.find(',', start);
    const auto segment = row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Every comma is put back: the split here serves the trimming alone, and finding the cell
    // borders is left to CSVParser.
    if (start > 0) joined += ',';
    joined += Trim(segment);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Decided before parsing, so that a marked row has no cells instead of one cell holding the
  // mark.
  if (joined.size() == 1 && joined[0] == kEmptyRowMark) return {};
  std::vector<std::string> cells = CSVParser::Parse(joined);
  for (auto& cell : cells) std::erase(cell, '"');
  return cells;
}

bool IsHostName(std::string_view host) {
  // The host goes into the request address unencoded, so characters such as '/', '?' or '@', which
  // would change the address's structure, have to be refused here. A port after a colon is
  // optional.
  const auto colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
      return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  // The highest port number, 65535, has five digits.
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string Where(std::size_t row, int column) {
  return "(row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
}

// The cell at (row, column); a column outside the row is a caller's mistake, named in the error.
const std::string& CellAt(const GoogleSheetsManager::Table& table, std::size_t row, int column) {
  // Expects row to lie inside the table; FillList ensures that by its loop bound.
  if (column < 0 || static_cast<std::size_t>(column) >= table[row].size())
    throw std::out_of_range("GoogleSheetsManager: column " + std::to_string(column) + " is outside row " +
                            std::to_string(row) + ", which has " + std::to_string(table[row].size()) + " cells");
  return table[row][static_cast<std::size_t>(column)];
}

// Blanks around the number and a leading "+" are accepted, as the usual number parsers do.
std::string_view NumberText(std::string_view cell) {
  std::string_view s = Trim(cell);
  // std::from_chars does not accept a leading plus. "+-5" keeps its plus and therefore fails to
  // parse, as does a lone "+".
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

template <class T, class Parse>
void FillList(std::vector<T>& values, const GoogleSheetsManager::Table& table, int columnIndex, int rowIndex,
              const Parse& parse) {
  // Cast to an unsigned type, a negative row would become huge and the loop would silently read
  // nothing. A row past the end of the table is accepted and adds no values.
  if (rowIndex < 0) throw std::out_of_range("GoogleSheetsManager: row " + std::to_string(rowIndex) + " is negative");
  for (auto row = static_cast<std::size_t>(rowIndex); row < table.size(); ++row) {
    const std::string& cell = CellAt(table, row, columnIndex);
    // The first empty cell ends the column; cells below it are not read.
    if (cell.empty()) return;
    // Values are added behind those already in the list. When a later cell throws, the ones before
    // it remain.
    values.push_back(parse(cell, row));
  }
}

}  // namespace

GoogleSheetsManager* GoogleSheetsManager::GetInstance() {
  // Searched anew on each call, so no pointer is kept that could outlive the object; null without
  // a running engine.
  auto* engine = eng::Engine::Current();
  return engine ? engine->FindObjectOfType<GoogleSheetsManager>() : nullptr;
}

void GoogleSheetsManager::SetEnvironment(eng::DataFolder::Environment environment) {
  (void)kReset;
  // An empty function brings back the system environment, as Lookup then falls through to it.
  ConfiguredEnvironment() = std::move(environment);
}

void GoogleSheetsManager::FetchSheetData(const std::string& sheetName, std::function<void(Table)> dataCallback) {
  FetchSheetDataJSON(sheetName, [dataCallback = std::move(dataCallback)](std::string text) {
    Table table;  // a fresh one each time: a failed download never hands out an earlier result
    // Empty text stands for a failed download or missing configuration; the callback still runs,
    // with an empty table.
    if (!text.empty()) FillData(text, table);
    if (dataCallback) dataCallback(std::move(table));
  });
}

void GoogleSheetsManager::FetchSheetDataJSON(const std::string& sheetName, std::function<void(std::string)> onFinish) {
  // The address is worked out before the routine starts, so configuration errors are logged during
  // this call and later changes to the fields do not affect the request.
  StartRoutine(Download(RequestAddress(sheetName), std::move(onFinish)));
}

// address and onFinish are taken by value, because the routine still needs them after its waits.
eng::Routine GoogleSheetsManager::Download(std::string address, std::function<void(std::string)> onFinish) {
  std::string text;
  if (address.empty()) {
    co_await eng::NextFrame{};  // missing configuration was logged; answer later, like a failed download
  } else {
    eng::HttpOptions options;
    options.connectTimeout = ConnectTimeout;
    options.totalTimeout = TotalTimeout;
    auto get = eng::HttpGetOperation::Start(address, options);
    // A named awaiter: GCC 12 destroys a temporary one twice when the routine is stopped while waiting.
    eng::WaitAsync reply{get};
    co_await reply;
    // On failure text stays empty, and the callback below is called just the same.
    if (get->Response().succeeded) text = std::move(get->Response().body);
  }
  if (onFinish) onFinish(std::move(text));
}

std::string GoogleSheetsManager::RequestAddress(const std::string& sheetName) const {
  if (!IsHostName(serviceHost)) {
    eng::Log::Error("GoogleSheetsManager: serviceHost \"" + serviceHost + "\" is not a host name", this);
    return {};
  }
  if (SpreadsheetId.empty()) {
    eng::Log::Error("GoogleSheetsManager: SpreadsheetId is not set", this);
    return {};
  }
  // Asked for last, since it may have to read a file.
  const std::string key = ResolveApiKey();
  if (key.empty()) {
    eng::Log::Error(std::string("GoogleSheetsManager: no API key; set ") + ApiKeyVariable + " or put the key in " +
                        ApiKeyFileName + " in the player's data folder",
                    this);
    return {};
  }
  // Encoding keeps a '/', '?' or '&' in a sheet name from being read as part of the address's
  // structure. serviceHost relies on the IsHostName check instead.
  return "https://" + serviceHost + "/v4/spreadsheets/" + eng::PercentEncode(SpreadsheetId) + "/values/" +
         eng::PercentEncode(sheetName) + "?key=" + eng::PercentEncode(key);
}

std::string GoogleSheetsManager::ResolveApiKey() const {
  // Sources in order of priority: the field, the environment variable, then the key file. The
  // field is used as it stands, while a variable holding blanks alone counts as not set.
  if (!API_Key.empty()) return API_Key;
  if (auto fromEnvironment = Lookup(ApiKeyVariable); fromEnvironment && !Trim(*fromEnvironment).empty())
    return std::string(Trim(*fromEnvironment));
  std::filesystem::path folder;
  if (auto run = eng::DataFolder::RunFolder()) {
    folder = *run;  // the folder the game settled on, --data-dir included
  } else {
    // Goes through Lookup, so a configured environment decides the folder as well as the key.
    const auto resolved = eng::DataFolder::Resolve(std::nullopt, [](std::string_view name) { return Lookup(name); });
    if (!resolved) return {};
    folder = resolved.path;
  }
  std::ifstream file(folder / ApiKeyFileName, std::ios::binary);
  if (!file) return {};
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Trimming removes the line break that text editors often leave at the end of a file.
  return std::string(Trim(contents));
}

void GoogleSheetsManager::FillData(const std::string& text, Table& table) {
  table.clear();
  std::string layout = text;
  // Spread over lines like a filled row, so that the start, end and separator markers match around
  // it.
  const std::string emptyRow = std::string("\n    [\n") + kEmptyRowMark + "\n    ]";
  // An empty row is followed by a comma, or by a line break when it is the last one, hence two
  // replacements.
  ReplaceAll(layout, "\n    [],", emptyRow + ",");
  ReplaceAll(layout, "\n    []\n", emptyRow + "\n");

  // A reply without the values list gives an empty text here and so a table without rows.
  const std::string between = FindStringBetween(layout, std::string(kValuesStart), std::string(kValuesEnd));
  for (const auto& row : SplitDroppingEmpty(Trim(between), kRowSeparator)) table.push_back(ReadRow(row));

  // The service leaves out trailing empty cells.
  std::size_t width = 0;
  // Rows of 3, 1 and 0 cells all become 3 wide. A column found in one row can then be read in
  // every row, and the added cells are empty, which ends a column in FillList.
  for (const auto& row : table) width = std::max(width, row.size());
  for (auto& row : table) row.resize(width);
}

void GoogleSheetsManager::FillIntegerList(std::vector<int>& values, const Table& table, int columnIndex, int rowIndex) {
  FillList(values, table, columnIndex, rowIndex, [&](const std::string& cell, std::size_t row) {
    const std::string_view s = NumberText(cell);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error == std::errc::result_out_of_range)
      throw FormatException("GoogleSheetsManager: cell \"" + cell + "\" " + Where(row, columnIndex) +
                            " is out of the range of an integer");
    // Parsing stops at the first character that does not fit, so comparing end with the end of the
    // text rejects cells like "12a" and "3.5".
    if (error != std::errc() || end != s.data() + s.size() || s.empty())
      throw FormatException("GoogleSheetsManager: cell \"" + cell + "\" " + Where(row, columnIndex) +
                            " is not an integer");
    return value;
  });
}

void GoogleSheetsManager::FillFloatList(std::vector<float>& values, const Table& table, int columnIndex, int rowIndex) {
  FillList(values, table, columnIndex, rowIndex, [&](const std::string& cell, std::size_t row) {
    const std::string_view s = NumberText(cell);
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan", so finiteness is tested separately. A value too
    // large for a float, such as 1e99, arrives here as an error code.
    if (error != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(value))
      throw FormatException("GoogleSheetsManager: cell \"" + cell + "\" " + Where(row, columnIndex) +
                            " is not a number");
    return value;
  });
}

std::string GoogleSheetsManager::FindStringBetween(const std::string& input, const std::string& first,
                                                   const std::string& last) {
  const auto from = input.find(first);
  const auto to = input.find(last);
  // Both searches start at the beginning of input. When last begins before first has ended, the
  // unsigned length below would wrap around, so the result is empty instead.
  if (from == std::string::npos || to == std::string::npos || to < from + first.size()) return {};
  return input.substr(from + first.size(), to - from - first.size());
}

void GoogleSheetsManager::DescribeFields(eng::Fields<GoogleSheetsManager>& f) {
  // Describes these two fields; API_Key is not among them.
  f("SpreadsheetId", &GoogleSheetsManager::SpreadsheetId)("serviceHost", &GoogleSheetsManager::serviceHost);
}

}  // namespace Kestrin::Utils
