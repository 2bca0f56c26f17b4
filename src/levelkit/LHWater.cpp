/*
 * Loads a water body from its dictionary and rebuilds its surface as triangles each time it is
 * visited. All waves sit in one owned list: loading may add a sine wave that does not decay, and
 * splashes add pairs of fading cosine waves. A visit steps the waves, drops finished ones, samples
 * their sum at each column and hands the mesh to the child draw node. Wave speeds and durations
 * therefore count visits, not seconds. Loading must come first, since it creates the draw node.
 */
#include "levelkit/LHWater.h"

#include <cmath>
#include <numbers>

#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "levelkit/LHUtils.h"

namespace {
constexpr float kByte = 255.0f;
constexpr float kMaxLines = 4096.0f;  // columns beyond this add nothing a screen can show
}  // namespace

LHWater* LHWater::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHWater>(dict, parent);
}

LHWater::~LHWater() { clearWaves(); }

bool LHWater::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  drawNode_ = LHDrawNode::create();
  addChild(drawNode_);
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  // The mesh spans half the width and height to each side of the node's origin and takes its
  // extent from width_ and height_, not from the content size.
  setContentSize({0.0f, 0.0f});
  width_ = dict.floatForKey("width");
  height_ = dict.floatForKey("height");
  numLines_ = dict.floatForKey("numLines");
  waterDensity_ = dict.floatForKey("waterDensity");
  // A surface needs a positive, finite number of columns over a finite width.
  if (!(std::isfinite(numLines_) && numLines_ > 0.0f) || !std::isfinite(width_) || !std::isfinite(height_)) {
    qw::log("WARNING: water %s needs a positive number of lines and a finite size; it stays flat and empty.",
            getName().c_str());
    numLines_ = 0.0f;
  }
  numLines_ = std::min(numLines_, kMaxLines);
  // Width 300 with 60 lines gives columns 5 apart; the test avoids dividing by the zero set above.
  spacing_ = numLines_ > 0.0f ? width_ / numLines_ : 0.0f;
  turbulence_ = dict.boolForKey("turbulence");
  turbulenceL_ = dict.floatForKey("turbulenceL");
  turbulenceH_ = dict.floatForKey("turbulenceH");
  turbulenceV_ = dict.floatForKey("turbulenceV");
  turbulenceVelocity_ = dict.floatForKey("turbulenceVelocity");
  splash_ = dict.boolForKey("splash");
  splashH_ = dict.floatForKey("splashH");
  splashW_ = dict.floatForKey("splashW");
  splashT_ = dict.floatForKey("splashT");
  const float alpha = dict.floatForKey("alpha");
  drawNode_->clear();
  const qw::Color3B rgb = dict.colorForKey("colorOverlay");
  color_ = {rgb.r / kByte, rgb.g / kByte, rgb.b / kByte, alpha / kByte};
  drawNode_->setOpacity(LHUtils::truncatedLowByte(alpha));
  createTurbulence();
  return true;
}

void LHWater::createTurbulence() {
  // Clearing first keeps repeated calls from stacking turbulence, but it also drops splashes still
  // running.
  clearWaves();
  if (turbulence_) (void)createTurbulance(turbulenceH_, turbulenceV_, turbulenceL_);
}

// The returned pointer is borrowed: the list owns the wave and deletes it when it is cleared or
// the wave is finished.
LHWave* LHWater::createTurbulance(float amplitude, float phaseVelocity, float wavelength) {
  auto* wave = new LHWave();
  wave->setWaveBlock([](float x) { return std::sin(x); });
  wave->left = 0.0f;
  wave->right = width_;
  wave->amplitude = amplitude;
  wave->phaseVelocity = phaseVelocity;
  wave->wavelength = wavelength;
  addWave(wave);
  return wave;
}

void LHWater::clearWaves() { waves_.clear(); }

void LHWater::addWave(LHWave* wave) {
  if (!wave) return;
  // Decay is computed from this starting value, so the amplitude must be set before the wave is
  // added.
  wave->startAmplitude = wave->amplitude;
  waves_.emplace_back(wave);
}

float LHWater::valueAt(float x) const {
  float sum = 0.0f;
  for (const std::unique_ptr<LHWave>& wave : waves_) sum += wave->valueAt(x);
  return sum;
}

std::vector<LHWave*> LHWater::createSplash(float x, float height, float width, float duration) {
  std::vector<LHWave*> made;
  for (int i = 0; i < 2; ++i) {
    auto* wave = new LHWave();
    wave->setWaveBlock([](float v) { return std::cos(v); });
    wave->setDecayBlock(&LHWave::sinEaseOut);
    wave->setClampBlock(&LHWave::sinEaseInOut);
    // Both waves start at the same place, so two halves add up to the full height until they
    // separate.
    wave->amplitude = height / 2.0f;
    wave->left = x - width / 2.0f;
    wave->right = wave->left + width;
    // Converting a non-finite float to int is undefined, so such a duration becomes 0 and the wave
    // is removed at its next step. A duration of 20.9 becomes 20 steps.
    wave->decaySteps = std::isfinite(duration) ? static_cast<int>(duration) : 0;
    // The full width spans three cosine periods.
    wave->wavelength = static_cast<float>((static_cast<double>(width) / 2.0) / (3.0 * std::numbers::pi));
    // Each wave travels half the width in its lifetime: width 40 and duration 20 give 1 per step,
    // one wave to each side.
    const float speed = (width / 2.0f) / duration;
    wave->velocity = i == 0 ? speed : -speed;
    addWave(wave);
    made.push_back(wave);
  }
  return made;
}

void LHWater::setShapeTriangles(const std::vector<qw::Vec2>& points, const qw::Color4F& color) {
  drawNode_->clear();
  const qw::Color4B c = qw::toColor4B(color);
  std::vector<qw::Vertex> vertices;
  vertices.reserve(points.size());
  // Points arrive with y downward, so the sign is flipped: a resting surface at -halfH is drawn at
  // +halfH.
  for (const qw::Vec2& p : points) vertices.push_back({{p.x, -p.y}, {}, c});
  drawNode_->setTriangles(std::move(vertices));
}

void LHWater::updateSurface() {
  // The test also advances each wave, which works because erase_if calls it exactly once per
  // element. A wave goes when its decay is over, or when it lies past a side and is not moving
  // back.
  std::erase_if(waves_, [this](const std::unique_ptr<LHWave>& wave) {
    wave->step();
    return (wave->getDecayBlock() && wave->steps >= wave->decaySteps) ||
           (wave->right <= 0.0f && wave->velocity <= 0.0f) ||
           (wave->left >= width_ && wave->velocity >= 0.0f);
  });
  samples_.clear();
  // Both ends are sampled: 60 lines give 61 values. A count of 2.5 gives columns 0, 1 and 2, which
  // stops short of the right side.
  for (float i = 0.0f; i <= numLines_; i += 1.0f) samples_.push_back(valueAt(i * spacing_));
  if (samples_.empty()) {
    drawNode_->clear();
    return;
  }
  const float halfW = width_ / 2.0f;
  const float halfH = height_ / 2.0f;
  std::vector<qw::Vec2> points;
  points.reserve(samples_.size() * 6 + 3);
  const auto bottom = [&](std::size_t i) {
    return qw::Vec2{static_cast<float>(i) * spacing_ - halfW, halfH};
  };
  const auto surface = [&](std::size_t i) {
    // With height 100 a flat surface lies at -50, and a wave value of 4 moves it down to -46.
    return qw::Vec2{static_cast<float>(i) * spacing_ - halfW, samples_[i] - halfH};
  };
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    // Two triangles fill the strip between neighbouring columns, six points in all.
    points.insert(points.end(),
                  {bottom(i - 1), surface(i - 1), surface(i), surface(i), bottom(i), bottom(i - 1)});
  }
  // Closes the gap between the last column and the right side at rest level; with a whole number
  // of lines it has practically no area.
  points.insert(points.end(), {{halfW, halfH}, {halfW, -halfH}, bottom(samples_.size() - 1)});
  setShapeTriangles(points, color_);
}

void LHWater::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // Must run before the base visit, so that the draw node shows this pass's mesh.
  updateSurface();
  qw::Node::visit(renderer, parentToWorld);
}
