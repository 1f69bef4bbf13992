#pragma once
// Pulls a tuning table from the cloud spreadsheet service at run time: one range of one spreadsheet
// through the service's values endpoint, turned into a rectangular table of strings, with readers that
// take a column of it as integers or floats.
//
// The access key never lives in the game's files: set API_Key at run time, or give it in the
// GAME_SHEETS_API_KEY environment variable, or in the file sheets_api_key.txt of the player's data folder.
// It goes into the request's query only, percent-encoded, and never into a log line or an error text.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/routine.h"
#include "engine/platform/data_folder.h"
#include "framework/core/base.h"

namespace Kestrin::Utils {

/// A cell a column reader reached is not a number; the values read before it stay in the list.
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GoogleSheetsManager : public Core::Base {
 public:
  ENG_COMPONENT(GoogleSheetsManager)

  /// Rows of cells; after FillData every row has the same length.
  using Table = std::vector<std::vector<std::string>>;

  static constexpr const char* DefaultServiceHost = "sheets.googleapis.com";
  static constexpr const char* ApiKeyVariable = "GAME_SHEETS_API_KEY";
  /// Name of the key file inside the player's data folder.
  static constexpr const char* ApiKeyFileName = "sheets_api_key.txt";
  static constexpr std::chrono::milliseconds ConnectTimeout{10000};
  static constexpr std::chrono::milliseconds TotalTimeout{30000};

  /// The service's access key, for a key set at run time only: content files cannot carry it (it is not a
  /// content field). Empty: the key comes from the environment or the data folder.
  std::string API_Key;
  /// The spreadsheet to read. Editor-set.
  std::string SpreadsheetId;
  /// Host name (with an optional ":port") of the service; requests always go over https to it.
  std::string serviceHost = DefaultServiceHost;

  /// The first active GoogleSheetsManager of the loaded scenes, looked up anew on every call.
  static GoogleSheetsManager* GetInstance();

  /// Downloads `sheetName` (the range to read) and calls `dataCallback` with its table, an empty table when
  /// the download failed or the reply has no rows. The callback may be empty. Each call is a routine of
  /// its own; calls made together call back in the order their replies arrive.
  void FetchSheetData(const std::string& sheetName, std::function<void(Table)> dataCallback);
  /// Downloads `sheetName` and calls `onFinish` with the reply text, or an empty string when the download
  /// failed (no key, a transport failure, a time-out or a non-2xx status).
  void FetchSheetDataJSON(const std::string& sheetName, std::function<void(std::string)> onFinish);

  /// Replaces `table` with the rows of a reply text, padded with empty strings to the longest row. A text
  /// without the service's pretty-printed values layout gives an empty table. A row the service wrote as
  /// [] (an empty row of the sheet) is kept as a row of empty cells.
  static void FillData(const std::string& text, Table& table);
  /// Appends column `columnIndex` of `table` from row `rowIndex` on, stopping at the first empty cell or
  /// the last row. A cell that is not a decimal integer raises FormatException; a column outside a row it
  /// reaches, or a negative row, raises std::out_of_range.
  static void FillIntegerList(std::vector<int>& values, const Table& table, int columnIndex, int rowIndex);
  /// As FillIntegerList, with floats written with a point as the decimal separator, whatever the locale.
  static void FillFloatList(std::vector<float>& values, const Table& table, int columnIndex, int rowIndex);
  /// The text between the first occurrence of `first` and the first occurrence of `last`; empty when
  /// either is missing or `last` first occurs before the end of `first`.
  static std::string FindStringBetween(const std::string& input, const std::string& first, const std::string& last);

  /// Where the key and the data folder are looked up; the process environment by default. Reset between
  /// tests.
  static void SetEnvironment(eng::DataFolder::Environment environment);

  static void DescribeFields(eng::Fields<GoogleSheetsManager>& f);

 private:
  /// One fetch; an empty `address` (configuration missing, already logged) answers "" a frame later.
  static eng::Routine Download(std::string address, std::function<void(std::string)> onFinish);
  /// The request address, or empty after logging what configuration is missing.
  std::string RequestAddress(const std::string& sheetName) const;
  std::string ResolveApiKey() const;
};

}  // namespace Kestrin::Utils
