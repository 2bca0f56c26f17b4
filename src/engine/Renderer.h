#pragma once
// What the director draws a frame through.
//
// A frame is two passes. Node::visit() walks the tree and each drawable node
// adds commands to the renderer's draw list (quads with a full affine
// transform, triangle lists, clip rectangles), in world points. Then a
// back-end executes the list in the cheapest form it has. A Renderer without a
// back-end (DrawListRenderer) only builds the list: tests read it, benchmarks
// time it.
//
// [X] quads: texture rect in pixels, frames stored rotated in their sheet,
//     flips, colour and opacity, solid colour when there is no texture
// [X] triangle lists in node space, textured or coloured, per-vertex colour,
//     repeat-wrapped textures (tiled by the back-end)
// [X] nested axis-aligned clip rectangles (scroll views)
// [X] screen capture of a frame into a file, with a completion
// [ ] no shaders, no render targets, no depth

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"

namespace qw {

class Scene;
class Texture;

enum class BlendMode : uint8_t {
  Alpha,          // straight alpha: src * a + dst * (1 - a)
  Premultiplied,  // src + dst * (1 - a); falls back to Alpha where the back-end lacks it
  Additive,
  Opaque,
};

/// A corner of a triangle: position in the node's points, texture coordinate
/// (0..1 across the texture; outside that range only with repeat wrapping).
struct Vertex {
  Vec2 position;
  Vec2 texCoord;
  Color4B color;
};

struct DrawCommand {
  enum class Kind : uint8_t { Quad, Triangles, PushClip, PopClip };

  Kind kind = Kind::Quad;
  BlendMode blend = BlendMode::Alpha;
  bool rotated = false;  // Quad: the picture is stored 90° clockwise in its texture
  bool flipX = false;
  bool flipY = false;
  const Texture* texture = nullptr;  // null: solid colour
  AffineTransform transform;         // node to world
  Rect quad;                         // Quad: node points; PushClip: world points
  Rect textureRect;                  // Quad: pixels, width and height as shown
  Color4B color;                     // multiplies the texture or the vertex colours
  uint32_t firstVertex = 0;          // Triangles: range in DrawList::vertices()
  uint32_t vertexCount = 0;
};

class DrawList {
 public:
  void clear() {
    commands_.clear();
    vertices_.clear();
  }
  void add(const DrawCommand& command) { commands_.push_back(command); }
  /// Appends the vertices and a Triangles command that draws them.
  void addTriangles(const AffineTransform& nodeToWorld, const Texture* texture, const Vertex* vertices,
                    size_t count, Color4B tint, BlendMode blend);
  [[nodiscard]] const std::vector<DrawCommand>& commands() const { return commands_; }
  [[nodiscard]] const std::vector<Vertex>& vertices() const { return vertices_; }
  [[nodiscard]] bool empty() const { return commands_.empty(); }

 private:
  std::vector<DrawCommand> commands_;
  std::vector<Vertex> vertices_;
};

class Renderer {
 public:
  /// Receives whether the file was written and its full path.
  using CaptureCompletion = std::function<void(bool succeeded, const std::string& fullPath)>;

  virtual ~Renderer();

  /// Builds the draw list of `scene`, executes it and presents the frame;
  /// captures asked for meanwhile are written from this frame.
  virtual void renderFrame(Scene& scene, const Color4B& clearColor);

  /// For a run whose frames nobody looks at (headless, no picture taken):
  /// each frame still builds its draw list, so what drawing makes on the way
  /// (label textures, sprite frames) is made on the same frame as in a run
  /// that draws, but the list becomes pixels only on a frame a capture waits
  /// for. Turning lists into pixels is most of a software frame's cost.
  void setDrawsOnlyCapturedFrames(bool onlyCaptured) { drawsOnlyCaptured_ = onlyCaptured; }
  [[nodiscard]] bool drawsOnlyCapturedFrames() const { return drawsOnlyCaptured_; }
  /// Whether the last frame was left as a list: readPixels then holds an
  /// older picture.
  [[nodiscard]] bool wasLastFrameSkipped() const { return lastFrameSkipped_; }

  /// A solid rectangle of `size` points at the origin of `nodeToWorld`.
  virtual void drawColorRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color);
  /// A textured (or, without texture, solid) quad; `command.kind` must be Quad.
  void drawQuad(const DrawCommand& command);
  void drawTriangles(const AffineTransform& nodeToWorld, const Texture* texture, const Vertex* vertices,
                     size_t count, Color4B tint = {255, 255, 255, 255}, BlendMode blend = BlendMode::Alpha);
  /// Clips what follows to `rect` (node points), intersected with any outer clip.
  void pushClip(const AffineTransform& nodeToWorld, const Rect& rect);
  void popClip();

  [[nodiscard]] const DrawList& getDrawList() const { return list_; }

  /// Hands `texture` to the back-end now rather than on its first draw, so a
  /// screen can pay for the copy on a quiet frame. The decoded pixels go as a
  /// draw's upload lets them go. False when there is no back-end copy to make
  /// (this renderer keeps none) or the upload failed.
  virtual bool prepareTexture(const Texture& texture) {
    (void)texture;
    return false;
  }
  /// Whether the back-end holds its copy of `texture` (drawing it uploads nothing).
  [[nodiscard]] virtual bool holdsTexture(const Texture& texture) const {
    (void)texture;
    return false;
  }

  /// The last frame as pixels; empty for a renderer that draws nothing.
  [[nodiscard]] Image readPixels() {
    Image frame;
    (void)readPixelsInto(frame);
    return frame;
  }
  /// The last frame into `frame`, reusing its buffer; false (and `frame`
  /// empty) for a renderer that draws nothing or a failed read.
  virtual bool readPixelsInto(Image& frame) {
    frame = Image();
    return false;
  }
  /// Writes the next frame drawn to `fullPath` (PNG or JPEG by extension).
  void requestCapture(const std::string& fullPath, CaptureCompletion completion);
  [[nodiscard]] bool hasPendingCapture() const { return !captures_.empty(); }

 protected:
  /// Turns the list into pixels (without presenting).
  virtual void execute(const DrawList& list, const Color4B& clearColor) {
    (void)list;
    (void)clearColor;
  }
  virtual void present() {}

 private:
  void writeCaptures();

  struct Capture {
    std::string path;
    CaptureCompletion completion;
  };
  DrawList list_;
  std::vector<Capture> captures_;
  Image captured_;  // every capture's frame, read into one buffer
  bool drawsOnlyCaptured_ = false;
  bool lastFrameSkipped_ = false;
};

/// Builds the draw list and nothing else.
class DrawListRenderer : public Renderer {};

}  // namespace qw
