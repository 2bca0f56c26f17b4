/*
 * Checks readFileBytes against real files in a temporary folder: which bytes come back, which
 * status is returned and where the reason for a failure goes. The reason lands in the caller's
 * error string when one is passed, and otherwise in the log as a single line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileRead.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

void write(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed when the statement ends and the file is
  // complete before the read.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileReadTest, ReadsEveryByteAsItIs) {
  test::TempFolder folder;
  // The length of 15 is given because the literal alone would stop at the zero byte, after nine
  // characters.
  const std::string bytes("line\r\nnul\0byte\xff", 15);
  write((folder / "f").string(), bytes);
  std::string text;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(readFileBytes((folder / "f").string(), text), FileReadStatus::Ok);
  EXPECT_EQ(readFileBytes((folder / "f").string(), data), FileReadStatus::Ok);
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST(FileReadTest, FailuresLeaveNothingAndSayWhyOnceWhereAsked) {
  test::TempFolder folder;
  write((folder / "ten").string(), "0123456789");
  struct Case {
    std::string path;
    std::size_t cap;
    FileReadStatus status;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {(folder / "absent").string(), kDefaultMaxFileBytes, FileReadStatus::Missing, "no file"},
      {(folder / "absent/below").string(), kDefaultMaxFileBytes, FileReadStatus::Missing, "no file"},
      {(folder / "ten").string(), 9, FileReadStatus::TooLarge, "too large (10 bytes, at most 9)"},
      {folder.string(), kDefaultMaxFileBytes, FileReadStatus::Unreadable, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts filled so that the check for empty proves a failed read clears the output.
    std::string bytes = "stale";
    std::string error;
    test::LogCapture quiet;
    EXPECT_EQ(readFileBytes(c.path, bytes, {.maxBytes = c.cap, .error = &error}), c.status);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(quiet.lines.empty());  // the caller decides what to tell

    test::LogCapture logged;
    EXPECT_EQ(readFileBytes(c.path, bytes, {.maxBytes = c.cap}), c.status);
    // Stops here on a mismatch, since lines[0] is read next.
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find(c.reason), std::string::npos);
  }
}

TEST(FileReadTest, TheTailOfAFileOverTheCapWhenAsked) {
  test::TempFolder folder;
  write((folder / "log").string(), "0123456789");
  std::string bytes;
  std::string error = "stale";
  // Ten bytes with a cap of 4 leave the last four, and success clears the stale error.
  EXPECT_EQ(
      readFileBytes((folder / "log").string(), bytes, {.maxBytes = 4, .keepTail = true, .error = &error}),
      FileReadStatus::Ok);
  EXPECT_EQ(bytes, "6789");
  EXPECT_EQ(error, "");
  EXPECT_EQ(readFileBytes((folder / "log").string(), bytes, {.maxBytes = 40, .keepTail = true}),
            FileReadStatus::Ok);
  EXPECT_EQ(bytes, "0123456789");
}

}  // namespace
}  // namespace qw
