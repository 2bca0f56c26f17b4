/*
 * Checks where log lines go. With no sink set, log writes to standard error and
 * logToStandardOutput to standard output, and a newline ends the line. With a sink set, both hand
 * it the bare line and neither stream prints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

TEST(Log, EachStreamGetsOnlyItsOwnLines) {
  qw::setLogSink({});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  qw::log("engine %d", 1);
  qw::logToStandardOutput("kit %s", "two");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "kit two\n");
  EXPECT_EQ(err, "engine 1\n");
}

TEST(Log, TheSinkHearsBothStreamsAndNeitherStreamPrints) {
  std::vector<std::string> lines;
  qw::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  qw::log("a");
  qw::logToStandardOutput("%s", std::string(600, 'b').c_str());  // longer than the stack buffer
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // The sink holds a reference to the local lines, so it must go before this function returns.
  qw::setLogSink({});
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(err.empty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], std::string(600, 'b'));
}

}  // namespace
