/*
 * Runs a local games service with two background threads around one store. login() starts a worker
 * that waits, opens the database and posts the outcome to the main thread, where finishLogin()
 * takes the store over and starts the writer. From then on scores and unlocks pass through queue_
 * to writerLoop(), and the getters flush that queue before they read. logout() and the destructor
 * stop the worker first and the writer second, and the store must outlive the writer.
 */
#include "plugins/LocalGamesService.h"

#include <chrono>
#include <ctime>

#include "engine/Log.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginOptions.h"
#include "plugins/ServiceOverlay.h"

namespace qw::plugin {

using Type = PluginParam::Type;

namespace {
constexpr float kMaximumLoginDelay = 30.0f;  // seconds

int64_t secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }
}  // namespace

LocalGamesService::LocalGamesService(std::string name) : ProtocolUser(std::move(name)) {
  registerFunction("isLogined", {}, Type::Bool, [this](const PluginParams&) -> std::optional<PluginParam> {
    return PluginParam(loggedIn_);
  });
  registerFunction("submitScore", {Type::String, Type::Float}, std::nullopt,
                   [this](const PluginParams& params) {
                     submitScore(params[0].asString(), params[1].asFloat());
                     return std::nullopt;
                   });
  registerFunction("unlockAchievement", {Type::String}, std::nullopt, [this](const PluginParams& params) {
    unlockAchievement(params[0].asString());
    return std::nullopt;
  });
  registerFunction("showAchievements", {}, std::nullopt, [this](const PluginParams&) {
    if (loggedIn_)
      showScreen(achievementsScreen(getAchievements()));
    else
      qw::log("plug-in %s: not signed in; achievements not shown", getPluginName().c_str());
    return std::nullopt;
  });
  registerFunction("showLeaderboard", {Type::String}, std::nullopt, [this](const PluginParams& params) {
    if (loggedIn_)
      showScreen(leaderboardScreen(getLeaderboards(), params[0].asString()));
    else
      qw::log("plug-in %s: not signed in; leaderboard not shown", getPluginName().c_str());
    return std::nullopt;
  });
}

LocalGamesService::~LocalGamesService() {
  // Both threads use members of this object, and destroying a std::thread that is still joinable
  // ends the program, so both are joined here.
  stopWorker();
  stopWriter();
}

void LocalGamesService::configure(const StringMap& options) {
  path_ = optionString(options, "file", "");
  loginDelay_ = optionFloat(options, "loginDelay", kDefaultLoginDelay, 0.0f, kMaximumLoginDelay);
  refuseLogin_ = optionBool(options, "refuseLogin", false);
}

void LocalGamesService::login() {
  if (loggedIn_ || loginPending_) return;
  stopWorker();  // a finished worker of an earlier attempt
  if (path_.empty()) path_ = pluginDataPath(GamesServiceStore::kFileName);
  loginPending_ = true;
  const uint64_t attempt = ++loginAttempt_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // stopWorker() above has left the flag set; without this reset the new worker would give up at
    // once.
    cancel_ = false;
  }
  // The worker only touches its own copies and the mutex; the store it opens
  // is handed to the main thread through the posted event.
  worker_ = std::thread([this, path = path_, delay = loginDelay_, refuse = refuseLogin_, attempt] {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // True means cancelled, and the worker ends without posting an outcome. A timeout returns
      // false, which is the normal way on to opening the database.
      if (wake_.wait_for(lock, std::chrono::duration<float>(delay), [this] { return cancel_; })) return;
    }
    std::shared_ptr<GamesServiceStore> store;
    if (!refuse) store = GamesServiceStore::open(path);
    postToMainThread([this, store, attempt] {
      // login() and logout() both raise the counter. If attempt 1 has posted its outcome and
      // logout() then makes the counter 2, the outcome is ignored and its store closes when the
      // last reference goes.
      if (attempt == loginAttempt_) finishLogin(store);
    });
  });
}

void LocalGamesService::finishLogin(std::shared_ptr<GamesServiceStore> store) {
  loginPending_ = false;
  if (!store) {
    qw::log("plug-in %s: sign-in failed", getPluginName().c_str());
    notifyActionResult(kLoginFailed, "sign-in failed");
    return;
  }
  store_ = std::move(store);
  loggedIn_ = true;
  // The writer uses store_ without a null test, so it may start only once store_ is set.
  startWriter();
  notifyActionResult(kLoginSucceed, "signed in");
}

void LocalGamesService::waitForLogin() {
  // The worker posts its outcome before it ends, so after the join the event is already posted. A
  // second call finds nothing to join and returns.
  if (worker_.joinable()) worker_.join();
}

void LocalGamesService::stopWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void LocalGamesService::logout() {
  stopWorker();
  // An outcome already posted by the worker belongs to an older attempt now.
  ++loginAttempt_;
  loginPending_ = false;
  // A log-in that was still pending is cancelled without any notification.
  if (!loggedIn_) return;
  loggedIn_ = false;
  // Joins the writer after it has emptied the queue; resetting store_ earlier would pull the
  // database from under it.
  stopWriter();
  store_.reset();
  notifyActionResult(kLogoutSucceed, "signed out");
}

void LocalGamesService::submitScore(const std::string& leaderboardId, float score) {
  if (!loggedIn_) {
    qw::log("plug-in %s: not signed in; score %g for '%s' dropped", getPluginName().c_str(),
            static_cast<double>(score), leaderboardId.c_str());
    return;
  }
  // The time is taken here and not when the row is written, so a backlog does not shift the
  // recorded dates.
  enqueue({true, leaderboardId, static_cast<double>(score), secondsNow()});
}

void LocalGamesService::unlockAchievement(const std::string& achievementId) {
  if (!loggedIn_) {
    qw::log("plug-in %s: not signed in; achievement '%s' dropped", getPluginName().c_str(),
            achievementId.c_str());
    return;
  }
  enqueue({false, achievementId, 0.0, secondsNow()});
}

void LocalGamesService::startWriter() {
  if (writer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Left set by the previous log-out, the flag would make a new writer return as soon as it
    // found the queue empty.
    stopWriting_ = false;
  }
  writer_ = std::thread([this] { writerLoop(); });
}

void LocalGamesService::stopWriter() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Set under the mutex so that the change cannot fall between the writer's test of its
    // condition and its going to sleep, which would lose the wake-up and hang the join.
    stopWriting_ = true;
  }
  queueWake_.notify_all();
  writer_.join();
}

void LocalGamesService::enqueue(PendingWrite write) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(write));
  }
  queueWake_.notify_one();
}

void LocalGamesService::writerLoop() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    queueWake_.wait(lock, [this] { return stopWriting_ || !queue_.empty(); });
    // Stopping still writes what is queued: a submission is never lost to a log-out or the exit.
    if (queue_.empty()) return;
    PendingWrite write = std::move(queue_.front());
    queue_.pop_front();
    // Marks the write in hand. The queue may be empty already while the row is not yet stored, and
    // flushWrites() would otherwise return too early.
    writing_ = true;
    lock.unlock();
    {
      // queueMutex_ is released by now, so enqueue() does not wait for the disk and the two
      // mutexes are not held together.
      std::lock_guard<std::mutex> store(storeMutex_);
      if (write.isScore)
        store_->submitScore(write.id, write.score, write.at);
      else
        store_->unlockAchievement(write.id, write.at);
    }
    lock.lock();
    writing_ = false;
    if (queue_.empty()) queueDrained_.notify_all();
  }
}

void LocalGamesService::flushWrites() const {
  std::unique_lock<std::mutex> lock(queueMutex_);
  // Without a running writer nobody would signal queueDrained_, so the wait then ends at once.
  queueDrained_.wait(lock, [this] { return (queue_.empty() && !writing_) || !writer_.joinable(); });
}

std::vector<LeaderboardRecord> LocalGamesService::getLeaderboards() const {
  if (!store_) return {};
  flushWrites();
  std::lock_guard<std::mutex> lock(storeMutex_);
  return store_->leaderboards();
}

std::vector<AchievementRecord> LocalGamesService::getAchievements() const {
  if (!store_) return {};
  flushWrites();
  std::lock_guard<std::mutex> lock(storeMutex_);
  return store_->achievements();
}

void LocalGamesService::showScreen(const ServiceScreenContent& content) {
  if (!ServiceOverlay::show(content)) {
    qw::log("plug-in %s: no scene to show \"%s\" over", getPluginName().c_str(), content.title.c_str());
  }
}

}  // namespace qw::plugin
