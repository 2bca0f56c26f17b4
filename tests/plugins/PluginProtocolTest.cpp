/*
 * Tests the calling convention that plug-ins share: functions are registered under a name with
 * parameter types and a result type, and a call is checked against these before it runs.
 * EchoPlugin registers one function per result kind and records what reached it, so a test can
 * tell a refused call from one that went through. The last tests cover the other direction, events
 * a plug-in posts to the main thread, which wait for a frame and are dropped if the plug-in is
 * destroyed first.
 */
#include <gtest/gtest.h>

#include <thread>

#include "plugins/PluginProtocol.h"
#include "plugins/PluginTestSupport.h"

namespace qw::plugin::test {
namespace {

using Type = PluginParam::Type;

// A plug-in with one function of each result kind, recording what reached it.
class EchoPlugin : public PluginProtocol {
 public:
  EchoPlugin() : PluginProtocol("Echo") {
    // The nullopt in place of a result type registers a function that answers nothing. The lambda
    // holds this, so the plug-in must stay where it was created.
    registerFunction("store", {Type::String, Type::Float}, std::nullopt, [this](const PluginParams& params) {
      received = params;
      return std::nullopt;
    });
    registerFunction("isReady", {}, Type::Bool,
                     [](const PluginParams&) -> std::optional<PluginParam> { return PluginParam(true); });
    registerFunction("twice", {Type::Int}, Type::Int,
                     [](const PluginParams& params) -> std::optional<PluginParam> {
                       return PluginParam(params[0].asInt() * 2);
                     });
    registerFunction("name", {}, Type::String,
                     [](const PluginParams&) -> std::optional<PluginParam> { return PluginParam("echo"); });
  }
  // Lets a test post from outside the class, and from another thread, as a plug-in's own worker
  // would.
  void post(std::function<void()> event) const { postToMainThread(std::move(event)); }

  // Only "store" writes here, so it stays empty until a call to that function has passed the
  // checks.
  PluginParams received;
};

using PluginProtocolTest = PluginTest;

TEST_F(PluginProtocolTest, MatchingCallsReachTheFunction) {
  EchoPlugin plugin;
  plugin.callFuncWithParam("store", {std::string("board"), 12.0f});
  ASSERT_EQ(plugin.received.size(), 2u);
  EXPECT_EQ(plugin.received[0].asString(), "board");
  // The type is checked apart from the value, since 12 sent as an int must not pass for the float.
  EXPECT_EQ(plugin.received[1].getType(), Type::Float);
  EXPECT_FLOAT_EQ(plugin.received[1].asFloat(), 12.0f);
  EXPECT_TRUE(plugin.callBoolFuncWithParam("isReady"));
  EXPECT_EQ(plugin.callIntFuncWithParam("twice", {21}), 42);
  EXPECT_EQ(plugin.callStringFuncWithParam("name"), "echo");
}

struct RefusedCall {
  const char* what;
  const char* function;
  PluginParams params;
  const char* message;
};
void PrintTo(const RefusedCall& value, std::ostream* out) { *out << value.what; }

class PluginProtocolRefusal : public PluginProtocolTest, public ::testing::WithParamInterface<RefusedCall> {};

// A refused call never reaches the function, answers zero and says why.
TEST_P(PluginProtocolRefusal, AnswersZeroAndSaysWhy) {
  const RefusedCall& call = GetParam();
  EchoPlugin plugin;
  EXPECT_FALSE(plugin.callBoolFuncWithParam(call.function, call.params));
  EXPECT_EQ(plugin.callIntFuncWithParam(call.function, call.params), 0);
  // The same call goes through all three entry points, and the first two must answer false and 0.
  // An empty list proves the refusal for the "store" rows; the other rows rest on the zero answers
  // and the message.
  plugin.callFuncWithParam(call.function, call.params);
  EXPECT_TRUE(plugin.received.empty());
  EXPECT_TRUE(logged(call.message)) << call.what;
}

// The descriptions contain spaces, which GoogleTest does not allow in test names, so the rows are
// named by index, 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Calls, PluginProtocolRefusal,
    ::testing::Values(
        RefusedCall{"int where a float is due",
                    "store",
                    {std::string("board"), 12},
                    "takes (string, float), called with (string, int)"},
        RefusedCall{"missing parameter", "store", {std::string("board")}, "called with (string)"},
        RefusedCall{"extra parameter", "isReady", {1}, "\"isReady\" takes (), called with (int)"},
        RefusedCall{"unknown function", "launch", {}, "plug-in Echo has no function \"launch\""},
        RefusedCall{"wrong result kind", "name", {}, "\"name\" answers string, asked for"}),
    [](const ::testing::TestParamInfo<RefusedCall>& param) { return std::to_string(param.index); });

TEST_F(PluginProtocolTest, EventsRunAtTheEndOfTheNextFrameAndDieWithThePlugin) {
  int delivered = 0;
  auto plugin = std::make_unique<EchoPlugin>();
  plugin->post([&] { ++delivered; });
  EXPECT_EQ(delivered, 0) << "never inside the call";
  step();
  EXPECT_EQ(delivered, 1);

  plugin->post([&] { ++delivered; });
  // The event is already queued when the plug-in goes, so it has to be discarded at delivery or on
  // destruction rather than refused when posted.
  plugin.reset();
  step();
  EXPECT_EQ(delivered, 1) << "an event of an unloaded plug-in must be dropped";
}

TEST_F(PluginProtocolTest, EventsPostedFromAnotherThreadRunOnTheMainThread) {
  EchoPlugin plugin;
  // Starts as the id of no thread, so the last check also fails if the event does not run at all.
  std::thread::id ranOn;
  std::thread worker([&] { plugin.post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the event is queued before the frame that should deliver it.
  worker.join();
  step();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace qw::plugin::test
