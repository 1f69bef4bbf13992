// Remote values from the local file and the command line, and the analytics file in the data folder.
#include "engine/platform/sdk/remote_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/assets/content_error.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/analytics_sink.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::RemoteConfig;
using eng::testing::TempFolder;
using eng::testing::WriteBytes;

// The key AB_Meta comes from both sources and the flag's value must win, while Count and Shop come
// from the file alone.
TEST(RemoteConfig, TheCommandLineBeatsTheFileAndMissingKeysAnswerTheDefault) {
  TempFolder dir;
  WriteBytes(dir / "remote.json", R"({"AB_Meta": 0, "Shop": "on", "Count": 12})");
  RemoteConfig config;
  config.LoadFile(dir / "remote.json");
  config.SetFlag("AB_Meta", "2");
  config.SetFlag("AB_Meta", "1");  // the last flag given wins

  struct Case {
    const char* key;
    int defaultValue;
    int want;
  };
  // The missing key is asked for with two defaults, to show that the caller's value comes back and
  // not a fixed zero.
  const Case cases[] = {{"AB_Meta", 0, 1}, {"Count", 0, 12}, {"Missing", 0, 0}, {"Missing", 7, 7}};
  for (const Case& c : cases) EXPECT_EQ(config.GetInt(c.key, c.defaultValue), c.want) << c.key;
  EXPECT_EQ(config.GetString("Shop", "off"), "on");
  EXPECT_EQ(config.GetString("Missing", "off"), "off");
  // Describe gives one entry per key, in key order and not the file's order, with the winning
  // value and where it came from.
  EXPECT_EQ(config.Describe(), "AB_Meta=1 (command line), Count=12 (file), Shop=on (file)");
  EXPECT_EQ(RemoteConfig().Describe(), "none");

  eng::SimulatedPublisherSdk::Options o;
  o.remote = config;
  EXPECT_EQ(eng::SimulatedPublisherSdk(o).GetRemoteInt("AB_Meta", 0), 1) << "the stand-in answers with them";
}

TEST(RemoteConfig, AValueThatIsNoWholeNumberIsReportedAndTheDefaultAnswered) {
  eng::LogCapture logs;
  RemoteConfig config;
  // A parser that stops at the first odd character would take "1.5" and "1 " as 1, so the whole
  // text has to be a number. "99999999999" has the right form but does not fit in a 32-bit int.
  for (const char* bad : {"abc", "1.5", "", "99999999999", "1 "}) {
    config.SetFlag("AB_Meta", bad);
    EXPECT_EQ(config.GetInt("AB_Meta", 0), 0) << "'" << bad << "'";
  }
  EXPECT_EQ(logs.Count(eng::LogType::Error, "remote value AB_Meta = 'abc' (command line) is not a whole number"), 1);
  // Five bad values, read once each, make five errors.
  EXPECT_EQ(logs.Count(eng::LogType::Error), 5);
  config.SetFlag("AB_Meta", "-3");
  EXPECT_EQ(config.GetInt("AB_Meta", 0), -3);
}

// Loading is all or nothing. Three of the cases put a valid "Good" before the bad field, so a
// loader that stored values as it read them would leave Good=1 behind and Describe would not
// answer "none".
TEST(RemoteConfig, ABrokenFileNamesTheFileAndKeyAndChangesNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"[1, 2]", "expected an object of remote values"},
      {R"({"Good": 1, "AB_Meta": 1.5})", "field \"AB_Meta\": expected a whole number or a string, got 1.5"},
      {R"({"Good": 1, "AB_Meta": true})", "field \"AB_Meta\""},
      {R"({"AB_Meta": )", "remote.json"},
      {R"({"Good": 1, "AB_Meta": 1e400})", "field \"AB_Meta\": a number too large for a double: 1e400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder dir;
    WriteBytes(dir / "remote.json", c.text);
    RemoteConfig config;
    try {
      config.LoadFile(dir / "remote.json");
      // ADD_FAILURE does not leave the test, so the check on Describe below still runs when no
      // error was thrown.
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find((dir / "remote.json").string()), std::string::npos) << e.what();
      // For the cut-off JSON the expected text is just the file name, so the parser's own wording
      // is not pinned down.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(config.Describe(), "none") << "a broken file takes no value";
  }
  TempFolder dir;
  EXPECT_THROW(RemoteConfig().LoadFile(dir / "absent.json"), eng::ContentError);
  // A folder exists at the path, so a check for existence alone would let it through. The error
  // has to say what is wrong, and the whole message is compared.
  std::filesystem::create_directories(dir / "remote_config.json");
  try {
    RemoteConfig().LoadFile(dir / "remote_config.json");
    ADD_FAILURE() << "a folder was read";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(std::string(e.what()), (dir / "remote_config.json").string() + ": is a folder, not a file");
  }
}

TEST(AnalyticsFile, LinesAreAppendedAcrossRunsAndAnUnwritableFileIsReportedOnce) {
  TempFolder dir;
  const auto path = dir / eng::FileAnalyticsSink::kFileName;
  // This sink is a temporary that is gone at the end of the statement, so the next one opens a
  // file that already has a line, as a second run of the program would. Opening must not empty it.
  eng::FileAnalyticsSink(path).Append(R"({"a":1})");
  eng::FileAnalyticsSink second(path);
  second.Append(R"({"b":2})");
  EXPECT_EQ(eng::testing::ReadBytes(path), "{\"a\":1}\n{\"b\":2}\n");

  eng::LogCapture logs;
  eng::FileAnalyticsSink missing(dir / "no-such-folder" / "analytics.jsonl");
  missing.Append("{}");
  // The second failed write stays silent, otherwise a bad path would log an error for each notice
  // sent.
  missing.Append("{}");
  EXPECT_EQ(logs.Count(eng::LogType::Error, "no-such-folder/analytics.jsonl"), 1);
}

}  // namespace
