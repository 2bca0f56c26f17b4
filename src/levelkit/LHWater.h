#pragma once
// A water body of a level ("LHWaves"): a W × H rectangle centred on the node
// whose top edge is the sum of travelling waves (LHWave), sampled at n + 1
// evenly spaced columns and rebuilt as a triangle mesh on every drawing pass.
// A positive wave value lowers the surface at its column. The turbulence
// wave A · sin((x + k·V) / L) never ends; splashes (two cosine waves running
// apart and fading) die after their duration. The water exerts no force.

#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHDrawNode.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHWave.h"

class LHWater : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHWater* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isWater() const override { return true; }

  void createTurbulence();
  LHWave* createTurbulance(float amplitude, float phaseVelocity, float wavelength);
  void clearWaves();
  // Takes ownership.
  void addWave(LHWave* wave);
  [[nodiscard]] float valueAt(float x) const;
  // x in wave coordinates (0 at the left side, W at the right).
  std::vector<LHWave*> createSplash(float x, float height, float width, float duration);
  // Flat triangle list, y downward as the surface is computed.
  void setShapeTriangles(const std::vector<qw::Vec2>& points, const qw::Color4F& color);

  [[nodiscard]] const std::vector<std::unique_ptr<LHWave>>& getWaves() const { return waves_; }
  [[nodiscard]] LHDrawNode* getDrawNode() const { return drawNode_; }
  [[nodiscard]] float getWidth() const { return width_; }
  [[nodiscard]] float getHeight() const { return height_; }
  [[nodiscard]] qw::Color4F getWaterColor() const { return color_; }
  // Steps the waves and rebuilds the mesh (what each drawing pass does first).
  void updateSurface();

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHWater() = default;

 protected:
  ~LHWater() override;

 private:
  LHDrawNode* drawNode_ = nullptr;  // a child: the tree owns it
  qw::Color4F color_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  float numLines_ = 0.0f;
  float waterDensity_ = 0.0f;
  float spacing_ = 0.0f;
  bool turbulence_ = false;
  float turbulenceL_ = 0.0f;
  float turbulenceH_ = 0.0f;
  float turbulenceV_ = 0.0f;
  float turbulenceVelocity_ = 0.0f;
  bool splash_ = false;
  float splashH_ = 0.0f;
  float splashW_ = 0.0f;
  float splashT_ = 0.0f;
  std::vector<std::unique_ptr<LHWave>> waves_;
  std::vector<float> samples_;  // kept between passes to spare the allocation
};
