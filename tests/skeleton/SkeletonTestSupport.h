#pragma once
// Helpers shared by the skeleton runtime's tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "skeleton/SkeletonJson.h"

namespace qw::skel::test {

/// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    qw::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { qw::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] bool contains(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

inline std::string fixturePath(const std::string& name) {
  return std::string(QUIZWAY_TEST_FIXTURES) + "/skeleton/" + name;
}

/// The fixtures folder is a resource root, so files load by relative name.
inline void useFixtureFolder() {
  FileUtils::getInstance()->addSearchPath(std::string(QUIZWAY_TEST_FIXTURES) + "/skeleton");
}

inline std::shared_ptr<SkeletonData> loadFixture(const std::string& json, const std::string& atlas, float scale = 1.0f) {
  useFixtureFolder();
  return SkeletonJson::load(json, atlas, scale);
}

}  // namespace qw::skel::test
