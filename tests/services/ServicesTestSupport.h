#pragma once
// The services facade and its wrappers on fresh desktop plug-ins, per test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "plugins/LocalGamesService.h"
#include "plugins/PluginTestSupport.h"
#include "services/AdsHelper.h"
#include "services/CBCallback.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"

namespace quizway::test {

/// A screen that asks for videos, as the result screen does: a node that
/// implements the callback.
class RewardedScreen : public qw::Node, public iOSBridge::Callbacks::CBCallback {
 public:
  static RewardedScreen* create() { return qw::createAutoreleased<RewardedScreen>(); }
  void didFinshWatchingVideo(int value) override { calls.push_back(value); }
  std::vector<int> calls;
};

class ServicesTest : public qw::plugin::test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    destroyWrappers();
    EditionConfig::reload();
    // Quick and scripted unless a test says otherwise.
    qw::plugin::PluginManager& manager = qw::plugin::PluginManager::getInstance();
    manager.setPluginOptions("GooglePlayGames", {{"loginDelay", "0"}});
    manager.setPluginOptions("AdsUnity", {{"mode", "watch"}});
    manager.setPluginOptions("VideoA", {{"mode", "watch"}});
    manager.setPluginOptions("VideoB", {{"mode", "watch"}});
    screen = RewardedScreen::create();
  }
  void TearDown() override {
    screen.reset();
    destroyWrappers();
    PluginTest::TearDown();
  }
  static void destroyWrappers() { qw::test::resetServices(); }

  /// Start-up as the game does it, then the frames the plug-ins need to
  /// announce their videos and finish loading.
  SDKShared* startServices() {
    SDKShared* services = SDKShared::getInstance();
    services->initSDKS();
    // The log-in runs on a worker; wait for it so its outcome lands in a known frame.
    if (auto* games = loaded<qw::plugin::LocalGamesService>("GooglePlayGames")) games->waitForLogin();
    step(2);
    return services;
  }

  template <class T>
  static T* loaded(const char* name) {
    return dynamic_cast<T*>(qw::plugin::PluginManager::getInstance().getLoadedPlugin(name));
  }

  qw::RefPtr<RewardedScreen> screen;
};

}  // namespace quizway::test
