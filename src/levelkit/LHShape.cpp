/*
 * Builds a level shape from its dictionary and draws it through a child draw node. The common
 * keys, geometry, physics, parent, transform, children and animations are loaded in that order.
 * The geometry step also keeps the triangle and outline points as members, for later use by a
 * body.
 */
#include "levelkit/LHShape.h"

#include "engine/DrawNode.h"
#include "levelkit/LHArray.h"
#include "levelkit/LHScene.h"

namespace {
constexpr float kByte = 255.0f;
}

LHShape* LHShape::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHShape>(dict, parent);
}

bool LHShape::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  // Must come first: the size it sets centres the draw node. The geometry in turn precedes
  // physics, because a body may reuse its points.
  loadGenericInfoFromDictionary(dict);
  loadShapeFromDictionary(dict);
  LHScene* scene = LHScene::findScene(parent);
  loadPhysicsFromDictionary(dict.dictForKey("nodePhysics"), scene);
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  createAnimationsFromDictionary(dict);
  return true;
}

void LHShape::loadShapeFromDictionary(LHDictionary dict) {
  tiling_ = dict.boolForKey("tileTexture");
  tileScale_ = dict.sizeForKey("tileScale");
  const float alpha = dict.floatForKey("alpha");

  drawNode_ = LHDrawNode::create();
  // Points are relative to the shape's centre, so a 100 by 60 shape puts the draw node at (50,
  // 30).
  const qw::Size size = getContentSize();
  drawNode_->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(drawNode_);

  qw::Texture* texture = nullptr;
  if (dict.containsKey("relativeImagePath")) {
    texture = LHDrawNode::repeatingTexture(dict.stringForKey("relativeImagePath"), this, !tiling_);
    if (texture) drawNode_->setTexture(texture);
  }

  const qw::Color3B overlay = dict.colorForKey("colorOverlay");
  const qw::Color4F plain{overlay.r / kByte, overlay.g / kByte, overlay.b / kByte, alpha / kByte};

  const LHArray outline = dict.arrayForKey("points");
  outlinePoints_.clear();
  for (std::size_t i = 0; i < outline.count(); ++i) {
    const qw::Vec2 p = outline.dictAtIndex(i).pointForKey("point");
    outlinePoints_.push_back({p.x, -p.y});
  }

  const LHArray triangles = dict.arrayForKey("triangles");
  trianglePoints_.clear();
  std::vector<qw::Vertex> vertices;
  vertices.reserve(triangles.count());
  // Corners come in threes: 7 entries give two triangles and the last is ignored. With i + 2 an
  // empty list cannot wrap the unsigned count.
  for (std::size_t i = 0; i + 2 < triangles.count(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const LHDictionary corner = triangles.dictAtIndex(i + k);
      const qw::Vec2 p = corner.pointForKey("point");
      const qw::Vec2 position{p.x, -p.y};
      qw::Vec2 uv;
      qw::Color4F color = plain;
      if (texture) {
        uv = corner.pointForKey("uv");
        const qw::Color3B c = corner.colorForKey("color");
        color = {c.r / kByte, c.g / kByte, c.b / kByte, corner.floatForKey("alpha") / kByte};
        if (tiling_) {
          const qw::Size pixels = texture->getContentSizeInPixels();
          // The second negation makes v follow the file's y: 32 becomes position.y -32, and on a
          // texture 64 high at scale 1 gives v 0.5.
          uv = {position.x / pixels.width * tileScale_.width,
                -(position.y / pixels.height) * tileScale_.height};
        }
      }
      vertices.push_back({position, uv, qw::toColor4B(color)});
      trianglePoints_.push_back(position);
    }
  }
  drawNode_->setTriangles(std::move(vertices));
}

void LHShape::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::Node::visit(renderer, parentToWorld);
}
