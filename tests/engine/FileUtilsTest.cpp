/*
 * Exercises FileUtils on a small tree of real files: finding names along ordered search paths,
 * refusing names that leave the roots, reading text, bytes and property lists, and choosing,
 * creating and cleaning the writable folder. The fixture rebuilds the tree for each test and
 * points one FileUtils at it, while tests of the default folder make fresh objects and steer them
 * through environment variables. Captured log lines are part of the checks, because they tell a
 * refusal, which is reported, from a name that is just not there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

using test::LogCapture;

using test::ScopedEnvironment;

void writeFile(const fs::path& path, const std::string& bytes) {
  // The parents come first, because an ofstream does not create folders and would fail without a
  // word.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Two resource roots and a secret beside them:
//   first/a.txt  first/sub/b.txt  first/level.plist  first/content.plist
//   second/a.txt second/only-second.txt
//   outside/secret.txt
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(base_ / "first/a.txt", "first a");
    // The length of 3 keeps the zero byte in the middle, which the byte read checks later.
    writeFile(base_ / "first/sub/b.txt", std::string("b\0b", 3));
    writeFile(base_ / "first/level.plist", "<plist><dict><key>name</key><string>Map</string></dict></plist>");
    writeFile(base_ / "first/content.plist",
              "<plist><array><integer>1</integer><integer>2</integer></array></plist>");
    writeFile(base_ / "second/a.txt", "second a");
    writeFile(base_ / "second/only-second.txt", "only");
    writeFile(base_ / "outside/secret.txt", "secret");
    files_.setSearchPaths({(base_ / "first").string(), (base_ / "second").string()});
    // Only the path is set here; the data folder itself does not exist until a test asks for it.
    files_.setWritablePath((base_ / "data").string());
  }
  std::string under(const std::string& relative) const { return (base_ / relative).string(); }

  test::TempFolder base_{"quizway-files"};
  FileUtils files_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
  // The roots were given without a final slash and come back with one.
  EXPECT_EQ(files_.getSearchPaths(), (std::vector<std::string>{under("first/"), under("second/")}));
  EXPECT_EQ(files_.fullPathForFilename("a.txt"), under("first/a.txt"));
  EXPECT_EQ(files_.fullPathForFilename("only-second.txt"), under("second/only-second.txt"));
  EXPECT_EQ(files_.fullPathForFilename("missing.txt"), "");
  EXPECT_EQ(files_.fullPathForFilename("sub"), "");  // folders are not files

  EXPECT_EQ(files_.getStringFromFile("a.txt"), "first a");

  // This root is already in the list, in second place. With true it is searched first, so the
  // lookup of a.txt moves from first/ to second/.
  files_.addSearchPath(under("second"), true);
  EXPECT_EQ(files_.fullPathForFilename("a.txt"), under("second/a.txt"));  // the cache followed the change
  EXPECT_EQ(files_.getStringFromFile("a.txt"), "second a");               // and so do reads
  // Replaces the whole list: a.txt, found a moment ago, must now be missing, and b.txt is found
  // directly by its own name.
  files_.setSearchPaths({under("first/sub")});
  LogCapture log;
  EXPECT_EQ(files_.getStringFromFile("a.txt"), "");
  EXPECT_EQ(log.lines.size(), 1u);  // the missing name is still reported
  EXPECT_EQ(files_.fullPathForFilename("a.txt"), "");
  EXPECT_EQ(files_.fullPathForFilename("b.txt"), under("first/sub/b.txt"));
}

TEST_F(FileUtilsTest, NamesThatLeaveTheRootsAreRefused) {
  struct NameCase {
    std::string name;
    std::string expected;  // "" when not found or refused
    bool refused;
  };
  // The refused names are absolute, climb out of the root or hold a zero byte. For example,
  // sub/../../outside goes down one level and up two, ending above the root, while sub/../a.txt
  // goes down and up once and stays inside. The last name is harmless but absent, so it gives an
  // empty result without a refusal.
  const NameCase cases[] = {
      {under("outside/secret.txt"), "", true},
      {"/etc/passwd", "", true},
      {"../outside/secret.txt", "", true},
      {"sub/../../outside/secret.txt", "", true},
      {"..", "", true},
      {std::string("a.txt\0/../x", 11), "", true},
      {"sub/./b.txt", under("first/sub/b.txt"), false},
      {"sub/../a.txt", under("first/a.txt"), false},
      {"./a.txt", under("first/a.txt"), false},
      {"sub//b.txt", under("first/sub/b.txt"), false},
      {"nothing/here.txt", "", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(files_.fullPathForFilename(c.name), c.expected);
    // A refusal writes exactly one line; a name that is simply absent writes none. The count is
    // taken before the reads below, which may log lines of their own.
    EXPECT_EQ(log.lines.size(), c.refused ? 1u : 0u);
    if (c.refused && !log.lines.empty()) {
      EXPECT_NE(log.lines[0].find("refused"), std::string::npos);
    }
    // Reading by name must agree with the lookup: nothing for a refused or absent name, otherwise
    // the same content as reading the resolved path.
    EXPECT_EQ(files_.getStringFromFile(c.name),
              c.expected.empty() ? "" : files_.getStringFromFile(c.expected));
  }
}

TEST_F(FileUtilsTest, ExistenceAcceptsNamesAndPathsInsideTheRoots) {
  LogCapture log;
  EXPECT_TRUE(files_.isFileExist("sub/b.txt"));
  EXPECT_TRUE(files_.isFileExist(under("second/a.txt")));
  EXPECT_FALSE(files_.isFileExist("missing.txt"));
  EXPECT_FALSE(files_.isFileExist(under("first/missing.txt")));
  // Asking whether something exists is a normal question, so the two negative answers above stay
  // silent; the two paths outside the roots below log one line each.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(files_.isFileExist(under("outside/secret.txt")));
  EXPECT_FALSE(files_.isFileExist(under("first/../outside/secret.txt")));
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsTextBytesAndPropertyLists) {
  EXPECT_EQ(files_.getStringFromFile("a.txt"), "first a");
  EXPECT_EQ(files_.getDataFromFile("sub/b.txt"), (std::vector<std::uint8_t>{'b', 0, 'b'}));
  EXPECT_EQ(files_.getValueMapFromFile("level.plist").at("name").asString(), "Map");
  EXPECT_EQ(files_.getValueVectorFromFile("content.plist").size(), 2u);

  LogCapture log;
  EXPECT_EQ(files_.getStringFromFile("missing.txt"), "");
  EXPECT_TRUE(files_.getDataFromFile("missing.bin").empty());
  EXPECT_TRUE(files_.getValueMapFromFile("missing.plist").empty());
  EXPECT_TRUE(files_.getValueVectorFromFile("missing.plist").empty());
  // One line for each of the four failed reads, in call order, so lines[2] belongs to the value
  // map.
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_NE(log.lines[2].find("missing.plist"), std::string::npos);
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnDemandAndEndsWithASlash) {
  // Has to run before getWritablePath, since that call creates the folder.
  EXPECT_FALSE(fs::exists(base_ / "data"));
  EXPECT_EQ(files_.getWritablePath(), under("data/"));
  EXPECT_TRUE(fs::is_directory(base_ / "data"));

  writeFile(base_ / "data/screen1.jpg", "jpeg");
  EXPECT_EQ(files_.getStringFromFile(under("data/screen1.jpg")),
            "jpeg");  // absolute paths in the data folder read

  // The dot segment is dropped and the final slash is not doubled.
  files_.setWritablePath(under("deeper/./nested/"));
  EXPECT_EQ(files_.getWritablePath(), under("deeper/nested/"));
}

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsTheDataHome) {
  FileUtils fresh;
  fresh.setApplicationName("quizway");
  {
    ScopedEnvironment dataHome("XDG_DATA_HOME", under("xdg").c_str());
    EXPECT_EQ(fresh.getWritablePath(), under("xdg/quizway/"));
  }
  fresh.setWritablePath("");  // back to the default, read again
  {
    // With no data home the default is built from HOME, under .local/share.
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", under("home").c_str());
    EXPECT_EQ(fresh.getWritablePath(), under("home/.local/share/quizway/"));
  }
  fresh.setWritablePath("");
  {
    // A relative data home counts as none, so the result equals the one from HOME above.
    ScopedEnvironment dataHome("XDG_DATA_HOME", "relative/is/ignored");
    ScopedEnvironment home("HOME", under("home").c_str());
    EXPECT_EQ(fresh.getWritablePath(), under("home/.local/share/quizway/"));
  }
}

TEST_F(FileUtilsTest, DefaultWritableFolderIsNamedByTheApplication) {
  ScopedEnvironment dataHome("XDG_DATA_HOME", under("xdg").c_str());
  FileUtils fresh;
  fresh.setApplicationName("first-name");
  EXPECT_EQ(fresh.getWritablePath(), under("xdg/first-name/"));
  fresh.setApplicationName("second-name");  // a default folder follows the name
  EXPECT_EQ(fresh.getWritablePath(), under("xdg/second-name/"));
  fresh.setWritablePath(under("chosen"));
  fresh.setApplicationName("third-name");  // a chosen one stays
  EXPECT_EQ(fresh.getWritablePath(), under("chosen/"));
}

// Without a name (or a home) the data must not go to a fixed folder under /tmp
// that another user could create first: each run gets a new folder only its
// user can enter.
TEST_F(FileUtilsTest, WithoutANameTheDataGoesToAPrivateFolderOfThisRun) {
  // Sends the temporary folders into the fixture's own folder, which gives the paths below a known
  // prefix.
  ScopedEnvironment temporary("TMPDIR", base_.string().c_str());
  LogCapture log;
  // Two objects in one process must not share a folder either, as the comparison of a and b shows.
  FileUtils first;
  FileUtils second;
  const std::string a = first.getWritablePath();
  const std::string b = second.getWritablePath();
  EXPECT_TRUE(log.contains("no application name"));
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  for (const std::string& folder : {a, b}) {
    // rfind with position 0 only tries a match at the start, so this is a test for the prefix.
    EXPECT_EQ(folder.rfind(base_.string() + "/data-", 0), 0u) << folder;
    EXPECT_EQ(folder.back(), '/');
    // The mask keeps the nine read, write and execute bits; what remains must be 0700, with
    // nothing for group or others.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
}

TEST_F(FileUtilsTest, PrivateFoldersAreNewEachTimeAndOwnerOnly) {
  ScopedEnvironment temporary("TMPDIR", base_.string().c_str());
  const std::string a = FileUtils::makePrivateFolder("game");
  const std::string b = FileUtils::makePrivateFolder("game");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(base_.string() + "/game-", 0), 0u) << a;
  EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_all);
  {
    // The parent folder does not exist, so creation fails: the result is an empty string and a
    // logged message, and no other place is used instead.
    ScopedEnvironment unusable("TMPDIR", under("missing/deeper").c_str());
    LogCapture log;
    EXPECT_EQ(FileUtils::makePrivateFolder("game"), "");
    EXPECT_TRUE(log.contains("cannot create a private folder"));
  }
}

TEST_F(FileUtilsTest, RemovesFilesInTheWritableFolderOnly) {
  // Asking for the path also creates the folder, and its final slash lets file names be appended
  // directly.
  const std::string data = files_.getWritablePath();
  writeFile(data + "screen1.jpg", "jpeg");
  LogCapture log;
  EXPECT_TRUE(files_.removeFile(data + "screen1.jpg"));
  EXPECT_FALSE(fs::exists(data + "screen1.jpg"));
  // Removing a file that is already gone returns false but is no refusal, so nothing is logged.
  EXPECT_FALSE(files_.removeFile(data + "screen1.jpg"));  // already gone
  EXPECT_TRUE(log.lines.empty());

  // Four kinds of refusal, one log line each: a path in a search root, a path that starts in the
  // data folder but climbs out, a bare name, and the data folder itself.
  for (const std::string& refused :
       {under("first/a.txt"), data + "../first/a.txt", std::string("a.txt"), data}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(files_.removeFile(refused));
  }
  // Returning false is not enough: the file and the folder must still be there.
  EXPECT_TRUE(fs::exists(base_ / "first/a.txt"));
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(log.lines.size(), 4u);
}

TEST(FileUtilsNames, NormalisationOfRelativeNames) {
  struct NormalCase {
    const char* name;
    const char* normalised;  // nullptr: refused
  };
  // What counts is the depth after each segment. In a/b/../../.. it runs 1, 2, 1, 0 and would then
  // fall below the start, so the name is refused, while a/../b only returns to 0 and becomes b. An
  // empty name is accepted and stays empty.
  const NormalCase cases[] = {
      {"a/b", "a/b"},         {"a/./b", "a/b"},  {"a//b/", "a/b"},          {"a/../b", "b"},
      {"./x", "x"},           {"", ""},          {"..", nullptr},           {"../x", nullptr},
      {"a/../../x", nullptr}, {"/abs", nullptr}, {"a/b/../../..", nullptr},
  };
  for (const NormalCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string normalised;
    const bool accepted = FileUtils::normaliseRelative(c.name, normalised);
    EXPECT_EQ(accepted, c.normalised != nullptr);
    // Skips refused names, because comparing a string with a null pointer is undefined.
    if (c.normalised) {
      EXPECT_EQ(normalised, c.normalised);
    }
  }
}

}  // namespace
}  // namespace qw
