/*
 * Checks the events that two desktop video plugins, A and B, send from their start and from
 * showing a video. One listener serves both and turns each event into a short string, so a whole
 * run is compared as a list. The fixture attaches the listener, initialises the plugin and steps
 * one frame, because events arrive at the end of a frame and not inside the call. Scripted cases
 * run the same steps for both plugins, and separate tests cover announced availability, a missing
 * scene and overlapping shows.
 */
#include <gtest/gtest.h>

#include "plugins/DesktopVideoA.h"
#include "plugins/DesktopVideoB.h"
#include "plugins/PluginTestSupport.h"

namespace qw::plugin::test {
namespace {

// Writes every event as one short word, so a sequence reads as a sentence.
struct EventLog : VideoAListener, VideoBListener {
  // Looking up the placement with at() throws if the key is missing, so these handlers also demand
  // that the plugin fills it in.
  void onVideoAvailabilityChanged(const StringMap& info, bool available) override {
    events.push_back(std::string(available ? "available:" : "unavailable:") + info.at("placement"));
  }
  void onVideoStarted(const StringMap& info) override { events.push_back("started:" + info.at("placement")); }
  void onVideoReward(const StringMap& info, const std::string& currency, int amount, bool success) override {
    events.push_back("reward:" + currency + ":" + std::to_string(amount) +
                     (success ? ":success" : ":failure"));
    (void)info;
  }
  void onVideoFinished(const StringMap& info) override { events.push_back("finished:" + info.at("state")); }
  void onVideoCacheAvailable(const std::string& location) override { events.push_back("cached:" + location); }
  // Both listeners have handlers of this name; the parameter, a map for A and a string for B,
  // decides which one is overridden. The words they record look the same.
  void onVideoStarted(const std::string& location) override { events.push_back("started:" + location); }
  void onVideoViewed(const std::string& location, bool complete) override {
    events.push_back(std::string(complete ? "viewed-complete:" : "viewed-incomplete:") + location);
  }
  void onVideoFinished(const std::string& location) override { events.push_back("finished:" + location); }
  void onVideoReward(const std::string& name) override { events.push_back("reward:" + name); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class DesktopVideoTest : public PluginTest {
 protected:
  // Leaves the plugin initialised and its first events already in the log; a test that cares only
  // about showing clears them first.
  template <class Plugin>
  Plugin* video(const char* name, StringMap options) {
    Plugin* plugin = load<Plugin>(name, std::move(options));
    // Must come before initialise(), or the first availability event could find no listener.
    plugin->setListener(&log);
    plugin->initialise();
    step();
    return plugin;
  }
  DesktopVideoA* videoA(StringMap options) { return video<DesktopVideoA>("VideoA", std::move(options)); }
  DesktopVideoB* videoB(StringMap options) { return video<DesktopVideoB>("VideoB", std::move(options)); }
  EventLog log;
};

// The options to load a plugin with, the events expected once it has started and those expected
// from one show. An empty list means that nothing at all may be sent.
struct VideoCase {
  const char* what;
  StringMap options;
  Events atStart;
  Events afterShow;
};
void PrintTo(const VideoCase& value, std::ostream* out) { *out << value.what; }

// The events from loading a plugin with the case's options, then from one show.
class VideoEvents : public DesktopVideoTest, public ::testing::WithParamInterface<VideoCase> {
 protected:
  template <class Plugin>
  void followTheScript(const char* name) {
    Plugin* plugin = video<Plugin>(name, GetParam().options);
    EXPECT_EQ(log.events, GetParam().atStart) << GetParam().what;
    // Cleared so that the second comparison holds only what the show itself caused.
    log.events.clear();
    plugin->show("video");
    step(3);
    EXPECT_EQ(log.events, GetParam().afterShow) << GetParam().what;
  }
};

// A type of its own for each plugin keeps their scripts apart: a case instantiated for one does
// not run for the other.
class DesktopVideoAEvents : public VideoEvents {};

TEST_P(DesktopVideoAEvents, FollowTheScript) { followTheScript<DesktopVideoA>("VideoA"); }

// A video being shown makes A unavailable first, and a new one is announced at the end unless
// reload is "false". Closing early still sends a reward event, but with amount 0 and marked as a
// failure.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DesktopVideoAEvents,
    ::testing::Values(
        VideoCase{"watched",
                  {{"mode", "watch"}},
                  {"available:video"},
                  {"unavailable:video", "started:video", "reward:coins:1:success", "finished:completed",
                   "available:video"}},
        VideoCase{"closed early, no reload",
                  {{"mode", "close"}, {"reload", "false"}},
                  {"available:video"},
                  {"unavailable:video", "started:video", "reward:coins:0:failure", "finished:skipped"}},
        VideoCase{
            "nothing available: show does nothing", {{"mode", "watch"}, {"available", "false"}}, {}, {}},
        VideoCase{"no video at all", {{"mode", "none"}}, {}, {}}));

// The state changes inside announceAvailability(), while the listener hears of it only a frame
// later, so for that time the two differ.
TEST_F(DesktopVideoTest, VideoAAvailabilityCanBeScripted) {
  DesktopVideoA* plugin = videoA({{"mode", "watch"}, {"available", "false"}});
  EXPECT_FALSE(plugin->isAvailable());
  plugin->announceAvailability(true);
  EXPECT_TRUE(plugin->isAvailable());
  EXPECT_TRUE(log.events.empty()) << "the event comes at the end of the next frame";
  step();
  EXPECT_EQ(log.events, Events{"available:video"});
}

class DesktopVideoBEvents : public VideoEvents {};

TEST_P(DesktopVideoBEvents, FollowTheScript) { followTheScript<DesktopVideoB>("VideoB"); }

// Unlike A, B sends no reward event for a video closed early; the viewed event carries that news.
// Here the reward also comes before the finish, and a new video is cached after both.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DesktopVideoBEvents,
    ::testing::Values(
        VideoCase{
            "watched",
            {{"mode", "watch"}},
            {"cached:video"},
            {"started:video", "viewed-complete:video", "reward:video", "finished:video", "cached:video"}},
        VideoCase{"closed early",
                  {{"mode", "close"}},
                  {"cached:video"},
                  {"started:video", "viewed-incomplete:video", "finished:video", "cached:video"}},
        VideoCase{"nothing cached: no event at all", {{"mode", "watch"}, {"cached", "false"}}, {}, {}},
        VideoCase{"no video at all", {{"mode", "none"}}, {}, {}}));

// The overlay needs a running scene as its parent. Without one, the show must leave a log message
// and no events, and keep the cached video for a later try.
TEST_F(DesktopVideoTest, OverlayVideosNeedAScene) {
  DesktopVideoB* plugin = videoB({{"mode", "overlay"}});
  log.events.clear();
  Director::getInstance().reset();  // nothing on screen
  plugin->show("video");
  step(2);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(plugin->hasCachedVideo("video")) << "the video was not used up";
  EXPECT_TRUE(logged("nothing to show the video over"));
}

TEST_F(DesktopVideoTest, OneVideoAtATime) {
  DesktopVideoB* plugin = videoB({{"mode", "overlay"}, {"seconds", "1"}});
  log.events.clear();
  plugin->show("video");
  step();
  // One frame into a 60-frame video: this call must be dropped, neither restarting the video nor
  // waiting for its turn.
  plugin->show("video");
  // 71 frames in all run past the end of the first video, so a second one that had been queued
  // would add another "started:video" to the list.
  step(70);
  EXPECT_EQ(log.events, (Events{"started:video", "viewed-complete:video", "reward:video", "finished:video",
                                "cached:video"}));
}

}  // namespace
}  // namespace qw::plugin::test
