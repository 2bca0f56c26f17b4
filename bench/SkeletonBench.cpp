// Cost of one character per frame as a share of the 16.7 ms frame budget
// (target: under 2 %).
//
// PoseAndBuild: advance the animation by one frame, pose the skeleton and
// build its quads into the draw list, as every frame does on every back-end.
// PoseBuildAndRasterise: the same plus SDL's software renderer filling a
// 450 x 800 frame with the character at the result screen's scale (the
// slowest back-end; the clear of the frame is included).
// EmptySoftwareFrame is that frame without the character; the difference is
// the character's own rasterising.
// Each reports budget_percent = mean time per frame / 16.7 ms * 100. The
// character's runs also report, per frame, the pieces drawn and how many of
// them the software back-end fills as triangles: the sheared ones (a squashed
// parent turns its children into parallelograms that are not rectangles) and
// any region kept as triangles; the rest it copies as turned rectangles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "FrameBudget.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using bench::FrameBudget;
using bench::kFrameBudgetSeconds;

qw::skel::SkeletonAnimation* makeCharacter(qw::Scene& scene, float scale) {
  qw::FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR);
  auto* node = qw::skel::SkeletonAnimation::createWithJsonFile("Spine/main character.json",
                                                               "Spine/iphone6/main character.atlas", scale);
  if (!node) return nullptr;
  node->setSkin("skin27");  // the one with the most pieces
  node->setMix("dance 1", "yes", 0.2f);
  node->setAnimation(0, "dance 1", true);
  node->setPosition(225, 200);
  scene.addChild(node);
  return node;
}

// Adds this frame's pieces to `pieces` and those filled as triangles to `asTriangles`.
void countPieces(const qw::DrawList& list, double& pieces, double& asTriangles) {
  for (const qw::DrawCommand& command : list.commands()) {
    if (command.kind == qw::DrawCommand::Kind::Triangles) {
      pieces += command.vertexCount / 6.0;  // two triangles a region
      asTriangles += command.vertexCount / 6.0;
    }
    if (command.kind != qw::DrawCommand::Kind::Quad) continue;
    pieces += 1.0;
    const qw::Vec2 across = command.transform.applyToVector({command.quad.size.width, 0.0f});
    const qw::Vec2 up = command.transform.applyToVector({0.0f, command.quad.size.height});
    // The same tolerance as the software back-end's test for a rectangle.
    if (std::fabs(across.dot(up)) > 1e-4f * across.length() * up.length()) asTriangles += 1.0;
  }
}

void run(benchmark::State& state, qw::Renderer& renderer, qw::Scene& scene,
         qw::skel::SkeletonAnimation& node) {
  int frame = 0;
  FrameBudget budget(state);
  double pieces = 0.0, asTriangles = 0.0;
  for (auto _ : state) {
    // Every two seconds a crossfade into "yes" and back, as the game scene does.
    if (++frame % 120 == 0) node.setAnimation(0, frame % 240 == 0 ? "dance 1" : "yes", true);
    budget.time([&] {
      node.update(static_cast<float>(kFrameBudgetSeconds));
      renderer.renderFrame(scene, {255, 255, 255, 255});
    });
    countPieces(renderer.getDrawList(), pieces, asTriangles);
  }
  budget.report();
  if (state.iterations() > 0) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["pieces"] = pieces / frames;
    state.counters["as_triangles"] = asTriangles / frames;
  }
}

void PoseAndBuild(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = makeCharacter(*scene, 0.8f);
  if (!node) {
    state.SkipWithError("no character: build the assets first");
    return;
  }
  qw::DrawListRenderer renderer;
  run(state, renderer, *scene, *node);
}

void PoseBuildAndRasterise(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  std::unique_ptr<qw::SdlRenderer> renderer = bench::softwareFrame();
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = makeCharacter(*scene, 0.8f);
  if (!node || !renderer) {
    state.SkipWithError("no character or no software renderer");
    return;
  }
  run(state, *renderer, *scene, *node);
}

// The same frame without the character: what the clear and present cost alone.
void EmptySoftwareFrame(benchmark::State& state) {
  std::unique_ptr<qw::SdlRenderer> renderer = bench::softwareFrame();
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  FrameBudget budget(state);
  for (auto _ : state) budget.time([&] { renderer->renderFrame(*scene, {255, 255, 255, 255}); });
  budget.report();
}

BENCHMARK(PoseAndBuild)->Apply(bench::frameRuns);
BENCHMARK(PoseBuildAndRasterise)->Apply(bench::frameRuns);
BENCHMARK(EmptySoftwareFrame)->Apply(bench::frameRuns);

}  // namespace

BENCHMARK_MAIN();
