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

struct Bone;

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

/// A textured triangle mesh on a slot. Unweighted, its vertices are points
/// in the slot bone's space; weighted, each vertex is a weighted sum of
/// points in the spaces of several bones, so it bends with them.
struct MeshAttachment {
  std::string name;
  std::string path;
  Color color;
  int page = 0;
  float width = 0.0f, height = 0.0f;  // of the image, for tools; unused when drawing
  std::vector<float> uvs;             // page texture coordinates, two per vertex
  std::vector<uint16_t> triangles;    // vertex indices, three per triangle
  // Unweighted: x, y per vertex. Weighted: per vertex a count n, then n
  // entries of (bone, x, y, weight) held in `bones` and `weights`.
  std::vector<float> vertices;
  std::vector<int> bones;      // weighted only: per vertex n, then n bone indices
  std::vector<float> weights;  // weighted only: x, y, weight per entry
  int deformParent = -1;       // the mesh whose deform keys this one follows (itself when -1)

  [[nodiscard]] bool isWeighted() const { return !bones.empty(); }
  [[nodiscard]] size_t vertexCount() const { return uvs.size() / 2; }
  /// Deform values a key holds: two per unweighted vertex, two per weight entry.
  [[nodiscard]] size_t deformLength() const {
    return isWeighted() ? weights.size() / 3 * 2 : vertices.size();
  }
  /// Node-space positions of the vertices (x, y pairs) for the posed bones;
  /// `deform` (may be empty) is added to the setup vertices first.
  void computeWorldVertices(const std::vector<Bone>& posed, int slotBone, const std::vector<float>& deform,
                            std::vector<float>& out) const;
};

/// Attachment handles as skins and slots hold them: a region's index into
/// SkeletonData::attachments, or kMeshHandle plus a mesh's index into
/// SkeletonData::meshes; -1 for none.
inline constexpr int kMeshHandle = 1 << 24;
[[nodiscard]] constexpr bool isMeshHandle(int handle) { return handle >= kMeshHandle; }

/// Turns one or two bones so the chain's end reaches a target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;  // one, or a parent and its child
  int target = 0;
  float mix = 1.0f;
  int bendDirection = 1;  // 1 or -1: which way the two-bone elbow bends
  bool compress = false, stretch = false, uniform = false;
  float softness = 0.0f;
};

/// Pulls bones towards a target bone's world transform (or local values).
struct TransformConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;
  int target = 0;
  float mixRotate = 1.0f, mixX = 1.0f, mixY = 1.0f, mixScaleX = 1.0f, mixScaleY = 1.0f, mixShearY = 1.0f;
  float offsetRotation = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
  float offsetScaleX = 0.0f, offsetScaleY = 0.0f, offsetShearY = 0.0f;
  bool local = false, relative = false;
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
  std::vector<MeshAttachment> meshes;
  std::vector<IkConstraintData> ikConstraints;
  std::vector<TransformConstraintData> transformConstraints;
  std::vector<Animation> animations;
  Atlas atlas;                                            // kept with the data: attachments name its pages
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // setup-pose bounds
  std::string version;
  // What the file holds that is read but not drawn or applied, with counts
  // ("clipping attachment", 2), in the order first met; reported once at load.
  std::vector<std::pair<std::string, int>> dropped;

  [[nodiscard]] const RegionAttachment* region(int handle) const {
    return handle >= 0 && !isMeshHandle(handle) && static_cast<size_t>(handle) < attachments.size()
               ? &attachments[static_cast<size_t>(handle)]
               : nullptr;
  }
  [[nodiscard]] const MeshAttachment* mesh(int handle) const {
    return isMeshHandle(handle) && static_cast<size_t>(handle - kMeshHandle) < meshes.size()
               ? &meshes[static_cast<size_t>(handle - kMeshHandle)]
               : nullptr;
  }
};

}  // namespace qw::skel
