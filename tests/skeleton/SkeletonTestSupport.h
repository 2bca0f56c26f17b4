#pragma once
// Helpers shared by the skeleton runtime's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "support/LogCapture.h"

namespace qw::skel::test {

using qw::test::LogCapture;

inline std::string fixturePath(const std::string& name) {
  return std::string(QUIZWAY_TEST_FIXTURES) + "/skeleton/" + name;
}

/// The fixtures folder is a resource root, so files load by relative name.
inline void useFixtureFolder() {
  FileUtils::getInstance()->addSearchPath(std::string(QUIZWAY_TEST_FIXTURES) + "/skeleton");
}

inline std::shared_ptr<SkeletonData> loadFixture(const std::string& json, const std::string& atlas,
                                                 float scale = 1.0f) {
  useFixtureFolder();
  return SkeletonJson::load(json, atlas, scale);
}

/// A fixture file's data and one skeleton made of it.
class FixtureSkeletonTest : public ::testing::Test {
 protected:
  /// Loads `json` over the basic atlas; a file that does not load fails the test.
  void loadSkeleton(const char* json) {
    data_ = loadFixture(json, "basic.atlas");
    ASSERT_TRUE(data_) << json;
    skeleton_ = std::make_unique<Skeleton>(data_);
  }

  std::shared_ptr<SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
};

}  // namespace qw::skel::test
