#pragma once
// A plain kit node: a group with the common keys, optionally a physics body
// and animations.

#include <string>

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHNode : public qw::Node,
               public LHNodeProtocol,
               public LHNodeAnimationProtocol,
               public LHPhysicsProtocol {
 public:
  // A node with that engine name and nothing else.
  [[nodiscard]] static LHNode* createWithName(const std::string& name);
  [[nodiscard]] static LHNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);

  virtual bool initWithName(const std::string& name);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isNode() const override { return true; }

  // Runs the physics hook and the active animation before the engine's visit.
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHNode() = default;
};
