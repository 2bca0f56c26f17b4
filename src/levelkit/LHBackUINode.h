#pragma once
// The layer that holds a screen's backgrounds, drawn under the game world.

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHBackUINode : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHBackUINode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBackUINode() const override { return true; }

  LHBackUINode() = default;
};
