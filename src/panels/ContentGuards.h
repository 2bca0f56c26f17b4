#pragma once
// Guards between the quiz content and the play: numbers of the level table
// that would make a clock that never ends or a target that cannot be reached
// are replaced by sound ones, and each fault is said once, not once a draw.

#include <string>

namespace quizway {

class DataShared;

// A level's clock multiplier and target outside these are content faults.
inline constexpr float kMinTimerMultiplier = 0.1f;   // 1.27 s a statement
inline constexpr float kMaxTimerMultiplier = 20.0f;  // 55 s a statement
inline constexpr float kFallbackTimerMultiplier = 1.5f;
inline constexpr int kMinScore = 1;
inline constexpr int kMaxScore = 500;
inline constexpr int kFallbackScore = 10;

/// Replaces a "Timer Multiplier" that is not finite or is out of range, and a
/// "Score" out of range, in DataShared's play state; one message per level
/// file and key. Answers whether anything was replaced.
bool sanitiseLevelNumbers(DataShared& data);

/// Logs once per frame name that a picture the play needs is missing.
void reportMissingFrame(const std::string& frameName);

/// Forgets what was reported (tests).
void resetContentReports();

}  // namespace quizway
