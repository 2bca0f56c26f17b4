#pragma once
// A textured shape of a level ("LHTexturedShape"): triangles, optionally
// textured (tiled from their positions or with the editor's coordinates), and
// the outline around them, drawn by an LHDrawNode child. Its body can reuse
// either (shape 2: the triangles, shape 3: the outline).

#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHDrawNode.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHShape : public qw::Node,
                public LHNodeProtocol,
                public LHNodeAnimationProtocol,
                public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHShape* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isShape() const override { return true; }

  // Copies; y upward, around the shape's centre.
  [[nodiscard]] std::vector<qw::Vec2> trianglePoints() const { return trianglePoints_; }
  [[nodiscard]] std::vector<qw::Vec2> outlinePoints() const { return outlinePoints_; }
  [[nodiscard]] LHDrawNode* getDrawNode() const { return drawNode_; }

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHShape() = default;

 private:
  void loadShapeFromDictionary(LHDictionary dict);

  std::vector<qw::Vec2> trianglePoints_;
  std::vector<qw::Vec2> outlinePoints_;
  qw::Size tileScale_;
  bool tiling_ = false;
  LHDrawNode* drawNode_ = nullptr;  // a child: the tree owns it
};
