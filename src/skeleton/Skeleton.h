#pragma once
// A posed instance of SkeletonData: each bone's local and world transform,
// each slot's colour and attachment, the draw order and the worn skin.
//
// World transform of a bone (y up, angles counter-clockwise in degrees):
//   | a b worldX |   | pa pb parentX |   | cos(r+shx)*sx  cos(r+90+shy)*sy  x |
//   | c d worldY | = | pc pd parentY | * | sin(r+shx)*sx  sin(r+90+shy)*sy  y |
// for the normal inherit mode; the other modes drop the parent's rotation,
// reflection or scale from the left factor (see Bone::updateWorldTransform).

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
  int attachment = -1;  // index into SkeletonData::attachments, -1 for none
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
  void updateWorldTransform();

  /// Tint of the whole skeleton, multiplied into every slot's colour.
  Color color;
  float x = 0, y = 0;            // root position
  float scaleX = 1, scaleY = 1;  // -1 mirrors

 private:
  void updateBone(Bone& bone);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  const Skin* skin_ = nullptr;
};

}  // namespace qw::skel
