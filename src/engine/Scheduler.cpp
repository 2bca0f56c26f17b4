#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Node.h"

namespace qw {

namespace {
// Elapsed time is kept in double and compared with this slack, so a run of
// 1/60 s frames never gains or loses a frame to rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority) {
  for (UpdateEntry& entry : updates_) {
    if (entry.target == target && !entry.removed) {
      entry.priority = priority;
      return;
    }
  }
  UpdateEntry entry{target, priority, frameIndex_, false};
  if (updating_) {
    updates_.push_back(entry);  // sorted at purge time; skipped this frame anyway
    return;
  }
  // Stable insert by priority keeps registration order among equals.
  auto it =
      std::upper_bound(updates_.begin(), updates_.end(), entry,
                       [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
  updates_.insert(it, entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (UpdateEntry& entry : updates_) {
    if (entry.target == target) entry.removed = true;
  }
  if (!updating_) purge();
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, uint32_t repeat,
                         float delay, const std::string& key) {
  for (Timer& timer : timers_) {
    if (!timer.removed && timer.target == target && timer.key == key) {
      // Rescheduling a key replaces its interval and restarts its clock.
      timer.callback = std::move(callback);
      timer.interval = std::max(0.0f, interval);
      timer.repeat = repeat;
      timer.delay = std::max(0.0f, delay);
      timer.elapsed = 0.0;
      timer.timesExecuted = 0;
      timer.addedFrame = frameIndex_;
      return;
    }
  }
  timers_.push_back(Timer{target, key, std::move(callback), std::max(0.0f, interval), 0.0,
                          std::max(0.0f, delay), repeat, 0, frameIndex_, false});
}

void Scheduler::unschedule(const std::string& key, void* target) {
  for (Timer& timer : timers_) {
    if (timer.target == target && timer.key == key) timer.removed = true;
  }
  if (!updating_) purge();
}

void Scheduler::unscheduleAllForTarget(void* target) {
  for (Timer& timer : timers_) {
    if (timer.target == target) timer.removed = true;
  }
  for (UpdateEntry& entry : updates_) {
    if (entry.target == target) entry.removed = true;
  }
  if (!updating_) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
    return !timer.removed && timer.target == target && timer.key == key;
  });
}

void Scheduler::pauseTarget(void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
  std::lock_guard<std::mutex> lock(functionsMutex_);
  functions_.push_back(std::move(function));
}

void Scheduler::update(float dt) {
  ++frameIndex_;
  dt *= timeScale_;
  updating_ = true;

  if (actionManager_) actionManager_->update(dt, frameIndex_);

  // Index loops: callbacks may append entries, which would invalidate iterators.
  for (size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry entry = updates_[i];
    if (entry.removed || entry.addedFrame >= frameIndex_ || isTargetPaused(entry.target)) continue;
    entry.target->update(dt);
  }

  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].removed || timers_[i].addedFrame >= frameIndex_ || isTargetPaused(timers_[i].target)) {
      continue;
    }
    runTimer(timers_[i], dt);
  }

  updating_ = false;
  purge();

  std::vector<std::function<void()>> functions;
  {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions.swap(functions_);
  }
  for (auto& function : functions) function();
}

void Scheduler::runTimer(Timer& timer, float dt) {
  timer.elapsed += dt;
  // The first call waits for the delay when there is one, every later call for the interval.
  double due = timer.timesExecuted == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
  if (timer.elapsed + kTimeEpsilon < due) return;

  // Copy: the callback may reschedule or unschedule this very timer.
  auto callback = timer.callback;
  float reported = static_cast<float>(timer.elapsed);
  timer.elapsed = due > 0.0 ? std::max(0.0, timer.elapsed - due) : 0.0;
  uint32_t executed = ++timer.timesExecuted;
  bool finished = timer.repeat != kRepeatForever && executed > timer.repeat;
  if (finished) timer.removed = true;
  callback(reported);
}

void Scheduler::purge() {
  std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
  std::stable_sort(updates_.begin(), updates_.end(),
                   [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
  std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

}  // namespace qw
