#pragma once
// The layer that holds a screen's backgrounds, drawn under the game world.

#include "levelkit/LHLayerNode.h"

class LHBackUINode : public LHLayerNode<LHBackUINode> {
 public:
  [[nodiscard]] bool isBackUINode() const override { return true; }
};
