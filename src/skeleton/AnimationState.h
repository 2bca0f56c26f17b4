#pragma once
// Plays animations on tracks: the entry now playing, entries queued after it,
// and crossfades between the two over the mix time set for the pair.
//
// [X] tracks (the game uses track 0); higher tracks are applied over lower
// [X] set (replace now) and add (queue after the current entry, with a delay)
// [X] looping and once-only entries; a once-only entry holds its last pose
// [X] crossfades: mix times per (from, to) pair and a default; a change
//     during a crossfade fades from the pose being mixed, never jumps
// [X] time scale per state and per entry; completion callbacks
// [ ] no events and no additive blending; attachment and draw-order keys of
//     the outgoing animation hold until the crossfade is half done
//
// Each apply starts from the setup pose, so a property no animation keys
// returns to it: changes made by hand must come after apply.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace qw::skel {

class Skeleton;

/// Mix times between pairs of animations of one skeleton.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  /// False (with a message) when either animation is unknown.
  bool setMix(std::string_view from, std::string_view to, float duration);
  void setMix(const Animation* from, const Animation* to, float duration) { mixes_[{from, to}] = duration; }
  [[nodiscard]] float getMix(const Animation* from, const Animation* to) const;
  float defaultMix = 0.0f;  // seconds
  [[nodiscard]] const SkeletonData& getSkeletonData() const { return *data_; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  float trackTime = 0.0f;  // seconds since the entry started
  float delay = 0.0f;      // queued entries: current entry's track time at which to start
  float timeScale = 1.0f;
  float mixTime = 0.0f;  // seconds into the crossfade from mixingFrom
  float mixDuration = 0.0f;
  float alpha = 1.0f;
  std::unique_ptr<TrackEntry> mixingFrom;
  int completedLoops = 0;  // how many times the end was reached

  /// Where in the animation the entry is: wrapped when looping, held at the
  /// end otherwise.
  [[nodiscard]] float getAnimationTime() const;
  [[nodiscard]] bool isComplete() const { return completedLoops > 0; }
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {}

  /// Plays an animation now, crossfading from the current one when a mix is
  /// set for the pair. Answers null (with a message) for an unknown name.
  TrackEntry* setAnimation(int track, std::string_view name, bool loop);
  TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
  /// Queues an animation after the last one of the track. A delay of 0 or
  /// less starts it when the previous entry ends (less its mix time, plus the
  /// delay); a positive delay counts from the previous entry's start.
  TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
  void clearTrack(int track);
  void clearTracks();
  [[nodiscard]] TrackEntry* getCurrent(int track) const;

  void update(float delta);
  /// Poses the skeleton's local transforms, slots and draw order; call
  /// Skeleton::updateWorldTransform afterwards.
  void apply(Skeleton& skeleton) const;

  float timeScale = 1.0f;
  /// Called with the track and the entry each time an entry reaches its end
  /// (every loop for looping entries).
  std::function<void(int track, TrackEntry& entry)> onComplete;

  [[nodiscard]] AnimationStateData& getData() { return *data_; }

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };
  Track& track(int index);
  const Animation* findAnimation(std::string_view name) const;
  void start(Track& track, std::unique_ptr<TrackEntry> entry);
  void advance(int trackIndex, TrackEntry& entry, float delta);
  static void applyEntry(Skeleton& skeleton, const TrackEntry& entry, std::vector<MixLevel>& above);

  std::shared_ptr<AnimationStateData> data_;
  std::vector<Track> tracks_;
  mutable std::vector<MixLevel> scratch_;
};

}  // namespace qw::skel
