#pragma once
// The shared, read-only description of a skeleton: bones, slots, skins with
// their attachments, and animations. Loaded once (SkeletonJson) and shared by
// every Skeleton posed from it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"

namespace qw::skel {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
};

/// How a bone takes its parent's world transform.
enum class Inherit : uint8_t {
  Normal,
  OnlyTranslation,
  NoRotationOrReflection,
  NoScale,
  NoScaleOrReflection
};

enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // always an earlier bone
  float length = 0.0f;
  float x = 0.0f, y = 0.0f;
  float rotation = 0.0f;  // degrees, counter-clockwise
  float scaleX = 1.0f, scaleY = 1.0f;
  float shearX = 0.0f, shearY = 0.0f;  // degrees
  Inherit inherit = Inherit::Normal;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color color;
  std::string attachmentName;  // empty: nothing shown in the setup pose
  BlendMode blendMode = BlendMode::Normal;
};

/// A textured rectangle fixed to a slot's bone.
struct RegionAttachment {
  std::string name;
  std::string path;  // the atlas region it shows
  float x = 0.0f, y = 0.0f, rotation = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float width = 0.0f, height = 0.0f;
  Color color;
  int page = 0;
  bool rotated = false;  // the region is packed a quarter turn in its page
  // Corners in bone space and their texture coordinates, in the order
  // bottom-left, top-left, top-right, bottom-right (x, y pairs).
  float offsets[8] = {};
  float uvs[8] = {};

  /// Fills offsets and uvs from the size, placement and atlas region.
  void updateOffsets(const AtlasRegion& region);
  /// The four corners in world space for a bone's world transform.
  void computeWorldVertices(float a, float b, float c, float d, float worldX, float worldY, float* out) const;
};

class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] const std::string& getName() const { return name_; }
  void setAttachment(int slot, const std::string& name, int attachment) {
    entries_[{slot, name}] = attachment;
  }
  /// The attachment index for (slot, name), or -1.
  [[nodiscard]] int findAttachment(int slot, const std::string& name) const {
    auto it = entries_.find({slot, name});
    return it == entries_.end() ? -1 : it->second;
  }
  [[nodiscard]] const std::map<std::pair<int, std::string>, int>& entries() const { return entries_; }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, int> entries_;
};

class SkeletonData {
 public:
  [[nodiscard]] int findBone(std::string_view name) const;
  [[nodiscard]] int findSlot(std::string_view name) const;
  [[nodiscard]] const Skin* findSkin(std::string_view name) const;
  [[nodiscard]] const Animation* findAnimation(std::string_view name) const;
  [[nodiscard]] const Skin* getDefaultSkin() const {
    return defaultSkin < 0 ? nullptr : &skins[static_cast<size_t>(defaultSkin)];
  }

  std::string name;  // the file it came from, for messages
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Skin> skins;
  int defaultSkin = -1;  // index into skins, or -1
  std::vector<RegionAttachment> attachments;
  std::vector<Animation> animations;
  Atlas atlas;                                            // kept with the data: attachments name its pages
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // setup-pose bounds
  std::string version;
};

}  // namespace qw::skel
