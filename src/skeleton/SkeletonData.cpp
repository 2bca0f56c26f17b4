#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qw::skel {

int SkeletonData::findBone(std::string_view boneName) const {
  for (const BoneData& bone : bones)
    if (bone.name == boneName) return bone.index;
  return -1;
}

int SkeletonData::findSlot(std::string_view slotName) const {
  for (const SlotData& slot : slots)
    if (slot.name == slotName) return slot.index;
  return -1;
}

const Skin* SkeletonData::findSkin(std::string_view skinName) const {
  for (const Skin& skin : skins)
    if (skin.getName() == skinName) return &skin;
  return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view animationName) const {
  for (const Animation& animation : animations)
    if (animation.name == animationName) return &animation;
  return nullptr;
}

// The rectangle is width x height centred on (x, y), turned by rotation and
// scaled; a trimmed region covers only its packed part of that rectangle,
// shifted by the trimmed pixels (offsetX, offsetY) scaled from region pixels
// to attachment units.
void RegionAttachment::updateOffsets(const AtlasRegion& region) {
  const float regionScaleX = width / static_cast<float>(region.originalWidth) * scaleX;
  const float regionScaleY = height / static_cast<float>(region.originalHeight) * scaleY;
  const float localX = -width / 2.0f * scaleX + region.offsetX * regionScaleX;
  const float localY = -height / 2.0f * scaleY + region.offsetY * regionScaleY;
  const float localX2 = localX + static_cast<float>(region.width) * regionScaleX;
  const float localY2 = localY + static_cast<float>(region.height) * regionScaleY;
  const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  const auto corner = [&](int i, float lx, float ly) {
    offsets[2 * i] = lx * cosine - ly * sine + x;
    offsets[2 * i + 1] = lx * sine + ly * cosine + y;
  };
  corner(0, localX, localY);    // bottom-left
  corner(1, localX, localY2);   // top-left
  corner(2, localX2, localY2);  // top-right
  corner(3, localX2, localY);   // bottom-right

  page = region.page;
  rotated = region.degrees == 90;
  if (rotated) {
    // Packed a quarter turn counter-clockwise: the image's bottom-left corner
    // sits at the packed rectangle's bottom-right.
    const float turned[8] = {region.u2, region.v2, region.u,  region.v2,
                             region.u,  region.v,  region.u2, region.v};
    std::copy(turned, turned + 8, uvs);
  } else {
    const float upright[8] = {region.u,  region.v2, region.u,  region.v,
                              region.u2, region.v,  region.u2, region.v2};
    std::copy(upright, upright + 8, uvs);
  }
}

void RegionAttachment::computeWorldVertices(float a, float b, float c, float d, float worldX, float worldY,
                                            float* out) const {
  for (int i = 0; i < 4; ++i) {
    const float ox = offsets[2 * i], oy = offsets[2 * i + 1];
    out[2 * i] = a * ox + b * oy + worldX;
    out[2 * i + 1] = c * ox + d * oy + worldY;
  }
}

}  // namespace qw::skel
