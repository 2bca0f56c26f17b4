#pragma once
// Animations: keyed timelines that pose a skeleton at a time.
//
// [X] bone rotate, translate, scale, shear (both axes, or one axis each as
//     the newer files split them), slot colour (all four channels, colour
//     only, or alpha only), slot attachment, draw order
// [X] linear, stepped and bezier curves between keys; a bezier is held as
//     absolute (time, value) control points per channel, so the older
//     normalised form and the newer absolute form evaluate alike
// [X] blending with an alpha towards the animation's pose (mixing)
// [X] mesh deform keys (vertex offsets, one curve for all vertices), IK
//     constraint keys (mix, bend direction, compress, stretch) and transform
//     constraint keys (the six mixes)
// [ ] no events and no path constraint timelines: a file that has them
//     loads, and the loader reports them as dropped
//
// Values are relative to the setup pose the way the files key them: rotation,
// translation and shear are added to the setup values, scale multiplies the
// setup scale, colours are absolute.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qw::skel {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

/// Keys of `channels` values each, and the curve from each key to the next.
struct CurveTimeline {
  int channels = 1;
  std::vector<float> times;
  std::vector<float> values;      // times.size() * channels
  std::vector<CurveType> curves;  // one per key; the last key's is unused
  std::vector<float> bezier;      // per key and channel: cx1, cy1, cx2, cy2 (absolute time, value)

  /// Writes the channels' values at `time` into out; false before the first key.
  bool sample(float time, float* out) const;
  /// Appends a key; its curve to the next key starts linear.
  void addKey(float time, const float* keyValues);
  /// Sets the curve from key `key` to the next for one channel, in absolute
  /// (time, value) control points.
  void setBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2);
};

enum class BoneProperty : uint8_t { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY };
enum class ColorChannel : uint8_t { R, G, B, A };

struct BoneTimeline {
  int bone = 0;
  BoneProperty properties[2] = {BoneProperty::Rotate, BoneProperty::Rotate};  // one per channel
  CurveTimeline curve;
};

struct ColorTimeline {
  int slot = 0;
  ColorChannel channels[4] = {ColorChannel::R, ColorChannel::G, ColorChannel::B, ColorChannel::A};
  CurveTimeline curve;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<std::string> names;  // empty: hide the slot's attachment
};

struct DrawOrderTimeline {
  std::vector<float> times;
  std::vector<std::vector<int>> orders;  // slot indices back to front; empty: the setup order
};

/// Vertex offsets of one mesh attachment on one slot. The curve's value at a
/// time is the key index plus the fraction towards the next key.
struct DeformTimeline {
  int slot = 0;
  int attachment = 0;  // mesh handle keyed; meshes that follow its deform take it too
  CurveTimeline curve;
  std::vector<std::vector<float>> keys;  // offsets per key, the mesh's deform length
};

struct IkTimeline {
  int constraint = 0;
  CurveTimeline curve;  // channels: mix
  std::vector<int> bendDirections;
  std::vector<char> compress, stretch;
};

struct TransformTimeline {
  int constraint = 0;
  CurveTimeline curve;  // channels: rotate, x, y, scale x, scale y, shear y mixes
};

/// One level of a crossfade above the animation being applied: the
/// animation fading in over it and how far it has come (0..1).
struct MixLevel {
  const class Animation* animation = nullptr;
  float mix = 1.0f;
};

class Animation {
 public:
  std::string name;
  float duration = 0.0f;  // seconds, the time of the last key
  std::vector<BoneTimeline> boneTimelines;
  std::vector<ColorTimeline> colorTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;
  std::vector<DeformTimeline> deformTimelines;
  std::vector<IkTimeline> ikTimelines;
  std::vector<TransformTimeline> transformTimelines;
  std::optional<DrawOrderTimeline> drawOrder;

  /// Must be called once the timelines are complete (the loader does).
  void finish();

  /// Whether a bone property or slot colour channel is keyed.
  [[nodiscard]] bool keysBone(int bone, BoneProperty property) const;
  [[nodiscard]] bool keysColor(int slot, ColorChannel channel) const;

  /// Moves the skeleton's local pose towards this animation's pose at `time`
  /// by `alpha` (1 = the animation's pose). Each property keyed by none of the
  /// animations in `above` is also faded out by their (1 - mix): an
  /// animation being mixed out lets go of what the incoming one does not key.
  /// Attachments and draw order change only when `applyDiscrete` is set.
  void apply(Skeleton& skeleton, float time, float alpha, const std::vector<MixLevel>& above,
             bool applyDiscrete) const;
  void apply(Skeleton& skeleton, float time, float alpha = 1.0f) const {
    apply(skeleton, time, alpha, {}, true);
  }

 private:
  static uint32_t boneKey(int bone, BoneProperty property) {
    return static_cast<uint32_t>(bone) * 8u + static_cast<uint32_t>(property);
  }
  static uint32_t colorKey(int slot, ColorChannel channel) {
    return 0x80000000u | (static_cast<uint32_t>(slot) * 4u + static_cast<uint32_t>(channel));
  }
  static uint32_t deformKey(int slot) { return 0x40000000u | static_cast<uint32_t>(slot); }
  static uint32_t ikKey(int constraint) { return 0x20000000u | static_cast<uint32_t>(constraint); }
  static uint32_t transformKey(int constraint) { return 0x10000000u | static_cast<uint32_t>(constraint); }
  void applyConstraintsAndDeform(Skeleton& skeleton, float time, float alpha,
                                 const std::vector<MixLevel>& above, bool applyDiscrete) const;
  [[nodiscard]] bool keys(uint32_t key) const;
  [[nodiscard]] static float fadeFactor(uint32_t key, const std::vector<MixLevel>& above);

  std::vector<uint32_t> keyed_;  // sorted
};

}  // namespace qw::skel
