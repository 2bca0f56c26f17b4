/*
 * Samples keyed curves at a time and moves a skeleton's local pose towards the result by a weight.
 * CurveTimeline::sample finds the segment and interpolates its channels; Animation::apply turns
 * the samples into targets for bones, slot colours, deforms and constraints, then switches
 * attachments and draw order. finish must run once the timelines are filled, because fadeFactor
 * searches the sorted id list it builds. The pose is changed in place, so the order in which
 * animations are applied matters.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "skeleton/Skeleton.h"

namespace qw::skel {
namespace {

// Cubic bezier of one coordinate with end points p0, p3 and controls p1, p2.
float bezierAt(float p0, float p1, float p2, float p3, float s) {
  const float r = 1.0f - s;
  return r * r * r * p0 + 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s * p3;
}

// Turns a rotation difference into the shorter way round.
float wrapDegrees(float degrees) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough to land in -180..180. A difference of 350 becomes -10, and -270 becomes 90.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f)
    degrees -= 360.0f;
  else if (degrees < -180.0f)
    degrees += 360.0f;
  return degrees;
}

// The pose field each bone property drives, in the enum's order; a scale key
// multiplies the setup value, every other key adds to it.
struct BoneChannel {
  float Bone::*pose;
  float BoneData::*setup;
  bool scales;
};
constexpr BoneChannel kBoneChannels[] = {
    {&Bone::rotation, &BoneData::rotation, false},
    {&Bone::x, &BoneData::x, false},
    {&Bone::y, &BoneData::y, false},
    {&Bone::scaleX, &BoneData::scaleX, true},
    {&Bone::scaleY, &BoneData::scaleY, true},
    {&Bone::shearX, &BoneData::shearX, false},
    {&Bone::shearY, &BoneData::shearY, false},
};
// Rows are looked up by the property's numeric value. This check ties their count to ShearY being
// last, but cannot notice rows in the wrong order.
static_assert(std::size(kBoneChannels) == static_cast<size_t>(BoneProperty::ShearY) + 1);

}  // namespace

// Keys must arrive in ascending time, since sample bisects times, and channels must be settled
// before the first key because it is the stride of values and bezier. Linear keys reserve control
// points too, so that a key's row is found by plain multiplication.
void CurveTimeline::addKey(float time, const float* keyValues) {
  times.push_back(time);
  values.insert(values.end(), keyValues, keyValues + channels);
  curves.push_back(CurveType::Linear);
  bezier.resize(bezier.size() + static_cast<size_t>(channels) * 4, 0.0f);
}

// Add the following key first, because the clamp needs the segment's end time. The curve type is
// held per key, not per channel: once one channel is set, sample reads control points for all
// channels of that key, so each needs its own call.
void CurveTimeline::setBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2) {
  curves[key] = CurveType::Bezier;
  float* controls = &bezier[(key * static_cast<size_t>(channels) + static_cast<size_t>(channel)) * 4];
  // Control times outside the segment would make time run backwards along
  // the curve; clamping keeps exactly one value for every time.
  if (key + 1 < times.size()) {
    const float t0 = times[key], t1 = times[key + 1];
    cx1 = std::clamp(cx1, t0, t1);
    cx2 = std::clamp(cx2, t0, t1);
  }
  controls[0] = cx1;
  controls[1] = cy1;
  controls[2] = cx2;
  controls[3] = cy2;
}

// Leaves out untouched when it answers false, so callers must fall back on the setup value
// themselves.
bool CurveTimeline::sample(float time, float* out) const {
  if (times.empty() || time < times.front()) return false;
  const size_t count = times.size();
  const size_t stride = static_cast<size_t>(channels);
  // Holds the last key's values from its time on, and ensures that key + 1 exists below.
  if (time >= times.back()) {
    std::copy_n(&values[(count - 1) * stride], stride, out);
    return true;
  }
  // The key at or before `time`; times are ascending.
  const size_t key =
      static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
  const float* from = &values[key * stride];
  const float* to = &values[(key + 1) * stride];
  const float t0 = times[key], t1 = times[key + 1];
  switch (curves[key]) {
    case CurveType::Stepped:
      std::copy_n(from, stride, out);
      return true;
    case CurveType::Linear: {
      // With keys of 10 at 1 s and 30 at 3 s, time 1.5 gives percent 0.25 and the value 15. When
      // two keys share a time, upper_bound picks the later one.
      const float percent = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
      for (size_t c = 0; c < stride; ++c) out[c] = from[c] + (to[c] - from[c]) * percent;
      return true;
    }
    case CurveType::Bezier:
      for (size_t c = 0; c < stride; ++c) {
        // Indices 0 and 2 shape time, 1 and 3 the value. Channels have separate time controls,
        // hence a search for each.
        const float* k = &bezier[(key * stride + c) * 4];
        // Time grows monotonically along the curve: bisect for the parameter
        // whose time is `time`. 24 halvings resolve 1/16M of the segment.
        float low = 0.0f, high = 1.0f;
        for (int i = 0; i < 24; ++i) {
          const float mid = 0.5f * (low + high);
          if (bezierAt(t0, k[0], k[2], t1, mid) < time)
            low = mid;
          else
            high = mid;
        }
        out[c] = bezierAt(from[c], k[1], k[3], to[c], 0.5f * (low + high));
      }
      return true;
  }
  return false;
}

// Rebuilds keyed_ from scratch, so it can be run again after the timelines change; until it has
// run, keys answers false for everything. duration can only grow here, so a longer value set
// beforehand is kept.
void Animation::finish() {
  keyed_.clear();
  for (const BoneTimeline& timeline : boneTimelines) {
    for (int c = 0; c < timeline.curve.channels; ++c)
      keyed_.push_back(boneKey(timeline.bone, timeline.properties[c]));
    if (!timeline.curve.times.empty()) duration = std::max(duration, timeline.curve.times.back());
  }
  for (const ColorTimeline& timeline : colorTimelines) {
    for (int c = 0; c < timeline.curve.channels; ++c)
      keyed_.push_back(colorKey(timeline.slot, timeline.channels[c]));
    if (!timeline.curve.times.empty()) duration = std::max(duration, timeline.curve.times.back());
  }
  for (const AttachmentTimeline& timeline : attachmentTimelines)
    if (!timeline.times.empty()) duration = std::max(duration, timeline.times.back());
  const auto lastTime = [&](const CurveTimeline& curve) {
    if (!curve.times.empty()) duration = std::max(duration, curve.times.back());
  };
  for (const DeformTimeline& timeline : deformTimelines) {
    keyed_.push_back(deformKey(timeline.slot));
    lastTime(timeline.curve);
  }
  for (const IkTimeline& timeline : ikTimelines) {
    keyed_.push_back(ikKey(timeline.constraint));
    lastTime(timeline.curve);
  }
  for (const TransformTimeline& timeline : transformTimelines) {
    keyed_.push_back(transformKey(timeline.constraint));
    lastTime(timeline.curve);
  }
  if (drawOrder && !drawOrder->times.empty()) duration = std::max(duration, drawOrder->times.back());
  // binary_search in keys needs sorted data. Duplicates arise, for example, when two deform
  // timelines key different meshes on one slot, as deformKey holds the slot alone.
  std::sort(keyed_.begin(), keyed_.end());
  keyed_.erase(std::unique(keyed_.begin(), keyed_.end()), keyed_.end());
}

bool Animation::keys(uint32_t key) const { return std::binary_search(keyed_.begin(), keyed_.end(), key); }
bool Animation::keysBone(int bone, BoneProperty property) const { return keys(boneKey(bone, property)); }
bool Animation::keysColor(int slot, ColorChannel channel) const { return keys(colorKey(slot, channel)); }

// Gives the share of its weight a property keeps under the levels above. A level that keys the
// property is skipped, since its own later apply blends over this one. Two levels that do not key
// it, at mix 0.25 and 0.5, leave 0.75 * 0.5 = 0.375.
float Animation::fadeFactor(uint32_t key, const std::vector<MixLevel>& above) {
  float factor = 1.0f;
  for (const MixLevel& level : above)
    if (!level.animation->keys(key)) factor *= 1.0f - level.mix;
  return factor;
}

// Starts from the pose already in the skeleton: a weight of 1 replaces it, a smaller one keeps
// part of what was applied before. Timeline indices are used unchecked, so they must fit this
// skeleton.
void Animation::apply(Skeleton& skeleton, float time, float alpha, const std::vector<MixLevel>& above,
                      bool applyDiscrete) const {
  std::vector<Bone>& bones = skeleton.getBones();
  for (const BoneTimeline& timeline : boneTimelines) {
    Bone& bone = bones[static_cast<size_t>(timeline.bone)];
    const BoneData& setup = *bone.data;
    float sampled[2];
    const bool keyed = timeline.curve.sample(time, sampled);
    for (int c = 0; c < timeline.curve.channels; ++c) {
      const BoneProperty property = timeline.properties[c];
      const float weight =
          above.empty() ? alpha : alpha * fadeFactor(boneKey(timeline.bone, property), above);
      // Before the first key the animation holds the setup pose.
      const BoneChannel& channel = kBoneChannels[static_cast<size_t>(property)];
      float& pose = bone.*channel.pose;
      const float base = setup.*channel.setup;
      // A setup scale of 2 with a key of 1.5 gives 3; a setup rotation of 30 with a key of 15
      // gives 45. Before the first key, the neutral 1 or 0 yields the setup value.
      const float target =
          channel.scales ? base * (keyed ? sampled[c] : 1.0f) : base + (keyed ? sampled[c] : 0.0f);
      // From 170 to -170 the plain difference is -340, which wraps to 20, so the bone turns
      // through 180 rather than almost all the way back round.
      const float change = property == BoneProperty::Rotate ? wrapDegrees(target - pose) : target - pose;
      pose += change * weight;
    }
  }

  std::vector<Slot>& slots = skeleton.getSlots();
  for (const ColorTimeline& timeline : colorTimelines) {
    Slot& slot = slots[static_cast<size_t>(timeline.slot)];
    float sampled[4];
    const bool keyed = timeline.curve.sample(time, sampled);
    const Color& setup = slot.data->color;
    for (int c = 0; c < timeline.curve.channels; ++c) {
      const ColorChannel channel = timeline.channels[c];
      const float weight =
          above.empty() ? alpha : alpha * fadeFactor(colorKey(timeline.slot, channel), above);
      float* current = &slot.color.r;
      float setupValue = setup.r;
      switch (channel) {
        case ColorChannel::R:
          break;
        case ColorChannel::G:
          current = &slot.color.g;
          setupValue = setup.g;
          break;
        case ColorChannel::B:
          current = &slot.color.b;
          setupValue = setup.b;
          break;
        case ColorChannel::A:
          current = &slot.color.a;
          setupValue = setup.a;
          break;
      }
      *current += ((keyed ? sampled[c] : setupValue) - *current) * weight;
    }
  }

  applyConstraintsAndDeform(skeleton, time, alpha, above, applyDiscrete);

  // Attachments and draw order have no halfway state, so they are set outright, whatever alpha is.
  if (!applyDiscrete) return;
  for (const AttachmentTimeline& timeline : attachmentTimelines) {
    if (timeline.times.empty()) continue;
    Slot& slot = slots[static_cast<size_t>(timeline.slot)];
    if (time < timeline.times.front()) {
      slot.attachment = skeleton.findAttachment(timeline.slot, slot.data->attachmentName);
      continue;
    }
    const size_t key =
        static_cast<size_t>(std::upper_bound(timeline.times.begin(), timeline.times.end(), time) -
                            timeline.times.begin()) -
        1;
    slot.attachment = skeleton.findAttachment(timeline.slot, timeline.names[key]);
  }
  if (drawOrder && !drawOrder->times.empty()) {
    std::vector<int>& order = skeleton.getDrawOrder();
    // Stays null before the first key. That case and a key with an empty order both end in the
    // setup order, which is slot 0, 1, 2 and so on.
    const std::vector<int>* keyOrder = nullptr;
    if (time >= drawOrder->times.front()) {
      const size_t key =
          static_cast<size_t>(std::upper_bound(drawOrder->times.begin(), drawOrder->times.end(), time) -
                              drawOrder->times.begin()) -
          1;
      keyOrder = &drawOrder->orders[key];
    }
    if (keyOrder && !keyOrder->empty()) {
      order = *keyOrder;
    } else {
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    }
  }
}

}  // namespace qw::skel

namespace qw::skel {
namespace {

// The key at or before `time` (times ascending, time at or after the first).
size_t keyAt(const std::vector<float>& times, float time) {
  // A time before the first key would make upper_bound return begin and the subtraction wrap to a
  // huge index, hence the condition above.
  return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

}  // namespace

void Animation::applyConstraintsAndDeform(Skeleton& skeleton, float time, float alpha,
                                          const std::vector<MixLevel>& above, bool applyDiscrete) const {
  const SkeletonData& data = skeleton.getData();
  std::vector<Slot>& slots = skeleton.getSlots();
  for (const DeformTimeline& timeline : deformTimelines) {
    Slot& slot = slots[static_cast<size_t>(timeline.slot)];
    const MeshAttachment* shown = data.mesh(slot.attachment);
    if (!shown) continue;
    // A mesh with a deformParent follows that mesh's keys: with deformParent 7, a timeline keyed
    // for handle kMeshHandle + 7 drives it too.
    const int follows = shown->deformParent >= 0 ? kMeshHandle + shown->deformParent : slot.attachment;
    if (follows != timeline.attachment) continue;
    const size_t length = shown->deformLength();
    // Offsets sized for another mesh do not fit this one, so they restart from zero, the
    // undeformed shape.
    if (slot.deform.size() != length) slot.deform.assign(length, 0.0f);
    const float weight = above.empty() ? alpha : alpha * fadeFactor(deformKey(timeline.slot), above);
    float position = 0.0f;
    if (!timeline.curve.sample(time, &position)) {
      // Before the first key the mesh holds its setup shape.
      for (float& offset : slot.deform) offset -= offset * weight;
      continue;
    }
    // A position of 2.25 means a quarter of the way from key 2 to key 3. The index is clamped to
    // existing keys, so the list must not be empty; the last key is paired with itself.
    const size_t key = std::min(static_cast<size_t>(std::max(position, 0.0f)), timeline.keys.size() - 1);
    const float fraction = position - static_cast<float>(key);
    const std::vector<float>& from = timeline.keys[key];
    const std::vector<float>& to = key + 1 < timeline.keys.size() ? timeline.keys[key + 1] : from;
    for (size_t i = 0; i < length; ++i) {
      const float target = from[i] + (to[i] - from[i]) * fraction;
      slot.deform[i] += (target - slot.deform[i]) * weight;
    }
  }

  std::vector<IkConstraintPose>& ik = skeleton.getIkPoses();
  for (const IkTimeline& timeline : ikTimelines) {
    IkConstraintPose& pose = ik[static_cast<size_t>(timeline.constraint)];
    const IkConstraintData& setup = data.ikConstraints[static_cast<size_t>(timeline.constraint)];
    const float weight = above.empty() ? alpha : alpha * fadeFactor(ikKey(timeline.constraint), above);
    float keyed[2] = {0.0f, 0.0f};  // mix, softness (softness is not applied)
    if (!timeline.curve.sample(time, keyed)) {
      pose.mix += (setup.mix - pose.mix) * weight;
      continue;
    }
    pose.mix += (keyed[0] - pose.mix) * weight;
    // Flags and a direction cannot be blended, so they switch once this animation has at least
    // half the weight.
    if (applyDiscrete && weight >= 0.5f) {
      // The lookup is valid because sample succeeded, so time is not before the first key. The
      // three lists run parallel to the curve's times.
      const size_t key = keyAt(timeline.curve.times, time);
      pose.bendDirection = timeline.bendDirections[key];
      pose.compress = timeline.compress[key] != 0;
      pose.stretch = timeline.stretch[key] != 0;
    }
  }

  std::vector<TransformConstraintPose>& transforms = skeleton.getTransformPoses();
  for (const TransformTimeline& timeline : transformTimelines) {
    TransformConstraintPose& pose = transforms[static_cast<size_t>(timeline.constraint)];
    const TransformConstraintData& setup =
        data.transformConstraints[static_cast<size_t>(timeline.constraint)];
    const float weight = above.empty() ? alpha : alpha * fadeFactor(transformKey(timeline.constraint), above);
    float mixes[6];
    const float setupMixes[6] = {setup.mixRotate, setup.mixX,      setup.mixY,
                                 setup.mixScaleX, setup.mixScaleY, setup.mixShearY};
    if (!timeline.curve.sample(time, mixes)) std::copy_n(setupMixes, 6, mixes);
    // Same order as setupMixes and the curve's six channels; a swap in one list alone would cross
    // the mixes.
    float* current[6] = {&pose.mixRotate, &pose.mixX,      &pose.mixY,
                         &pose.mixScaleX, &pose.mixScaleY, &pose.mixShearY};
    for (int i = 0; i < 6; ++i) *current[i] += (mixes[i] - *current[i]) * weight;
  }
}

}  // namespace qw::skel
