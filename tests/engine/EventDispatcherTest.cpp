/*
 * Checks which listeners hear a touch or a key, and in what order. The callbacks write to a shared
 * log or counter, and input is queued on the director and delivered by stepping one frame, so what
 * is recorded is the real order of delivery. Listeners attached to a node are asked in drawing
 * order, topmost first; those with a fixed priority come before or after them by sign. The
 * dispatcher is shared by all tests, and listeners without a node must be removed by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "support/EngineTestSupport.h"

namespace qw {
namespace {

class EventDispatcherTest : public test::SceneTest {
 protected:
  EventDispatcher& dispatcher() { return *Director::getInstance().getEventDispatcher(); }

  // A listener on `node` that logs "<name>:<phase>" and claims when asked to.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
    // The callbacks copy the name and the claim, so they stay valid after this call returns, but
    // they reach the log through the fixture. The listener is returned so that a test can change
    // it after registration.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [=, this](Touch*) {
      log.push_back(name + ":began");
      return claim;
    };
    listener->onTouchMoved = [=, this](Touch*) { log.push_back(name + ":moved"); };
    listener->onTouchEnded = [=, this](Touch*) { log.push_back(name + ":ended"); };
    listener->onTouchCancelled = [=, this](Touch*) { log.push_back(name + ":cancelled"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // Queues a whole touch, from press to release, for a single frame. The move is one point off the
  // start, so a claiming listener hears all three phases.
  void tap(Vec2 at = {10, 10}) {
    Director& director = Director::getInstance();
    director.queueTouch(TouchPhase::Began, 1, at);
    director.queueTouch(TouchPhase::Moved, 1, at + Vec2{1, 1});
    director.queueTouch(TouchPhase::Ended, 1, at + Vec2{1, 1});
    step(1);
  }

  std::vector<std::string> log;
};

// Two sibling nodes, each with a listener that claims or declines the touch
// and swallows it or not; the front one is the one drawn on top.
TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirstAndOnlyClaimersHearTheRest) {
  struct Listener {
    bool claims;
    bool swallows;
  };
  struct Case {
    const char* behaviour;
    bool frontAddedFirst;  // then the z-orders alone put it on top
    Listener back;
    Listener front;
    std::vector<std::string> heard;
  };
  // Claiming decides who hears moves and ends, and swallowing decides whether those behind are
  // asked at all. In the last case both claim without swallowing, so each phase goes to the front
  // listener and then the back one before the next phase starts.
  const Case cases[] = {
      {"the front claimer swallows",
       true,
       {true, true},
       {true, true},
       {"front:began", "front:moved", "front:ended"}},
      // Declining, the front one lets the touch through: swallowing does not apply.
      {"an unclaimed touch falls through",
       false,
       {true, false},
       {false, true},
       {"front:began", "back:began", "back:moved", "back:ended"}},
      {"non-swallowing claimers all hear it",
       false,
       {true, false},
       {true, false},
       {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    log.clear();
    // Nodes from the previous case leave the scene, and their listeners fall silent, so the log
    // holds this case alone.
    scene->removeAllChildren();
    Node* back = Node::create();
    Node* front = Node::create();
    if (c.frontAddedFirst) {
      scene->addChild(front, 5);
      scene->addChild(back, 1);  // added later but drawn below
    } else {
      scene->addChild(back);
      scene->addChild(front);
    }
    // The back listener is registered first each time, so the front one being asked first cannot
    // come from the order of registration.
    listen(back, "back", c.back.claims, c.back.swallows);
    listen(front, "front", c.front.claims, c.front.swallows);
    tap();
    EXPECT_EQ(log, c.heard);
  }
}

TEST_F(EventDispatcherTest, ChildrenBelowZeroAreBehindTheirParent) {
  Node* parent = Node::create();
  Node* under = Node::create();
  scene->addChild(parent);
  // A child is normally drawn over its parent; the negative order puts it underneath, and the
  // touch order has to follow.
  parent->addChild(under, -1);
  listen(under, "under", true, true);
  listen(parent, "parent", true, true);
  tap();
  // Reading the first entry of an empty log would be undefined, so the test ends here if nothing
  // was heard.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "parent:began");
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
  Node* node = Node::create();
  scene->addChild(node);
  // All three listeners decline, so the touch travels the whole way and shows the complete order.
  listen(node, "graph", false, false);
  // The later priority is registered first, so the expected order can only come from the numbers.
  for (int priority : {5, -5}) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, priority](Touch*) {
      log.push_back("fixed" + std::to_string(priority));
      return false;
    };
    dispatcher().addEventListenerWithFixedPriority(listener, priority);
  }
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"fixed-5", "graph:began", "fixed5"}));
  // The fixed listeners have no node to end with and point at this fixture, so they may not stay
  // behind in the shared dispatcher.
  dispatcher().removeAllEventListeners();
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetOnlyUnswallowedTouches) {
  Node* node = Node::create();
  scene->addChild(node);
  int allAtOnce = 0;
  auto* listener = EventListenerTouchAllAtOnce::create();
  listener->onTouchesBegan = [&](const std::vector<Touch*>& touches) {
    allAtOnce += static_cast<int>(touches.size());
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

  auto* swallower = listen(node, "one", true, true);
  tap();
  EXPECT_EQ(allAtOnce, 0);
  // The listener still claims the touch but now lets it through, so the second tap adds the first
  // count: 0 becomes 1.
  swallower->setSwallowTouches(false);
  tap();
  EXPECT_EQ(allAtOnce, 1);
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningSceneAreSilent) {
  // With no parent the node would be freed when the first tap's frame ends; this reference keeps
  // it for the second tap.
  RefPtr<Node> orphan(Node::create());
  listen(orphan.get(), "orphan", true, true);
  tap();
  EXPECT_TRUE(log.empty());
  scene->addChild(orphan.get());
  tap();
  // Began, moved and ended: the listener registered while the node was outside works as soon as
  // the node is in the scene, with no new registration.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventDispatcherTest, RemovingListenersOfANodeStopsThemEvenMidTouch) {
  Node* node = Node::create();
  scene->addChild(node);
  auto* listener = listen(node, "n", true, true);
  // The listener is removed from inside its own callback, so the dispatcher has to cope with its
  // list changing while it delivers a touch. The end of the same touch is already queued and must
  // not arrive.
  listener->onTouchMoved = [&](Touch*) {
    log.push_back("n:moved");
    dispatcher().removeEventListenersForTarget(node);
  };
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:moved"}));
  // The listener is gone from the dispatcher, not just silenced.
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysReachKeyboardListenersAsBackAndHome) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<KeyCode> released;
  auto* listener = EventListenerKeyboard::create();
  // Only the release callback is set, so the press of Back has to pass without one. Home is
  // released without a press and is still reported.
  listener->onKeyReleased = [&](KeyCode key) { released.push_back(key); };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  Director::getInstance().queueKey(KeyCode::Back, true);
  Director::getInstance().queueKey(KeyCode::Back, false);
  Director::getInstance().queueKey(KeyCode::Home, false);
  step(1);
  EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Home}));
}

TEST_F(EventDispatcherTest, TouchLocationsTrackPreviousAndStart) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<Vec2> deltas;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*) { return true; };
  listener->onTouchMoved = [&](Touch* t) { deltas.push_back(t->getDelta()); };
  // The end records the whole way from the start, while the moves record only the step since the
  // previous position.
  listener->onTouchEnded = [&](Touch* t) { deltas.push_back(t->getLocation() - t->getStartLocation()); };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  Director& director = Director::getInstance();
  director.queueTouch(TouchPhase::Began, 3, {10, 10});
  director.queueTouch(TouchPhase::Moved, 3, {15, 12});
  director.queueTouch(TouchPhase::Moved, 3, {20, 20});
  director.queueTouch(TouchPhase::Ended, 3, {20, 20});
  step(1);
  // The second move is measured from the first, (20,20) - (15,12) = (5,8), and the end from the
  // start, (20,20) - (10,10). Two moves of one touch in the same frame stay separate, or the
  // middle position would be lost.
  EXPECT_EQ(deltas, (std::vector<Vec2>{{5, 2}, {5, 8}, {10, 10}}));
}

using EventDispatcherDeathTest = EventDispatcherTest;

TEST_F(EventDispatcherDeathTest, RegisteringAListenerTwiceStops) {
  // A listener held twice would get every touch twice and be freed while the
  // second entry still points at it.
  Node* node = Node::create();
  scene->addChild(node);
  EventListenerTouchOneByOne* listener = listen(node, "a", true, true);
  // The death check runs the call in a child process, so this process keeps its single
  // registration and the next check starts from the same state.
  EXPECT_DEATH(dispatcher().addEventListenerWithSceneGraphPriority(listener, node),
               "programmer error: a listener registered twice");
  // Changing to a fixed priority makes no difference: a listener may be registered once in total,
  // not once for each kind.
  EXPECT_DEATH(dispatcher().addEventListenerWithFixedPriority(listener, 1),
               "programmer error: a listener registered twice");
}

}  // namespace
}  // namespace qw
