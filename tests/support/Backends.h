#pragma once
// The two drawing back-ends the engine's pixel tests run on: SDL's software
// renderer and offscreen OpenGL, which needs Mesa's offscreen video driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/SdlRenderer.h"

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

}  // namespace qw::test
