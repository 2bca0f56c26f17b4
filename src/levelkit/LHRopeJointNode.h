#pragma once
// A rope between two physics nodes ("LHRopeJoint"): a maximum-length joint
// between their bodies, drawn as a hanging catenary strip, cut by a swipe
// that crosses it (when "canBeCut") into two halves that each hang from their
// node and end in a small free body; the scene hears of it through
// didCutRopeJoint and the rope may fade out and go ("removeAfterCut").

#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/PhysicsWorld.h"
#include "levelkit/LHDrawNode.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHRopeJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHRopeJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isRopeJointNode() const override { return true; }
  [[nodiscard]] bool isJoint() const override { return true; }
  [[nodiscard]] bool canBeCut() const { return canBeCut_; }
  // Cuts the rope where the swipe from a to b (world space) crosses it.
  void cutWithLineFromPointA(qw::Vec2 a, qw::Vec2 b);
  [[nodiscard]] bool isCut() const { return cut_; }

  // Degrees the world's gravity is turned from straight down, 0..359.
  [[nodiscard]] int gravityDirectionAngle() const;
  // The hanging curve from a to b of length `length` in `segments` steps (see
  // the .cpp); a and b are swapped, and `flipped` set, when b lies left of a.
  [[nodiscard]] std::vector<qw::Vec2> ropePointsFromPointA(qw::Vec2& a, qw::Vec2& b, float length,
                                                           int segments, bool& flipped) const;
  [[nodiscard]] static std::vector<qw::Vec2> shapePointsFromRopePoints(const std::vector<qw::Vec2>& points,
                                                                       float thickness, bool flipped);
  // The corners [q − s, q + s, p − s, p + s] of the strip around p1–p2.
  [[nodiscard]] static std::vector<qw::Vec2> thickLinePointsFrom(qw::Vec2 p1, qw::Vec2 p2, float thickness);
  void drawRopeShape(LHDrawNode* drawNode, qw::Vec2 a, qw::Vec2 b, float length, int segments) const;

  bool lateLoading() override;
  void shouldRemoveJoint() override;
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  [[nodiscard]] float getLength() const { return length_; }
  [[nodiscard]] float getHalfALength() const { return halfALength_; }
  [[nodiscard]] float getHalfBLength() const { return halfBLength_; }
  [[nodiscard]] qw::PhysicsJoint* getHalfAJoint() const { return halfAJoint_.get(); }
  [[nodiscard]] qw::PhysicsJoint* getHalfBJoint() const { return halfBJoint_.get(); }
  [[nodiscard]] qw::Node* getHalfANode() const { return halfANode_; }
  [[nodiscard]] qw::Node* getHalfBNode() const { return halfBNode_; }
  [[nodiscard]] LHDrawNode* getDrawNode() const { return drawNode_; }
  [[nodiscard]] float getCurrentAlpha() const { return alpha_; }

  LHRopeJointNode() = default;

 protected:
  ~LHRopeJointNode() override;
  [[nodiscard]] qw::Node* jointEngineNode() const override { return const_cast<LHRopeJointNode*>(this); }

 private:
  [[nodiscard]] LHDrawNode* makeDrawNode();
  // A free body of the cut at d (rope space), its node a child of the rope.
  qw::Node* makeHalfEnd(qw::Vec2 d, qw::RefPtr<qw::PhysicsBody>& body);
  [[nodiscard]] qw::Vec2 halfEndInRopeSpace(const qw::Node* end) const;

  float thickness_ = 0.0f;
  int segments_ = 0;
  bool canBeCut_ = false;
  float fadeOutDelay_ = 0.0f;
  bool removeAfterCut_ = false;
  float length_ = 0.0f;
  qw::Vec2 uvRepetitions_;
  qw::Color4F color_;
  float alpha_ = 1.0f;
  qw::RefPtr<qw::Texture> texture_;
  LHDrawNode* drawNode_ = nullptr;  // children: the tree owns them
  LHDrawNode* halfADrawNode_ = nullptr;
  LHDrawNode* halfBDrawNode_ = nullptr;
  qw::RefPtr<qw::PhysicsJoint> halfAJoint_;
  qw::RefPtr<qw::PhysicsJoint> halfBJoint_;
  qw::Node* halfANode_ = nullptr;
  qw::Node* halfBNode_ = nullptr;
  qw::RefPtr<qw::PhysicsBody> halfABody_;
  qw::RefPtr<qw::PhysicsBody> halfBBody_;
  std::optional<std::uint64_t> fadeStart_;
  float halfALength_ = 0.0f;
  float halfBLength_ = 0.0f;
  bool cut_ = false;
};
