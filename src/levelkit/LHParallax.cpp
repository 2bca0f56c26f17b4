/*
 * Moves the layers of a parallax node on each visit, before the children are drawn. The followed
 * position is taken in the game world's space, compared with the first one recorded, and the
 * difference times each layer's ratio is added to the layer's loaded position. World scale and
 * camera zoom are changed during the measurement and put back afterwards.
 */
#include "levelkit/LHParallax.h"

#include "engine/Log.h"
#include "levelkit/LHCamera.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHParallaxLayer.h"
#include "levelkit/LHScene.h"

LHParallax* LHParallax::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHParallax>(dict, parent);
}

bool LHParallax::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  followed_.loadFromDictionary(dict);
  createAnimationsFromDictionary(dict);
  return true;
}

qw::Node* LHParallax::followedNode() {
  if (qw::Node* node = followed_.held(*this, "parallax", "its layers now follow the parallax itself"))
    return node;
  // Nothing is held, so the search by name runs again on each call until it finds a node, which is
  // then kept.
  qw::Node* node = followed_.findNamed(*this);
  if (node) followNode(node);
  return node;
}

void LHParallax::followNode(qw::Node* node) { followed_.follow(node); }

void LHParallax::moveLayers() {
  LHScene* scene = LHScene::findScene(this);
  qw::Node* world = scene ? scene->getGameWorldNode() : nullptr;
  // Positions are compared at scale 1, or a zoom would read as a move.
  const float savedScale = world ? world->getScale() : 1.0f;
  if (world) world->setScale(1.0f);
  qw::Vec2 position = getPosition();

  qw::Node* followed = followedNode();
  auto* camera = dynamic_cast<LHCamera*>(followed);
  if (followed) {
    // A camera not yet visited gives no position to use; the scale changed above must be restored
    // on this way out too.
    if (camera && !camera->wasVisited()) {
      if (world) world->setScale(savedScale);
      return;
    }
    qw::Vec2 point = followed->convertToWorldSpace({0.0f, 0.0f});
    if (camera) {
      camera->setZoomValue(1.0f);
      const qw::Size design = scene ? scene->getDesignResolutionSize() : qw::Size{};
      // For a camera the followed point is whatever part of the world lies at the centre of the
      // design area.
      point = {design.width * 0.5f, design.height * 0.5f};
    }
    position = world ? world->convertToNodeSpace(point) : point;
  }

  // Zero on both axes stands for a start not yet recorded.
  if (initialFollowedPosition_.x == 0.0f && initialFollowedPosition_.y == 0.0f)
    initialFollowedPosition_ = position;
  if (position != previousFollowedPosition_) {
    const qw::Vec2 shift = initialFollowedPosition_ - position;
    for (qw::Node* child : getChildren()) {
      auto* layer = dynamic_cast<LHParallaxLayer*>(child);
      if (!layer) continue;
      const qw::Vec2 initial = layer->getInitialPosition();
      // Start 100, now 130: shift is -30, so a ratio of 0.5 puts the layer 15 right of its initial
      // position.
      layer->setPosition(initial.x - shift.x * layer->getRatioX(), initial.y - shift.y * layer->getRatioY());
    }
  }
  previousFollowedPosition_ = position;
  if (world) world->setScale(savedScale);
  if (camera) camera->setZoomValue(savedScale);
}

void LHParallax::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this node.
  const qw::RefPtr<qw::Node> alive(this);
  visitActiveAnimation();
  moveLayers();
  qw::Node::visit(renderer, parentToWorld);
}
