/*
 * Loads the analytics plugin, logs through it and reads its file back as JSON, one object per
 * line. Lines may wait in a buffer, so a test reads them after stopping the session, flushing,
 * unloading the plugin or polling until they arrive. The tests cover the fields of each kind of
 * line, awkward text, session numbers across reloads, the order of buffered lines and a path that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "plugins/AnalyticsLog.h"
#include "plugins/PluginTestSupport.h"

namespace qw::plugin::test {
namespace {

using AnalyticsLogTest = PluginTest;

// Parsing throws on a line that is not complete JSON, which fails the test that reads it. A file
// that does not exist gives an empty list, so a caller may read before the first write.
std::vector<nlohmann::json> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<nlohmann::json> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST_F(AnalyticsLogTest, WritesOneJsonObjectPerLineInTheDataFolder) {
  auto* analytics = load<AnalyticsLog>("Analytics");
  ASSERT_NE(analytics, nullptr);
  analytics->startSession();
  analytics->logScreen("Map");
  // The arguments land, in this order, in category, action, label and value.
  analytics->logEvent("play", "Level 4", "Level", 4);
  analytics->stopSession();

  EXPECT_EQ(analytics->getPath(), dataFolder + AnalyticsLog::kFileName);
  const std::vector<nlohmann::json> lines = readLines(analytics->getPath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "session-start");
  EXPECT_EQ(lines[1]["kind"], "screen");
  EXPECT_EQ(lines[1]["name"], "Map");
  EXPECT_EQ(lines[2]["kind"], "event");
  EXPECT_EQ(lines[2]["category"], "play");
  EXPECT_EQ(lines[2]["action"], "Level 4");
  EXPECT_EQ(lines[2]["label"], "Level");
  EXPECT_EQ(lines[2]["value"], 4);
  EXPECT_EQ(lines[3]["kind"], "session-stop");
  for (const nlohmann::json& line : lines) {
    EXPECT_EQ(line["session"], 1);
    EXPECT_EQ(line["time"].get<std::string>().size(), 20u);  // 2024-05-01T12:00:00Z
  }
}

TEST_F(AnalyticsLogTest, TextsThatLookLikeJsonOrBreakLinesStayInsideOneLine) {
  auto* analytics = load<AnalyticsLog>("Analytics");
  const std::string nasty = "a\"b\\c\nd\x01 \xff";  // quote, backslash, newline, control, invalid UTF-8
  analytics->logEvent(nasty, "x", "y", -1);
  // Without a session stop or an unload, the flush is what brings the event into the file before
  // it is read.
  analytics->flush();
  const std::vector<nlohmann::json> lines = readLines(analytics->getPath());
  ASSERT_EQ(lines.size(), 1u);
  const std::string category = lines[0]["category"].get<std::string>();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this prefix.
  EXPECT_EQ(category.rfind("a\"b\\c\nd\x01 ", 0), 0u) << "escaped, not cut";
  // The prefix is 9 bytes long, so the rest is what became of the single byte 0xff: the three
  // UTF-8 bytes of U+FFFD.
  EXPECT_EQ(category.substr(9), "\xef\xbf\xbd") << "invalid bytes become the replacement character";
  EXPECT_EQ(lines[0]["value"], -1);
}

// Three runs of two lines each share one file, so it must grow to 6 lines, and the last line
// belongs to session 3. The session number has to outlive the unload, since each run loads the
// plugin anew.
TEST_F(AnalyticsLogTest, SessionsCountOnAcrossRuns) {
  for (int run = 1; run <= 3; ++run) {
    auto* analytics = load<AnalyticsLog>("Analytics");
    analytics->startSession();
    analytics->logScreen("Map");
    PluginManager::getInstance().unloadPlugin("Analytics");  // the process ends
  }
  // The path is put together by hand because the plugin that could give it has been unloaded.
  const std::vector<nlohmann::json> lines = readLines(dataFolder + AnalyticsLog::kFileName);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5]["session"], 3);
}

// Screen lines are buffered off the frame: every one still reaches the file,
// in order, whether the flusher or the log's end writes it.
TEST_F(AnalyticsLogTest, BufferedLinesReachTheFileInOrder) {
  struct Case {
    const char* name;
    bool unload;  // else wait for the flusher
  };
  for (const Case& c : {Case{"flusher", false}, Case{"unload", true}}) {
    SCOPED_TRACE(c.name);
    // Each case writes to its own file, so lines from one cannot make up the count of the other.
    const std::string path = dataFolder + c.name + ".jsonl";
    auto* analytics = load<AnalyticsLog>("Analytics", {{"file", path}});
    analytics->startSession();
    for (int i = 0; i < 300; ++i) analytics->logScreen("Screen " + std::to_string(i));
    if (c.unload) {
      PluginManager::getInstance().unloadPlugin("Analytics");
    } else {
      // Polled, not timed: the flusher writes within its second, long before this gives up.
      for (int tries = 0; tries < 200 && readLines(path).size() < 301; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const std::vector<nlohmann::json> lines = readLines(path);
    // One session-start line and 300 screen lines.
    ASSERT_EQ(lines.size(), 301u);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(lines[static_cast<size_t>(i) + 1]["name"], "Screen " + std::to_string(i));
    // In the flusher case the plugin is still loaded here; unloading it lets the next case start
    // from a fresh load with its own path.
    PluginManager::getInstance().unloadPlugin("Analytics");
  }
}

// The folder in the path does not exist, so the file cannot be opened. Three calls have something
// to write, yet the failure may be logged just once, and none of them may bring the game down.
TEST_F(AnalyticsLogTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
  auto* analytics =
      load<AnalyticsLog>("Analytics", {{"file", dataFolder + "missing-folder/analytics.jsonl"}});
  analytics->startSession();
  analytics->logScreen("Map");
  analytics->logScreen("Result");
  size_t reports = 0;
  for (const std::string& line : logLines) reports += line.find("cannot open") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1u);
}

}  // namespace
}  // namespace qw::plugin::test
