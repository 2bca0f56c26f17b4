// 500 dynamic bodies (boxes and circles, each the body of a kit node) piled on
// the ground of the physics showcase level, with its two gravity areas.
//
// KitFrame times one frame's physics as the kit runs it and splits it:
// kit_us is the kit's own work (bodies moved to nodes the game moved, nodes
// moved to their bodies, the gravity areas' queries and pushes), step_us is
// Chipmunk's step inside it, kit_share = kit / step (target: at most 0.10).
//
// StepAgainstBareSpace steps the same level and bodies twice, on alternate
// turns: once through the kit (syncing and areas included) and once a copy
// whose bodies belong to no node, stepped by Chipmunk alone; it reports both
// and their ratio. Both copies start alike and see the same steps.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "HeadToHead.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Ref.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHGravityArea.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHScene.h"

namespace {

constexpr int kBodies = 500;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 240;

// The showcase level with 500 more bodies dropped in rows over its ground;
// `bound` false takes every body off its node (Chipmunk alone).
struct Pile {
  qw::RefPtr<LHScene> scene;
  qw::PhysicsWorld* world = nullptr;
  std::vector<qw::RefPtr<LHGravityArea>> areas;

  explicit Pile(bool bound) {
    qw::FileUtils::getInstance()->setSearchPaths({QUIZWAY_ASSETS_DIR});
    scene = LHScene::createWithContentOfFile("Published/showcase/physics-bodies.lhplist");
    if (!scene) {
      std::fprintf(stderr, "the physics showcase level is missing: build the assets first\n");
      std::abort();
    }
    world = scene->getPhysicsWorld();
    areas = scene->getChildrenOfType<LHGravityArea>();
    LHGameWorldNode* layer = scene->getGameWorldNode();
    for (int i = 0; i < kBodies; ++i) {
      LHNode* node = LHNode::createWithName("pile");
      node->setPosition(
          qw::Vec2{20.0f + static_cast<float>(i % 30) * 11.5f, 200.0f + static_cast<float>(i / 30) * 12.0f});
      layer->addChild(node);
      qw::PhysicsBody* body =
          i % 2 == 0 ? qw::PhysicsBody::createBox({8.0f, 8.0f}) : qw::PhysicsBody::createCircle(4.5f);
      node->setPhysicsBody(body, scene.get());
    }
    world->syncBodiesFromNodes();
    if (!bound) {
      for (const qw::RefPtr<qw::PhysicsBody>& body : world->getBodies()) body->bindNode(nullptr);
    }
    for (int i = 0; i < kSettleFrames; ++i) bound ? kitFrame() : world->stepSpaceOnly(kDt);
  }

  void pushes() {
    for (const qw::RefPtr<LHGravityArea>& area : areas) area->applyPushes();
  }
  void kitFrame() {
    world->step(kDt);
    pushes();
  }
};

void KitFrame(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  Pile pile(true);
  double kit = 0.0, step = 0.0;
  for (auto _ : state) {
    const auto t0 = bench::Clock::now();
    pile.world->syncBodiesFromNodes();
    const auto t1 = bench::Clock::now();
    pile.world->stepSpaceOnly(kDt);
    const auto t2 = bench::Clock::now();
    pile.world->syncNodesFromBodies();
    pile.pushes();
    const auto t3 = bench::Clock::now();
    kit += bench::seconds(t1 - t0) + bench::seconds(t3 - t2);
    step += bench::seconds(t2 - t1);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["kit_us"] = kit / runs * 1e6;
  state.counters["step_us"] = step / runs * 1e6;
  state.counters["kit_share"] = kit / step;
  qw::setLogSink({});
}
BENCHMARK(KitFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void StepAgainstBareSpace(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  Pile kit(true);
  Pile bare(false);
  double ours = 0.0, theirs = 0.0;
  bench::runAlternately(
      state,
      [&] {
        const auto start = bench::Clock::now();
        kit.kitFrame();
        ours += bench::seconds(bench::Clock::now() - start);
      },
      [&] {
        const auto start = bench::Clock::now();
        bare.world->stepSpaceOnly(kDt);
        theirs += bench::seconds(bench::Clock::now() - start);
      });
  const double runs = static_cast<double>(state.iterations());
  state.counters["kit_frame_us"] = ours / runs * 1e6;
  state.counters["bare_step_us"] = theirs / runs * 1e6;
  state.counters["ratio"] = ours / theirs;
  qw::setLogSink({});
}
BENCHMARK(StepAgainstBareSpace)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
