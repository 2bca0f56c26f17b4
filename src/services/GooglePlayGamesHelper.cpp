/*
 * Passes games-service calls on to one plug-in, which loadPlugin must fetch first. Until it has,
 * or when the plug-in cannot be had, the calls do nothing and isLogined answers false, so callers
 * need no check of their own.
 */
#include "services/GooglePlayGamesHelper.h"

#include <memory>

#include "plugins/PluginManager.h"
#include "services/InstanceSlot.h"

namespace quizway {

GooglePlayGamesHelper* GooglePlayGamesHelper::getInstance() {
  return lazyInstance<GooglePlayGamesHelper>([] { return new GooglePlayGamesHelper(); });
}

void GooglePlayGamesHelper::destroyInstance() { instanceSlot<GooglePlayGamesHelper>().reset(); }

void GooglePlayGamesHelper::loadPlugin() {
  // The cast gives null for a plug-in that does not implement ProtocolUser, so it is treated like
  // one that was not loaded.
  userPlugin_ = dynamic_cast<qw::plugin::ProtocolUser*>(
      qw::plugin::PluginManager::getInstance().loadPlugin(kPluginName));
}

void GooglePlayGamesHelper::login() {
  if (userPlugin_) userPlugin_->login();
}

bool GooglePlayGamesHelper::isLogined() {
  return userPlugin_ && userPlugin_->callBoolFuncWithParam("isLogined");
}

void GooglePlayGamesHelper::submitScore(const std::string& leaderboardId, float score) {
  if (userPlugin_) userPlugin_->callFuncWithParam("submitScore", {leaderboardId, score});
}

void GooglePlayGamesHelper::unlockAchievement(const std::string& achievementId) {
  if (userPlugin_) userPlugin_->callFuncWithParam("unlockAchievement", {achievementId});
}

void GooglePlayGamesHelper::showAchievements() {
  if (userPlugin_) userPlugin_->callFuncWithParam("showAchievements");
}

void GooglePlayGamesHelper::showLeaderboard(const std::string& leaderboardId) {
  if (userPlugin_) userPlugin_->callFuncWithParam("showLeaderboard", {leaderboardId});
}

}  // namespace quizway
