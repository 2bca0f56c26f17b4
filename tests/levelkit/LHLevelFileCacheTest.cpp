// Kept level files: a scene built again from an unchanged kept file reads
// nothing (the file is overwritten behind the cache's back, same size and
// time, and the old level still comes out); any change, a missing file, a
// name not kept, or a purge reads the file again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/FileUtils.h"
#include "levelkit/LHLevelFileCache.h"
#include "levelkit/LHScene.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

constexpr const char* kKept = "Published/Kept.lhplist";

class LHLevelFileCacheTest : public levelkit::test::LevelKitTest {
 public:
  void writeLevel(const std::string& file, const std::string& nodeName) {
    writePlist(file, levelkit::test::level({levelkit::test::node("LHNode", nodeName)}));
  }
  std::filesystem::path pathOf(const std::string& file) const {
    return qw::FileUtils::getInstance()->fullPathForFilename(file);
  }
  // The name of the one node the level built, or "(none)" when it was not built.
  static std::string builtNode(const std::string& file) {
    qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile(file);
    if (!scene) return "(none)";
    for (const char* name : {"A", "B", "BB"}) {
      if (scene->getChildNodeWithName(name)) return name;
    }
    return "(no node)";
  }
};

struct ChangeCase {
  const char* label;
  bool kept;
  // Done to the file (written with node "A", built once) before the second build.
  std::function<void(LHLevelFileCacheTest&, const std::filesystem::path&)> change;
  const char* secondBuild;
};

class LHLevelFileCacheChanges : public LHLevelFileCacheTest,
                                public ::testing::WithParamInterface<ChangeCase> {};

// "B" has the length of "A": the file keeps its size.
void sameSizeSameTime(LHLevelFileCacheTest& test, const std::filesystem::path& path) {
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(path);
  test.writeLevel(kKept, "B");
  std::filesystem::last_write_time(path, time);
}

TEST_P(LHLevelFileCacheChanges, ASecondBuildReadsTheFileOnlyWhenItChanged) {
  const ChangeCase& c = GetParam();
  if (c.kept) LHLevelFileCache::getInstance().keep(kKept);
  writeLevel(kKept, "A");
  const std::filesystem::path path = pathOf(kKept);
  ASSERT_EQ(builtNode(kKept), "A");
  EXPECT_EQ(LHLevelFileCache::getInstance().holds(path.string()), c.kept);

  c.change(*this, path);
  EXPECT_EQ(builtNode(kKept), c.secondBuild);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LHLevelFileCacheChanges,
    ::testing::Values(ChangeCase{"UnchangedKeptFileIsNotRead", true, sameSizeSameTime, "A"},
                      ChangeCase{"NewerTimeIsReadAgain", true,
                                 [](LHLevelFileCacheTest& test, const std::filesystem::path& path) {
                                   const std::filesystem::file_time_type time =
                                       std::filesystem::last_write_time(path);
                                   sameSizeSameTime(test, path);
                                   std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
                                 },
                                 "B"},
                      ChangeCase{"OtherSizeIsReadAgain", true,
                                 [](LHLevelFileCacheTest& test, const std::filesystem::path& path) {
                                   const std::filesystem::file_time_type time =
                                       std::filesystem::last_write_time(path);
                                   test.writeLevel(kKept, "BB");
                                   std::filesystem::last_write_time(path, time);
                                 },
                                 "BB"},
                      ChangeCase{"RemovedFileIsNotBuilt", true,
                                 [](LHLevelFileCacheTest&, const std::filesystem::path& path) {
                                   std::filesystem::remove(path);
                                   qw::FileUtils::getInstance()->purgeCachedEntries();
                                 },
                                 "(none)"},
                      ChangeCase{"FileNotKeptIsReadEveryTime", false, sameSizeSameTime, "B"},
                      ChangeCase{"PurgedFileIsReadAgain", true,
                                 [](LHLevelFileCacheTest& test, const std::filesystem::path& path) {
                                   LHLevelFileCache::getInstance().purge();
                                   sameSizeSameTime(test, path);
                                 },
                                 "B"}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.label); });

TEST_F(LHLevelFileCacheTest, AMalformedFileIsNeverKept) {
  LHLevelFileCache& cache = LHLevelFileCache::getInstance();
  cache.keep(kKept);
  writeText(kKept, "<plist><dict><key>devices</key>");
  EXPECT_EQ(builtNode(kKept), "(none)");
  EXPECT_FALSE(cache.holds(pathOf(kKept).string()));

  // Mended, the next build reads it and keeps it.
  writeLevel(kKept, "A");
  EXPECT_EQ(builtNode(kKept), "A");
  EXPECT_TRUE(cache.holds(pathOf(kKept).string()));
}

TEST_F(LHLevelFileCacheTest, PrepareReadsAheadSoTheBuildReadsNothing) {
  LHLevelFileCache& cache = LHLevelFileCache::getInstance();
  writeLevel(kKept, "A");
  cache.prepare(kKept);
  ASSERT_TRUE(cache.holds(pathOf(kKept).string()));
  sameSizeSameTime(*this, pathOf(kKept));
  EXPECT_EQ(builtNode(kKept), "A");

  // A name with no file is left for the scene to report.
  cache.prepare("Published/Missing.lhplist");
  EXPECT_EQ(builtNode("Published/Missing.lhplist"), "(none)");
}

// A kept file found missing or malformed stays known broken only while it is
// as it was: mended (or, missing, written), it is not; a name never kept, or a
// file that was never read, is not known at all.
TEST_F(LHLevelFileCacheTest, AFileIsKnownBrokenOnlyWhileItIsAsItWasFound) {
  LHLevelFileCache& cache = LHLevelFileCache::getInstance();
  EXPECT_FALSE(cache.isKnownBroken(kKept));

  writeText(kKept, "<plist><dict><key>devices</key>");
  EXPECT_EQ(builtNode(kKept), "(none)");
  EXPECT_FALSE(cache.isKnownBroken(kKept));  // not kept: nothing is remembered of it
  cache.prepare(kKept);
  EXPECT_TRUE(cache.isKnownBroken(kKept));
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(pathOf(kKept));
  writeText(kKept, "<plist><dict><key>devices</key><true/></dict></plist>");
  std::filesystem::last_write_time(pathOf(kKept), time + std::chrono::seconds(1));
  EXPECT_FALSE(cache.isKnownBroken(kKept));  // changed since: worth a try
  writeLevel(kKept, "A");
  EXPECT_EQ(builtNode(kKept), "A");
  EXPECT_FALSE(cache.isKnownBroken(kKept));

  const char* missing = "Published/Missing.lhplist";
  cache.prepare(missing);
  EXPECT_TRUE(cache.isKnownBroken(missing));
  writeLevel(missing, "A");
  qw::FileUtils::getInstance()->purgeCachedEntries();
  EXPECT_FALSE(cache.isKnownBroken(missing));
}

}  // namespace
