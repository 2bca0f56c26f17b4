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
//     texture and blend mode stay the same; destination rectangles rounded to
//     whole pixels (SDL's software renderer would cut them down)
// [X] GPU back-ends: upright copies and solid rectangles join the geometry
//     batch too (the same corners and texture coordinates as the copy, so the
//     same pixels), one draw call per run of a texture and blend mode; turned
//     copies stay copies
// [X] quads wholly outside the clip are dropped before SDL sees them
// [X] offscreen OpenGL flushed at present (unflushed, its queue grows)
// [X] software: sheared quads (and turned solid ones) filled by our own
//     nearest-sample rasteriser (SoftwareRaster.h) straight into the surface,
//     about three times faster than SDL's software triangles; it reads the
//     texture's pixels the engine keeps anyway, so no extra memory
// [X] software: upright copies (unscaled and scaled) drawn by our own
//     blitter (SoftwareBlit.h), pixel for pixel what SDL's copy draws and
//     cheaper; sources reaching outside their picture still go to SDL
// [X] an opaque one-colour patch stretched by an upright copy (a background)
//     drawn as a plain fill of the copy's rectangle: the same pixels without
//     sampling or blending them (the texture notes such patches, Texture.h)
// [X] repeat wrapping by tiling the triangles (TriangleTiling.h)
// [X] the design area fitted inside the output with black bars, nothing drawn
//     on the bars; clip rectangles intersected; one clear to black, the design
//     area filled again only for another clear colour
// [X] read-back of the frame for captures and tests
// [X] the software renderer samples textures nearest unless told otherwise:
//     linear sampling doubles the cost of turned sprites there (34 ms against
//     16 ms for 300 of them at 450 x 800); GPU back-ends filter as the texture says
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
  /// Linear filtering where textures ask for it (the default except on the
  /// software renderer).
  void setSmoothSampling(bool smooth);
  [[nodiscard]] bool isSmoothSampling() const;
  /// Software back-end: fill sheared quads ourselves (the default) or leave
  /// them to SDL's triangles (for comparisons). No effect elsewhere.
  void setOwnShearedQuadFill(bool own);
  /// Tells the director the output's pixel size (after a resize, too).
  void updateFrameSize();

  bool readPixelsInto(Image& frame) override;
  bool prepareTexture(const Texture& texture) override;
  [[nodiscard]] bool holdsTexture(const Texture& texture) const override;
  /// Blocks until the frame is really drawn (GPU back-ends queue their work);
  /// costs one pixel of read-back. For timing.
  void waitForFrame();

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
