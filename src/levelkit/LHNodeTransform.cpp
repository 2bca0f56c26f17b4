/*
 * Converts angles, scales and points between a node's space and the world in two ways. The
 * local/global angle pair and the scale pair walk the parent chain and accumulate plain rotations
 * or factors. The world/node angle pair instead sends two points through the node's full transform
 * and measures the direction between them.
 */
#include "levelkit/LHNodeTransform.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "levelkit/LHUtils.h"

namespace {

// Ancestors of `node` below the scene, nearest first, through `visit`.
template <class Visit>
void forEachAncestorBelowScene(const qw::Node* node, Visit visit) {
  for (const qw::Node* parent = node ? node->getParent() : nullptr; parent; parent = parent->getParent()) {
    // The scene ends the walk before it is visited, so neither it nor anything above it counts.
    if (dynamic_cast<const qw::Scene*>(parent)) break;
    visit(*parent);
  }
}

// Inverse of unitDirection: from (0, 0) to (0, -1) atan2 gives -90, and the negation turns that
// into 90 clockwise.
float measuredAngle(qw::Vec2 from, qw::Vec2 to) {
  const qw::Vec2 direction = to - from;
  const double degrees = -std::atan2(direction.y, direction.x) * LHUtils::kRadiansToDegrees;
  return static_cast<float>(LHUtils::LHNormalAbsoluteAngleDegrees(degrees));
}

qw::Vec2 unitDirection(float degrees) {
  const float radians = -degrees * LHUtils::kDegreesToRadians;
  return {std::cos(radians), std::sin(radians)};
}

}  // namespace

float LHNodeTransform::globalAngleFromLocalAngle(const qw::Node* node, float angle) {
  // A plain sum: it ignores the node's own rotation and is not reduced to [0, 360).
  forEachAncestorBelowScene(node, [&angle](const qw::Node& parent) { angle += parent.getRotation(); });
  return angle;
}

float LHNodeTransform::localAngleFromGlobalAngle(const qw::Node* node, float angle) {
  forEachAncestorBelowScene(node, [&angle](const qw::Node& parent) { angle -= parent.getRotation(); });
  return angle;
}

float LHNodeTransform::convertToWorldAngle(const qw::Node* node, float degrees) {
  if (!node) return static_cast<float>(LHUtils::LHNormalAbsoluteAngleDegrees(degrees));
  // Converting the origin as well lets the subtraction in measuredAngle cancel the translation,
  // leaving only the direction.
  const qw::Vec2 origin = node->convertToWorldSpace({0.0f, 0.0f});
  const qw::Vec2 tip = node->convertToWorldSpace(unitDirection(degrees));
  return measuredAngle(origin, tip);
}

float LHNodeTransform::convertToNodeAngle(const qw::Node* node, float degrees) {
  if (!node) return static_cast<float>(LHUtils::LHNormalAbsoluteAngleDegrees(degrees));
  const qw::Vec2 origin = node->convertToNodeSpace({0.0f, 0.0f});
  const qw::Vec2 tip = node->convertToNodeSpace(unitDirection(degrees));
  return measuredAngle(origin, tip);
}

qw::Size LHNodeTransform::convertToWorldScale(const qw::Node* node, qw::Size scale) {
  forEachAncestorBelowScene(node, [&scale](const qw::Node& parent) {
    scale.width *= parent.getScaleX();
    scale.height *= parent.getScaleY();
  });
  return scale;
}

qw::Size LHNodeTransform::convertToNodeScale(const qw::Node* node, qw::Size scale) {
  forEachAncestorBelowScene(node, [&scale](const qw::Node& parent) {
    scale.width /= parent.getScaleX();
    scale.height /= parent.getScaleY();
  });
  return scale;
}

qw::Vec2 LHNodeTransform::unitForGlobalPosition(const qw::Node* node, qw::Vec2 worldPoint) {
  if (!node) return {};
  const qw::Vec2 p = node->convertToNodeSpace(worldPoint);
  const qw::Size size = node->getContentSize();
  // With a width of 100, p.x = 25 gives (25 + 50) / 100 = 0.75.
  return {size.width != 0.0f ? (p.x + size.width / 2.0f) / size.width : 0.0f,
          size.height != 0.0f ? (p.y + size.height / 2.0f) / size.height : 0.0f};
}
