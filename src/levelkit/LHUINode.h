#pragma once
// The layer that holds a screen's buttons, labels and panels; game screens add their own nodes to it.

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHUINode : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHUINode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isUINode() const override { return true; }

  LHUINode() = default;
};
