/*
 * Checks how a spreadsheet reply is turned into a table, how table columns are turned into
 * numbers, and how the component downloads the reply. The first tests pass text and tables
 * straight to static functions. The later ones use a fixture that swaps in a fake HTTP client and
 * a map in place of the environment: a test scripts a reply for a full address, starts a fetch,
 * then steps the host until the callback runs. Requests and log entries pile up during a test, so
 * the expected counts depend on what ran earlier in it. The last test checks which fields scene
 * content may set.
 */
#include "engine/assets/fields.h"
#include "framework/utils/google_sheets_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/http/fake_http_client.h"
#include "engine/testing/temp_folder.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Utils::FormatException;
using Kestrin::Utils::GoogleSheetsManager;
using Table = GoogleSheetsManager::Table;
using Rows = std::vector<std::vector<std::string>>;

// The service's pretty-printed reply; cells are given as they appear inside the JSON quotes. A row with
// no cells is written "[]" on one line, as the service does for an empty row of the sheet.
std::string PrettyReply(const Rows& rows) {
  // The line breaks and indents are part of what is tested: FillData finds its markers in this
  // layout, and the same data in compact form gives an empty table.
  std::string text = "{\n  \"range\": \"Tuning!A1:Z1000\",\n  \"majorDimension\": \"ROWS\",\n  \"values\": [\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].empty()) {
      text += "    []";
    } else {
      text += "    [\n";
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        text += "      \"" + rows[r][c] + "\"" + (c + 1 < rows[r].size() ? ",\n" : "\n");
      text += "    ]";
    }
    text += r + 1 < rows.size() ? ",\n" : "\n";
  }
  return text + "  ]\n}\n";
}

// Pairs a raw reply with the whole table expected from it; {} means that no table was found.
struct FillCase {
  const char* name;
  std::string text;
  Table table;
};

// The width is that of the longest row, not the first: an empty first row followed by {"a"}
// becomes {""}, {"a"}. Text that lacks the start or end marker, or has them in the wrong order,
// gives an empty table without an error.
TEST(SheetsReply, FillDataMakesARectangularTable) {
  const FillCase cases[] = {
      {"short rows are padded", PrettyReply({{"a", "b", "c"}, {"d"}}), {{"a", "b", "c"}, {"d", "", ""}}},
      // Splitting each row at every comma and trimming also drops the blank after a comma inside a cell.
      {"quoted comma stays one cell", PrettyReply({{"x, y", "z"}}), {{"x,y", "z"}}},
      {"escaped quote is only stripped", PrettyReply({{R"(5\")", "b"}}), {{R"(5\)", "b"}}},
      {"brackets inside cells", PrettyReply({{"[a]", "]", "["}}), {{"[a]", "]", "["}}},
      {"empty cells inside a row", PrettyReply({{"", "x", ""}}), {{"", "x", ""}}},
      {"non-ASCII text", PrettyReply({{"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}}), {{"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}}},
      {"empty row in the middle", PrettyReply({{"a", "b"}, {}, {"c"}}), {{"a", "b"}, {"", ""}, {"c", ""}}},
      {"empty first row", PrettyReply({{}, {"a"}}), {{""}, {"a"}}},
      {"empty last row", PrettyReply({{"a"}, {}}), {{"a"}, {""}}},
      {"empty sheet: no values at all",
       "{\n  \"range\": \"Tuning!A1:Z1000\",\n  \"majorDimension\": \"ROWS\"\n}\n",
       {}},
      {"compact layout", R"({"values":[["a","b"]]})", {}},
      {"empty text", "", {}},
      {"start marker without end", "{\n  \"values\": [\n    [\n      \"a\"", {}},
      {"end marker before start", "]\n  ]\n}  \"values\": [\n    [\n      \"a\"\n", {}},
  };
  for (const auto& c : cases) {
    // Starts with an old row, so a case that expects {} also proves that the table is cleared when
    // nothing can be parsed.
    Table table = {{"stale"}};
    GoogleSheetsManager::FillData(c.text, table);
    EXPECT_EQ(table, c.table) << c.name;
  }
}

// The result runs from the end of the first start marker to the next end marker, so
// "x<a>1</a>2</a>" gives "1". A missing marker gives an empty string, which looks the same as an
// empty match.
TEST(SheetsReply, FindStringBetween) {
  struct Case {
    std::string input, first, last, expected;
  };
  const Case cases[] = {
      {"<a>text</a>", "<a>", "</a>", "text"},
      {"<a></a>", "<a>", "</a>", ""},
      {"x<a>1</a>2</a>", "<a>", "</a>", "1"},
      {"no start </a>", "<a>", "</a>", ""},
      {"<a> no end", "<a>", "</a>", ""},
      {"</a> end before <a>", "<a>", "</a>", ""},
      {"<a>", "<a>", "a>", ""},  // the end marker overlaps the start marker
  };
  for (const auto& c : cases)
    EXPECT_EQ(GoogleSheetsManager::FindStringBetween(c.input, c.first, c.last), c.expected) << c.input;
}

// Puts the cells in column 1 behind a filler in column 0, so a cell's position in the list is its
// row number.
Table Column(std::vector<std::string> cells) {
  Table t;
  for (auto& c : cells) t.push_back({"label", std::move(c)});
  return t;
}

TEST(SheetsColumns, IntegersFromARowOnStopAtTheFirstEmptyCell) {
  const Table table = Column({"Speed", "5", "7", "", "9"});
  std::vector<int> values = {1};
  // The last two arguments are the column and the first row, both counted from 0. Starting at row
  // 1 skips the heading and reads 5 and 7, then the empty cell in row 3 ends the list before 9.
  // Values are appended, so the 1 already there stays.
  GoogleSheetsManager::FillIntegerList(values, table, 1, 1);
  EXPECT_EQ(values, (std::vector<int>{1, 5, 7}));
  values.clear();
  GoogleSheetsManager::FillIntegerList(values, table, 1, 4);
  EXPECT_EQ(values, (std::vector<int>{9}));
  values.clear();
  // A start row past the end of the table is not an error; it simply adds nothing.
  GoogleSheetsManager::FillIntegerList(values, table, 1, 9);
  EXPECT_TRUE(values.empty());
}

TEST(SheetsColumns, IntegerCells) {
  // Blanks around a number and a single leading plus are accepted, and the largest int must still
  // fit.
  const std::pair<std::string, int> good[] = {
      {"0", 0}, {"-12", -12}, {" 3 ", 3}, {"+4", 4}, {"2147483647", 2147483647}};
  for (const auto& [cell, expected] : good) {
    std::vector<int> values;
    GoogleSheetsManager::FillIntegerList(values, Column({cell}), 1, 0);
    EXPECT_EQ(values, std::vector<int>{expected}) << cell;
  }
  // The whole cell has to be one decimal integer. A cell holding just a blank is an error, unlike
  // an empty one, which ends the list, and 2147483648 is one more than an int can hold.
  for (const std::string cell : {"abc", "5x", "2.5", "+-1", "--1", "+", " ", "2147483648", "1e3", "0x10"}) {
    std::vector<int> values;
    EXPECT_THROW(GoogleSheetsManager::FillIntegerList(values, Column({cell}), 1, 0), FormatException) << cell;
  }
}

TEST(SheetsColumns, FormatErrorKeepsTheValuesReadBeforeIt) {
  std::vector<int> ints;
  try {
    // Rows in the message count from 0 in the whole table, not from the start row: "h" is row 0,
    // so "many" is row 3.
    GoogleSheetsManager::FillIntegerList(ints, Column({"h", "1", "2", "many", "3"}), 1, 1);
    FAIL() << "expected a format error";
  } catch (const FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("\"many\" (row 3, column 1)"), std::string::npos) << e.what();
  }
  // Values are added one by one as they are parsed, so a caller that catches the error still holds
  // those before the bad cell.
  EXPECT_EQ(ints, (std::vector<int>{1, 2}));
  std::vector<float> floats;
  EXPECT_THROW(GoogleSheetsManager::FillFloatList(floats, Column({"0.5", "x"}), 1, 0), FormatException);
  EXPECT_EQ(floats, std::vector<float>{0.5f});
}

// A locale whose decimal separator is a comma, as on many players' devices.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
};

TEST(SheetsColumns, FloatsUseAPointWhateverTheLocale) {
  // The locale object owns the new facet and deletes it with its last copy. The call returns the
  // former global locale, which is kept so that it can be put back at the end.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::pair<std::string, float> good[] = {
      {"2.5", 2.5f}, {"-0.25", -0.25f}, {"3", 3.0f}, {"1e2", 100.0f}, {" +0.5 ", 0.5f}};
  for (const auto& [cell, expected] : good) {
    std::vector<float> values;
    GoogleSheetsManager::FillFloatList(values, Column({cell}), 1, 0);
    EXPECT_EQ(values, std::vector<float>{expected}) << cell;
  }
  // "2,5" must fail even though the active locale writes numbers that way. Text for NaN or
  // infinity is refused, and so is 1e999, which is too large for a float.
  for (const std::string cell : {"2,5", "nan", "inf", "1e999", "1.2.3", "."}) {
    std::vector<float> values;
    EXPECT_THROW(GoogleSheetsManager::FillFloatList(values, Column({cell}), 1, 0), FormatException) << cell;
  }
  // The global locale belongs to the whole process, so later tests would otherwise run with the
  // comma.
  std::locale::global(previous);
}

// Rows from Column have two cells, so 2 is the first column outside them. A negative start row
// also throws, whereas one past the end does not.
TEST(SheetsColumns, ColumnOutsideTheRowIsNamed) {
  std::vector<int> values;
  EXPECT_THROW(GoogleSheetsManager::FillIntegerList(values, Column({"1"}), 2, 0), std::out_of_range);
  EXPECT_THROW(GoogleSheetsManager::FillIntegerList(values, Column({"1"}), -1, 0), std::out_of_range);
  EXPECT_THROW(GoogleSheetsManager::FillIntegerList(values, Column({"1"}), 1, -1), std::out_of_range);
}

// --- The component against the fake transport ------------------------------------------------------

constexpr const char* kKey = "TEST-ONLY-KEY-not-a-real-one-0123456789";
// Holds just letters, digits, '-' and '_', which percent-encoding leaves alone, so Address can
// insert it as it is.
constexpr const char* kSheet = "1AbC-dEf_gHi";

// Members are built in the order they are declared, so the host exists before the fake client is
// installed. The manager belongs to its game object; the fixture keeps a plain pointer and never
// deletes it.
class SheetsManager : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;
  eng::FakeHttpClient& fake = eng::Http::UseFake();
  std::map<std::string, std::string> environment{{GoogleSheetsManager::ApiKeyVariable, kKey}};
  GoogleSheetsManager* manager = nullptr;

  void SetUp() override {
    // The lambda looks into the map at each call, so a test can change the variables after SetUp.
    // A missing name gives nullopt, which is different from a variable set to blanks.
    GoogleSheetsManager::SetEnvironment([this](std::string_view name) -> std::optional<std::string> {
      auto it = environment.find(std::string(name));
      if (it == environment.end()) return std::nullopt;
      return it->second;
    });
    manager = eng::CreateGameObject("Sheets")->AddComponent<GoogleSheetsManager>();
    manager->SpreadsheetId = kSheet;
  }

  // Spells out the full address by hand. It serves both to script replies and to compare recorded
  // requests, so it must match what the manager builds character for character.
  static std::string Address(const std::string& range, const std::string& key = kKey) {
    return std::string("https://sheets.googleapis.com/v4/spreadsheets/") + kSheet + "/values/" +
           eng::PercentEncode(range) + "?key=" + eng::PercentEncode(key);
  }

  /// Fetches `range` into the returned slot.
  std::shared_ptr<std::optional<Table>> Fetch(const std::string& range) {
    // The callback runs in a later step, after this function has returned, so both sides share
    // ownership of the slot. The optional tells "never called" (no value) from "called with an
    // empty table".
    auto slot = std::make_shared<std::optional<Table>>();
    manager->FetchSheetData(range, [slot](Table t) { *slot = std::move(t); });
    return slot;
  }
};

TEST_F(SheetsManager, AddressIsEncodedAndBuiltFromTheHostSetting) {
  // These characters would start a new path segment, query or fragment if they were left as they
  // are, and '&' or '=' in the key would split the parameter. Each must arrive as a percent code,
  // the two bytes of the accented letter included.
  manager->SpreadsheetId = "id/with?odd#bits";
  manager->API_Key = "k+y/=&#";
  fake.SetReply("unused", "");
  manager->FetchSheetDataJSON("Tab/1?x=y#z&w v \xC3\xA9", {});
  // The request is recorded as soon as the fetch is called, without stepping the host; only the
  // answer takes a step.
  ASSERT_EQ(fake.Requests().size(), 1u);
  EXPECT_EQ(fake.Requests()[0].url,
            "https://sheets.googleapis.com/v4/spreadsheets/id%2Fwith%3Fodd%23bits/values/"
            "Tab%2F1%3Fx%3Dy%23z%26w%20v%20%C3%A9?key=k%2By%2F%3D%26%23");
  EXPECT_EQ(fake.Requests()[0].options.connectTimeout, GoogleSheetsManager::ConnectTimeout);
  EXPECT_EQ(fake.Requests()[0].options.totalTimeout, GoogleSheetsManager::TotalTimeout);

  // The host is read at each fetch, so a change applies to the next one, and a port is allowed.
  manager->serviceHost = "sheets.test:8443";
  manager->FetchSheetDataJSON("A", {});
  ASSERT_EQ(fake.Requests().size(), 2u);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(fake.Requests()[1].url.rfind("https://sheets.test:8443/v4/spreadsheets/", 0), 0u);
}

TEST_F(SheetsManager, HostSettingMustBeAHostName) {
  // The address carries the key, so a bad host has to stop the fetch before a request is made. The
  // cases are an empty name, a path with a query, a user part, a scheme, a port that is not a
  // number and one with six digits.
  for (const std::string bad : {"", "evil.test/steal?", "user@evil.test", "http://x", "a:b", "a:123456"}) {
    manager->serviceHost = bad;
    std::optional<std::string> text;
    manager->FetchSheetDataJSON("A", [&](std::string t) { text = std::move(t); });
    EXPECT_FALSE(text) << "answers later, like a download";
    host.Step();
    // The caller still gets its callback, with empty text, so code waiting for an answer does not
    // hang.
    EXPECT_EQ(text, std::optional<std::string>("")) << bad;
  }
  EXPECT_TRUE(fake.Requests().empty());
  // One error for each of the six bad values.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "is not a host name"), 6);
}

TEST_F(SheetsManager, KeyComesFromTheFieldTheEnvironmentOrTheDataFolder) {
  eng::testing::TempFolder folder("sheets-key");
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. The blanks and the line break around the key must be trimmed off.
  std::ofstream(folder / GoogleSheetsManager::ApiKeyFileName) << "  key-from-file\n";
  struct Case {
    const char* name;
    std::string field;
    std::optional<std::string> variable;
    bool dataFolder;
    std::string expectedKey;  // empty: no request
  };
  const Case cases[] = {
      {"field set at run time wins", "key-from-field", "key-from-env", true, "key-from-field"},
      {"environment before the file", "", "key-from-env", true, "key-from-env"},
      {"blank variable falls through", "", "  ", true, "key-from-file"},
      {"file in the data folder", "", std::nullopt, true, "key-from-file"},
      {"nothing configured", "", std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    environment.clear();
    // An absent variable and a blank one are separate cases, and both must fall through to the
    // file.
    if (c.variable) environment[GoogleSheetsManager::ApiKeyVariable] = *c.variable;
    if (c.dataFolder) environment["GAME_DATA_DIR"] = folder.String();
    manager->API_Key = c.field;
    // The fake keeps the requests of earlier cases, so each case compares with the count before
    // it.
    const auto before = fake.Requests().size();
    std::optional<std::string> text;
    manager->FetchSheetDataJSON("A", [&](std::string t) { text = std::move(t); });
    host.Step();
    // Empty in each case, because no reply is scripted for these addresses; the key actually used
    // shows in the request's address.
    EXPECT_EQ(text, std::optional<std::string>(""));
    if (c.expectedKey.empty()) {
      EXPECT_EQ(fake.Requests().size(), before);
      // The log also spans all cases, and this is the one case without a key, so the count is 1.
      EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "no API key; set GAME_SHEETS_API_KEY"), 1);
    } else {
      ASSERT_EQ(fake.Requests().size(), before + 1);
      EXPECT_EQ(fake.Requests().back().url, Address("A", c.expectedKey));
    }
  }
}

// Both folders hold a key file, and the variable names the other one, so the request shows which
// folder was used: the run folder wins over GAME_DATA_DIR.
TEST_F(SheetsManager, KeyFileIsReadFromTheFolderTheRunSettledOn) {
  eng::testing::TempFolder chosen("sheets-key"), other("sheets-key");
  std::ofstream(chosen / GoogleSheetsManager::ApiKeyFileName) << "key-of-this-run\n";
  std::ofstream(other / GoogleSheetsManager::ApiKeyFileName) << "key-elsewhere\n";
  environment.clear();
  environment["GAME_DATA_DIR"] = other.String();
  eng::DataFolder::SetRunFolder(chosen.Path());  // as the game does after --data-dir
  manager->FetchSheetDataJSON("A", [](std::string) {});
  host.Step();
  ASSERT_FALSE(fake.Requests().empty());
  EXPECT_EQ(fake.Requests().back().url, Address("A", "key-of-this-run"));
}

TEST_F(SheetsManager, KeyNeverReachesTheLog) {
  fake.SetReply(Address("Good"), PrettyReply({{"n"}, {"1"}, {"oops"}}));
  // The key can come back in text the manager did not write: here in the body of an error reply,
  // and below in a transport error that quotes the whole address.
  eng::FakeHttpClient::Reply notFound;
  notFound.status = 404;
  notFound.body = std::string("{\"error\": \"bad key ") + kKey + "\"}";
  fake.SetReply(Address("Missing"), notFound);
  eng::FakeHttpClient::Reply refused;
  refused.transportError = std::string("could not connect to ") + Address("Refused");
  fake.SetReply(Address("Refused"), refused);

  // The data callback's format error escapes into the routine, which logs it.
  manager->FetchSheetData("Good", [](Table t) {
    // Reads column 0 from row 1: "1" parses, then "oops" throws inside the callback.
    std::vector<int> values;
    Kestrin::Utils::GoogleSheetsManager::FillIntegerList(values, t, 0, 1);
  });
  manager->FetchSheetData("Missing", {});
  manager->FetchSheetData("Refused", {});
  manager->FetchSheetData("Unscripted", {});
  host.Step(3);
  // Without a spreadsheet id the fetch logs an error and sends nothing, so the request count stays
  // at the four made before.
  manager->SpreadsheetId.clear();
  manager->FetchSheetData("NoSheet", {});
  host.Step(2);

  EXPECT_EQ(fake.Requests().size(), 4u);
  EXPECT_GE(host.Logs().Count(eng::LogType::Exception, "\"oops\""), 1) << "the format error was logged";
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "SpreadsheetId is not set"), 1);
  // Searches every entry whatever its type, since the key could leak through an exception as well
  // as an error.
  for (const auto& entry : host.Logs().Entries())
    EXPECT_EQ(entry.message.find(kKey), std::string::npos) << entry.message;
}

struct FailureCase {
  const char* name;
  eng::FakeHttpClient::Reply reply;
};

// Each case first completes a good fetch from the same address, so a table kept from that fetch
// would show up in the failed one. A redirect or an error status counts as a failure even if its
// body would parse, and so does a transport error with status 200.
TEST_F(SheetsManager, FailedDownloadGivesAnEmptyTableNeverTheLastOne) {
  const std::string table = PrettyReply({{"a", "b"}, {"1", "2"}});
  const FailureCase cases[] = {
      {"404 with a table-shaped body", {404, table, "", 1}},
      {"500", {500, "oops", "", 1}},
      {"redirect", {302, table, "", 1}},
      {"transport failure", {200, table, "timed out", 1}},
      {"200 with no table", {200, "<html>captive portal</html>", "", 1}},
      {"200 with an empty body", {200, "", "", 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.SetReply(Address("T"), table);
    auto good = Fetch("T");
    host.Step();
    ASSERT_TRUE(good->has_value());
    ASSERT_EQ(good->value().size(), 2u);

    fake.SetReply(Address("T"), c.reply);
    auto failed = Fetch("T");
    std::optional<std::string> text;
    manager->FetchSheetDataJSON("T", [&](std::string t) { text = std::move(t); });
    host.Step();
    ASSERT_TRUE(failed->has_value());
    // The callback did run, but with an empty table; failure is not reported in any other way
    // here.
    EXPECT_TRUE(failed->value().empty());
    // The text and the table can differ for one reply: the HTML page with status 200 is passed on
    // unchanged as text but gives no table.
    if (c.reply.transportError.empty() && c.reply.status == 200)
      EXPECT_EQ(text, c.reply.body) << "a 2xx reply's text is handed over as it is";
    else
      EXPECT_EQ(text, std::optional<std::string>(""));
  }
}

TEST_F(SheetsManager, FetchesCallBackInTheOrderTheyComplete) {
  // The last argument delays the reply, so the fetch started first finishes last. Three steps are
  // enough for both.
  fake.SetReply(Address("Slow"), PrettyReply({{"slow"}}), 3);
  fake.SetReply(Address("Fast"), PrettyReply({{"fast", "x"}}), 1);
  std::vector<Table> order;
  manager->FetchSheetData("Slow", [&](Table t) { order.push_back(std::move(t)); });
  manager->FetchSheetData("Fast", [&](Table t) { order.push_back(std::move(t)); });
  manager->FetchSheetData("Fast", {});  // no callback is fine
  host.Step(3);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], (Table{{"fast", "x"}}));
  EXPECT_EQ(order[1], (Table{{"slow"}}));
}

TEST_F(SheetsManager, DeactivatedObjectNeverCallsBack) {
  fake.SetReply(Address("T"), PrettyReply({{"a"}}), 2);
  auto slot = Fetch("T");
  // One step of the two the reply needs, so the fetch is still under way when the object is
  // switched off.
  host.Step();
  manager->GetGameObject()->SetActive(false);
  host.Step(4);
  EXPECT_FALSE(slot->has_value());
  // Switching the object on again must not resume the old fetch; a caller has to start a new one.
  manager->GetGameObject()->SetActive(true);
  host.Step(2);
  EXPECT_FALSE(slot->has_value()) << "the fetch ended with its routine";
}

// The lookup must not remember its result: it moves to the second object once the first is
// inactive. After that one is destroyed it gives null, although the inactive first one still
// exists.
TEST_F(SheetsManager, GetInstanceFindsTheFirstActiveOneEachTime) {
  EXPECT_EQ(GoogleSheetsManager::GetInstance(), manager);
  auto* second = eng::CreateGameObject("Second")->AddComponent<GoogleSheetsManager>();
  manager->GetGameObject()->SetActive(false);
  EXPECT_EQ(GoogleSheetsManager::GetInstance(), second);
  eng::DestroyImmediate(second->GetGameObject());
  EXPECT_EQ(GoogleSheetsManager::GetInstance(), nullptr);
}

TEST(SheetsContent, KeyIsNotAContentField) {
  Kestrin::FrameworkHost host;
  const eng::TypeInfo* info = eng::TypeRegistry::Find("GoogleSheetsManager");
  ASSERT_NE(info, nullptr);
  GoogleSheetsManager component;
  eng::ReadContext ctx("scenes/main.scene.json");
  info->Fields().Read(eng::Json::parse(R"({"SpreadsheetId": "abc", "serviceHost": "sheets.test"})"), &component, ctx);
  EXPECT_EQ(component.SpreadsheetId, "abc");
  EXPECT_EQ(component.serviceHost, "sheets.test");
  eng::ReadContext again("scenes/main.scene.json");
  // The key is not a registered field, so content that names it is refused with an error rather
  // than ignored, and the component's key stays empty. This keeps keys out of scene files.
  EXPECT_THROW(info->Fields().Read(eng::Json::parse(R"({"API_Key": "k"})"), &component, again), eng::ContentError);
  EXPECT_TRUE(component.API_Key.empty());
}

}  // namespace
