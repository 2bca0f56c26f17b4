/*
 * Replaces level numbers outside their allowed range with fallback values and logs content
 * problems once each. One shared set of keys remembers what has been said, for levels and sprite
 * frames alike, until it is reset.
 */
#include "panels/ContentGuards.h"

#include <cmath>
#include <set>
#include <string>

#include "data/DataShared.h"
#include "engine/Log.h"

namespace quizway {

namespace {
std::set<std::string>& reported() {
  static std::set<std::string> keys;  // "file|key" and frame names already said
  return keys;
}

// The insertion both asks and records: it succeeds only for a new key, so a second call answers
// false.
bool firstReport(const std::string& key) { return reported().insert(key).second; }
}  // namespace

bool sanitiseLevelNumbers(DataShared& data) {
  const std::string file = DataShared::levelFile(data.language);
  bool replaced = false;
  float multiplier = data.timerMultiplier;
  // NaN compares false with both bounds, so the range tests alone would let it through.
  if (!std::isfinite(multiplier) || multiplier < kMinTimerMultiplier || multiplier > kMaxTimerMultiplier) {
    // Only the message is limited to once; the value is replaced on each call. The key leaves out
    // the level, so another bad level in the same file is corrected silently.
    if (firstReport(file + "|Timer Multiplier")) {
      qw::log("%s: level %d has \"Timer Multiplier\" %g, outside %g..%g; playing with %g", file.c_str(),
              data.currentLevel, static_cast<double>(multiplier), static_cast<double>(kMinTimerMultiplier),
              static_cast<double>(kMaxTimerMultiplier), static_cast<double>(kFallbackTimerMultiplier));
    }
    data.timerMultiplier = kFallbackTimerMultiplier;
    replaced = true;
  }
  if (data.targetScore < kMinScore || data.targetScore > kMaxScore) {
    if (firstReport(file + "|Score")) {
      qw::log("%s: level %d has \"Score\" %d, outside %d..%d; playing with %d", file.c_str(),
              data.currentLevel, data.targetScore, kMinScore, kMaxScore, kFallbackScore);
    }
    data.targetScore = kFallbackScore;
    replaced = true;
  }
  return replaced;
}

void reportMissingFrame(const std::string& frameName) {
  if (firstReport("frame|" + frameName))
    qw::log("the sprite frame \"%s\" is missing; drawn without it", frameName.c_str());
}

void resetContentReports() { reported().clear(); }

}  // namespace quizway
