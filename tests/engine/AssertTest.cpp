/*
 * Checks that the assertion macro evaluates its condition once, hands a failure to the installed
 * handler, and by default ends the process with one line of report.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Assert.h"

namespace qw {
namespace {

AssertionFailure lastFailure{};
int failures = 0;

// Returns normally, so the test goes on after a failed assertion and can look at what was
// recorded.
void remember(const AssertionFailure& failure) {
  lastFailure = failure;
  ++failures;
}

TEST(AssertTest, ChecksOnceAndReportsWhereAndWhatFailed) {
  const AssertionHandler previous = setAssertionHandler(&remember);
  failures = 0;
  int evaluations = 0;
  QW_ASSERT(++evaluations == 1, "holds");
  EXPECT_EQ(failures, 0);
  // The assertion has to stay on the very next line, or the expected line number is wrong.
  const int line = __LINE__ + 1;
  QW_ASSERT(++evaluations == 5, "the count is off");
  setAssertionHandler(previous);

  EXPECT_EQ(evaluations, 2);  // each condition evaluated exactly once
  ASSERT_EQ(failures, 1);
  EXPECT_STREQ(lastFailure.message, "the count is off");
  EXPECT_STREQ(lastFailure.condition, "++evaluations == 5");
  EXPECT_EQ(lastFailure.line, line);
  EXPECT_NE(std::string(lastFailure.file).find("AssertTest.cpp"), std::string::npos);
}

TEST(AssertDeathTest, TheDefaultStopsWithOneReportLine) {
  EXPECT_DEATH(QW_ASSERT(1 + 1 == 3, "arithmetic broke"),
               "AssertTest\\.cpp:[0-9]+: programmer error: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

}  // namespace
}  // namespace qw
