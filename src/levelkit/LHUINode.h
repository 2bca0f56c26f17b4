#pragma once
// The layer that holds a screen's buttons, labels and panels; game screens add their own nodes to it.

#include "levelkit/LHLayerNode.h"

class LHUINode : public LHLayerNode<LHUINode> {
 public:
  [[nodiscard]] bool isUINode() const override { return true; }
};
