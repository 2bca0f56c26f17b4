/*
 * Drives the director frame by frame and checks what each frame does to scenes, input, timers and
 * object lifetimes. A scene change or queued input takes effect only when step() runs the next
 * frame, so tests make a request, step, then look. A step is normally 1/60 second, and frame
 * counts follow from that: a fade of 0.2 seconds takes one frame to start and twelve to run, with
 * the scenes changing over at the sixth. The director is shared by all tests, so listeners,
 * observers and scenes that refer to a test's locals must be gone before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/TransitionFade.h"
#include "support/EngineTestSupport.h"

namespace qw {
namespace {

using DirectorTest = test::SceneTest;

// A scene that records its life-cycle calls.
class RecordingScene : public Scene {
 public:
  // The log is held by reference and must outlive the scene, including the exit calls made when
  // the director lets go of it.
  RecordingScene(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Each override calls the base first, so an entry is written only after the scene has really
  // made the change.
  void onEnter() override {
    Scene::onEnter();
    log_.push_back(name_ + ":enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    log_.push_back(name_ + ":entered");
  }
  void onExitTransitionDidStart() override {
    Scene::onExitTransitionDidStart();
    log_.push_back(name_ + ":leaving");
  }
  void onExit() override {
    Scene::onExit();
    log_.push_back(name_ + ":exit");
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// The scene is autoreleased, so it has to be given to the director before the next frame ends or
// it is freed.
RecordingScene* recordingScene(std::vector<std::string>& log, std::string name) {
  auto* scene = new RecordingScene(log, std::move(name));
  scene->init();
  scene->autorelease();
  return scene;
}

TEST_F(DirectorTest, FadeReplacesTheSceneThroughTheColourInTheGivenTime) {
  std::vector<std::string> log;
  RecordingScene* first = recordingScene(log, "a");
  Director& director = Director::getInstance();
  director.replaceScene(first);
  step(1);
  ASSERT_EQ(director.getRunningScene(), first);

  RecordingScene* second = recordingScene(log, "b");
  // Drops the entries from the first scene's own arrival, so the log holds only what the fade
  // causes.
  log.clear();
  director.replaceSceneWithFade(second, 0.2f);
  // This frame only puts the transition in place as the running scene; its time starts counting
  // with the next one.
  step(1);
  auto* transition = dynamic_cast<TransitionFade*>(director.getRunningScene());
  ASSERT_NE(transition, nullptr);
  EXPECT_TRUE(log.empty());  // the hand-over waits for the full cover
  EXPECT_FALSE(director.getEventDispatcher()->isEnabled());

  // Five frames are 0.083 seconds, just short of the middle at 0.1, so the old scene is still the
  // one on show.
  step(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(transition->getVisibleScene(), first);
  step(1);  // halfway: fully covered, the new scene enters under the cover
  EXPECT_EQ(transition->getCoverOpacity(), 255);
  EXPECT_EQ(transition->getVisibleScene(), second);
  // The old scene has been told it is leaving but has not exited: a:exit comes when the fade ends,
  // just before b:entered.
  EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "b:enter"}));
  step(3);
  // Three frames into the second half, half of its 0.1 seconds is gone, so the cover is at 255 /
  // 2, about 128.
  EXPECT_NEAR(transition->getCoverOpacity(), 128, 1);

  step(3);
  EXPECT_EQ(director.getRunningScene(), second);
  EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "b:enter", "a:exit", "b:entered"}));
  EXPECT_TRUE(director.getEventDispatcher()->isEnabled());
  director.reset();  // the scenes log into this test's local vector
}

// The screen left behind has exited when the fade ends, but is freed only as
// the next frame starts, so the fade's last frame does not pay for both.
TEST_F(DirectorTest, TheSceneLeftIsFreedAsTheFrameAfterTheFadeStarts) {
  Director& director = Director::getInstance();
  auto* first = Scene::create();
  first->addChild(Node::create());
  director.replaceScene(first);
  step(1);
  // A weak pointer shows when the scene is freed without keeping it alive, as an owning one would.
  WeakPtr<Scene> left(first);
  Scene* second = Scene::create();
  director.replaceSceneWithFade(second, 0.2f);
  int frames = 0;
  // The limit of 30 frames makes a fade that never ends fail the check below instead of looping
  // forever.
  while (director.getRunningScene() != second && frames < 30) {
    step(1);
    ++frames;
  }
  ASSERT_EQ(director.getRunningScene(), second);
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->isRunning());
  step(1);
  EXPECT_FALSE(left);
  // A reset drops a scene still waiting.
  auto* third = Scene::create();
  director.replaceSceneWithFade(third, 0.0f);
  // One frame starts the zero-length fade and the next ends it. The second scene has then just
  // been left, and the frame that would free it has not begun.
  step(2);
  WeakPtr<Scene> waiting(second);
  ASSERT_TRUE(waiting);
  director.reset();
  EXPECT_FALSE(waiting);
}

// Each frame of a fade draws the scene it shows and the cover over it, but
// the middle frame, fully covered, draws the cover alone.
TEST_F(DirectorTest, TheFullyCoveredFrameOfAFadeDrawsOnlyTheCover) {
  Director& director = Director::getInstance();
  Scene* first = Scene::create();
  // Each scene gets one opaque layer and so adds one draw command, which lets the checks below
  // simply count commands.
  first->addChild(LayerColor::create({10, 20, 30, 255}));
  director.replaceScene(first);
  step(1);
  Scene* second = Scene::create();
  second->addChild(LayerColor::create({40, 50, 60, 255}));
  director.replaceSceneWithFade(second, 0.2f);
  step(1);
  auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
  ASSERT_NE(fade, nullptr);
  int fullyCovered = 0;
  // The fade has twelve frames to run. Frames 0 to 10 are drawn and stepped past, stopping one
  // short of the end, so the fade pointer stays valid throughout.
  for (int frame = 0; frame < 11; ++frame) {
    // A new renderer for each frame, so the count covers one visit only.
    DrawListRenderer renderer;
    fade->visit(renderer, AffineTransform::identity());
    const std::vector<DrawCommand>& commands = renderer.getDrawList().commands();
    const uint8_t cover = fade->getCoverOpacity();
    ASSERT_FALSE(commands.empty()) << frame;
    // The cover is drawn last, on top of the scene. At opacity 0 it is left out, and the last
    // command is the scene's own opaque layer with alpha 255.
    EXPECT_EQ(commands.back().color.a, cover == 0 ? 255 : cover) << frame;
    if (cover == 255) {
      ++fullyCovered;
      EXPECT_EQ(commands.size(), 1u) << frame;
      EXPECT_EQ(commands.front().color, (Color4B{0, 0, 0, 255})) << frame;
    } else {
      EXPECT_EQ(commands.size(), cover == 0 ? 1u : 2u) << frame;
    }
    step(1);
  }
  EXPECT_EQ(fullyCovered, 1);
}

// A fade given a factory asks it once, in its fully covered frame, even when
// a real-time step jumps past the middle: that frame shows the cover alone.
TEST_F(DirectorTest, AFadesFactoryMakesTheSceneInTheCoveredFrame) {
  struct Case {
    float duration;
    std::vector<double> steps;  // seconds per frame, from the fade's first
    int madeInFrame;            // 0: the frame that starts the fade
  };
  // The factory must run in the first frame at or past half the duration. Even steps reach 0.1 in
  // frame 6; the uneven ones reach 0.07 + 0.03 in frame 2. Half of 0.25 is 7.5 frames, so frame 8
  // steps past it, and a zero-length fade asks at once in frame 0.
  const Case cases[] = {
      {0.2f, std::vector<double>(14, 1.0 / 60.0), 6},
      {0.2f, {1.0 / 60.0, 0.07, 0.03, 1.0 / 60.0, 0.05, 0.05, 0.05}, 2},
      {0.25f, std::vector<double>(20, 1.0 / 60.0), 8},
      {0.0f, {1.0 / 60.0, 1.0 / 60.0}, 0},
  };
  Director& director = Director::getInstance();
  // With a fixed time step a frame advances by the animation interval, so the loop below can
  // choose the length of each frame.
  director.setFixedTimeStep(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    SCOPED_TRACE(c.steps.size());
    director.replaceScene(Scene::create());
    step(1);
    int calls = 0;
    int frame = 0;
    // Stays -1 if the factory is never asked, which matches no frame number.
    int madeIn = -1;
    Scene* made = nullptr;
    director.replaceSceneWithFade(
        [&]() -> Scene* {
          ++calls;
          madeIn = frame;
          made = Scene::create();
          return made;
        },
        c.duration);
    for (double seconds : c.steps) {
      director.setAnimationInterval(seconds);
      step(1);
      // True only in the frame where the factory ran, the one in which the cover must be complete.
      if (madeIn == frame) {
        auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getCoverOpacity(), 255);
        EXPECT_EQ(fade->getInScene(), made);
      }
      ++frame;
      // The step lists are a little longer than the fades, so the loop ends as soon as the new
      // scene is running.
      if (director.getRunningScene() == made) break;
    }
    // Back to the usual frame length, which the next case and later tests count on.
    director.setAnimationInterval(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(madeIn, c.madeInFrame);
    EXPECT_EQ(director.getRunningScene(), made);
  }
}

// A factory that makes nothing leads the fade back to the old scene, which
// ran on all the while, heard of no hand-over and takes input again.
TEST_F(DirectorTest, AFadeWhoseFactoryFailsHandsTheOldSceneBack) {
  Director& director = Director::getInstance();
  std::vector<std::string> log;
  RecordingScene* first = recordingScene(log, "a");
  int moved = 0;
  director.replaceScene(first);
  step(1);
  // This repeating action counts up as long as the old scene is being updated, so the counter
  // shows whether the fade froze it.
  first->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(0.0f), CallFunc::create([&moved] { ++moved; })})));
  log.clear();
  for (float duration : {0.2f, 0.0f}) {
    SCOPED_TRACE(duration);
    director.replaceSceneWithFade([]() -> Scene* { return nullptr; }, duration);
    step(1);
    auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
    ASSERT_NE(fade, nullptr);
    const int movedBefore = moved;
    int frames = 0;
    while (director.getRunningScene() != first && frames < 30) {
      // With no new scene to show, the old one stays visible through the second half of the fade
      // as well.
      EXPECT_EQ(fade->getVisibleScene(), first);
      step(1);
      ++frames;
    }
    ASSERT_EQ(director.getRunningScene(), first);
    // The fade runs its full twelve frames even though the factory gave nothing; a zero-length one
    // still needs a frame to hand back.
    EXPECT_GE(frames, duration > 0.0f ? 12 : 1);
    EXPECT_GE(moved - movedBefore, frames);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(director.getEventDispatcher()->isEnabled());
  }
  // The reset makes the old scene leave while the log still exists. The two entries it causes are
  // the first since the log was cleared.
  director.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "a:exit"}));
}

TEST_F(DirectorTest, ZeroLengthFadeSwitchesOnTheNextFrame) {
  auto* next = Scene::create();
  Director::getInstance().replaceSceneWithFade(next, 0.0f);
  step(2);
  EXPECT_EQ(Director::getInstance().getRunningScene(), next);
}

TEST_F(DirectorTest, TouchesDuringATransitionAreIgnored) {
  auto* next = Scene::create();
  int began = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*) {
    ++began;
    return true;
  };
  // A fixed priority ties the listener to no node, so it is not silenced by its scene being off
  // show. Only the fade can be what holds back the first touch.
  Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
  Director::getInstance().replaceSceneWithFade(next, 0.2f);
  step(1);
  Director::getInstance().queueTouch(TouchPhase::Began, 1, {1, 1});
  step(1);
  EXPECT_EQ(began, 0);
  // Twenty frames are more than the twelve the fade needs, so input is on again for the second
  // touch.
  step(20);
  Director::getInstance().queueTouch(TouchPhase::Began, 2, {1, 1});
  step(1);
  EXPECT_EQ(began, 1);
  // With no node to go down with, the listener would stay in the shared dispatcher, holding
  // references to this test's locals.
  Director::getInstance().getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DirectorTest, FocusReachesItsListenersEvenDuringATransitionAndTheObserverSeesEverything) {
  Director& director = Director::getInstance();
  std::vector<bool> focus;
  auto* listener = EventListenerFocus::create();
  listener->onFocusChanged = [&](bool focused) { focus.push_back(focused); };
  director.getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
  std::vector<Director::QueuedInput::Kind> seen;
  // The observer is told of each input as it is taken from the queue, before the dispatcher can
  // drop it.
  director.setInputObserver([&](const Director::QueuedInput& in) { seen.push_back(in.kind); });

  director.replaceSceneWithFade(Scene::create(), 0.2f);
  step(1);
  // Input is dropped during the fade, but losing the window is no input:
  // a play must still pause.
  director.queueTouch(TouchPhase::Began, 1, {1, 1});
  director.queueFocus(false);
  director.queueKey(KeyCode::Space, true);
  step(1);
  EXPECT_EQ(focus, (std::vector<bool>{false}));
  // A recording must see what was dropped too: its replay drops it the same way.
  using Kind = Director::QueuedInput::Kind;
  EXPECT_EQ(seen, (std::vector<Kind>{Kind::Touch, Kind::Focus, Kind::Key}));
  director.queueFocus(true);
  step(1);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  // The observer writes to a local vector and must be removed before that goes away.
  director.setInputObserver(nullptr);
  director.getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DirectorTest, MovesOfOneFrameAreOneEventAndKeepTheirOrderAgainstEnds) {
  std::vector<std::string> events;
  auto* all = EventListenerTouchAllAtOnce::create();
  // Builds the callback for one phase; it writes one entry per call with the ids of all touches in
  // it, so merged touches show up as one line.
  const auto record = [&events](const char* phase) {
    return [&events, phase](const std::vector<Touch*>& touches) {
      std::string event = phase;
      for (const Touch* t : touches) event += " " + std::to_string(t->getId());
      events.push_back(event);
    };
  };
  all->onTouchesBegan = record("began");
  all->onTouchesMoved = record("moved");
  all->onTouchesEnded = record("ended");
  Director& director = Director::getInstance();
  director.getEventDispatcher()->addEventListenerWithFixedPriority(all, 1);
  director.queueTouch(TouchPhase::Began, 1, {10, 10});
  director.queueTouch(TouchPhase::Began, 2, {20, 10});
  step(1);
  director.queueTouch(TouchPhase::Moved, 1, {11, 10});
  director.queueTouch(TouchPhase::Moved, 2, {21, 10});
  director.queueTouch(TouchPhase::Moved, 9, {0, 0});  // never began: dropped
  director.queueTouch(TouchPhase::Ended, 1, {12, 10});
  director.queueTouch(TouchPhase::Moved, 2, {22, 10});
  step(1);
  // The first moves of touches 1 and 2 share one event. The end of touch 1 may not overtake them,
  // so they are delivered before it, and the later move of touch 2 becomes an event of its own.
  // Began events are not merged.
  EXPECT_EQ(events, (std::vector<std::string>{"began 1", "began 2", "moved 1 2", "ended 1", "moved 2"}));
  director.getEventDispatcher()->removeEventListener(all);
}

TEST_F(DirectorTest, BackgroundStopsEveryClockUntilForeground) {
  Node* node = Node::create();
  scene->addChild(node);
  // Sixty points in a second is one point per frame, so the position counts the frames the action
  // has seen.
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  int ticks = 0;
  // An interval of 0 calls back on every frame.
  node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
  step(10);
  Director::getInstance().pause();
  // A hundred frames pass without effect, and after the resume both clocks go on from 10 with no
  // catching up.
  step(100);
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
  EXPECT_EQ(ticks, 10);
  Director::getInstance().resume();
  step(10);
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
  EXPECT_EQ(ticks, 20);
}

TEST_F(DirectorTest, ScheduledCallbacksKeepTheirInterval) {
  Node* node = Node::create();
  scene->addChild(node);
  int every = 0;
  int once = 0;
  node->schedule([&](float) { ++every; }, 0.5f, "every");
  node->scheduleOnce([&](float) { ++once; }, 1.0f, "once");
  // At 0.5 seconds the callback is due on frames 30 and 60. Frame 59 is the last with one call;
  // the next brings the second call and the single one due at 1 second.
  step(59);
  EXPECT_EQ(every, 1);
  EXPECT_EQ(once, 0);
  step(1);
  EXPECT_EQ(every, 2);
  EXPECT_EQ(once, 1);
  step(120);
  // Another 120 frames are two seconds, or four more calls: 2 + 4 = 6.
  EXPECT_EQ(every, 6);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(node->isScheduled("once"));
  node->unschedule("every");
  step(60);
  EXPECT_EQ(every, 6);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
  // Both nodes start with only the frame's pool holding them. Adding one to the scene gives it an
  // owner that outlasts the frame.
  WeakPtr<Node> dropped = Node::create();
  WeakPtr<Node> kept = Node::create();
  scene->addChild(kept.get());
  ASSERT_TRUE(dropped);
  step(1);
  EXPECT_FALSE(dropped);
  EXPECT_TRUE(kept);
  kept->removeFromParent();
  // The scene held the last reference, so removal frees the node at once without waiting for the
  // frame to end.
  EXPECT_FALSE(kept);
}

TEST_F(DirectorTest, FitInsideLetterboxesAndMapsPixelsToPoints) {
  Director& director = Director::getInstance();
  director.setFrameSize(750.0f, 1600.0f);  // taller than the design's 375 x 667
  // The smaller ratio wins: 750 / 375 = 2 against 1600 / 667, about 2.4. The design then covers
  // 1334 of 1600 pixels in height, leaving a bar of 133 above and below.
  EXPECT_FLOAT_EQ(director.getFrameScale(), 2.0f);
  Rect viewport = director.getViewport();
  EXPECT_FLOAT_EQ(viewport.origin.x, 0.0f);
  EXPECT_FLOAT_EQ(viewport.origin.y, (1600.0f - 1334.0f) / 2.0f);
  // Pixels count down from the top and design points up from the bottom, so pixel row 1600 - 133 =
  // 1467 is design height 0.
  Vec2 bottomLeft = director.convertFramePixelToDesign({0.0f, 1600.0f - viewport.origin.y});
  EXPECT_TRUE(bottomLeft.fuzzyEquals({0.0f, 0.0f}, 1e-3f));
  Vec2 centre = director.convertFramePixelToDesign({375.0f, 800.0f});
  EXPECT_TRUE(centre.fuzzyEquals({187.5f, 333.5f}, 1e-3f));
  // Puts the shared director back to one pixel per design point.
  director.setFrameSize(375.0f, 667.0f);
}

TEST_F(DirectorTest, ANewDesignResolutionLeavesTheRunningSceneItsSize) {
  // The next screen's level sets the view while the current one is on show.
  Director& director = Director::getInstance();
  const Size before = scene->getContentSize();
  director.setDesignResolutionSize(320.0f, 480.0f);
  EXPECT_EQ(scene->getContentSize(), before);
  EXPECT_EQ(director.getWinSize(), (Size{320.0f, 480.0f}));
  // Only a scene created after the change takes the new size; the running one keeps what it had.
  EXPECT_EQ(Scene::create()->getContentSize(), (Size{320.0f, 480.0f}));
}

}  // namespace
}  // namespace qw
