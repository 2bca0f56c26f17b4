/*
 * Loads the service plug-ins and stands between them and the screens. initSDKS must run before the
 * rest is of use: until then the plug-in pointers are null and logging calls are dropped. A video
 * request stores its target, then goes to one source; the source's events come back later through
 * listener methods, which call the stored target. Screenshots follow a similar path: a capture
 * function reports to OnScreenshotSaved, which keeps the path of the newest file.
 */
#include "services/SDKShared.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "plugins/PluginManager.h"
#include "services/AdsHelper.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"

namespace quizway {

using qw::plugin::PluginManager;

VideoTarget SDKShared::videoTarget_;

namespace {

// A raw pointer instead of the unique_ptr slot the other wrappers use, because the facade is
// reference counted and must end through release.
SDKShared*& instanceSlot() {
  static SDKShared* instance = nullptr;
  return instance;
}

SDKShared::ScreenCapture& captureSlot() {
  static SDKShared::ScreenCapture capture;
  return capture;
}

// The renderer writes the next frame it draws into the writable folder.
void engineCapture(const std::string& fileName, SDKShared::ScreenshotDone done) {
  qw::Renderer* renderer = qw::Director::getInstance().getRenderer();
  if (!renderer) {
    qw::log("SDKShared: nothing is drawn, so %s cannot be captured", fileName.c_str());
    done(false, {});
    return;
  }
  renderer->requestCapture(qw::FileUtils::getInstance()->getWritablePath() + fileName, std::move(done));
}

template <class T>
T* loadPluginAs(const char* name) {
  return dynamic_cast<T*>(PluginManager::getInstance().loadPlugin(name));
}

}  // namespace

SDKShared* SDKShared::getInstance() {
  SDKShared*& slot = instanceSlot();
  if (!slot) {
    // Never added to a scene and never autoreleased: this one reference keeps
    // the facade for the life of the process.
    slot = new SDKShared();
    slot->init();
  }
  return slot;
}

void SDKShared::destroyInstance() {
  SDKShared*& slot = instanceSlot();
  if (!slot) return;
  slot->release();
  slot = nullptr;
  videoTarget_ = VideoTarget();
}

SDKShared::~SDKShared() {
  // The plug-in would otherwise keep a pointer to a destroyed listener. The comparison leaves a
  // listener set by someone else in place.
  if (videoA_ && videoA_->getListener() == this) videoA_->setListener(nullptr);
  if (videoB_ && videoB_->getListener() == this) videoB_->setListener(nullptr);
}

void SDKShared::setScreenCapture(ScreenCapture capture) { captureSlot() = std::move(capture); }

void SDKShared::initSDKS() {
  // Cleared before the listener is attached, so an availability event sent during set-up is not
  // overwritten.
  videoAAvailable_ = false;

  videoA_ = loadPluginAs<qw::plugin::ProtocolVideoA>(kVideoPluginAName);
  if (videoA_) {
    videoA_->initialise();
    videoA_->setListener(this);
  }
  videoB_ = loadPluginAs<qw::plugin::ProtocolVideoB>(kVideoPluginBName);
  if (videoB_) {
    videoB_->initialise();
    videoB_->setListener(this);
  }
  partnerAds_ = loadPluginAs<qw::plugin::ProtocolAds>(kPartnerAdsPluginName);
  if (partnerAds_)
    partnerAds_->configDeveloperInfo({{"appId", EditionConfig::getInstance().getPartnerAppId()}});

  AdsHelper::getInstance()->loadPlugin();
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  games->loadPlugin();
  if (!games->isLogined()) games->login();

  analytics_ = loadPluginAs<qw::plugin::ProtocolAnalytics>(kAnalyticsPluginName);
  if (analytics_) analytics_->startSession();
}

void SDKShared::logScreen(const std::string& name) {
  if (analytics_) analytics_->logScreen(name);
}

void SDKShared::logEvent(const std::string& category, const std::string& action, const std::string& label,
                         int value) {
  if (analytics_) analytics_->logEvent(category, action, label, value);
}

void SDKShared::takeScreenshot() {
  ++screenshotCounter_;
  qw::FileUtils* files = qw::FileUtils::getInstance();
  // The exists check is needed because a failed capture leaves the old path in place after its
  // file was removed.
  if (!lastScreenshotPath_.empty() && files->isFileExist(lastScreenshotPath_))
    files->removeFile(lastScreenshotPath_);

  char fileName[32];
  // The first shot is "screen1.jpg"; the largest int has 10 digits, giving 21 bytes with the
  // terminator, so 32 is enough.
  std::snprintf(fileName, sizeof fileName, kScreenshotNameFormat, screenshotCounter_);
  // The capture may finish after the facade is gone (tests tear it down).
  qw::WeakPtr<SDKShared> self(this);
  ScreenshotDone done = [self](bool ok, const std::string& path) {
    if (SDKShared* facade = self.get()) facade->OnScreenshotSaved(ok, path);
  };
  const ScreenCapture& capture = captureSlot();
  if (capture) {
    capture(fileName, std::move(done));
  } else {
    engineCapture(fileName, std::move(done));
  }
}

void SDKShared::OnScreenshotSaved(bool ok, const std::string& path) {
  if (!ok) return;
  // Captures that overlap finish in order; the older file must not stay.
  qw::FileUtils* files = qw::FileUtils::getInstance();
  // Say shots 1 and 2 are requested before either finishes. When 1 reports, its path is stored;
  // when 2 reports, the file of 1 is deleted and the path of 2 stored. A repeated path is not
  // deleted, since it names the new file.
  if (!lastScreenshotPath_.empty() && lastScreenshotPath_ != path &&
      files->isFileExist(lastScreenshotPath_)) {
    files->removeFile(lastScreenshotPath_);
  }
  lastScreenshotPath_ = path;
}

void SDKShared::showVideoAds(CBCallback* target) {
  videoTarget_.set(target);
  AdsHelper* ads = AdsHelper::getInstance();
  // The rewarded plug-in reports through its own listener, not through this class, so the target
  // must be stored there as well.
  if (MyAdsListener* listener = ads->getListener()) listener->setTarget(target);

  if (ads->canShowAdsUnity()) {
    ads->showAdsUnity("", "", "");
    return;
  }
  if (videoAAvailable_) {
    if (videoA_) videoA_->show(kVideoPlacement);
    // One availability event is good for one show; until A reports again, requests go past it to
    // B.
    videoAAvailable_ = false;
    return;
  }
  // With nothing available anywhere the request still goes to B; if B has
  // nothing either, no event arrives and the screen gets no reward.
  if (videoB_) videoB_->show(kVideoPlacement);
}

void SDKShared::rewardTarget() {
  if (CBCallback* target = videoTarget_.get()) target->didFinshWatchingVideo(0);
}

void SDKShared::onVideoAvailabilityChanged(const qw::plugin::StringMap& info, bool available) {
  (void)info;
  videoAAvailable_ = available;
}

void SDKShared::onVideoStarted(const qw::plugin::StringMap& info) { (void)info; }

// Nothing is paid here: onVideoFinished does that for A, and calling the target in both would
// reward one video twice.
void SDKShared::onVideoReward(const qw::plugin::StringMap& info, const std::string& currencyName, int amount,
                              bool success) {
  (void)info;
  (void)currencyName;
  (void)amount;
  (void)success;
}

// The StringMap overload belongs to A; the overload taking a location is B's.
void SDKShared::onVideoFinished(const qw::plugin::StringMap& info) {
  (void)info;
  rewardTarget();
}

void SDKShared::onVideoCacheAvailable(const std::string& location) { (void)location; }

void SDKShared::onVideoStarted(const std::string& location) { (void)location; }

void SDKShared::onVideoViewed(const std::string& location, bool complete) {
  (void)location;
  if (complete) rewardTarget();
}

void SDKShared::onVideoFinished(const std::string& location) {
  (void)location;
  rewardTarget();
}

void SDKShared::onVideoReward(const std::string& name) { (void)name; }

}  // namespace quizway
