#pragma once
// The hearts counter's refill clock: one heart per 900 s up to 8, counted
// from a stamp in the store. It holds nothing itself: the counter
// ("Hearts_number") and the stamp ("savedTimeKey", whole seconds since the
// epoch, 0.0 for never) are read and written on every call. Hearts are not
// spent anywhere in the game, so with a full counter the catch-up is a no-op.
//
// [X] catch-up at start (loading) and the stamp of each result screen
// [X] a settable clock so tests can put "now" anywhere
// [X] a stamp in the future (the device clock was set back) counts as no time
//     passed and is moved to now, so the refill restarts from the present
//     instead of waiting until that future moment; stamps so far back that the
//     seconds overflow an int count as the largest whole number of seconds
// [ ] no running timer: nothing happens between calls

#include <functional>

#include "engine/Node.h"

namespace quizway {

class HeartsTimer : public qw::Node {
 public:
  static constexpr int kMaxHearts = 8;
  static constexpr int kRefillSeconds = 900;  // one heart per quarter hour

  /// Whole seconds since the epoch.
  using Clock = std::function<double()>;

  [[nodiscard]] static HeartsTimer* getInstance();
  /// Tests only: the game keeps the clock object for the life of the process.
  static void destroyInstance();

  /// The catch-up: 1 when the player has a heart afterwards, 0 when the
  /// counter is 0 (or below) and no whole interval has passed.
  int loading();
  /// Stamps the current time and flushes the store.
  void saveCurrentTime();

  /// An empty clock restores the system's calendar time.
  static void setClock(Clock clock);
  [[nodiscard]] static double now();

  HeartsTimer() = default;

 protected:
  ~HeartsTimer() override = default;
};

}  // namespace quizway
