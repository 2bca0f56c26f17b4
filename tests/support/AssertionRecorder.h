#pragma once
// Records failed QW_ASSERT checks instead of stopping, for as long as it
// lives, so a test can see which check fired and then that the guard after it
// kept the state sound (what a Release build, where the check is off, does).

#include <string>
#include <vector>

#include "engine/Assert.h"

namespace qw::test {

class AssertionRecorder {
 public:
  AssertionRecorder() : previous_(setAssertionHandler(&record)) { messages().clear(); }
  ~AssertionRecorder() { setAssertionHandler(previous_); }
  AssertionRecorder(const AssertionRecorder&) = delete;
  AssertionRecorder& operator=(const AssertionRecorder&) = delete;

  // The messages of the checks that failed, in order.
  static std::vector<std::string>& messages() {
    static std::vector<std::string> recorded;
    return recorded;
  }

 private:
  static void record(const AssertionFailure& failure) { messages().emplace_back(failure.message); }
  AssertionHandler previous_;
};

}  // namespace qw::test
