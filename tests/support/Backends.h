#pragma once
// The two drawing back-ends the engine's pixel tests run on: SDL's software
// renderer and offscreen OpenGL, which needs Mesa's offscreen video driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Director.h"
#include "engine/SdlRenderer.h"
#include "support/HeadlessTest.h"
#include "support/ScopedEnvironment.h"

namespace qw::test {

struct Backend {
  const char* name;
  bool gl;
};
inline void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

/// For INSTANTIATE_TEST_SUITE_P: both back-ends, the test names ending in theirs.
inline auto bothBackends() { return ::testing::Values(Backend{"Software", false}, Backend{"OpenGL", true}); }
inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) { return info.param.name; }

/// The video driver a back-end needs: the tests run with SDL's dummy one,
/// which gives no OpenGL.
inline const char* videoDriverFor(bool gl) { return gl ? "offscreen" : std::getenv("SDL_VIDEODRIVER"); }

/// A renderer of that back-end with a frame of width x height; none where
/// this machine has no such back-end.
inline std::unique_ptr<SdlRenderer> makeRenderer(bool gl, int width, int height) {
  return gl ? SdlRenderer::createOffscreenGL(width, height) : SdlRenderer::createSoftware(width, height);
}

/// A headless test run on each back-end: the video driver it needs for the
/// test's body, and a fresh renderer of that kind on demand.
class OnEachBackend : public HeadlessTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    if (GetParam().gl)
      GTEST_SKIP() << "Mesa's off-screen OpenGL leaks inside Mesa, which the leak checker reports";
#endif
    driver_.emplace("SDL_VIDEODRIVER", videoDriverFor(GetParam().gl));
  }
  void TearDown() override {
    driver_.reset();
    Director::getInstance().setRenderer(nullptr);
    HeadlessTest::TearDown();
  }

  /// A new back-end of the case's kind as the director's, its design area the
  /// whole size x size frame; null where this machine has none.
  SdlRenderer* useNewBackend(int size) {
    std::unique_ptr<SdlRenderer> renderer = makeRenderer(GetParam().gl, size, size);
    SdlRenderer* raw = renderer.get();
    Director::getInstance().setRenderer(std::move(renderer));
    Director::getInstance().setDesignResolutionSize(static_cast<float>(size), static_cast<float>(size));
    Director::getInstance().setContentScaleFactor(1.0f);
    return raw;
  }

 private:
  std::optional<ScopedEnvironment> driver_;  // for the test's body
};

}  // namespace qw::test
