#pragma once

#include "engine/Node.h"

namespace qw {

/// The root of what is on screen: sized to the design area, anchored at the
/// bottom-left corner.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

 public:
  Scene() = default;
};

}  // namespace qw
