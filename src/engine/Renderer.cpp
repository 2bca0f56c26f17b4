/*
 * Collects a frame's draw calls into a list, then passes that list to the back-end through
 * execute() and present(). The draw methods drop some calls that would show nothing before they
 * reach the list, and triangle vertices go into one shared array that commands address by range.
 * Pending captures are read after execute() and before present(), and they also decide whether a
 * frame in captured-only mode becomes pixels at all.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace qw {

void DrawList::addTriangles(const AffineTransform& nodeToWorld, const Texture* texture,
                            const Vertex* vertices, size_t count, Color4B tint, BlendMode blend) {
  // Drops a trailing partial triangle: 8 vertices become 6, while 2 become 0 and add no command.
  count -= count % 3;
  if (count == 0) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::Triangles;
  command.texture = texture;
  command.transform = nodeToWorld;
  command.color = tint;
  command.blend = blend;
  // Taken before the insert, so it indexes the first new vertex: with 6 stored and 3 added, the
  // command covers 6 to 8.
  command.firstVertex = static_cast<uint32_t>(vertices_.size());
  command.vertexCount = static_cast<uint32_t>(count);
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  commands_.push_back(command);
}

Renderer::~Renderer() {
  // A capture that never saw a frame still hears back.
  for (Capture& capture : captures_) {
    if (capture.completion) capture.completion(false, capture.path);
  }
}

void Renderer::renderFrame(Scene& scene, const Color4B& clearColor) {
  list_.clear();
  scene.visit(*this, AffineTransform::identity());
  // Decided after the visit, so a capture requested while the nodes draw still gets this frame.
  lastFrameSkipped_ = drawsOnlyCaptured_ && captures_.empty();
  if (lastFrameSkipped_) return;
  execute(list_, clearColor);
  if (!captures_.empty()) writeCaptures();
  present();
}

void Renderer::drawColorRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) {
  if (color.a == 0 || size.width <= 0.0f || size.height <= 0.0f) return;
  DrawCommand command;
  command.transform = nodeToWorld;
  command.quad = {0.0f, 0.0f, size.width, size.height};
  command.color = color;
  list_.add(command);
}

void Renderer::drawQuad(const DrawCommand& command) {
  if (command.color.a == 0 && command.blend != BlendMode::Opaque) return;
  list_.add(command);
}

void Renderer::drawTriangles(const AffineTransform& nodeToWorld, const Texture* texture,
                             const Vertex* vertices, size_t count, Color4B tint, BlendMode blend) {
  if (tint.a == 0 && blend != BlendMode::Opaque) return;
  list_.addTriangles(nodeToWorld, texture, vertices, count, tint, blend);
}

void Renderer::pushClip(const AffineTransform& nodeToWorld, const Rect& rect) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::PushClip;
  command.transform = nodeToWorld;
  command.quad = nodeToWorld.applyToRect(rect);
  list_.add(command);
}

void Renderer::popClip() {
  DrawCommand command;
  command.kind = DrawCommand::Kind::PopClip;
  list_.add(command);
}

void Renderer::requestCapture(const std::string& fullPath, CaptureCompletion completion) {
  captures_.push_back({fullPath, std::move(completion)});
}

void Renderer::writeCaptures() {
  std::vector<Capture> captures;
  // Emptied before any completion runs: one that calls requestCapture() then queues for a later
  // frame instead of growing the vector being looped over.
  captures.swap(captures_);
  // A capture a play (the result's picture): one frame-sized buffer kept
  // rather than a fresh one each time.
  const bool read = readPixelsInto(captured_);
  for (Capture& capture : captures) {
    bool ok = read && captured_.save(capture.path);
    if (!read) log("Renderer: no pixels to capture into %s", capture.path.c_str());
    if (capture.completion) capture.completion(ok, capture.path);
  }
}

}  // namespace qw
