/*
 * Runs animations on tracks over time and blends their poses onto a skeleton. update moves the
 * current entries forward, starts queued ones when their delay is reached, then reports
 * completions; apply resets the skeleton and poses it from the tracks. An entry replaced with a
 * mix time is owned by its successor through mixingFrom, so crossfades form a chain that advance
 * ages and applyEntry blends. Mix times are read when an entry starts, so setMix has to come
 * before that.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "skeleton/Skeleton.h"

namespace qw::skel {

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float duration) {
  const Animation* fromAnimation = data_->findAnimation(from);
  const Animation* toAnimation = data_->findAnimation(to);
  if (!fromAnimation || !toAnimation) {
    std::string_view missing = fromAnimation ? to : from;
    qw::log("Skeleton %s: no animation named '%.*s' for a mix", data_->name.c_str(),
            static_cast<int>(missing.size()), missing.data());
    return false;
  }
  setMix(fromAnimation, toAnimation, duration);
  return true;
}

// The pair is ordered: a mix set from one animation to another says nothing about the way back.
float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

float TrackEntry::getAnimationTime() const {
  const float duration = animation->duration;
  // fmod by zero would give NaN. At track time 5 with a duration of 2, a looping entry is at 1 and
  // a once-only entry at 2.
  if (duration <= 0.0f) return 0.0f;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

// Growing tracks_ moves the tracks, so do not keep a Track reference across calls. TrackEntry
// pointers are unaffected, as entries live on the heap.
AnimationState::Track& AnimationState::track(int index) {
  const size_t i = static_cast<size_t>(std::max(index, 0));
  if (tracks_.size() <= i) tracks_.resize(i + 1);
  return tracks_[i];
}

const Animation* AnimationState::findAnimation(std::string_view name) const {
  const Animation* animation = data_->getSkeletonData().findAnimation(name);
  if (!animation)
    qw::log("Skeleton %s: no animation named '%.*s'", data_->getSkeletonData().name.c_str(),
            static_cast<int>(name.size()), name.data());
  return animation;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
  const Animation* animation = findAnimation(name);
  return animation ? setAnimation(trackIndex, animation, loop) : nullptr;
}

// The queued entries are destroyed, so pointers that addAnimation returned for them become
// invalid.
TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
  if (trackIndex < 0 || !animation) return nullptr;
  Track& t = track(trackIndex);
  t.queue.clear();
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->loop = loop;
  TrackEntry* result = entry.get();
  start(t, std::move(entry));
  return result;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
  const Animation* animation = findAnimation(name);
  return animation ? addAnimation(trackIndex, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay) {
  if (trackIndex < 0 || !animation) return nullptr;
  Track& t = track(trackIndex);
  const TrackEntry* last = t.queue.empty() ? t.current.get() : t.queue.back().get();
  if (!last) return setAnimation(trackIndex, animation, loop);
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->loop = loop;
  // A looping previous entry of 2 s at track time 5, with a mix of 0.5 and a delay of 0, gives 2 *
  // (1 + 2) - 0.5 = 5.5, so the fade ends together with the loop.
  if (delay <= 0.0f) {
    const float duration = last->animation->duration;
    if (duration > 0.0f) {
      // The end of the loop the previous entry is in (queued entries have not
      // started, so theirs is the first).
      delay += last->loop ? duration * (1.0f + std::floor(last->trackTime / duration))
                          : std::max(duration, last->trackTime);
      delay -= data_->getMix(last->animation, animation);
    } else {
      delay = last->trackTime;
    }
  }
  entry->delay = std::max(delay, 0.0f);
  TrackEntry* result = entry.get();
  t.queue.push_back(std::move(entry));
  return result;
}

// An entry interrupted in mid-fade takes its own mixingFrom along, which lengthens the chain.
// Without a mix time, the old entry is destroyed when current is assigned.
void AnimationState::start(Track& t, std::unique_ptr<TrackEntry> entry) {
  if (t.current) {
    entry->mixDuration = data_->getMix(t.current->animation, entry->animation);
    if (entry->mixDuration > 0.0f) entry->mixingFrom = std::move(t.current);
  }
  t.current = std::move(entry);
}

void AnimationState::clearTrack(int trackIndex) {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
  tracks_[static_cast<size_t>(trackIndex)] = Track{};
}

void AnimationState::clearTracks() { tracks_.clear(); }

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(trackIndex)].current.get();
}

void AnimationState::advance(int trackIndex, TrackEntry& entry, float delta) {
  (void)trackIndex;
  const float before = entry.trackTime;
  entry.trackTime += delta * entry.timeScale;
  const float duration = entry.animation->duration;
  if (duration > 0.0f) {
    if (entry.loop) {
      // Computed from the time, so a long step can add several loops at once: with a 2 s loop,
      // reaching 6.5 gives 3. update then reports the change once.
      entry.completedLoops = static_cast<int>(std::floor(entry.trackTime / duration));
    } else if (before < duration && entry.trackTime >= duration) {
      entry.completedLoops = 1;
    }
  } else if (entry.completedLoops == 0) {
    entry.completedLoops = 1;
  }
  // The fade and the animation being faded out keep running in real time.
  TrackEntry* level = &entry;
  while (level->mixingFrom) {
    level->mixTime += delta;
    if (level->mixTime >= level->mixDuration) {
      level->mixingFrom.reset();
      break;
    }
    level->mixingFrom->trackTime += delta * level->mixingFrom->timeScale;
    level = level->mixingFrom.get();
  }
}

void AnimationState::update(float delta) {
  delta *= timeScale;
  std::vector<std::pair<int, TrackEntry*>> completed;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (!t.current) continue;
    const int loopsBefore = t.current->completedLoops;
    advance(static_cast<int>(i), *t.current, delta);
    if (t.current->completedLoops != loopsBefore)
      completed.emplace_back(static_cast<int>(i), t.current.get());
    while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
      const float overflow = (t.current->trackTime - t.queue.front()->delay) / t.current->timeScale;
      std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
      t.queue.pop_front();
      // Time past the starting point is carried over so that the new entry does not lag by part of
      // a frame. trackTime runs at the entry's own speed, mixTime does not.
      next->trackTime = overflow * next->timeScale;
      next->mixTime = overflow;
      start(t, std::move(next));
      if (t.current->mixingFrom && t.current->mixTime >= t.current->mixDuration)
        t.current->mixingFrom.reset();
    }
  }
  // Callbacks run after the tracks are consistent: they may set animations.
  for (auto [trackIndex, entry] : completed) {
    if (!onComplete) break;
    // A queued entry or an earlier callback may have replaced and freed this one, so the pointer
    // is compared with the current entry before it is used.
    if (getCurrent(trackIndex) == entry) onComplete(trackIndex, *entry);
  }
}

void AnimationState::applyEntry(Skeleton& skeleton, const TrackEntry& entry, std::vector<MixLevel>& above) {
  // Levels from the entry fading in (top) down to the oldest still fading out.
  const TrackEntry* chain[16];
  size_t depth = 0;
  // At most 16 levels are blended; older ones are ignored, and the oldest level kept then serves
  // as the base, without a fade-in of its own.
  for (const TrackEntry* level = &entry; level && depth < std::size(chain); level = level->mixingFrom.get())
    chain[depth++] = level;
  // Oldest first, so newer levels blend over it. Halfway from A to B, with alpha 1, A is applied
  // in full and B over it at 0.5, which puts shared properties midway; what A alone keys is cut to
  // 0.5 by fadeFactor.
  for (size_t k = depth; k-- > 0;) {
    const TrackEntry& level = *chain[k];
    above.clear();
    for (size_t j = 0; j < k; ++j) {
      const TrackEntry& upper = *chain[j];
      above.push_back({upper.animation,
                       upper.mixDuration > 0 ? std::min(upper.mixTime / upper.mixDuration, 1.0f) : 1.0f});
    }
    float alpha = level.alpha;
    if (k + 1 < depth && level.mixDuration > 0) alpha *= std::min(level.mixTime / level.mixDuration, 1.0f);
    // The outgoing animation's attachments stay until the fade is half done.
    const bool discrete = k == 0 || above.back().mix < 0.5f;
    level.animation->apply(skeleton, level.getAnimationTime(), alpha, above, discrete);
  }
}

// Tracks are applied in ascending order, so higher ones blend over lower ones. scratch_ is reused
// between calls, so one state must not be applied from two threads at once.
void AnimationState::apply(Skeleton& skeleton) const {
  skeleton.setBonesToSetupPose();
  skeleton.setSlotsToSetupPose();
  for (const Track& t : tracks_) {
    if (t.current) applyEntry(skeleton, *t.current, scratch_);
  }
}

}  // namespace qw::skel
