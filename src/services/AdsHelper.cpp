/*
 * Connects the game to its two advert plug-ins and hands the result of a rewarded video to the
 * waiting target. loadPlugin must run first: until then canShowAdsUnity answers false and
 * showAdsUnity does nothing. Showing a video returns no outcome; the result arrives later at the
 * listener, which holds the target set by the caller.
 */
#include "services/AdsHelper.h"

#include "engine/Log.h"
#include "plugins/PluginManager.h"
#include "services/EditionConfig.h"
#include "services/InstanceSlot.h"

namespace quizway {

namespace {
qw::plugin::ProtocolAds* loadAdsPlugin(const char* name) {
  // The cast gives null both when loadPlugin returns null and when the plug-in is not an advert
  // plug-in, so one check covers both.
  return dynamic_cast<qw::plugin::ProtocolAds*>(qw::plugin::PluginManager::getInstance().loadPlugin(name));
}
}  // namespace

void MyAdsListener::onAdsResult(int code, const std::string& message) {
  qw::log("OnAdsResult, code : %d, msg : %s", code, message.c_str());
  if (code != kWatchedCode) return;
  if (iOSBridge::Callbacks::CBCallback* target = target_.get()) target->didFinshWatchingVideo(0);
}

AdsHelper* AdsHelper::getInstance() {
  return lazyInstance<AdsHelper>([] { return new AdsHelper(); });
}

void AdsHelper::destroyInstance() { instanceSlot<AdsHelper>().reset(); }

void AdsHelper::loadPlugin() {
  const EditionConfig& config = EditionConfig::getInstance();
  bannerPlugin_ = loadAdsPlugin(kBannerPluginName);
  // The banner unit id stays empty: no screen shows banners.
  if (bannerPlugin_)
    bannerPlugin_->configDeveloperInfo(
        {{"AdmobFullID", config.getFullScreenUnitId()}, {"AdmobBannerID", ""}});

  rewardedPlugin_ = loadAdsPlugin(kRewardedPluginName);
  // A repeated call keeps the existing listener and with it the stored target. It is attached
  // before loadAds, so results of that call find it.
  if (!listener_) listener_ = std::make_unique<MyAdsListener>();
  if (rewardedPlugin_) rewardedPlugin_->setAdsListener(listener_.get());
  loadAdsUnity(config.getRewardedVideoGameId());
}

void AdsHelper::loadAdsUnity(const std::string& gameId) {
  if (rewardedPlugin_) rewardedPlugin_->callFuncWithParam("loadAds", {gameId});
}

bool AdsHelper::canShowAdsUnity() {
  return rewardedPlugin_ && rewardedPlugin_->callBoolFuncWithParam("canShow");
}

void AdsHelper::showAdsUnity(const std::string& gamerSid, const std::string& zoneId,
                             const std::string& rewardItemKey) {
  if (!rewardedPlugin_) return;
  rewardedPlugin_->showAds({{"gamerSid", gamerSid}, {"zoneId", zoneId}, {"rewardItemKey", rewardItemKey}}, 0);
}

}  // namespace quizway
