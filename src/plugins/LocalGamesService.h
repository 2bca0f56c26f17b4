#pragma once
// "GooglePlayGames" on the desktop: a games service kept on this machine.
//
// [X] login() is asynchronous, as a real service is: a worker thread opens the
//     database (after "loginDelay" seconds, default 0.3) and the outcome
//     reaches the main thread at the end of a later frame; until then
//     isLogined stays false
// [X] functions: "isLogined"() → bool, "submitScore"(string, float),
//     "unlockAchievement"(string), "showAchievements"(),
//     "showLeaderboard"(string); a call with other parameter types is refused
// [X] scores and unlocks while logged out are dropped with a message, as a
//     real service drops them
// [X] its own screens: overlays listing the achievements or a leaderboard
// [X] option "refuseLogin" (default false): every log-in fails
// [ ] one local player, no friends, no network

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plugins/GamesServiceScreens.h"
#include "plugins/GamesServiceStore.h"
#include "plugins/ProtocolUser.h"

namespace qw::plugin {

class LocalGamesService : public ProtocolUser {
 public:
  static constexpr float kDefaultLoginDelay = 0.3f;  // seconds; a sign-in is never instant

  explicit LocalGamesService(std::string name);
  ~LocalGamesService() override;

  void configure(const StringMap& options) override;
  void login() override;
  void logout() override;
  [[nodiscard]] bool isLoggedIn() const override { return loggedIn_; }

  /// Blocks until a log-in in progress has done its work; its outcome still
  /// arrives at the end of the next frame (tests).
  void waitForLogin();
  [[nodiscard]] bool isLoginPending() const { return loginPending_; }

  /// The records, read on the main thread; empty while logged out.
  [[nodiscard]] std::vector<LeaderboardRecord> getLeaderboards() const;
  [[nodiscard]] std::vector<AchievementRecord> getAchievements() const;
  [[nodiscard]] const std::string& getDatabasePath() const { return path_; }

 private:
  void submitScore(const std::string& leaderboardId, float score);
  void unlockAchievement(const std::string& achievementId);
  void showScreen(const ServiceScreenContent& content);
  void finishLogin(std::shared_ptr<GamesServiceStore> store);
  void stopWorker();

  std::string path_;
  float loginDelay_ = kDefaultLoginDelay;
  bool refuseLogin_ = false;

  bool loggedIn_ = false;
  bool loginPending_ = false;
  uint64_t loginAttempt_ = 0;                 // main thread only; outcomes of older attempts are dropped
  std::shared_ptr<GamesServiceStore> store_;  // only while logged in

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool cancel_ = false;  // guarded by mutex_
};

}  // namespace qw::plugin
