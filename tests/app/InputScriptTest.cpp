/*
 * Holds the text formats that drive a run to their rules: input scripts, tours and the command
 * line. Malformed scripts and tours are tables of text and message, put through one helper that
 * takes the parser as a callable; well-formed ones are checked event by event or step by step.
 * Recorded input is written out and parsed again, which ties the recorder to the script reader.
 * One test then plays a script through the live director and notes the frame in which each event
 * lands, and another checks the exit status of runs whose script is broken or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/AutoPlayMap.h"
#include "app/CommandLine.h"
#include "app/GameMain.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "support/EngineTestSupport.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

// A malformed script (an input script or a tour) and the error it must give, or its start.
struct Case {
  const char* text;
  const char* error;
};

// Input script cases give the start of the message, so a table entry can stay short; tour cases
// give all of it.
enum class Match { Start, Whole };

// Every case must be refused with its error; `match` says whether the case
// gives the whole message or only how it starts.
template <class Parse>
void expectRefused(Parse parse, std::initializer_list<Case> cases, Match match) {
  for (const Case& c : cases) {
    // Fresh for each case, so a parser that refuses without a message cannot pass on the text left
    // by the case before.
    std::string error;
    EXPECT_FALSE(parse(c.text, error)) << c.text;
    // Searching backwards from position 0 can match at the very start or not at all, so a result
    // of 0 means the message begins with the expected text.
    if (match == Match::Whole)
      EXPECT_EQ(error, c.error) << c.text;
    else
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(InputScriptParse, MalformedLinesAreRefusedWithTheirNumber) {
  expectRefused(
      [](const char* text, std::string& error) { return InputScript::parse(text, error); },
      {Case{"0 tap 1 2", "line 1: expected a frame number"}, Case{"x tap 1 2", "line 1: expected"},
       Case{"# fine\n5", "line 2: a frame number needs an event"},
       Case{"3 tap 1", "line 1: tap needs X and Y"}, Case{"3 down 1 2 -4", "line 1: the finger id"},
       Case{"3 key escape", "line 1: key takes back, home, enter"}, Case{"3 jump", "line 1: unknown event"},
       Case{"3 tap 1 2 0 9", "line 1: unexpected \"9\""}, Case{"4 wheel", "line 1: wheel needs"},
       // Numbers that name no place, and frames so late that a tap's lift wraps to frame 0.
       Case{"1 key back\n3 tap nan 2", "line 2: tap needs X and Y"},
       Case{"3 move 1 -inf", "line 1: move needs"}, Case{"3 down 1e39 2", "line 1: down needs"},
       Case{"4 wheel inf", "line 1: wheel needs"}, Case{"4 wheel 1 nan", "line 1: wheel steps DX"},
       Case{"18446744073709551615 tap 1 2", "line 1: expected a frame number"},
       Case{"4294967296 key home", "line 1: expected a frame number"},
       Case{"3 key space sideways", "line 1: a key is pressed (down) or released (up)"},
       Case{"3 focus away", "line 1: focus is lost or gained"},
       Case{"3 wheel 1 2 3", "line 1: wheel takes the pointer"},
       Case{"3 wheel 1 2 3 4 x", "line 1: unexpected \"x\""}},
      Match::Start);
}

// Three event lines give four events, ordered by frame: 2, 10, 10, 11. Within frame 10 the order
// of the text holds, so the press comes before the wheel, while the tap's lift goes behind both. A
// wheel with a single number scrolls vertically.
TEST(InputScriptParse, TapsBecomeADownAndAnUpOnTheNextFrame) {
  std::string error;
  auto script =
      InputScript::parse("# demo\n10 tap 100 200  # the Play button\n2 key back\n10 wheel -1.5\n", error);
  ASSERT_TRUE(script) << error;
  const auto& events = script->events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].frame, 2u);
  EXPECT_EQ(events[0].key, qw::KeyCode::Back);
  EXPECT_EQ(events[1].frame, 10u);
  EXPECT_EQ(events[1].phase, qw::TouchPhase::Began);
  EXPECT_EQ(events[1].location, (qw::Vec2{100, 200}));
  EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Wheel);
  EXPECT_FLOAT_EQ(events[2].scrollY, -1.5f);
  EXPECT_EQ(events[3].frame, 11u);
  EXPECT_EQ(events[3].phase, qw::TouchPhase::Ended);

  // The latest frame a script may name still lifts its tap after the press.
  auto late = InputScript::parse("4294967295 tap 1 2\n", error);
  ASSERT_TRUE(late) << error;
  ASSERT_EQ(late->events().size(), 2u);
  // 4294967295 + 1 does not fit in 32 bits, so the frame of an event must be held in a wider type;
  // otherwise the lift would land on frame 0, ahead of its press.
  EXPECT_EQ(late->events()[1].frame, 4294967296u);
  EXPECT_EQ(late->events()[1].phase, qw::TouchPhase::Ended);
}

// Writes one event of each kind with the recorder, parses the text and compares field by field. A
// change to the wording of a recorded line has to be made in the parser too, or this fails.
TEST(InputScriptParse, RecordedLinesReadBackAsTheEventsTheyRecord) {
  using Kind = qw::Director::QueuedInput::Kind;
  auto touch = [](qw::TouchPhase phase, int id, qw::Vec2 at) {
    qw::Director::QueuedInput in{};
    in.kind = Kind::Touch;
    in.phase = phase;
    in.id = id;
    in.location = at;
    return in;
  };
  auto key = [](qw::KeyCode code, bool pressed) {
    qw::Director::QueuedInput in{};
    in.kind = Kind::Key;
    in.key = code;
    in.pressed = pressed;
    return in;
  };
  qw::Director::QueuedInput wheel{};
  wheel.kind = Kind::Scroll;
  wheel.scrollX = -0.5f;
  wheel.scrollY = 3.0f;
  wheel.location = {12.25f, 600.125f};
  // Nothing but the kind is set, so this event carries the default state, which must read back as
  // focus lost.
  qw::Director::QueuedInput focus{};
  focus.kind = Kind::Focus;
  // Points that have no short decimal form must come back to the same bits.
  const std::vector<qw::Director::QueuedInput> events = {
      touch(qw::TouchPhase::Began, 0, {1.0f / 3.0f, 666.99994f}),
      touch(qw::TouchPhase::Moved, 2, {0.1f, 1e-7f}),
      touch(qw::TouchPhase::Ended, 7, {374.99997f, 0.0f}),
      touch(qw::TouchPhase::Cancelled, 1, {5, 6}),
      key(qw::KeyCode::Left, true),
      key(qw::KeyCode::F3, false),
      wheel,
      focus};
  std::string text;
  // Frames are numbered from i + 1 because a script refuses frame 0. Giving each event its own
  // frame also keeps the parsed order equal to the written one.
  for (size_t i = 0; i < events.size(); ++i) text += InputRecorder::lineFor(i + 1, events[i]) + "\n";
  std::string error;
  auto script = InputScript::parse(text, error);
  ASSERT_TRUE(script) << error << "\n" << text;
  // The loop below pairs events by index, so the counts must agree first; a line that became two
  // events would shift all that follow.
  ASSERT_EQ(script->events().size(), events.size()) << text;
  for (size_t i = 0; i < events.size(); ++i) {
    const ScriptEvent& read = script->events()[i];
    const qw::Director::QueuedInput& wrote = events[i];
    SCOPED_TRACE(text);
    EXPECT_EQ(read.frame, i + 1);
    switch (wrote.kind) {
      case Kind::Touch:
        EXPECT_EQ(read.kind, ScriptEvent::Kind::Touch);
        EXPECT_EQ(read.phase, wrote.phase);
        EXPECT_EQ(read.touchId, wrote.id);
        EXPECT_EQ(read.location, wrote.location);  // bit for bit
        break;
      case Kind::Key:
        EXPECT_EQ(read.key, wrote.key);
        // Press and release are recorded as separate strokes; a release read as a press would
        // leave the key held during playback.
        EXPECT_EQ(read.stroke,
                  wrote.pressed ? ScriptEvent::KeyStroke::Press : ScriptEvent::KeyStroke::Release);
        break;
      case Kind::Scroll:
        EXPECT_EQ(read.scrollX, wrote.scrollX);
        EXPECT_EQ(read.scrollY, wrote.scrollY);
        EXPECT_EQ(read.location, wrote.location);
        break;
      case Kind::Focus:
        EXPECT_EQ(read.kind, ScriptEvent::Kind::Focus);
        EXPECT_FALSE(read.focused);
        break;
    }
  }
  // A key a script cannot name is left out rather than written wrong.
  EXPECT_EQ(InputRecorder::lineFor(1, key(qw::KeyCode::Unknown, true)), "");
}

using InputScriptRun = qw::test::SceneTest;

TEST(TourParse, MalformedLinesAreRefusedWithTheirNumber) {
  expectRefused([](const char* text, std::string& error) { return Tour::parse(text, error); },
                {Case{"attic tap Play", "line 1: unknown screen or panel \"attic\""},
                 Case{"# the start\n\nmap", "line 3: a screen needs an action after it"},
                 Case{"map wait 1\nmap fly", "line 2: unknown action \"fly\""},
                 Case{"map tap", "line 1: tap takes 1 argument(s)"},
                 Case{"map play # then\nresult expect gems", "line 2: expect takes 2 argument(s)"}},
                Match::Whole);
}

TEST(TourParse, StepsKeepTheirLineAndSkipComments) {
  std::string error;
  auto tour = Tour::parse(
      "# a short tour\nmap tap-level 1  # the first level\n\n  game play\nshop tap Exit\n", error);
  ASSERT_TRUE(tour) << error;
  // Five lines give three steps: the first is a comment and the third is blank. The indented "game
  // play" still counts, and each step keeps its place in the text, here 2, 4 and 5.
  ASSERT_EQ(tour->steps().size(), 3u);
  const Tour::Step& first = tour->steps()[0];
  EXPECT_EQ(first.line, 2);
  EXPECT_EQ(first.where, "map");
  EXPECT_EQ(first.action, "tap-level");
  EXPECT_EQ(first.arguments, (std::vector<std::string>{"1"}));
  EXPECT_EQ(tour->steps()[1].line, 4);
  EXPECT_TRUE(tour->steps()[1].arguments.empty());
  EXPECT_EQ(tour->steps()[2].line, 5);
  EXPECT_EQ(tour->steps()[2].where, "shop");
}

TEST_F(InputScriptRun, EventsReachTheGameAtTheStartOfTheirFrame) {
  qw::Director& director = qw::Director::getInstance();
  std::vector<std::string> seen;
  uint64_t start = director.getTotalFrames();
  // Frames are counted from the start of the test, beginning at 1 as scripts do. The expected
  // "down@1" holds because events arrive before the director's frame total moves on: the
  // difference is still 0 during the first step.
  auto frameNow = [&] { return std::to_string(director.getTotalFrames() - start + 1); };
  auto* touches = qw::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](qw::Touch* t) {
    seen.push_back("down@" + frameNow() + ":" + std::to_string(static_cast<int>(t->getLocation().x)));
    return true;
  };
  touches->onTouchEnded = [&](qw::Touch*) { seen.push_back("up@" + frameNow()); };
  auto* keys = qw::EventListenerKeyboard::create();
  // Notes releases alone, so "5 key back" must press and let go by itself within frame 5 to give
  // the expected "back@5".
  keys->onKeyReleased = [&](qw::KeyCode) { seen.push_back("back@" + frameNow()); };
  director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene.get());
  director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());

  std::string error;
  auto script = InputScript::parse("1 tap 7 8\n5 key back\n", error);
  ASSERT_TRUE(script) << error;
  script->start();
  // Six frames reach one past the last event, so a repeated or late one would show up in the list.
  step(6);
  script->stop();
  EXPECT_EQ(seen, (std::vector<std::string>{"down@1:7", "up@2", "back@5"}));
}

// Both runs must end with status 2, apart from the 1 that a failed screenshot gives. The first
// script lacks the tap's Y; the second file is never created. The one-frame limit keeps the run
// short should a script be accepted after all.
TEST(InputScriptCommandLine, AMissingOrBrokenScriptStopsTheRunWithAMessage) {
  const qw::test::TempFolder scratch("quizway-script");
  const std::filesystem::path& dir = scratch.path();
  std::ofstream(dir / "bad.txt") << "1 tap 10\n";
  EXPECT_EQ(
      runGame({"--headless", "--frames", "1", "--script", (dir / "bad.txt").string()}, QUIZWAY_ASSETS_DIR),
      2);
  EXPECT_EQ(
      runGame({"--headless", "--frames", "1", "--script", (dir / "none.txt").string()}, QUIZWAY_ASSETS_DIR),
      2);
}

TEST(CommandLineParse, OptionsAndTheirErrors) {
  // 4294967295 is the largest 32-bit seed and must come through unchanged. The option --no-plugin
  // may be repeated, and its names are collected in the order given.
  auto ok = parseCommandLine({"--headless", "--frames", "30", "--seed", "4294967295", "--lang", "tr",
                              "--no-plugin", "AdsUnity", "--no-plugin", "GooglePlayGames"});
  ASSERT_TRUE(ok.options) << ok.error;
  EXPECT_TRUE(ok.options->headless);
  EXPECT_EQ(ok.options->frames, 30);
  EXPECT_EQ(*ok.options->seed, 4294967295u);
  EXPECT_EQ(ok.options->language, "tr");
  EXPECT_EQ(ok.options->disabledPlugins, (std::vector<std::string>{"AdsUnity", "GooglePlayGames"}));
  // Covers a negative count, options without their value, a seed one past the 32-bit limit that
  // must not wrap to 0, digits followed by letters, a language that is not offered and an unknown
  // option.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--frames", "-1"},
                                                                            {"--frames"},
                                                                            {"--seed", "4294967296"},
                                                                            {"--seed", "12abc"},
                                                                            {"--lang", "de"},
                                                                            {"--no-plugin"},
                                                                            {"--bogus"}}) {
    EXPECT_FALSE(parseCommandLine(bad).options) << bad.front();
  }
}

}  // namespace
}  // namespace quizway
