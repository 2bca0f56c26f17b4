#pragma once
// A node that draws a flat list of triangles, coloured per vertex and
// optionally textured with repeat wrapping: the picture of textured shapes,
// ropes and water.
//
// The level kit's images carry straight (not premultiplied) alpha, so the
// default blend is straight alpha.

#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "levelkit/LHValue.h"

class LHDrawNode : public qw::Node {
 public:
  using Values = std::vector<qw::RefPtr<LHValue>>;

  [[nodiscard]] static LHDrawNode* create();

  // The texture of a level's "relativeImagePath" (".../folder/file.png", read
  // from that folder's variant for the device of the scene `where` is in), set
  // to repeat; with `nearest` also to nearest sampling, else its filter is
  // left as it is. None when the image cannot be read.
  [[nodiscard]] static qw::Texture* repeatingTexture(std::string_view relativeImagePath,
                                                     const qw::Node* where, bool nearest);

  // One entry per vertex, three vertices per triangle; a trailing partial
  // triangle is dropped, and so are lists of unequal length.
  void setShapeTriangles(const Values& points, const Values& uvs, const Values& colors);
  void setShapeTriangles(const Values& points, const Values& uvs, const qw::Color4F& color);
  // The same without boxing, for meshes rebuilt every frame.
  void setTriangles(std::vector<qw::Vertex> vertices);
  void clear();

  void setTexture(qw::Texture* texture) { texture_ = texture; }
  [[nodiscard]] qw::Texture* getTexture() const { return texture_.get(); }
  void setBlendFunc(qw::BlendMode blend) { blend_ = blend; }
  [[nodiscard]] qw::BlendMode getBlendFunc() const { return blend_; }

  [[nodiscard]] const std::vector<qw::Vertex>& getVertices() const { return vertices_; }
  [[nodiscard]] std::size_t getTriangleCount() const { return vertices_.size() / 3; }

  void draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) override;

  LHDrawNode() = default;

 private:
  qw::RefPtr<qw::Texture> texture_;
  qw::BlendMode blend_ = qw::BlendMode::Alpha;
  std::vector<qw::Vertex> vertices_;
};
