/*
 * Poses a skeleton: local bone values become world matrices, which the constraints then adjust.
 * updateWorldTransform copies the local pose into the applied pose, builds the bones through
 * updateBone, then runs applyIk and applyTransform in constraint order, with updateDescendants
 * carrying each change down the hierarchy. Bones must be stored after their parents, because
 * updateBone reads the parent's finished matrix. Changes to the local pose, the constraint poses
 * or the skeleton's position and scale show in the world transforms only after the next
 * updateWorldTransform. Attachments are looked up by name through the worn skin and the default
 * skin and kept in the slots as handles.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/SetIfChanged.h"

namespace qw::skel {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float cosDeg(float degrees) { return std::cos(degrees * kDegToRad); }
float sinDeg(float degrees) { return std::sin(degrees * kDegToRad); }

// The same turn the shorter way round, in (-180, 180].
float wrapDegrees(float degrees) {
  // fmod keeps the sign, so both ends need folding: 350 becomes -10 and -190 becomes 170.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f)
    degrees -= 360.0f;
  else if (degrees <= -180.0f)
    degrees += 360.0f;
  return degrees;
}

}  // namespace

// Resets only the local pose; the applied and world values stay stale until the next
// updateWorldTransform.
void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

// (a, c) is the bone's x axis in the world and (b, d) its y axis, so the angle and the lengths are
// read straight from the matrix columns. The lengths carry no sign, so mirroring does not show in
// them.
float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

// data must not be null. The parameter is moved from, so the body reads data_; holding it shared
// keeps the raw BoneData and SlotData pointers below valid for as long as the skeleton lives.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  ikPoses_.resize(data_->ikConstraints.size());
  transformPoses_.resize(data_->transformConstraints.size());
  std::vector<std::pair<int, int>> byOrder;  // (order, entry)
  for (size_t i = 0; i < data_->ikConstraints.size(); ++i)
    byOrder.emplace_back(data_->ikConstraints[i].order, static_cast<int>(i));
  // Transform entries are stored as -1 - i so that index 0 also gets a negative number: 0 becomes
  // -1 and 2 becomes -3. updateWorldTransform undoes this the same way.
  for (size_t i = 0; i < data_->transformConstraints.size(); ++i)
    byOrder.emplace_back(data_->transformConstraints[i].order, -1 - static_cast<int>(i));
  // The stable sort keeps ties in the order they were added: IK before transform, then list order.
  std::stable_sort(byOrder.begin(), byOrder.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  for (const auto& [order, entry] : byOrder) constraintOrder_.push_back(entry);
  changedScratch_.resize(bones_.size());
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
  // The slot reset also puts colours, deforms and draw order back to setup, so animated slot
  // values do not survive a change of skin.
  if (qw::setIfChanged(skin_, skin)) setSlotsToSetupPose();
}

int Skeleton::findAttachment(int slot, const std::string& name) const {
  if (name.empty()) return -1;
  if (skin_) {
    int found = skin_->findAttachment(slot, name);
    if (found >= 0) return found;
  }
  const Skin* fallback = data_->getDefaultSkin();
  // The comparison with skin_ saves a second search when the default skin is the one worn.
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
  // Constraint values are animated like bones, so they are reset along with them. The braces fill
  // the pose structs by position and must follow the order of their fields.
  for (size_t i = 0; i < ikPoses_.size(); ++i) {
    const IkConstraintData& setup = data_->ikConstraints[i];
    ikPoses_[i] = {setup.mix, setup.bendDirection, setup.compress, setup.stretch, setup.softness};
  }
  for (size_t i = 0; i < transformPoses_.size(); ++i) {
    const TransformConstraintData& setup = data_->transformConstraints[i];
    transformPoses_[i] = {setup.mixRotate, setup.mixX,      setup.mixY,
                          setup.mixScaleX, setup.mixScaleY, setup.mixShearY};
  }
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.color = slot.data->color;
    // Resolved through the worn skin, so skin_ has to be set before this runs. A setup name that
    // neither skin has leaves the slot empty, with no message.
    slot.attachment = findAttachment(static_cast<int>(i), slot.data->attachmentName);
    slot.deform.clear();
    drawOrder_[i] = static_cast<int>(i);
  }
}

void Skeleton::updateWorldTransform() {
  for (Bone& bone : bones_) {
    // Starting from the local pose on every call keeps constraint results from piling up from one
    // update to the next.
    bone.ax = bone.x;
    bone.ay = bone.y;
    bone.arotation = bone.rotation;
    bone.ascaleX = bone.scaleX;
    bone.ascaleY = bone.scaleY;
    bone.ashearX = bone.shearX;
    bone.ashearY = bone.shearY;
    updateBone(bone);
  }
  // A later constraint reads the world transforms left by the earlier ones, so changing the order
  // can change the pose.
  for (int entry : constraintOrder_) {
    if (entry >= 0) {
      applyIk(data_->ikConstraints[static_cast<size_t>(entry)], ikPoses_[static_cast<size_t>(entry)]);
    } else {
      const size_t index = static_cast<size_t>(-1 - entry);
      applyTransform(data_->transformConstraints[index], transformPoses_[index]);
    }
  }
}

void Skeleton::updateDescendants(const std::vector<int>& changed) {
  // Bones come after their parents, so one pass in order reaches every level.
  std::fill(changedScratch_.begin(), changedScratch_.end(), 0);
  // Marks: 2 is a bone the constraint set itself, 1 one rebuilt here, 0 untouched. In a chain
  // 0-1-2-3 with bone 1 changed, 2 and 3 are rebuilt and 0 is left alone.
  for (int bone : changed) changedScratch_[static_cast<size_t>(bone)] = 2;
  for (size_t i = 0; i < bones_.size(); ++i) {
    // Rebuilding such a bone would lose the work of applyTransform, which in world mode edits the
    // matrix without touching the applied pose.
    if (changedScratch_[i] == 2) continue;  // already posed by the constraint
    const int parent = bones_[i].parent;
    if (parent < 0 || changedScratch_[static_cast<size_t>(parent)] == 0) continue;
    changedScratch_[i] = 1;
    updateBone(bones_[i]);
  }
}

namespace {

// The linear part and origin a bone's local pose is expressed in: its
// parent's world transform, or the skeleton's own scale and position.
struct ParentFrame {
  float a, b, c, d, x, y;
};

}  // namespace

void Skeleton::aimBone(Bone& bone, float targetX, float targetY, float mix, bool compress, bool stretch,
                       bool uniform) {
  // The linear part the bone's local axes are expressed in.
  ParentFrame p{scaleX, 0, 0, scaleY, 0, 0};
  if (bone.parent >= 0 && bone.data->inherit != Inherit::OnlyTranslation) {
    const Bone& parent = bones_[static_cast<size_t>(bone.parent)];
    p = {parent.a, parent.b, parent.c, parent.d, 0, 0};
  }
  const float det = p.a * p.d - p.b * p.c;
  // A frame squashed flat has no inverse, so the bone keeps its pose.
  if (std::fabs(det) < 1e-9f) return;
  // The way to the target in that frame: there the bone's x axis points
  // along its rotation plus shear.
  const float dx = targetX - bone.worldX, dy = targetY - bone.worldY;
  const float tx = (p.d * dx - p.b * dy) / det;
  const float ty = (p.a * dy - p.c * dx) / det;
  float aim = std::atan2(ty, tx) * kRadToDeg - bone.ashearX;
  if (bone.ascaleX < 0) aim += 180.0f;  // a mirrored bone's axis points backwards
  // Takes the shorter way round, scaled by mix: from 30 towards 90 degrees at mix 0.5 the bone
  // ends at 60.
  bone.arotation += wrapDegrees(aim - bone.arotation) * mix;
  const float length = bone.data->length * std::fabs(bone.ascaleX);
  const float distance = std::sqrt(tx * tx + ty * ty);
  // The length test also avoids dividing by zero for bones without length. With length 100,
  // distance 150, stretch on and mix 0.5, s is (1.5 - 1) * 0.5 + 1 = 1.25.
  if (length > 0.0001f && ((compress && distance < length) || (stretch && distance > length))) {
    const float s = (distance / length - 1.0f) * mix + 1.0f;
    bone.ascaleX *= s;
    if (uniform) bone.ascaleY *= s;
  }
  updateBone(bone);
}

void Skeleton::applyIk(const IkConstraintData& data, const IkConstraintPose& pose) {
  if (pose.mix == 0.0f || data.bones.empty()) return;
  const Bone& target = bones_[static_cast<size_t>(data.target)];
  // Copied before any bone turns, so the goal stays fixed even if the target is moved by the
  // updates below.
  const float tx = target.worldX, ty = target.worldY;
  Bone& first = bones_[static_cast<size_t>(data.bones[0])];
  if (data.bones.size() == 1) {
    aimBone(first, tx, ty, pose.mix, pose.compress, pose.stretch, data.uniform);
    updateDescendants(data.bones);
    return;
  }
  // Two bones: turn the parent so that the child's origin sits where the
  // triangle (parent-child distance l1, child length l2, parent-target
  // distance d) puts it, by the law of cosines, with the elbow on the side
  // of the bend direction; then aim the child at the target. Lengths are
  // measured in the frame of the parent's parent, where the parent turns.
  Bone& child = bones_[static_cast<size_t>(data.bones[1])];
  ParentFrame p{scaleX, 0, 0, scaleY, x, y};
  if (first.parent >= 0) {
    const Bone& pp = bones_[static_cast<size_t>(first.parent)];
    p = {pp.a, pp.b, pp.c, pp.d, pp.worldX, pp.worldY};
  }
  const float det = p.a * p.d - p.b * p.c;
  if (std::fabs(det) < 1e-9f) return;
  // Inverse of the frame's matrix: takes a world point into the space where the first bone's
  // rotation is measured. Both bones' points and the target go through it, so the lengths and
  // angles compare.
  const auto toFrame = [&](float wx, float wy, float& lx, float& ly) {
    const float dx = wx - p.x, dy = wy - p.y;
    lx = (p.d * dx - p.b * dy) / det;
    ly = (p.a * dy - p.c * dx) / det;
  };
  float px, py, cx, cy, ex, ey, gx, gy;
  toFrame(first.worldX, first.worldY, px, py);
  toFrame(child.worldX, child.worldY, cx, cy);
  const float childLength = child.data->length;
  // The child's tip: its length along its own x axis, in world space.
  toFrame(child.a * childLength + child.worldX, child.c * childLength + child.worldY, ex, ey);
  toFrame(tx, ty, gx, gy);
  const float l1 = std::hypot(cx - px, cy - py);
  const float l2 = std::hypot(ex - cx, ey - cy);
  float d = std::hypot(gx - px, gy - py);
  // With no distance to the child or to the target there is no triangle to solve; the parent is
  // left as it is and only the child is aimed.
  if (l1 > 0.0001f && d > 0.0001f) {
    float stretchScale = 1.0f;
    // Stretches only when the target is out of reach: l1 + l2 = 100, d = 150 and mix 0.5 give
    // 1.25, and d is then capped at 125.
    if (pose.stretch && l2 > 0.0f && d > l1 + l2) stretchScale = (d / (l1 + l2) - 1.0f) * pose.mix + 1.0f;
    d = std::min(d, (l1 + l2) * stretchScale);
    // The clamp keeps acos defined where no triangle closes: a target out of reach gives 1, a
    // straight arm. For l1 = l2 = d = 50 the cosine is 0.5, so the parent stands 60 degrees off
    // the line to the target, at -60 for a target at 0 with bendDirection 1.
    const float cosine = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float wanted = std::atan2(gy - py, gx - px) * kRadToDeg -
                         static_cast<float>(pose.bendDirection) * std::acos(cosine) * kRadToDeg;
    // Measured to the child's origin, not along the parent's x axis, so a child set off to the
    // side of that axis still lands in the right place.
    const float current = std::atan2(cy - py, cx - px) * kRadToDeg;
    first.arotation += wrapDegrees(wanted - current) * pose.mix;
    first.ascaleX *= stretchScale;
    if (data.uniform) first.ascaleY *= stretchScale;
    updateBone(first);
    // Moves the child to its new origin; aimBone below measures from there.
    updateDescendants({data.bones[0]});
  }
  // Compress and stretch are off here because any stretching was already done on the parent.
  aimBone(child, tx, ty, pose.mix, false, false, false);
  // Both bones are listed, so the child keeps its aimed pose and the bones below it are rebuilt.
  updateDescendants(data.bones);
}

void Skeleton::applyTransform(const TransformConstraintData& data, const TransformConstraintPose& pose) {
  const Bone& target = bones_[static_cast<size_t>(data.target)];
  for (int index : data.bones) {
    Bone& bone = bones_[static_cast<size_t>(index)];
    if (data.local) {
      // Local values pulled towards the target's, each by its mix.
      bone.arotation += wrapDegrees(target.arotation + data.offsetRotation - bone.arotation) * pose.mixRotate;
      bone.ax += (target.ax + data.offsetX - bone.ax) * pose.mixX;
      bone.ay += (target.ay + data.offsetY - bone.ay) * pose.mixY;
      bone.ascaleX += (target.ascaleX + data.offsetScaleX - bone.ascaleX) * pose.mixScaleX;
      bone.ascaleY += (target.ascaleY + data.offsetScaleY - bone.ascaleY) * pose.mixScaleY;
      bone.ashearY += (target.ashearY + data.offsetShearY - bone.ashearY) * pose.mixShearY;
      updateBone(bone);
      continue;
    }
    // World transform pulled towards the target's: turn both axes by the
    // angle between the x axes, move towards the target's offset point,
    // rescale each axis, then turn the y axis for the shear.
    if (pose.mixRotate != 0.0f) {
      float r = std::atan2(target.c, target.a) - std::atan2(bone.c, bone.a) + data.offsetRotation * kDegToRad;
      // Goes through degrees only to use wrapDegrees. With the target at 90 degrees, the bone at 0
      // and mix 0.5, the bone turns by 45.
      r = wrapDegrees(r * kRadToDeg) * kDegToRad * pose.mixRotate;
      const float cosine = std::cos(r), sine = std::sin(r);
      // Copies, because the first assignments overwrite values that the later ones still need.
      const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
      bone.a = cosine * a - sine * c;
      bone.b = cosine * b - sine * d;
      bone.c = sine * a + cosine * c;
      bone.d = sine * b + cosine * d;
    }
    if (pose.mixX != 0.0f || pose.mixY != 0.0f) {
      // The offset lies along the target's own axes, so it turns and scales with the target.
      const float wx = target.a * data.offsetX + target.b * data.offsetY + target.worldX;
      const float wy = target.c * data.offsetX + target.d * data.offsetY + target.worldY;
      bone.worldX += (wx - bone.worldX) * pose.mixX;
      bone.worldY += (wy - bone.worldY) * pose.mixY;
    }
    // Rescales one axis of the bone (the column u, v of its matrix) towards
    // the length of the target's same axis.
    const auto scaleAxis = [](float& u, float& v, float targetU, float targetV, float offset, float mix) {
      if (mix == 0.0f) return;
      float s = std::sqrt(u * u + v * v);
      // An axis without length has no direction to scale along and is left alone.
      if (s > 0.00001f) {
        const float ts = std::sqrt(targetU * targetU + targetV * targetV);
        // s turns from a length into a factor: length 2, target 4, offset 0 and mix 0.5 give (2 +
        // 2 * 0.5) / 2 = 1.5, so the new length is 3.
        s = (s + (ts - s + offset) * mix) / s;
        u *= s;
        v *= s;
      }
    };
    scaleAxis(bone.a, bone.c, target.a, target.c, data.offsetScaleX, pose.mixScaleX);
    scaleAxis(bone.b, bone.d, target.b, target.d, data.offsetScaleY, pose.mixScaleY);
    if (pose.mixShearY != 0.0f) {
      const float by = std::atan2(bone.d, bone.b);
      // The target's angle between its axes less the bone's own: 90 against 60 gives 30, and at
      // mix 1 without offset the y axis turns by 30 degrees. Its length is kept.
      float r =
          std::atan2(target.d, target.b) - std::atan2(target.c, target.a) - (by - std::atan2(bone.c, bone.a));
      r = wrapDegrees(r * kRadToDeg) * kDegToRad;
      r = by + (r + data.offsetShearY * kDegToRad) * pose.mixShearY;
      const float s = std::sqrt(bone.b * bone.b + bone.d * bone.d);
      bone.b = std::cos(r) * s;
      bone.d = std::sin(r) * s;
    }
  }
  updateDescendants(data.bones);
}

// Builds the world matrix from the applied pose and, below the root, the parent's world matrix,
// which must be up to date.
void Skeleton::updateBone(Bone& bone) {
  const float rotationY = bone.arotation + 90.0f + bone.ashearY;
  if (bone.parent < 0) {
    // scaleX multiplies the x row and scaleY the y row, so a negative value mirrors the whole
    // skeleton. With scaleX -1, x 100 and ax 10 the root sits at 90.
    bone.a = cosDeg(bone.arotation + bone.ashearX) * bone.ascaleX * scaleX;
    bone.b = cosDeg(rotationY) * bone.ascaleY * scaleX;
    bone.c = sinDeg(bone.arotation + bone.ashearX) * bone.ascaleX * scaleY;
    bone.d = sinDeg(rotationY) * bone.ascaleY * scaleY;
    bone.worldX = bone.ax * scaleX + x;
    bone.worldY = bone.ay * scaleY + y;
    return;
  }
  const Bone& parent = bones_[static_cast<size_t>(bone.parent)];
  float pa = parent.a, pb = parent.b, pc = parent.c, pd = parent.d;
  // The position follows the parent's full matrix in all inherit modes; the switch decides only
  // the axes.
  bone.worldX = pa * bone.ax + pb * bone.ay + parent.worldX;
  bone.worldY = pc * bone.ax + pd * bone.ay + parent.worldY;

  switch (bone.data->inherit) {
    case Inherit::Normal: {
      const float la = cosDeg(bone.arotation + bone.ashearX) * bone.ascaleX;
      const float lb = cosDeg(rotationY) * bone.ascaleY;
      const float lc = sinDeg(bone.arotation + bone.ashearX) * bone.ascaleX;
      const float ld = sinDeg(rotationY) * bone.ascaleY;
      bone.a = pa * la + pb * lc;
      bone.b = pa * lb + pb * ld;
      bone.c = pc * la + pd * lc;
      bone.d = pc * lb + pd * ld;
      return;  // the skeleton's scale is already in the parent
    }
    case Inherit::OnlyTranslation: {
      // Only the bone's own pose goes in; the skeleton's scale, otherwise received through the
      // parent, is multiplied in after the switch.
      bone.a = cosDeg(bone.arotation + bone.ashearX) * bone.ascaleX;
      bone.b = cosDeg(rotationY) * bone.ascaleY;
      bone.c = sinDeg(bone.arotation + bone.ashearX) * bone.ascaleX;
      bone.d = sinDeg(rotationY) * bone.ascaleY;
      break;
    }
    case Inherit::NoRotationOrReflection: {
      // Keep the parent's scale and shear, take its rotation out: the
      // parent's x axis, rebuilt without rotation, with its y axis at a right
      // angle and the parent's area.
      float s = pa * pa + pc * pc;
      float parentRotation;
      if (s > 0.0001f) {
        // Must be computed before pa and pc change. An unrotated parent scaled 2 x 3 gives 6 / 4 =
        // 1.5, so pd becomes 2 * 1.5 = 3 again. The absolute value drops a reflection.
        s = std::fabs(pa * pd - pb * pc) / s;
        // Takes out the skeleton's scale, which is multiplied in again after the switch.
        pa /= scaleX;
        pc /= scaleY;
        pb = pc * s;
        pd = pa * s;
        parentRotation = std::atan2(pc, pa) * kRadToDeg;
      } else {
        pa = 0;
        pc = 0;
        // Without a usable x axis the angle comes from the y axis; one pointing straight up gives
        // 90 - 90 = 0.
        parentRotation = 90.0f - std::atan2(pd, pb) * kRadToDeg;
      }
      const float rx = bone.arotation + bone.ashearX - parentRotation;
      const float ry = bone.arotation + bone.ashearY - parentRotation + 90.0f;
      const float la = cosDeg(rx) * bone.ascaleX;
      const float lb = cosDeg(ry) * bone.ascaleY;
      const float lc = sinDeg(rx) * bone.ascaleX;
      const float ld = sinDeg(ry) * bone.ascaleY;
      // pb is subtracted because it was stored as pc * s; the y axis at a right angle to (pa, pc)
      // is (-pc, pa) times s.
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
      const float cosine = cosDeg(bone.arotation), sine = sinDeg(bone.arotation);
      float za = (pa * cosine + pb * sine) / scaleX;
      float zc = (pc * cosine + pd * sine) / scaleY;
      float s = std::sqrt(za * za + zc * zc);
      // The test avoids dividing by zero when the parent has collapsed.
      if (s > 0.00001f) s = 1.0f / s;
      za *= s;
      zc *= s;
      s = std::sqrt(za * za + zc * zc);
      // A reflected parent keeps reflecting its child in the plain mode.
      if (bone.data->inherit == Inherit::NoScale &&
          ((pa * pd - pb * pc < 0) != ((scaleX < 0) != (scaleY < 0))))
        s = -s;
      // The y axis lies a quarter turn past the x axis: (1, 0) gives (0, 1), or (0, -1) when s was
      // negated for a reflected parent.
      const float r = std::numbers::pi_v<float> / 2.0f + std::atan2(zc, za);
      const float zb = std::cos(r) * s;
      const float zd = std::sin(r) * s;
      // Only shear and scale are left for the local part, since the bone's rotation is already in
      // za and zc.
      const float la = cosDeg(bone.ashearX) * bone.ascaleX;
      const float lb = cosDeg(90.0f + bone.ashearY) * bone.ascaleY;
      const float lc = sinDeg(bone.ashearX) * bone.ascaleX;
      const float ld = sinDeg(90.0f + bone.ashearY) * bone.ascaleY;
      bone.a = za * la + zb * lc;
      bone.b = za * lb + zb * ld;
      bone.c = zc * la + zd * lc;
      bone.d = zc * lb + zd * ld;
      break;
    }
  }
  // Reached by the modes that leave the switch with break. The root and Normal return earlier, as
  // scaling them here would apply the skeleton's scale twice.
  bone.a *= scaleX;
  bone.b *= scaleX;
  bone.c *= scaleY;
  bone.d *= scaleY;
}

}  // namespace qw::skel
