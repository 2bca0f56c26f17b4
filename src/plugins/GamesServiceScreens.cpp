/*
 * Turns stored records into plain text lines for the service's screens. Both screen builders put a
 * placeholder line in when there is nothing to list, so the result has at least one line.
 */
#include "plugins/GamesServiceScreens.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qw::plugin {

std::string formatDate(int64_t secondsSince1970) {
  std::time_t time = static_cast<std::time_t>(secondsSince1970);
  std::tm parts{};
  // gmtime_r returns null when the year does not fit into std::tm.
  if (!gmtime_r(&time, &parts)) return "?";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string formatScore(double score) {
  char text[64];
  // Infinity equals its own floor, hence the separate isfinite test. 42.0 passes and prints "42",
  // while 42.5 goes to the two-decimal branch.
  if (std::isfinite(score) && score == std::floor(score) && std::fabs(score) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", score);
  } else {
    std::snprintf(text, sizeof text, "%.2f", score);
    // "42.50" reads better as "42.5".
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '0') trimmed.pop_back();
    // A score of 3.004 prints as "3.00", loses its zeros to become "3." and ends as "3".
    if (!trimmed.empty() && trimmed.back() == '.') trimmed.pop_back();
    return trimmed;
  }
  return text;
}

ServiceScreenContent achievementsScreen(const std::vector<AchievementRecord>& records) {
  ServiceScreenContent content{"Achievements", {}};
  if (records.empty()) {
    content.lines.push_back("No achievement unlocked yet");
    return content;
  }
  for (const AchievementRecord& record : records) {
    content.lines.push_back(record.achievementId + "  unlocked " + formatDate(record.unlockedAt));
  }
  return content;
}

ServiceScreenContent leaderboardScreen(const std::vector<LeaderboardRecord>& records,
                                       const std::string& leaderboardId) {
  ServiceScreenContent content{"Leaderboard", {}};
  for (const LeaderboardRecord& record : records) {
    if (!leaderboardId.empty() && record.leaderboardId != leaderboardId) continue;
    content.lines.push_back(record.leaderboardId + "  best " + formatScore(record.bestScore) + "  (" +
                            std::to_string(record.submissions) +
                            (record.submissions == 1 ? " score, " : " scores, ") +
                            formatDate(record.bestSetAt) + ")");
  }
  // Tests the lines rather than the records, because the filter may have skipped every record.
  if (content.lines.empty()) content.lines.push_back("No score yet");
  return content;
}

}  // namespace qw::plugin
