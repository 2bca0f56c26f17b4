#pragma once
// Runs, once a frame on the main thread: the action manager, per-frame node
// updates (by priority, lower first), timed callbacks, and functions posted
// from other threads. Entries added while a frame runs take their first step
// in the next frame; entries removed while it runs are skipped at once.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace qw {

class ActionManager;
class Node;

class Scheduler {
 public:
  static constexpr uint32_t kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void setActionManager(ActionManager* manager) { actionManager_ = manager; }

  /// Runs one frame of everything scheduled.
  void update(float dt);
  /// Frames run so far; an entry remembers the frame it was added in.
  [[nodiscard]] uint64_t getFrameIndex() const { return frameIndex_; }
  /// Virtual time scale (1 = real time).
  void setTimeScale(float scale) { timeScale_ = scale; }
  [[nodiscard]] float getTimeScale() const { return timeScale_; }

  void scheduleUpdate(Node* target, int priority);
  void unscheduleUpdate(Node* target);

  /// repeat counts the calls after the first (kRepeatForever for no end).
  void schedule(std::function<void(float)> callback, void* target, float interval, uint32_t repeat,
                float delay, const std::string& key);
  void unschedule(const std::string& key, void* target);
  void unscheduleAllForTarget(void* target);
  [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  [[nodiscard]] bool isTargetPaused(const void* target) const;

  /// Thread-safe: runs `function` on the main thread during the next frame.
  void performFunctionInMainThread(std::function<void()> function);

 private:
  struct UpdateEntry {
    Node* target;
    int priority;
    uint64_t addedFrame;
    bool removed;
  };
  struct Timer {
    void* target;
    std::string key;
    std::function<void(float)> callback;
    double interval;
    double elapsed;
    double delay;
    uint32_t repeat;
    uint32_t timesExecuted;
    uint64_t addedFrame;
    bool removed;
  };

  void purge();
  void runTimer(Timer& timer, float dt);

  ActionManager* actionManager_ = nullptr;
  std::vector<UpdateEntry> updates_;
  std::vector<Timer> timers_;
  std::unordered_set<const void*> pausedTargets_;
  bool updating_ = false;
  uint64_t frameIndex_ = 0;
  float timeScale_ = 1.0f;

  std::mutex functionsMutex_;
  std::vector<std::function<void()>> functions_;
};

}  // namespace qw
