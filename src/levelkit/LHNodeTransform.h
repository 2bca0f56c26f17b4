#pragma once
// Angle, scale and position conversions through a node's chain of parents,
// stopping below the scene (the scene's own transform is never counted).

#include "engine/Geometry.h"

namespace qw {
class Node;
}

class LHNodeTransform {
 public:
  // angle plus (minus) the rotation of every ancestor below the scene.
  [[nodiscard]] static float globalAngleFromLocalAngle(const qw::Node* node, float angle);
  [[nodiscard]] static float localAngleFromGlobalAngle(const qw::Node* node, float angle);

  // The direction at `degrees` (clockwise) in one space measured again in the
  // other, reduced to [0, 360).
  [[nodiscard]] static float convertToWorldAngle(const qw::Node* node, float degrees);
  [[nodiscard]] static float convertToNodeAngle(const qw::Node* node, float degrees);

  // The scale pair times (divided by) the scales of every ancestor below the scene.
  [[nodiscard]] static qw::Size convertToWorldScale(const qw::Node* node, qw::Size scale);
  [[nodiscard]] static qw::Size convertToNodeScale(const qw::Node* node, qw::Size scale);

  // The world point in units of the node's content size, measured from its
  // centre: ((p.x + w / 2) / w, (p.y + h / 2) / h); an empty axis reads 0.
  [[nodiscard]] static qw::Vec2 unitForGlobalPosition(const qw::Node* node, qw::Vec2 worldPoint);
};
