#pragma once
// What the local games service's own screens list, as plain text lines, so the
// content can be checked without drawing anything.

#include <string>
#include <vector>

#include "plugins/GamesServiceStore.h"

namespace qw::plugin {

struct ServiceScreenContent {
  std::string title;
  std::vector<std::string> lines;
};

/// Every unlocked achievement with its first unlock date (UTC).
[[nodiscard]] ServiceScreenContent achievementsScreen(const std::vector<AchievementRecord>& records);
/// The leaderboard's best score, or every leaderboard when the id is empty.
[[nodiscard]] ServiceScreenContent leaderboardScreen(const std::vector<LeaderboardRecord>& records,
                                                     const std::string& leaderboardId);
/// "2024-05-01" (UTC).
[[nodiscard]] std::string formatDate(int64_t secondsSince1970);
/// Whole scores without decimals ("42"), others with up to two ("42.5").
[[nodiscard]] std::string formatScore(double score);

}  // namespace qw::plugin
