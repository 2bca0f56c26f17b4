#include "data/HeartsTimer.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include "data/ProgressKeys.h"
#include "engine/SettingsStore.h"

namespace quizway {

namespace {

HeartsTimer*& instance() {
  static HeartsTimer* timer = nullptr;
  return timer;
}

HeartsTimer::Clock& clock() {
  static HeartsTimer::Clock source;
  return source;
}

// Whole seconds from `stamp` to `now`, never negative and never past int.
int elapsedSeconds(double now, double stamp) {
  const double seconds = std::trunc(now - stamp);
  if (!(seconds > 0.0)) return 0;  // the future, or not a number
  if (seconds >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(seconds);
}

}  // namespace

HeartsTimer* HeartsTimer::getInstance() {
  if (!instance()) {
    instance() = new HeartsTimer();  // its one reference is kept for the process
    instance()->init();
  }
  return instance();
}

void HeartsTimer::destroyInstance() {
  if (HeartsTimer* timer = instance()) {
    instance() = nullptr;
    timer->release();
  }
}

void HeartsTimer::setClock(Clock source) { clock() = std::move(source); }

double HeartsTimer::now() {
  if (clock()) return std::trunc(clock()());
  return static_cast<double>(std::time(nullptr));
}

int HeartsTimer::loading() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const double current = now();
  const int hearts = store.getIntegerForKey(progress::kHearts);
  if (hearts == kMaxHearts) return 1;

  double stamp = store.getDoubleForKey(progress::kSavedTime);
  if (stamp == 0.0) {
    store.setDoubleForKey(progress::kSavedTime, current);
    store.setIntegerForKey(progress::kHearts, kMaxHearts);
    return 1;
  }
  if (stamp > current) {
    // Time cannot run backwards for the refill: restart it from now.
    stamp = current;
    store.setDoubleForKey(progress::kSavedTime, current);
  }

  const int gained = elapsedSeconds(current, stamp) / kRefillSeconds;
  const int64_t total = static_cast<int64_t>(hearts) + gained;
  if (total > kMaxHearts) {
    store.setDoubleForKey(progress::kSavedTime, current);
    store.setIntegerForKey(progress::kHearts, kMaxHearts);
    return 1;
  }
  if (total >= 1) {
    // The part of an interval already run is dropped with the new stamp.
    store.setDoubleForKey(progress::kSavedTime, current);
    store.setIntegerForKey(progress::kHearts, static_cast<int>(total));
    return 1;
  }
  store.flush();
  return 0;
}

void HeartsTimer::saveCurrentTime() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  store.setDoubleForKey(progress::kSavedTime, now());
  store.flush();
}

}  // namespace quizway
