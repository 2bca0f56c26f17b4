#pragma once
// A posed instance of SkeletonData: each bone's local and world transform,
// each slot's colour and attachment, the draw order and the worn skin.
//
// World transform of a bone (y up, angles counter-clockwise in degrees):
//   | a b worldX |   | pa pb parentX |   | cos(r+shx)*sx  cos(r+90+shy)*sy  x |
//   | c d worldY | = | pc pd parentY | * | sin(r+shx)*sx  sin(r+90+shy)*sy  y |
// for the normal inherit mode; the other modes drop the parent's rotation,
// reflection or scale from the left factor (see Bone::updateWorldTransform).
//
// Constraints run after the bones' world transforms, in their order: an IK
// constraint turns its bones' applied rotation (the local pose stays as the
// animations left it), a transform constraint pulls its bones' world
// transforms towards its target's; each is followed by the world transforms
// of the bones below the ones it changed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace qw::skel {

class Skeleton;

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // Local pose.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  // Applied pose: the local pose after constraints; the world transform is built from it.
  float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
  // World transform: point (lx, ly) of the bone maps to
  // (a*lx + b*ly + worldX, c*lx + d*ly + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void setToSetupPose();
  [[nodiscard]] float getWorldRotationX() const;  // degrees
  [[nodiscard]] float getWorldScaleX() const;
  [[nodiscard]] float getWorldScaleY() const;
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  int attachment = -1;        // attachment handle (see SkeletonData), -1 for none
  std::vector<float> deform;  // offsets from a mesh's setup vertices; empty: none
};

/// The animated values of a constraint (its data holds the setup values).
struct IkConstraintPose {
  float mix = 1.0f;
  int bendDirection = 1;
  bool compress = false, stretch = false;
  float softness = 0.0f;
};

struct TransformConstraintPose {
  float mixRotate = 1.0f, mixX = 1.0f, mixY = 1.0f, mixScaleX = 1.0f, mixScaleY = 1.0f, mixShearY = 1.0f;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  [[nodiscard]] const SkeletonData& getData() const { return *data_; }
  [[nodiscard]] const std::shared_ptr<const SkeletonData>& getDataPtr() const { return data_; }
  [[nodiscard]] std::vector<Bone>& getBones() { return bones_; }
  [[nodiscard]] const std::vector<Bone>& getBones() const { return bones_; }
  [[nodiscard]] std::vector<Slot>& getSlots() { return slots_; }
  [[nodiscard]] const std::vector<Slot>& getSlots() const { return slots_; }
  [[nodiscard]] std::vector<IkConstraintPose>& getIkPoses() { return ikPoses_; }
  [[nodiscard]] std::vector<TransformConstraintPose>& getTransformPoses() { return transformPoses_; }
  [[nodiscard]] std::vector<int>& getDrawOrder() { return drawOrder_; }
  [[nodiscard]] const std::vector<int>& getDrawOrder() const { return drawOrder_; }

  [[nodiscard]] Bone* findBone(std::string_view name);
  [[nodiscard]] Slot* findSlot(std::string_view name);

  /// Wears a skin by name; false (with a message) when there is none, and the
  /// worn skin stays. Slots show their setup attachments from the new skin.
  bool setSkin(std::string_view name);
  void setSkin(const Skin* skin);
  [[nodiscard]] const Skin* getSkin() const { return skin_; }

  /// The attachment of a slot by name: the worn skin first, then the default
  /// skin; -1 when neither has it.
  [[nodiscard]] int findAttachment(int slot, const std::string& name) const;
  /// Shows an attachment by name on a slot (empty hides it); false when the
  /// slot or attachment is unknown.
  bool setAttachment(std::string_view slot, const std::string& name);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  /// Bones' world transforms from their local pose, then every constraint.
  void updateWorldTransform();

  /// Tint of the whole skeleton, multiplied into every slot's colour.
  Color color;
  float x = 0, y = 0;            // root position
  float scaleX = 1, scaleY = 1;  // -1 mirrors

 private:
  void updateBone(Bone& bone);
  void applyIk(const IkConstraintData& data, const IkConstraintPose& pose);
  void applyTransform(const TransformConstraintData& data, const TransformConstraintPose& pose);
  // World transforms again for every bone below one that a constraint changed.
  void updateDescendants(const std::vector<int>& changed);
  // Turns a bone's applied rotation so its x axis points at a world point.
  void aimBone(Bone& bone, float targetX, float targetY, float mix, bool compress, bool stretch,
               bool uniform);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  std::vector<IkConstraintPose> ikPoses_;
  std::vector<TransformConstraintPose> transformPoses_;
  // Constraints by their order: index into the IK list, or -1 - index into the transform list.
  std::vector<int> constraintOrder_;
  std::vector<char> changedScratch_;
  const Skin* skin_ = nullptr;
};

}  // namespace qw::skel
