/*
 * Covers how the plug-in manager finds, creates, configures and drops plug-ins by name. The
 * parameterized tests run the same checks over a table of the desktop plug-ins and over a table of
 * faulty settings files. The others follow one plug-in through unloading, settings from file and
 * from code, and replacement by a registered factory. They share the manager singleton, so
 * settings and factories have to be in place before the loadPlugin call they are meant to affect.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "plugins/AnalyticsLog.h"
#include "plugins/DesktopRewardedVideo.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/ProtocolAds.h"
#include "plugins/ProtocolAnalytics.h"
#include "plugins/ProtocolUser.h"
#include "plugins/ProtocolVideoA.h"
#include "plugins/ProtocolVideoB.h"

namespace qw::plugin::test {
namespace {

using PluginManagerTest = PluginTest;

void writeFile(const std::string& path, const std::string& text) {
  // The stream is closed when the function returns, so the whole text is in the file before the
  // manager reads it.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Pairs a name with a check for the expected interface. The check is a plain function pointer, so
// that one table can hold plug-ins of unrelated kinds.
struct DesktopPlugin {
  const char* name;
  bool (*isRightKind)(PluginProtocol*);
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages; without it the raw bytes would be printed.
void PrintTo(const DesktopPlugin& value, std::ostream* out) { *out << value.name; }

// Each instantiation serves as one isRightKind pointer. A null plug-in answers false, because
// dynamic_cast of null gives null.
template <class Kind>
bool isKind(PluginProtocol* plugin) {
  return dynamic_cast<Kind*>(plugin) != nullptr;
}

class DesktopPlugins : public PluginManagerTest, public ::testing::WithParamInterface<DesktopPlugin> {};

TEST_P(DesktopPlugins, LoadByNameAsTheirKindAndOnlyOnce) {
  PluginManager& manager = PluginManager::getInstance();
  PluginProtocol* plugin = manager.loadPlugin(GetParam().name);
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(GetParam().isRightKind(plugin));
  EXPECT_EQ(plugin->getPluginName(), GetParam().name);
  // A second load hands back the same instance, so callers may ask by name whenever they need the
  // plug-in without losing its state.
  EXPECT_EQ(manager.loadPlugin(GetParam().name), plugin);
}

TEST_P(DesktopPlugins, DisabledOnesAreAbsent) {
  PluginManager& manager = PluginManager::getInstance();
  manager.setDisabled(GetParam().name);
  EXPECT_EQ(manager.loadPlugin(GetParam().name), nullptr);
  // Lifting the ban is enough for the next load to succeed: the earlier null answer is not
  // remembered.
  manager.setDisabled(GetParam().name, false);
  EXPECT_NE(manager.loadPlugin(GetParam().name), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, DesktopPlugins,
                         ::testing::Values(DesktopPlugin{"AdsAdmob", isKind<ProtocolAds>},
                                           DesktopPlugin{"AdsUnity", isKind<ProtocolAds>},
                                           DesktopPlugin{"AdsPartner", isKind<ProtocolAds>},
                                           DesktopPlugin{"VideoA", isKind<ProtocolVideoA>},
                                           DesktopPlugin{"VideoB", isKind<ProtocolVideoB>},
                                           DesktopPlugin{"GooglePlayGames", isKind<ProtocolUser>},
                                           DesktopPlugin{"Analytics", isKind<ProtocolAnalytics>}),
                         [](const ::testing::TestParamInfo<DesktopPlugin>& param) {
                           // The plug-in name becomes the end of the test name. GoogleTest allows
                           // only letters, digits and underscores there and wants each name once,
                           // which holds for this table.
                           return param.param.name;
                         });

TEST_F(PluginManagerTest, UnknownNamesLoadAsNullWithAMessage) {
  EXPECT_EQ(PluginManager::getInstance().loadPlugin("AdsNowhere"), nullptr);
  EXPECT_TRUE(logged("plug-in AdsNowhere is not available"));
}

TEST_F(PluginManagerTest, UnloadDestroysAndTheNextLoadCreatesAfresh) {
  PluginManager& manager = PluginManager::getInstance();
  auto* first = dynamic_cast<DesktopRewardedVideo*>(manager.loadPlugin("AdsUnity"));
  ASSERT_NE(first, nullptr);
  // The developer info marks this instance. Comparing pointers would prove nothing, since the
  // second plug-in may be created at the address the first one left.
  first->configDeveloperInfo({{"key", "kept only by this instance"}});
  manager.unloadPlugin("AdsUnity");
  EXPECT_EQ(manager.getLoadedPlugin("AdsUnity"), nullptr);
  auto* second = dynamic_cast<DesktopRewardedVideo*>(manager.loadPlugin("AdsUnity"));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->getDeveloperInfo().empty());
}

TEST_F(PluginManagerTest, SettingsFileDisablesAndConfigures) {
  const std::string analyticsPath = dataFolder + "elsewhere.jsonl";
  // The path is spliced between two raw strings to form one JSON object. The test does not call
  // loadSettingsFile, so the manager has to pick the file up from the data folder by itself.
  writeFile(dataFolder + PluginManager::kSettingsFileName,
            R"({"disabled": ["AdsUnity", "VideoB"],
                "options": {"Analytics": {"file": ")" +
                analyticsPath + R"("}}})");
  PluginManager& manager = PluginManager::getInstance();
  EXPECT_EQ(manager.loadPlugin("AdsUnity"), nullptr);
  EXPECT_EQ(manager.loadPlugin("VideoB"), nullptr);
  // VideoA is not on the list, so disabling its neighbours must leave it alone.
  EXPECT_NE(manager.loadPlugin("VideoA"), nullptr);
  auto* analytics = dynamic_cast<AnalyticsLog*>(manager.loadPlugin("Analytics"));
  ASSERT_NE(analytics, nullptr);
  // Something has to be logged before the file can be expected to exist at the configured path.
  analytics->logScreen("Map");
  EXPECT_EQ(analytics->getPath(), analyticsPath);
  EXPECT_TRUE(std::filesystem::exists(analyticsPath));
}

TEST_F(PluginManagerTest, OptionsSetInCodeWinOverTheFile) {
  writeFile(dataFolder + PluginManager::kSettingsFileName,
            R"({"options": {"Analytics": {"file": ")" + dataFolder + R"(from-file.jsonl"}}})");
  PluginManager& manager = PluginManager::getInstance();
  // Both sources set the same key to different paths, so the path in use shows which one won,
  // whichever was read first.
  manager.setPluginOptions("Analytics", {{"file", dataFolder + "from-code.jsonl"}});
  auto* analytics = dynamic_cast<AnalyticsLog*>(manager.loadPlugin("Analytics"));
  ASSERT_NE(analytics, nullptr);
  analytics->startSession();
  EXPECT_EQ(analytics->getPath(), dataFolder + "from-code.jsonl");
}

// A settings text and a fragment of the message it must cause. The fragment names the faulty part,
// so a general complaint would not pass.
struct BadSettings {
  const char* text;
  const char* message;
};
void PrintTo(const BadSettings& value, std::ostream* out) { *out << value.text; }

class PluginManagerBadSettings : public PluginManagerTest,
                                 public ::testing::WithParamInterface<BadSettings> {};

// A broken settings file is reported and never takes a plug-in away.
TEST_P(PluginManagerBadSettings, AreReportedAndLeaveThePluginsPresent) {
  const std::string path = dataFolder + PluginManager::kSettingsFileName;
  writeFile(path, GetParam().text);
  PluginManager& manager = PluginManager::getInstance();
  EXPECT_FALSE(manager.loadSettingsFile(path));
  EXPECT_TRUE(logged(GetParam().message)) << GetParam().text;
  // Several of the texts name AdsUnity, one even as a bare string under "disabled". A faulty entry
  // must not be half applied, so the plug-in still loads.
  EXPECT_NE(manager.loadPlugin("AdsUnity"), nullptr);
}

// The cases go from the outside in: text cut short, a list at the top level, then a wrong type for
// "disabled", for one of its entries, for a plug-in's options and for a single option value.
INSTANTIATE_TEST_SUITE_P(Files, PluginManagerBadSettings,
                         ::testing::Values(BadSettings{"{\"disabled\": [\"AdsUn", "not a JSON object"},
                                           BadSettings{"[\"AdsUnity\"]", "not a JSON object"},
                                           BadSettings{"{\"disabled\": \"AdsUnity\"}",
                                                       "\"disabled\" must be a list"},
                                           BadSettings{"{\"disabled\": [7]}", "\"disabled\" holds 7"},
                                           BadSettings{"{\"options\": {\"AdsUnity\": 5}}",
                                                       "options of \"AdsUnity\" must be an object"},
                                           BadSettings{"{\"options\": {\"AdsUnity\": {\"mode\": [1]}}}",
                                                       "option \"mode\" of \"AdsUnity\""}));

TEST_F(PluginManagerTest, RegisteredFactoriesReplaceDesktopPlugins) {
  // A class local to the test is enough, since the factory below is the only place that creates
  // it. The inherited constructor takes the plug-in name that the factory passes on.
  class Silent : public ProtocolAnalytics {
   public:
    using ProtocolAnalytics::ProtocolAnalytics;
    void startSession() override {}
    void stopSession() override {}
    void logScreen(const std::string&) override {}
    void logEvent(const std::string&, const std::string&, const std::string&, int) override {}
  };
  PluginManager& manager = PluginManager::getInstance();
  manager.registerPlugin("Analytics", [](const std::string& name) { return std::make_unique<Silent>(name); });
  EXPECT_NE(dynamic_cast<Silent*>(manager.loadPlugin("Analytics")), nullptr);
  // Drops both the loaded instance and the registered factory. Without it the next load would hand
  // back the same Silent plug-in.
  manager.reset();
  EXPECT_NE(dynamic_cast<AnalyticsLog*>(manager.loadPlugin("Analytics")), nullptr);
}

}  // namespace
}  // namespace qw::plugin::test
