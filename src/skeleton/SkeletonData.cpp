/*
 * Looks up skeleton parts by name and turns attachments into posed points. The lookups are linear
 * scans in which the first match wins. A region's corners are worked out once in bone space by
 * updateOffsets, which must run before computeWorldVertices, since the latter only puts those
 * stored corners through a bone's transform. Meshes store no such corners: each call starts again
 * from the setup vertices, adds the deform and applies one bone or a weighted blend of several.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "skeleton/Skeleton.h"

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

// The result points into the skins vector, so it dangles once that vector is changed or destroyed.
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
  // originalWidth and originalHeight must not be zero. With width 50, scaleX 2, originalWidth 100,
  // offsetX 10 and a packed width of 60, regionScaleX is 1, localX is -50 + 10 = -40 and localX2
  // is 20.
  const float regionScaleX = width / static_cast<float>(region.originalWidth) * scaleX;
  const float regionScaleY = height / static_cast<float>(region.originalHeight) * scaleY;
  const float localX = -width / 2.0f * scaleX + region.offsetX * regionScaleX;
  const float localY = -height / 2.0f * scaleY + region.offsetY * regionScaleY;
  const float localX2 = localX + static_cast<float>(region.width) * regionScaleX;
  const float localY2 = localY + static_cast<float>(region.height) * regionScaleY;
  const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  // Rotation comes before the shift by x and y, so the attachment's position is neither turned nor
  // scaled.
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

// `out` needs room for eight floats; the corners keep the order of uvs, so the two pair up by
// index.
void RegionAttachment::computeWorldVertices(float a, float b, float c, float d, float worldX, float worldY,
                                            float* out) const {
  for (int i = 0; i < 4; ++i) {
    const float ox = offsets[2 * i], oy = offsets[2 * i + 1];
    out[2 * i] = a * ox + b * oy + worldX;
    out[2 * i + 1] = c * ox + d * oy + worldY;
  }
}

}  // namespace qw::skel

namespace qw::skel {

void MeshAttachment::computeWorldVertices(const std::vector<Bone>& posed, int slotBone,
                                          const std::vector<float>& deform, std::vector<float>& out) const {
  const size_t count = vertexCount();
  out.resize(count * 2);
  // A deform of any other length, such as an empty one, is ignored whole and the setup shape is
  // used.
  const bool deformed = deform.size() == deformLength();
  if (!isWeighted()) {
    const Bone& bone = posed[static_cast<size_t>(slotBone)];
    for (size_t i = 0; i < count; ++i) {
      float vx = vertices[2 * i], vy = vertices[2 * i + 1];
      if (deformed) {
        vx += deform[2 * i];
        vy += deform[2 * i + 1];
      }
      out[2 * i] = bone.a * vx + bone.b * vy + bone.worldX;
      out[2 * i + 1] = bone.c * vx + bone.d * vy + bone.worldY;
    }
    return;
  }
  // Each vertex is the weighted sum of its point seen through each bone.
  size_t b = 0, entry = 0;
  // Neither cursor restarts per vertex. With bones {2, 0, 3, 1, 0}, vertex 0 blends bones 0 and 3
  // from entries 0 and 1; vertex 1 takes bone 0 from entry 2, at weights[6] and deform[4].
  for (size_t i = 0; i < count; ++i) {
    const int n = bones[b++];
    float wx = 0.0f, wy = 0.0f;
    for (int k = 0; k < n; ++k, ++entry) {
      const Bone& bone = posed[static_cast<size_t>(bones[b++])];
      float vx = weights[3 * entry], vy = weights[3 * entry + 1];
      const float weight = weights[3 * entry + 2];
      if (deformed) {
        vx += deform[2 * entry];
        vy += deform[2 * entry + 1];
      }
      // The weight also scales the bone's translation, so a vertex's weights must sum to 1 or it
      // drifts towards or away from the origin.
      wx += (bone.a * vx + bone.b * vy + bone.worldX) * weight;
      wy += (bone.c * vx + bone.d * vy + bone.worldY) * weight;
    }
    out[2 * i] = wx;
    out[2 * i + 1] = wy;
  }
}

}  // namespace qw::skel
