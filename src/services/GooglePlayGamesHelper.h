#pragma once
// The wrapper through which the game reports to the games service: log-in,
// scores, achievements and the service's own screens. Every call goes to the
// plug-in at once; outcomes are never reported back, only isLogined() is read.

#include <string>

#include "plugins/ProtocolUser.h"

namespace quizway {

class GooglePlayGamesHelper {
 public:
  static constexpr const char* kPluginName = "GooglePlayGames";

  [[nodiscard]] static GooglePlayGamesHelper* getInstance();
  /// Tests only: the game keeps the wrapper for the life of the process.
  static void destroyInstance();

  void loadPlugin();
  void login();
  [[nodiscard]] bool isLogined();
  /// The score goes to the plug-in as a float, whatever its value.
  void submitScore(const std::string& leaderboardId, float score);
  void unlockAchievement(const std::string& achievementId);
  void showAchievements();
  void showLeaderboard(const std::string& leaderboardId);

  /// Null until loadPlugin() found the plug-in.
  [[nodiscard]] qw::plugin::ProtocolUser* getPlugin() const { return userPlugin_; }

 private:
  GooglePlayGamesHelper() = default;

  qw::plugin::ProtocolUser* userPlugin_ = nullptr;  // owned by the plug-in manager
};

}  // namespace quizway
