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
// [X] scores and unlocks are queued and written in order by a writer thread,
//     never on the frame; a read, a log-out and the service's end first wait
//     for everything already queued, so the screens see every write
// [X] its own screens: overlays listing the achievements or a leaderboard
// [X] option "refuseLogin" (default false): every log-in fails
// [ ] one local player, no friends, no network

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

  /// Blocks until every queued score and unlock is in the database.
  void flushWrites() const;

 private:
  void submitScore(const std::string& leaderboardId, float score);
  void unlockAchievement(const std::string& achievementId);
  void showScreen(const ServiceScreenContent& content);
  void finishLogin(std::shared_ptr<GamesServiceStore> store);
  void stopWorker();
  void startWriter();
  void stopWriter();  // writes what is queued first
  void writerLoop();

  struct PendingWrite {
    bool isScore = true;  // else an achievement unlock
    std::string id;
    double score = 0.0;
    int64_t at = 0;
  };
  void enqueue(PendingWrite write);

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

  // The writer owns the store's connection while it runs; the main thread
  // reads it only once the queue is empty, under storeMutex_.
  std::thread writer_;
  mutable std::mutex storeMutex_;
  mutable std::mutex queueMutex_;
  mutable std::condition_variable queueWake_;     // writer: work queued or stop
  mutable std::condition_variable queueDrained_;  // flush: queue empty and nothing in hand
  std::deque<PendingWrite> queue_;                // guarded by queueMutex_
  bool writing_ = false;                          // guarded by queueMutex_
  bool stopWriting_ = false;                      // guarded by queueMutex_
};

}  // namespace qw::plugin
