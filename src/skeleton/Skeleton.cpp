#include "skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace qw::skel {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float cosDeg(float degrees) { return std::cos(degrees * kDegToRad); }
float sinDeg(float degrees) { return std::sin(degrees * kDegToRad); }

}  // namespace

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  setToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
  int index = data_->findBone(name);
  return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::findSlot(std::string_view name) {
  int index = data_->findSlot(name);
  return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

bool Skeleton::setSkin(std::string_view name) {
  const Skin* skin = data_->findSkin(name);
  if (!skin) {
    qw::log("Skeleton %s: no skin named '%.*s'", data_->name.c_str(), static_cast<int>(name.size()),
            name.data());
    return false;
  }
  setSkin(skin);
  return true;
}

void Skeleton::setSkin(const Skin* skin) {
  if (skin_ == skin) return;
  skin_ = skin;
  setSlotsToSetupPose();
}

int Skeleton::findAttachment(int slot, const std::string& name) const {
  if (name.empty()) return -1;
  if (skin_) {
    int found = skin_->findAttachment(slot, name);
    if (found >= 0) return found;
  }
  const Skin* fallback = data_->getDefaultSkin();
  return fallback && fallback != skin_ ? fallback->findAttachment(slot, name) : -1;
}

bool Skeleton::setAttachment(std::string_view slotName, const std::string& name) {
  int slot = data_->findSlot(slotName);
  if (slot < 0) {
    qw::log("Skeleton %s: no slot named '%.*s'", data_->name.c_str(), static_cast<int>(slotName.size()),
            slotName.data());
    return false;
  }
  if (name.empty()) {
    slots_[static_cast<size_t>(slot)].attachment = -1;
    return true;
  }
  int attachment = findAttachment(slot, name);
  if (attachment < 0) {
    qw::log("Skeleton %s: no attachment '%s' for slot '%.*s'", data_->name.c_str(), name.c_str(),
            static_cast<int>(slotName.size()), slotName.data());
    return false;
  }
  slots_[static_cast<size_t>(slot)].attachment = attachment;
  return true;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.color = slot.data->color;
    slot.attachment = findAttachment(static_cast<int>(i), slot.data->attachmentName);
    drawOrder_[i] = static_cast<int>(i);
  }
}

void Skeleton::updateWorldTransform() {
  for (Bone& bone : bones_) updateBone(bone);
}

void Skeleton::updateBone(Bone& bone) {
  const float rotationY = bone.rotation + 90.0f + bone.shearY;
  if (bone.parent < 0) {
    bone.a = cosDeg(bone.rotation + bone.shearX) * bone.scaleX * scaleX;
    bone.b = cosDeg(rotationY) * bone.scaleY * scaleX;
    bone.c = sinDeg(bone.rotation + bone.shearX) * bone.scaleX * scaleY;
    bone.d = sinDeg(rotationY) * bone.scaleY * scaleY;
    bone.worldX = bone.x * scaleX + x;
    bone.worldY = bone.y * scaleY + y;
    return;
  }
  const Bone& parent = bones_[static_cast<size_t>(bone.parent)];
  float pa = parent.a, pb = parent.b, pc = parent.c, pd = parent.d;
  bone.worldX = pa * bone.x + pb * bone.y + parent.worldX;
  bone.worldY = pc * bone.x + pd * bone.y + parent.worldY;

  switch (bone.data->inherit) {
    case Inherit::Normal: {
      const float la = cosDeg(bone.rotation + bone.shearX) * bone.scaleX;
      const float lb = cosDeg(rotationY) * bone.scaleY;
      const float lc = sinDeg(bone.rotation + bone.shearX) * bone.scaleX;
      const float ld = sinDeg(rotationY) * bone.scaleY;
      bone.a = pa * la + pb * lc;
      bone.b = pa * lb + pb * ld;
      bone.c = pc * la + pd * lc;
      bone.d = pc * lb + pd * ld;
      return;  // the skeleton's scale is already in the parent
    }
    case Inherit::OnlyTranslation: {
      bone.a = cosDeg(bone.rotation + bone.shearX) * bone.scaleX;
      bone.b = cosDeg(rotationY) * bone.scaleY;
      bone.c = sinDeg(bone.rotation + bone.shearX) * bone.scaleX;
      bone.d = sinDeg(rotationY) * bone.scaleY;
      break;
    }
    case Inherit::NoRotationOrReflection: {
      // Keep the parent's scale and shear, take its rotation out: the
      // parent's x axis, rebuilt without rotation, with its y axis at a right
      // angle and the parent's area.
      float s = pa * pa + pc * pc;
      float parentRotation;
      if (s > 0.0001f) {
        s = std::fabs(pa * pd - pb * pc) / s;
        pa /= scaleX;
        pc /= scaleY;
        pb = pc * s;
        pd = pa * s;
        parentRotation = std::atan2(pc, pa) * kRadToDeg;
      } else {
        pa = 0;
        pc = 0;
        parentRotation = 90.0f - std::atan2(pd, pb) * kRadToDeg;
      }
      const float rx = bone.rotation + bone.shearX - parentRotation;
      const float ry = bone.rotation + bone.shearY - parentRotation + 90.0f;
      const float la = cosDeg(rx) * bone.scaleX;
      const float lb = cosDeg(ry) * bone.scaleY;
      const float lc = sinDeg(rx) * bone.scaleX;
      const float ld = sinDeg(ry) * bone.scaleY;
      bone.a = pa * la - pb * lc;
      bone.b = pa * lb - pb * ld;
      bone.c = pc * la + pd * lc;
      bone.d = pc * lb + pd * ld;
      break;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
      // Follow the parent's rotation (its x axis turned by the bone's
      // rotation) but with unit length, so the parent's scale is dropped.
      const float cosine = cosDeg(bone.rotation), sine = sinDeg(bone.rotation);
      float za = (pa * cosine + pb * sine) / scaleX;
      float zc = (pc * cosine + pd * sine) / scaleY;
      float s = std::sqrt(za * za + zc * zc);
      if (s > 0.00001f) s = 1.0f / s;
      za *= s;
      zc *= s;
      s = std::sqrt(za * za + zc * zc);
      // A reflected parent keeps reflecting its child in the plain mode.
      if (bone.data->inherit == Inherit::NoScale &&
          ((pa * pd - pb * pc < 0) != ((scaleX < 0) != (scaleY < 0))))
        s = -s;
      const float r = std::numbers::pi_v<float> / 2.0f + std::atan2(zc, za);
      const float zb = std::cos(r) * s;
      const float zd = std::sin(r) * s;
      const float la = cosDeg(bone.shearX) * bone.scaleX;
      const float lb = cosDeg(90.0f + bone.shearY) * bone.scaleY;
      const float lc = sinDeg(bone.shearX) * bone.scaleX;
      const float ld = sinDeg(90.0f + bone.shearY) * bone.scaleY;
      bone.a = za * la + zb * lc;
      bone.b = za * lb + zb * ld;
      bone.c = zc * la + zd * lc;
      bone.d = zc * lb + zd * ld;
      break;
    }
  }
  bone.a *= scaleX;
  bone.b *= scaleX;
  bone.c *= scaleY;
  bone.d *= scaleY;
}

}  // namespace qw::skel
