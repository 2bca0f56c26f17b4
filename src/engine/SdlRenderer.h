#pragma once
// The SDL back-end of the renderer: one code path for a window, the headless
// software renderer and headless OpenGL.
//
// [X] software: SDL's software renderer on an off-screen RGB888 surface; no
//     display, no GPU, identical output from run to run (image tests pin it)
// [X] offscreen OpenGL: SDL's OpenGL renderer on a hidden window of the
//     "offscreen" video driver (Mesa llvmpipe); null when unavailable
// [X] window: the accelerated renderer of a window made by Platform
// [X] plain quads as RenderCopyF / RenderCopyExF (rotation and flips), quads
//     with skew and all triangle lists as SDL_RenderGeometry, batched while the
//     texture and blend mode stay the same
// [X] repeat wrapping by tiling the triangles (TriangleTiling.h)
// [X] the design area fitted inside the output with black bars, nothing drawn
//     on the bars; clip rectangles intersected
// [X] read-back of the frame for captures and tests
// [ ] SDL's software triangles sample textures of only a few pixels (2 x 2)
//     wrongly; real pictures are fine
// [ ] premultiplied blending only where SDL can compose the blend mode (not
//     on the software renderer, which falls back to straight alpha)

#include <memory>
#include <string>

#include "engine/Renderer.h"

namespace qw {

class SdlRenderer : public Renderer {
 public:
  enum class Backend { Software, OffscreenGL, Window };

  /// Null (with a message) when SDL cannot make it.
  [[nodiscard]] static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
  [[nodiscard]] static std::unique_ptr<SdlRenderer> createOffscreenGL(int width, int height);

  ~SdlRenderer() override;

  [[nodiscard]] Backend getBackend() const;
  /// SDL's name of the driver ("software", "opengl", ...).
  [[nodiscard]] std::string getDriverName() const;
  [[nodiscard]] Size getOutputSizeInPixels() const;
  /// Tells the director the output's pixel size (after a resize, too).
  void updateFrameSize();

  [[nodiscard]] Image readPixels() override;

  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  [[nodiscard]] Impl& impl() { return *impl_; }

 protected:
  void execute(const DrawList& list, const Color4B& clearColor) override;
  void present() override;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qw
