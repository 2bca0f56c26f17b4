#pragma once
// An animated property of a keyframe animation: its keyframes, and for the
// "children" kinds the per-descendant subproperties that take over from it.
//
//   kind ("type")                    frame            applied as
//   LHPositionProperty               LHPositionFrame  position (points, y down)
//   LHRotationProperty               LHRotationFrame  rotation, the shorter way round
//   LHScaleProperty                  LHScaleFrame     scale x and y
//   LHOpacityProperty                LHOpacityFrame   opacity 0..255
//   LHSpriteFrameProperty            LHSpriteFrame    a sprite's frame, no interpolation
//   LHChildren…Property              as above         every kit descendant, by its uuid
//   LHRootBoneProperty               LHBoneFrame      every bone of a skeleton, by name
//   anything else                    none             nothing
//
// At time t the property finds the last keyframe at or before t (begin) and
// the first after it (end) among the keyframes that hold a value for the
// node, and interpolates between them; after the last keyframe it holds the
// last value; before the first it changes nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHAnimationFrame.h"
#include "levelkit/LHDictionary.h"

class LHAnimation;

class LHAnimationProperty {
 public:
  // The property of the dictionary's "type" (a plain one for unknown kinds).
  [[nodiscard]] static std::unique_ptr<LHAnimationProperty> createWithDictionary(LHDictionary dict,
                                                                                 LHAnimation* animation);
  virtual ~LHAnimationProperty();
  LHAnimationProperty(const LHAnimationProperty&) = delete;
  LHAnimationProperty& operator=(const LHAnimationProperty&) = delete;

  // The subproperties, then the keyframes of "Frames".
  virtual bool initWithDictionary(LHDictionary dict, LHAnimation* animation);
  [[nodiscard]] virtual bool canHaveSubproperties() const { return false; }
  // A new empty single-node property of this kind bound to `node`; none here.
  [[nodiscard]] virtual std::unique_ptr<LHAnimationProperty> newSubpropertyForNode(qw::Node* node);

  [[nodiscard]] const std::vector<qw::RefPtr<LHFrame>>& keyFrames() const { return keyFrames_; }
  // Ignored when the frame is already there.
  void addKeyFrame(LHFrame* frame);

  [[nodiscard]] bool isSubproperty() const { return parent_ != nullptr; }
  [[nodiscard]] qw::Node* subpropertyNode() const { return subpropertyNode_.get(); }
  [[nodiscard]] LHAnimationProperty* parentProperty() const { return parent_; }
  void addSubproperty(const std::string& uuid, std::unique_ptr<LHAnimationProperty> subproperty);
  void removeSubproperty(const std::string& uuid);
  [[nodiscard]] std::vector<LHAnimationProperty*> allSubproperties() const;
  [[nodiscard]] LHAnimationProperty* subpropertyForUUID(const std::string& uuid) const;
  [[nodiscard]] LHAnimation* animation() const { return animation_; }

  // Moves the property's node (or nodes) to `time` seconds; nothing here.
  virtual void animateToTime(double time) { (void)time; }
  // Clears the one-time marks of keyframes numbered at least `frameNumber`.
  void resetOneShotFramesStartingFromFrameNumber(int frameNumber);

 protected:
  LHAnimationProperty() = default;

  // A new keyframe of this kind, or none for kinds that read no frames.
  [[nodiscard]] virtual qw::RefPtr<LHFrame> newFrame() const { return nullptr; }
  // What a loaded property checks of its keyframes (it may log); nothing here.
  virtual void validate() {}

  // The node the property animates: its own as a subproperty, else the
  // animation's; none once that node is gone.
  [[nodiscard]] qw::Node* targetNode() const;
  [[nodiscard]] double frameTime(const LHFrame& frame) const;

  // Begin and end keyframes around `time` among those `holds` accepts.
  struct Span {
    LHFrame* begin = nullptr;
    LHFrame* end = nullptr;
    double unit = 0.0;  // 0 at begin, 1 at end
  };
  template <class Holds>
  [[nodiscard]] Span spanAtTime(double time, Holds holds) const;

  // A keyframe is reached on its own frame, whatever the frame times' rounding.
  static constexpr double kTimeTolerance = 1e-9;

  // "animation X of node Y" for messages.
  [[nodiscard]] std::string describe() const;

 private:
  friend class LHAnimation;
  void bindToParent(LHAnimationProperty* parent, qw::Node* node);

  std::vector<qw::RefPtr<LHFrame>> keyFrames_;
  LHAnimationProperty* parent_ = nullptr;  // the children property that owns this one
  qw::WeakPtr<qw::Node> subpropertyNode_;
  std::unique_ptr<std::map<std::string, std::unique_ptr<LHAnimationProperty>>> subproperties_;
  LHAnimation* animation_ = nullptr;  // owns the property (or its parent)
};

template <class Holds>
inline LHAnimationProperty::Span LHAnimationProperty::spanAtTime(double time, Holds holds) const {
  Span span;
  for (const qw::RefPtr<LHFrame>& frame : keyFrames_) {
    if (!holds(*frame)) continue;
    if (frameTime(*frame) <= time + kTimeTolerance) {
      span.begin = frame.get();
    } else {
      span.end = frame.get();
      break;
    }
  }
  if (!span.begin) return {};
  if (span.end) {
    const double beginTime = frameTime(*span.begin);
    const double endTime = frameTime(*span.end);
    span.unit = endTime > beginTime ? (time - beginTime) / (endTime - beginTime) : 1.0;
  }
  return span;
}

// A property holding one value of type V per node uuid in frames of type F.
template <class F, class V>
class LHUuidValueProperty : public LHAnimationProperty {
 public:
  using Frame = F;
  using Value = V;

  void animateToTime(double time) override;

 protected:
  [[nodiscard]] qw::RefPtr<LHFrame> newFrame() const override { return qw::makeRef<F>(); }
  void validate() override;
  // Moves `node` to its own value at `time`, found by `uuid`.
  void animateNodeToTime(qw::Node& node, const std::string& uuid, double time) const;
  // Sets the value interpolated at `unit` (begin alone when end is none).
  virtual void apply(qw::Node& node, const V& begin, const V* end, double unit) const = 0;
};

class LHPositionProperty : public LHUuidValueProperty<LHPositionFrame, qw::Vec2> {
 protected:
  void apply(qw::Node& node, const qw::Vec2& begin, const qw::Vec2* end, double unit) const override;
};

class LHRotationProperty : public LHUuidValueProperty<LHRotationFrame, float> {
 protected:
  void apply(qw::Node& node, const float& begin, const float* end, double unit) const override;
};

class LHScaleProperty : public LHUuidValueProperty<LHScaleFrame, qw::Size> {
 protected:
  void apply(qw::Node& node, const qw::Size& begin, const qw::Size* end, double unit) const override;
};

class LHOpacityProperty : public LHUuidValueProperty<LHOpacityFrame, float> {
 protected:
  void apply(qw::Node& node, const float& begin, const float* end, double unit) const override;
};

// The "children" form of a single-node property: every kit descendant of the
// animated node gets its own value by its uuid, unless a subproperty of its
// own animates it.
template <class Single>
class LHChildrenProperty : public Single {
 public:
  [[nodiscard]] bool canHaveSubproperties() const override { return true; }
  [[nodiscard]] std::unique_ptr<LHAnimationProperty> newSubpropertyForNode(qw::Node* node) override;
  void animateToTime(double time) override;

 protected:
  void validate() override;
};

class LHChildrenPositionsProperty : public LHChildrenProperty<LHPositionProperty> {};
class LHChildrenRotationsProperty : public LHChildrenProperty<LHRotationProperty> {};
class LHChildrenScalesProperty : public LHChildrenProperty<LHScaleProperty> {};
class LHChildrenOpacitiesProperty : public LHChildrenProperty<LHOpacityProperty> {};

class LHSpriteFrameProperty : public LHAnimationProperty {
 public:
  void animateToTime(double time) override;

 protected:
  [[nodiscard]] qw::RefPtr<LHFrame> newFrame() const override { return qw::makeRef<LHSpriteFrame>(); }
  void validate() override;
};

// The shortest turn from `begin` to `end`, in degrees:
// (((end - begin) mod 360) + 540) mod 360 - 180, mod keeping the dividend's sign.
[[nodiscard]] double LHShortestTurn(double begin, double end);
