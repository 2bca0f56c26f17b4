/*
 * Keeps one flat vertex list and hands it to the renderer, with the node's texture and blend mode,
 * on each draw. Both setShapeTriangles overloads unbox parallel lists into that list, while
 * setTriangles takes over vertices that are already built; each of these calls replaces what the
 * last one left. repeatingTexture touches no node state, so its result has an effect on a node
 * only once it is passed to setTexture.
 */
#include "levelkit/LHDrawNode.h"

#include "engine/DrawNode.h"
#include "engine/TextureCache.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUtils.h"

LHDrawNode* LHDrawNode::create() { return qw::createAutoreleased<LHDrawNode>(); }

qw::Texture* LHDrawNode::repeatingTexture(std::string_view relativeImagePath, const qw::Node* where,
                                          bool nearest) {
  const std::string file = LHUtils::getLastPathComponent(relativeImagePath);
  // For ".../rocks/a.png" the file is "a.png" and the folder "rocks/"; the directories above it
  // play no part in the lookup.
  const std::string folder =
      LHUtils::getLastPathComponent(LHUtils::removeLastPathComponent(relativeImagePath)) + "/";
  const LHScene* scene = LHScene::findScene(where);
  const std::string suffix = scene ? scene->getCurrentDeviceSuffix() : std::string();
  qw::Texture* texture =
      qw::TextureCache::getInstance().addImage(LHUtils::getImagePathWithFilename(file, folder, suffix));
  if (texture) {
    if (nearest) texture->setFilter(qw::Texture::Filter::Nearest);
    texture->setWrap(qw::Texture::Wrap::Repeat);
  }
  return texture;
}

void LHDrawNode::setShapeTriangles(const Values& points, const Values& uvs, const Values& colors) {
  // Cleared before the length check, so mismatched lists leave an empty shape rather than the
  // previous one.
  vertices_.clear();
  if (points.size() != uvs.size() || points.size() != colors.size()) return;
  const std::size_t count = points.size() - points.size() % 3;
  vertices_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A null entry still yields a vertex, with zero values, because skipping it would shift the
    // later vertices into the wrong triangles.
    vertices_.push_back({points[i] ? points[i]->getPoint() : qw::Vec2{},
                         uvs[i] ? uvs[i]->getPoint() : qw::Vec2{},
                         qw::toColor4B(colors[i] ? colors[i]->getColor4F() : qw::Color4F{})});
  }
}

void LHDrawNode::setShapeTriangles(const Values& points, const Values& uvs, const qw::Color4F& color) {
  vertices_.clear();
  if (points.size() != uvs.size()) return;
  const std::size_t count = points.size() - points.size() % 3;
  const qw::Color4B c = qw::toColor4B(color);
  vertices_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    vertices_.push_back(
        {points[i] ? points[i]->getPoint() : qw::Vec2{}, uvs[i] ? uvs[i]->getPoint() : qw::Vec2{}, c});
  }
}

void LHDrawNode::setTriangles(std::vector<qw::Vertex> vertices) {
  // Seven vertices become 7 - 1 = 6, and an empty list stays empty.
  vertices.resize(vertices.size() - vertices.size() % 3);
  vertices_ = std::move(vertices);
}

void LHDrawNode::clear() { vertices_.clear(); }

void LHDrawNode::draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) {
  if (vertices_.empty()) return;
  const qw::Color3B& c = getDisplayedColor();
  // The node's displayed colour and opacity travel as a separate argument, so fading or tinting
  // the node leaves the stored vertices unchanged.
  renderer.drawTriangles(nodeToWorld, texture_.get(), vertices_.data(), vertices_.size(),
                         {c.r, c.g, c.b, getDisplayedOpacity()}, blend_);
}
